// The calculator's event listeners: editing in the three input fields, clicks on the options,
// Calculate (its button or Enter in any field).

import type { FieldName } from "../core_types";
import type { CalculatorSession } from "./session";
import { fieldNames, marginNames, seriesNames, type CalculatorView } from "./view";

// Insertions go through the core, which decides what the field keeps; a typed key and a paste
// follow different rules there. Deletions happen natively and are reported as the new text.
function insertionKind(inputType: string): "typed" | "pasted" | undefined {
    switch (inputType) {
    case "insertText":
        return "typed";
    case "insertFromPaste":
    case "insertFromPasteAsQuotation":
    case "insertFromDrop":
    case "insertReplacementText":
    case "insertFromYank":
        return "pasted";
    default:
        return undefined;
    }
}

function insertedText(event: InputEvent): string {
    return event.data ?? event.dataTransfer?.getData("text/plain") ?? "";
}

function listenToField(view: CalculatorView, session: CalculatorSession, field: FieldName): void {
    const input = view.texts[field];
    input.addEventListener("beforeinput", (event) => {
        const kind = insertionKind(event.inputType);
        if (kind !== undefined) {
            event.preventDefault();
            session.insertAtSelection(field, insertedText(event), kind === "pasted");
        } else if (event.inputType.startsWith("history")) {
            // The field's undo history holds texts the core never saw; the core's form is the
            // only record of the field.
            event.preventDefault();
        }
    });
    // An input method writes its composition into the field natively and cannot be stopped while
    // it lasts; the field is left to it until the end, and its committed text then goes in as
    // typed, through the core, over the text and selection the field had before.
    let composedOver: { start: number; end: number } | undefined;
    input.addEventListener("compositionstart", () => {
        const start = input.selectionStart ?? input.value.length;
        composedOver = { start, end: input.selectionEnd ?? start };
    });
    input.addEventListener("compositionend", (event) => {
        const selection = composedOver ?? { start: input.value.length, end: input.value.length };
        composedOver = undefined;
        session.commitComposition(field, selection.start, selection.end, event.data);
    });
    input.addEventListener("input", (event) => {
        if (composedOver === undefined && !(event instanceof InputEvent && event.isComposing)) {
            session.changed(field);
        }
    });
}

// Space on an option is a click, also on the one already checked; the browser sends no click for
// that one, so its Space runs the option's action here. (An unchecked option is still unchecked
// when this listener runs and gets the browser's click afterwards.)
function listenToOption(radio: HTMLInputElement, click: () => void): void {
    radio.addEventListener("click", click);
    radio.addEventListener("keyup", (event) => {
        if (event.key === " " && radio.checked) {
            click();
        }
    });
}

export function listen(view: CalculatorView, session: CalculatorSession): void {
    for (const field of fieldNames) {
        listenToField(view, session, field);
    }
    // A click, not a change: clicking the option that is already checked runs its action too.
    for (const margin of marginNames) {
        listenToOption(view.margins[margin], () => session.clickMargin(margin));
    }
    for (const series of seriesNames) {
        listenToOption(view.series[series], () => session.clickSeries(series));
    }
    // The Calculate button submits the form, and so does Enter in any of its fields.
    view.form.addEventListener("submit", (event) => {
        event.preventDefault();
        session.calculate();
    });
}
