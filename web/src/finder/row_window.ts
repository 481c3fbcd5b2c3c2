// A long table shown as a window onto its rows: only the rows in or near the view of the table's
// scroll box are in the document, between two spacer rows that keep its scroll height, and the
// table's aria-rowcount with each row's aria-rowindex tell where a row stands in the whole. A
// keystroke that ranks a hundred crystals anew then rewrites a screenful of rows, not all of them.

export interface RowRenderer<Row> {
    create(row: Row, index: number): HTMLTableRowElement;
    // The element shows `before` at the same index; make it show `row`.
    update(element: HTMLTableRowElement, row: Row, before: Row, index: number): void;
}

// Rows kept beyond each edge of the view, so that scrolling and Tab find them there.
const overscanRows = 10;
// Until the first row is measured: a row's height and a view's, in CSS pixels.
const estimatedRowHeight = 32;
const estimatedViewHeight = 800;

export class RowWindow<Row> {
    private rows: readonly Row[] = [];
    private readonly shown = new Map<number, { readonly element: HTMLTableRowElement; row: Row }>();
    private readonly top: HTMLTableRowElement;
    private readonly bottom: HTMLTableRowElement;
    // The scroll box's geometry, read when it scrolls or resizes and never while rows are written,
    // which would make the browser lay the table out in the middle of a keystroke.
    private viewTop = 0;
    private viewHeight = estimatedViewHeight;
    private headHeight = 0;
    private rowHeight = 0;
    private measureQueued = false;

    constructor(private readonly scroller: HTMLElement, private readonly table: HTMLTableElement,
                private readonly body: HTMLTableSectionElement, columns: number,
                private readonly renderer: RowRenderer<Row>) {
        this.top = spacerRow(columns);
        this.bottom = spacerRow(columns);
        body.replaceChildren(this.top, this.bottom);
        scroller.addEventListener("scroll", () => this.queueMeasure(), { passive: true });
        new ResizeObserver(() => this.queueMeasure()).observe(scroller);
    }

    show(rows: readonly Row[]): void {
        this.rows = rows;
        this.table.setAttribute("aria-rowcount", `${rows.length + 1}`);
        this.fill();
        if (this.rowHeight === 0 && rows.length > 0) {
            this.queueMeasure();
        }
    }

    // The rows in view and near it, each in place between the spacers: those that stay take their
    // new row in place, the others leave or come. A row holding the focus stays, and so do the
    // rows between it and the view, so that the keyboard never loses its place.
    private fill(): void {
        const rowHeight = this.rowHeight || estimatedRowHeight;
        const inView = Math.ceil(this.viewHeight / rowHeight);
        const topInView = Math.max(0, Math.floor((this.viewTop - this.headHeight) / rowHeight));
        let first = Math.max(0, topInView - overscanRows);
        let last = Math.min(this.rows.length, topInView + inView + overscanRows);
        if (first >= last) {
            // Fewer rows than the box was scrolled for: the last ones, until it scrolls back.
            first = Math.max(0, this.rows.length - inView - overscanRows);
            last = this.rows.length;
        }
        const focused = this.focusedIndex();
        if (focused !== undefined && focused < this.rows.length) {
            first = Math.min(first, focused);
            last = Math.max(last, focused + 1);
        }
        for (const [index, entry] of this.shown) {
            const row = this.rows[index];
            if (index < first || index >= last || row === undefined) {
                entry.element.remove();
                this.shown.delete(index);
            } else if (row !== entry.row) {
                this.renderer.update(entry.element, row, entry.row, index);
                entry.row = row;
            }
        }
        let next: HTMLTableRowElement = this.bottom;
        for (let index = last - 1; index >= first; --index) {
            const row = this.rows[index];
            let entry = this.shown.get(index);
            if (entry === undefined && row !== undefined) {
                entry = { element: this.renderer.create(row, index), row };
                entry.element.setAttribute("aria-rowindex", `${index + 2}`);
                this.shown.set(index, entry);
                next.before(entry.element);
            }
            next = entry?.element ?? next;
        }
        this.top.style.height = `${first * rowHeight}px`;
        this.bottom.style.height = `${Math.max(0, this.rows.length - last) * rowHeight}px`;
    }

    private focusedIndex(): number | undefined {
        const focus = document.activeElement;
        for (const [index, entry] of this.shown) {
            if (focus !== null && entry.element.contains(focus)) {
                return index;
            }
        }
        return undefined;
    }

    // Reads the geometry in the next frame, where the browser lays the page out anyway, and
    // brings the rows in view.
    private queueMeasure(): void {
        if (this.measureQueued) {
            return;
        }
        this.measureQueued = true;
        requestAnimationFrame(() => {
            this.measureQueued = false;
            this.viewTop = this.scroller.scrollTop;
            this.viewHeight = this.scroller.clientHeight || estimatedViewHeight;
            // Where the rows start in the box's content: below the caption and the header.
            this.headHeight = this.top.getBoundingClientRect().top - this.scroller.getBoundingClientRect().top
                + this.viewTop;
            // The rows' mean height, in case a row came out taller than the others.
            const first = this.top.nextElementSibling;
            const last = this.bottom.previousElementSibling;
            if (first instanceof HTMLElement && last instanceof HTMLElement && first !== this.bottom) {
                const span = last.offsetTop + last.offsetHeight - first.offsetTop;
                this.rowHeight = span / this.shown.size || this.rowHeight;
            }
            this.fill();
        });
    }
}

// Stands for the rows that are not in the document; hidden from assistive technology, which
// learns of them from aria-rowcount instead.
function spacerRow(columns: number): HTMLTableRowElement {
    const row = document.createElement("tr");
    row.className = "spacer";
    row.setAttribute("aria-hidden", "true");
    const cell = document.createElement("td");
    cell.colSpan = columns;
    row.append(cell);
    return row;
}
