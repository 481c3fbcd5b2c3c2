// The page's two live regions: the alert holds the messages of the last user action and nothing
// else; the status region takes every other notice (a copied link, a skipped link value, offline).

export class Notices {
    constructor(private readonly alertRegion: HTMLElement, private readonly statusRegion: HTMLElement) {}

    // Replaces the alert's content, also with nothing, so that it always shows the last action's
    // messages only. Text, never markup: one message a line.
    showMessages(messages: readonly string[]): void {
        this.alertRegion.textContent = messages.join("\n");
    }

    showStatus(text: string): void {
        this.statusRegion.textContent = text;
    }
}

// Outside text quoted in a notice, shortened so that a hostile link cannot flood the page.
export function quoted(text: string): string {
    const longest = 24;
    const shown = text.length > longest ? `${text.slice(0, longest)}…` : text;
    return `“${shown}”`;
}
