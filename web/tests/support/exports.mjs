// The page's exports against torvo-pll's: what a download hands the browser, and texts whose
// numbers may differ in their last bits (the page's libm is not glibc's).

import assert from "node:assert/strict";

// What a download button hands the browser, read back as text. The page's policy lets no script
// fetch the blob's address, so the blob is taken where it is made; a download that first says it
// is working makes it a little later.
export async function downloaded(page, id) {
    return page.evaluate(async (buttonId) => {
        const { createObjectURL } = URL;
        const { click } = HTMLAnchorElement.prototype;
        const made = new Promise((resolve) => {
            URL.createObjectURL = (blob) => { resolve(blob); return "about:blank"; };
        });
        HTMLAnchorElement.prototype.click = () => {};
        try {
            document.getElementById(buttonId).click();
            return await (await made).text();
        } finally {
            URL.createObjectURL = createObjectURL;
            HTMLAnchorElement.prototype.click = click;
        }
    }, id);
}

const numberPattern = /-?\d+(?:\.\d+)?(?:e[-+]?\d+)?/g;

// Everything but the numbers the same, and each number the same or within `relative` of the other.
export function assertSameWithin(actual, expected, relative) {
    assert.equal(actual.replace(numberPattern, "#"), expected.replace(numberPattern, "#"));
    const expectedNumbers = expected.match(numberPattern) ?? [];
    for (const [index, text] of (actual.match(numberPattern) ?? []).entries()) {
        const [a, b] = [Number(text), Number(expectedNumbers[index])];
        assert.ok(text === expectedNumbers[index] || Math.abs(a - b) <= relative * Math.abs(b),
                  `${text} against ${expectedNumbers[index]}`);
    }
}
