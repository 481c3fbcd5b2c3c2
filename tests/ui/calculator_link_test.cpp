/*
 * Checks what the calculator shows to other windows. A successful Calculate emits designCompleted
 * and sets shownDesign; a refused one does neither. Any input or option change emits
 * resultsCleared and empties shownDesign. enterInputs fills the fields through the same handlers
 * and checks as typing. Each test spies on the dialog's signals with QSignalSpy and reads the
 * counts straight after each action.
 */
#include <QSignalSpy>
#include <functional>

#include "dialog_fixture.h"

// What other windows see of the calculator: the completed design, the clearing of results, and
// inputs entered through the calculator's own fields and checks.

namespace {

using CalculatorLinkTest = DialogTest;

TEST_F(CalculatorLinkTest, CalculateAnnouncesTheDesignItShows) {
    // The spy exists before any input, so it counts every emission in the test.
    QSignalSpy completed(&dialog, &CPllFilterDialog::designCompleted);
    EXPECT_FALSE(dialog.shownDesign().has_value());

    retype("IDC_OSC_FREQ", "8");
    retype("IDC_SYNR", "2");
    click("IDC_SERIES_E12");
    calculate();

    ASSERT_EQ(completed.size(), 1);
    ASSERT_TRUE(dialog.shownDesign().has_value());
    const CalculatorDesign& shown = *dialog.shownDesign();
    EXPECT_EQ(shown.oscillatorText, "8");
    EXPECT_EQ(shown.inputs.synr, 2);
    EXPECT_EQ(shown.inputs.series, core::ResistorSeries::E12);
    EXPECT_EQ(shown.clock.loopDivision, 6);
    EXPECT_EQ(QString::fromStdString(shown.texts.rValue), text("IDC_R_VALUE"));
    EXPECT_EQ(QString::fromStdString(shown.texts.lockTime), text("IDC_LOCK_TIME"));
    // The signal's argument carries the same design that shownDesign returns, compared here by its
    // C text.
    EXPECT_EQ(completed.at(0).at(0).value<CalculatorDesign>().texts.cValue, shown.texts.cValue);
}

TEST_F(CalculatorLinkTest, RefusedDesignAnnouncesNothing) {
    QSignalSpy completed(&dialog, &CPllFilterDialog::designCompleted);
    retype("IDC_OSC_FREQ", "16");
    retype("IDC_SYNR", "1");
    calculate();
    EXPECT_EQ(messages(), std::vector<QString>{"Maximum CPU Bus Frequency is 25MHz!"});
    EXPECT_EQ(completed.size(), 0);
    EXPECT_FALSE(dialog.shownDesign().has_value());
}

// Each round recalculates first so there is a design to clear. EXPECT_GE allows several clears,
// since a retype is several edits.
TEST_F(CalculatorLinkTest, EveryInputOrOptionChangeClearsTheShownDesign) {
    const std::vector<std::function<void()>> changes{
        [this] { retype("IDC_OSC_FREQ", "4"); }, [this] { retype("IDC_REFDV", "1"); },
        [this] { retype("IDC_SYNR", "1"); },     [this] { click("IDC_MARGIN_MEDIUM"); },
        [this] { click("IDC_SERIES_E12"); },
    };
    retype("IDC_OSC_FREQ", "8");
    for (std::size_t i = 0; i < changes.size(); ++i) {
        calculate();
        ASSERT_TRUE(dialog.shownDesign().has_value()) << i;
        QSignalSpy cleared(&dialog, &CPllFilterDialog::resultsCleared);
        changes[i]();
        EXPECT_GE(cleared.size(), 1) << i;
        EXPECT_FALSE(dialog.shownDesign().has_value()) << i;
    }
}

TEST_F(CalculatorLinkTest, EnteredInputsRunTheCalculatorsOwnHandlers) {
    calculate();  // refused for the empty oscillator, so that a box is on record
    retype("IDC_OSC_FREQ", "4");
    calculate();
    ASSERT_TRUE(dialog.shownDesign().has_value());
    // Runs are counted from here so that only those started by enterInputs are compared.
    const int runsBefore = dialog.handlerRuns;

    dialog.enterInputs("8", 0, 2);
    EXPECT_EQ(fields(), (FieldTexts{"8", "24.000", "0", "2"}));
    EXPECT_EQ(results(), (std::vector<QString>{"", "", "", ""}));
    EXPECT_FALSE(dialog.shownDesign().has_value());
    // The oscillator and SYNR changed; REFDV already read 0.
    EXPECT_EQ(dialog.handlerRuns - runsBefore, 2);
    // After entering the inputs, focus is left on the Calculate button.
    EXPECT_EQ(dialog.focusWidget(), button("IDC_CALCULATE"));

    calculate();
    EXPECT_EQ(results()[0], "5100 ohms");
    EXPECT_EQ(dialog.shownDesign()->oscillatorText, "8");
}

// REFDV 16 is over the maximum of 15 and is refused with a box. The empty oscillator argument
// leaves the typed 8 in place, as the expected fields show.
TEST_F(CalculatorLinkTest, EnteredInputsMeetTheCalculatorsChecks) {
    retype("IDC_OSC_FREQ", "8");
    dialog.enterInputs("", 16, 2);
    EXPECT_EQ(messages(), std::vector<QString>{"Maximum REFDV value is 15"});
    // Refused and emptied; SYNR's handler then fills the empty register with 0 as usual.
    EXPECT_EQ(fields(), (FieldTexts{"8", "24.000", "0", "2"}));
}

}  // namespace
