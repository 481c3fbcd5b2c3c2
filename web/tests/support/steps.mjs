// Replays calculator sessions (the format of tests/data/calculator_sessions.json) on the page
// through real key presses, pastes and clicks, checking each step's messages, texts and options.

import assert from "node:assert/strict";
import { focusField, paste, readCalculator } from "./page.mjs";

const optionIds = { low: "margin-low", medium: "margin-medium", high: "margin-high", e12: "series-e12", e24: "series-e24" };

async function alertMessages(page) {
    return (await readCalculator(page)).messages;
}

// Each key press is an action of its own: the alert holds only its messages, so they are
// collected after every press.
async function perform(page, step) {
    if (step.type !== undefined) {
        await focusField(page, step.field, { replace: step.replace === true });
        const messages = [];
        for (const character of step.type) {
            await page.keyboard.type(character);
            messages.push(...await alertMessages(page));
        }
        return messages;
    }
    if (step.paste !== undefined) {
        await focusField(page, step.field, { replace: step.replace === true });
        await paste(page, step.paste);
        return alertMessages(page);
    }
    if (step.backspace !== undefined) {
        await focusField(page, step.field);
        const messages = [];
        for (let i = 0; i < step.backspace; ++i) {
            await page.keyboard.press("Backspace");
            messages.push(...await alertMessages(page));
        }
        return messages;
    }
    if (step.click !== undefined) {
        await page.click(`#${optionIds[step.click]}`);
        return alertMessages(page);
    }
    if (step.calculate === true) {
        await page.click("#calculate");
        return alertMessages(page);
    }
    throw new Error(`Unknown step ${JSON.stringify(step)}`);
}

export async function replay(page, session) {
    for (const [index, step] of session.steps.entries()) {
        const where = `${session.name}, step ${index + 1}: ${JSON.stringify(step)}`;
        const messages = await perform(page, step);
        assert.deepEqual(messages, step.messages ?? [], where);
        const shown = await readCalculator(page);
        for (const [key, text] of Object.entries(step.expect ?? {})) {
            assert.equal(shown.texts[key], text, `${where}: ${key}`);
        }
        for (const [group, name] of Object.entries(step.checked ?? {})) {
            assert.equal(shown.checked[group], name, `${where}: ${group}`);
        }
    }
}
