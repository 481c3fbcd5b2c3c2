// The calculator's user actions. Each action asks the core's form what happens, shows the
// resulting texts and options, puts that action's messages in the alert (none: empty), and
// reports that the inputs changed, so that the address can follow them.

import type {
    CalculatorForm, CoreModule, FieldName, FormAction, FormTexts, MarginName, SeriesName,
} from "../core_types";
import type { CompletedDesign } from "../analysis/core_analysis";
import type { Notices } from "../notices";
import { marginNames, seriesNames, showOptions, showTexts, type CalculatorView } from "./view";

export interface ShownInputs {
    readonly texts: Readonly<Record<FieldName, string>>;
    readonly margin: MarginName;
    readonly series: SeriesName;
}

// What a link asks for: each text pasted over its whole field, then the options clicked.
export interface LinkRequest {
    readonly texts: Partial<Record<FieldName, string>>;
    readonly margin?: MarginName;
    readonly series?: SeriesName;
}

// A single-line text box drops line breaks from whatever is put into it, so its value never holds
// one; the core must see exactly the text the field holds, or the two disagree from then on.
function singleLine(text: string): string {
    return text.replace(/[\r\n]/g, "");
}

export class CalculatorSession {
    private readonly form: CalculatorForm;
    // Told after every action the design on show (null while cleared) and whether it came from
    // a Calculate, so that the loop analysis follows the calculator.
    designListener: ((design: CompletedDesign | null, calculated: boolean) => void) | undefined;

    constructor(private readonly core: CoreModule, private readonly view: CalculatorView,
                private readonly notices: Notices, private readonly onInputs: () => void) {
        this.form = new core.CalculatorForm();
        this.show([]);
    }

    // Characters typed, pasted or dropped into a field, replacing its selection. The caret goes
    // behind what the field kept of them.
    insertAtSelection(field: FieldName, inserted: string, pasted: boolean): void {
        const input = this.view.texts[field];
        const start = input.selectionStart ?? input.value.length;
        const end = input.selectionEnd ?? start;
        const prefix = input.value.slice(0, start);
        const insertion = this.form.insert(this.core.FormField[field], prefix, singleLine(inserted),
                                           input.value.slice(end), pasted);
        this.show(insertion.messages);
        // A new value leaves the caret at the end, where typing mostly is; moving it costs a layout.
        const caret = prefix.length + insertion.insertedKept.length;
        if (insertion.accepted && (input.selectionStart !== caret || input.selectionEnd !== caret)) {
            input.setSelectionRange(caret, caret);
        }
    }

    // An input method's committed text, typed over the given selection of the text the core
    // holds (the field still shows the composition, which the core never saw).
    commitComposition(field: FieldName, start: number, end: number, committed: string): void {
        const input = this.view.texts[field];
        input.value = this.form.texts()[field];
        input.setSelectionRange(start, end);
        if (committed === "") {
            this.show([]);
        } else {
            this.insertAtSelection(field, committed, false);
        }
    }

    // The field's text changed by itself (Backspace, Delete, cut).
    changed(field: FieldName): void {
        const action = this.form.changeText(this.core.FormField[field], this.view.texts[field].value);
        this.show(action.messages);
    }

    clickMargin(margin: MarginName): void {
        this.show(this.form.clickMargin(this.core.StabilityMargin[margin]).messages);
    }

    clickSeries(series: SeriesName): void {
        this.show(this.form.clickSeries(this.core.ResistorSeries[series]).messages);
    }

    calculate(): void {
        this.show(this.form.calculate().messages, true);
    }

    // Opening a link is one action: its messages all go into the alert together.
    // Returns whether the link's Calculate gave a design.
    open(request: LinkRequest): boolean {
        const actions: FormAction[] = [];
        for (const field of ["osc", "refdv", "synr"] as const) {
            const text = request.texts[field];
            if (text !== undefined) {
                actions.push(this.form.insert(this.core.FormField[field], "", singleLine(text), "", true));
            }
        }
        if (request.margin !== undefined) {
            actions.push(this.form.clickMargin(this.core.StabilityMargin[request.margin]));
        }
        if (request.series !== undefined) {
            actions.push(this.form.clickSeries(this.core.ResistorSeries[request.series]));
        }
        actions.push(this.form.calculate());
        return this.show(actions.flatMap((action) => action.messages), true) !== null;
    }

    inputs(texts: FormTexts = this.form.texts()): ShownInputs {
        const margin = this.form.margin();
        const series = this.form.series();
        return {
            texts: { osc: texts.osc, refdv: texts.refdv, synr: texts.synr },
            margin: marginNames.find((name) => this.core.StabilityMargin[name] === margin) ?? "medium",
            series: seriesNames.find((name) => this.core.ResistorSeries[name] === series) ?? "e24",
        };
    }

    // Returns the design on show afterwards (null while cleared).
    private show(messages: readonly string[], calculated = false): CompletedDesign | null {
        const texts = this.form.texts();
        showTexts(this.view, texts);
        const inputs = this.inputs(texts);
        showOptions(this.view, inputs.margin, inputs.series);
        this.notices.showMessages(messages);
        this.onInputs();
        const design = this.form.shownDesign();
        this.designListener?.(design, calculated);
        return design;
    }
}
