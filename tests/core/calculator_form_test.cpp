// What the form reports about its actions beyond the texts the shared sessions check.

#include "core/calculator_form.h"

#include <gtest/gtest.h>

namespace {

using core::CalculatorForm;
using core::FormField;
using core::InsertKind;

// Leaves REFDV at its opening "0", so the form holds 8 MHz, REFDV 0 and SYNR 2. The tests below
// show this calculates to R = 5100 ohms.
CalculatorForm workedExample() {
    CalculatorForm form;
    form.insert(FormField::Oscillator, "", "8", "", InsertKind::Typed);
    form.insert(FormField::Synr, "", "2", "", InsertKind::Typed);
    return form;
}

TEST(CalculatorFormTest, OpensAsTheWindowDoes) {
    const CalculatorForm form;
    const core::FormTexts& texts = form.texts();
    EXPECT_EQ(texts.refdv, "0");
    EXPECT_EQ(texts.synr, "0");
    // Comparing the joined texts with "" checks that all six fields are empty in one assertion.
    EXPECT_EQ(texts.oscillator + texts.bus + texts.r + texts.c + texts.cp + texts.lockTime, "");
    EXPECT_EQ(form.margin(), core::StabilityMargin::Medium);
    EXPECT_EQ(form.series(), core::ResistorSeries::E24);
    EXPECT_FALSE(form.shownDesign());
}

TEST(CalculatorFormTest, InsertionTellsWhatWentInSoThatTheCaretCanFollow) {
    CalculatorForm form;
    const auto cut = form.insert(FormField::Oscillator, "", "12.345678", "", InsertKind::Pasted);
    EXPECT_TRUE(cut.accepted);
    // The oscillator field keeps six characters, so the pasted "12.345678" is cut. insertedKept
    // reports the part that went in, which lets the caret move by that much.
    EXPECT_EQ(cut.insertedKept, "12.345");
    // The prefix and suffix are the text around the caret. "12." + "9" + "45" gives "12.945", and
    // only "9" is reported as inserted.
    const auto middle = form.insert(FormField::Oscillator, "12.", "9", "45", InsertKind::Pasted);
    EXPECT_TRUE(middle.accepted);
    EXPECT_EQ(middle.insertedKept, "9");
    EXPECT_EQ(form.texts().oscillator, "12.945");
}

TEST(CalculatorFormTest, RefusesAnInsertionThatDoesNotFitTheText) {
    CalculatorForm form;
    // In each pair the prefix and suffix together differ from the field's text "0". Each insertion
    // is refused, and the field still reads "0" afterwards.
    for (const auto& [prefix, suffix] : {std::pair{"1", ""}, {"", "00"}, {"0", "0"}}) {
        const auto insertion =
            form.insert(FormField::Refdv, prefix, "1", suffix, InsertKind::Pasted);
        EXPECT_FALSE(insertion.accepted) << prefix << '|' << suffix;
        EXPECT_EQ(form.texts().refdv, "0");
    }
}

TEST(CalculatorFormTest, RefusedTypingChangesNothingAndSaysNothing) {
    CalculatorForm form = workedExample();
    form.changeText(FormField::Refdv, "10");
    form.calculate();
    const core::FormTexts before = form.texts();
    ASSERT_NE(before.r, "");
    // SYNR takes digits only, and a third character after "10" is past REFDV's two-character
    // limit. Neither refusal clears the results shown by the earlier calculate.
    const auto letter = form.insert(FormField::Synr, "", "a", "", InsertKind::Typed);
    const auto third = form.insert(FormField::Refdv, "10", "1", "", InsertKind::Typed);
    for (const auto& refused : {letter, third}) {
        EXPECT_FALSE(refused.accepted);
        EXPECT_TRUE(refused.messages.empty());
    }
    EXPECT_EQ(form.texts().refdv, "10");
    EXPECT_EQ(form.texts().r, before.r);
    EXPECT_TRUE(form.shownDesign());
}

TEST(CalculatorFormTest, ChangeToTheSameTextRunsNoHandler) {
    CalculatorForm form = workedExample();
    form.calculate();
    // Setting "2" when the field already holds "2" is accepted but leaves R as calculated.
    // Changing to "" does clear it.
    EXPECT_TRUE(form.changeText(FormField::Synr, "2").accepted);
    EXPECT_EQ(form.texts().r, "5100 ohms");
    form.changeText(FormField::Synr, "");
    EXPECT_EQ(form.texts().r, "");
}

TEST(CalculatorFormTest, ChangedTextIsCutToTheFieldLimit) {
    CalculatorForm form;
    form.changeText(FormField::Oscillator, "12.345678");
    // Text set directly is cut to the same six characters as an insertion. With REFDV and SYNR
    // both 0, the bus frequency equals the oscillator frequency, so the bus reads the same
    // "12.345".
    EXPECT_EQ(form.texts().oscillator, "12.345");
    EXPECT_EQ(form.texts().bus, "12.345");
}

TEST(CalculatorFormTest, ShowsTheCompletedDesignUntilAnOptionChanges) {
    CalculatorForm form = workedExample();
    // The worked example calculates without messages. The shown design keeps both the typed text
    // and the numbers read from it.
    EXPECT_TRUE(form.calculate().messages.empty());
    ASSERT_TRUE(form.shownDesign());
    const core::CompletedDesign& shown = *form.shownDesign();
    EXPECT_EQ(shown.oscillatorText, "8");
    EXPECT_EQ(shown.inputs.oscillatorMHz, 8.0f);
    EXPECT_EQ(shown.inputs.synr, 2);
    EXPECT_EQ(shown.clock.busMHz, 24.0);
    EXPECT_EQ(shown.texts.rValue, "5100 ohms");
    EXPECT_EQ(shown.texts.lockValue, "0.2");
    // Clicking Medium, which is already the margin, still drops the shown design.
    form.clickMargin(core::StabilityMargin::Medium);
    EXPECT_FALSE(form.shownDesign());
}

}  // namespace
