// The design report's options from the page's fields, and its printing.

import { byId } from "../analysis/view";

// A field can hold a lone UTF-16 surrogate, which embind's conversion to UTF-8 would pair with the
// character after it; the report writes U+FFFD for what is not UTF-8, so the page hands it that.
function wellFormed(text: string): string {
    return text.replace(/\p{Surrogate}/gu, "\uFFFD");
}

// The user's texts as the fields hold them, and the page's own address without its query and
// fragment, which the report's link to the design replaces.
export function reportOptions(root: Document) {
    return {
        title: wellFormed(byId(root, "report-title", HTMLInputElement).value),
        note: wellFormed(byId(root, "report-note", HTMLTextAreaElement).value),
        date: wellFormed(byId(root, "report-date", HTMLInputElement).value),
        pageUrl: `${location.origin}${location.pathname}`,
    };
}

// The browser's print dialog on the report, from a hidden frame of this origin. The frame runs no
// script (the report has none), and it stays until the next report replaces it, since some
// browsers print after print() has returned.
export function printReport(root: Document, html: string): void {
    root.getElementById("report-print")?.remove();
    const frame = root.createElement("iframe");
    frame.id = "report-print";
    frame.title = "Design report";
    frame.tabIndex = -1;
    frame.setAttribute("aria-hidden", "true");
    frame.setAttribute("sandbox", "allow-same-origin allow-modals");
    Object.assign(frame.style, { position: "fixed", width: "0", height: "0", border: "0", visibility: "hidden" });
    frame.addEventListener("load", () => frame.contentWindow?.print(), { once: true });
    frame.srcdoc = html;
    root.body.append(frame);
}
