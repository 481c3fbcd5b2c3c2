// The page's two live regions: the alert holds the messages of the last user action and nothing
// else; the status region takes every other notice (a copied link, a skipped link value, offline).

export class Notices {
    constructor(private readonly alertRegion: HTMLElement, private readonly statusRegion: HTMLElement) {}

    // Replaces the alert's content, also with nothing, so that it always shows the last action's
    // messages only. Text, never markup: one message a line.
    showMessages(messages: readonly string[]): void {
        // An alert that stays empty is left alone: most keystrokes have no message.
        if (messages.length > 0 || this.alertRegion.textContent !== "") {
            this.alertRegion.textContent = messages.join("\n");
        }
    }

    showStatus(text: string): void {
        this.statusRegion.textContent = text;
    }

    // Below what the status says already: a link's notices that come once the loop tools are here.
    addStatus(text: string): void {
        const shown = this.statusRegion.textContent ?? "";
        this.showStatus(shown === "" ? text : `${shown}\n${text}`);
    }
}

// Outside text quoted in a notice, shortened so that a hostile link cannot flood the page.
export function quoted(text: string): string {
    const longest = 24;
    const shown = text.length > longest ? `${text.slice(0, longest)}…` : text;
    return `“${shown}”`;
}
