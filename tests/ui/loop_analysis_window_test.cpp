/*
 * Checks that the Loop Analysis window follows the calculator's designs and analyses the parts as
 * they are edited. Each test calculates a design in the dialog, opens the window through the
 * fixture, and compares what is shown with `core::analyseLoop`, using `expectFigures` on the
 * fixture's `designedLoop()`. A bad entry must leave a mark on its field and a message below the
 * fields, while the last good analysis stays on show. A new design replaces the parts but keeps
 * the tolerances, and warnings appear as coded list items.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>

#include "analysis_fixture.h"
#include "core/engineering_value.h"

// The Loop Analysis window follows the calculator and analyses the parts as they are edited.

namespace {

// Returns an empty string both when the banner is absent and when it is hidden, so tests compare
// with QString() for "no banner".
QString bannerText(const LoopAnalysisWindow* window) {
    const auto* banner = window->findChild<QLabel*>("banner");
    return banner != nullptr && !banner->isHidden() ? banner->text() : QString();
}

// With no design, `shownAnalysis` reports no analysis, and the part fields and the reset button
// stay disabled until a design arrives.
TEST_F(AnalysisWindowTest, BeforeTheFirstCalculateSaysHowToGetADesign) {
    LoopAnalysisWindow* shown = open();
    EXPECT_TRUE(bannerText(shown).startsWith("No design yet: enter the oscillator frequency"));
    core::LoopAnalysis analysis{};
    EXPECT_FALSE(shownAnalysis(analysis));
    EXPECT_FALSE(field("partR")->isEnabled());
    EXPECT_FALSE(part<QPushButton>("resetToDesign")->isEnabled());
}

// The sequence is: design shown; calculator input changed without a new calculation, so the banner
// warns while the old parts and figures stay; calculate again, so the banner clears and the new
// design is analysed.
TEST_F(AnalysisWindowTest, ShowsEachCompletedDesignAndKeepsItWhenTheInputsChange) {
    LoopAnalysisWindow* shown = open();
    calculateWorkedExample();
    EXPECT_EQ(bannerText(shown), QString());
    EXPECT_EQ(field("partR")->text(), "5.1 kΩ");
    EXPECT_EQ(field("partC")->text(), "2.2 nF");
    EXPECT_EQ(field("partCp")->text(), "220 pF");
    EXPECT_TRUE(part<QLabel>("designSummary")->text().contains("REFDV 0, SYNR 2"));
    expectFigures(core::analyseLoop(designedLoop(), core::Tolerances{}));
    // Captured before the input changes, so the stale-design check compares with the first design
    // even after `designedLoop()` moves on.
    const core::LoopParameters workedExample = designedLoop();

    retype("IDC_OSC_FREQ", "4");
    EXPECT_TRUE(bannerText(shown).startsWith("The calculator's inputs have changed"));
    EXPECT_EQ(field("partR")->text(), "5.1 kΩ");
    expectFigures(core::analyseLoop(workedExample, core::Tolerances{}));

    calculate();
    EXPECT_EQ(bannerText(shown), QString());
    expectFigures(core::analyseLoop(designedLoop(), core::Tolerances{}));
    // Confirms that the second design really differs, otherwise the figures check above could pass
    // on the old design.
    EXPECT_NE(designedLoop().referenceHz, workedExample.referenceHz);
}

// The calculator's C is 2.2 / 1e9, one unit in the last place away from the 2.2 nF printed on the
// part; the window analyses the part as its field shows it, which moves no figure beyond its
// fifteenth digit.
TEST_F(AnalysisWindowTest, AnalysesTheDesignedPartsAsTheirFieldsShowThem) {
    calculateWorkedExample();
    open();
    const core::LoopParameters shown = designedLoop();
    EXPECT_EQ(shown.resistanceOhms, 5100.0);
    EXPECT_EQ(shown.capacitanceFarads, 2.2e-9);
    EXPECT_EQ(shown.parallelCapacitanceFarads, 2.2e-10);
    const CalculatorDesign& design = *dialog.shownDesign();
    const core::LoopFigures calculated =
        core::analyseLoop(core::loopParametersOf(design.clock, design.design));
    core::LoopAnalysis analysis{};
    ASSERT_TRUE(shownAnalysis(analysis));
    // Each figure is reached through its member pointer in `kFigureInfo` and given a relative
    // tolerance: a crossover of 39e3 Hz may differ by at most 3.9e-10 Hz.
    for (const core::FigureInfo& info : core::kFigureInfo) {
        EXPECT_NEAR(analysis.nominal.*info.value, calculated.*info.value,
                    std::abs(calculated.*info.value) * 1e-14)
            << info.key;
    }
}

// The window must take up a design that already exists when it is built, not only the designs
// calculated after it opens.
TEST_F(AnalysisWindowTest, OpenedAfterCalculateShowsTheDesignOnScreen) {
    calculateWorkedExample();
    LoopAnalysisWindow* shown = open();
    EXPECT_EQ(bannerText(shown), QString());
    expectFigures(core::analyseLoop(designedLoop(), core::Tolerances{}));
}

// Pairs a field and the text typed into it with the `LoopParameters` member it sets and the value
// the text must parse to, so one loop can drive any part.
struct PartEdit {
    const char* field;
    const char* text;
    double core::LoopParameters::*part;
    double value;
};

TEST_F(AnalysisWindowTest, AnEditedPartChangesTheFiguresAsTheEngineSays) {
    calculateWorkedExample();
    open();
    const PartEdit edits[] = {
        {"partR", "4k7", &core::LoopParameters::resistanceOhms, 4700.0},
        {"partC", "3.3 nF", &core::LoopParameters::capacitanceFarads, 3.3e-9},
        {"partCp", "100p", &core::LoopParameters::parallelCapacitanceFarads, 1e-10},
    };
    core::LoopParameters loop = designedLoop();
    // Edits build on each other: `loop` keeps the earlier ones, so after the third step the
    // expected figures use R 4.7 kΩ, C 3.3 nF and Cp 100 pF together.
    for (const PartEdit& edit : edits) {
        retypeField(edit.field, QString::fromUtf8(edit.text));
        loop.*edit.part = edit.value;
        expectFigures(core::analyseLoop(loop, core::Tolerances{}));
    }

    // The reset brings every part field back to the design, not just the last one edited.
    QTest::mouseClick(part<QPushButton>("resetToDesign"), Qt::LeftButton);
    EXPECT_EQ(field("partR")->text(), "5.1 kΩ");
    EXPECT_EQ(field("partCp")->text(), "220 pF");
    expectFigures(core::analyseLoop(designedLoop(), core::Tolerances{}));
}

TEST_F(AnalysisWindowTest, TolerancesWidenTheRangesAsTheEngineSays) {
    calculateWorkedExample();
    open();
    EXPECT_EQ(field("toleranceR")->text(), "5");
    EXPECT_EQ(field("toleranceC")->text(), "10");
    EXPECT_EQ(field("toleranceGain")->text(), "0");
    // "20 %" with its sign is accepted. The `Tolerances` order is R, C, gain, matching the three
    // fields.
    retypeField("toleranceR", "1");
    retypeField("toleranceC", "20 %");
    retypeField("toleranceGain", "2.5");
    expectFigures(core::analyseLoop(designedLoop(), core::Tolerances{1.0, 20.0, 2.5}));
}

// The mark: a red frame, the reason as tooltip and accessible description, and the message below
// the fields; no message box, and the last good analysis stays.
void expectMarked(QLineEdit* edit, const QString& reason) {
    // Any non-empty style sheet counts as the frame; its content is not checked.
    EXPECT_FALSE(edit->styleSheet().isEmpty());
    EXPECT_EQ(edit->toolTip(), reason);
    EXPECT_EQ(edit->accessibleDescription(), reason);
}

// All three must be cleared, so a tooltip left behind by an earlier mark would fail.
void expectUnmarked(QLineEdit* edit) {
    EXPECT_TRUE(edit->styleSheet().isEmpty());
    EXPECT_TRUE(edit->toolTip().isEmpty());
    EXPECT_TRUE(edit->accessibleDescription().isEmpty());
}

struct BadEntry {
    const char* field;
    const char* text;
    const char* reason;
};

TEST_F(AnalysisWindowTest, ABadEntryIsMarkedAtItsFieldAndTheLastAnalysisStays) {
    calculateWorkedExample();
    open();
    // A relock puts the old bus field in use.
    QTest::mouseClick(part<QRadioButton>("relockFromBus"), Qt::LeftButton);
    // The last good analysis includes the 4.7 kΩ edit, which shows that edits made before a bad
    // entry stay analysed.
    retypeField("partR", "4k7");
    core::LoopParameters loop = designedLoop();
    loop.resistanceOhms = 4700.0;
    const core::LoopAnalysis lastGood = core::analyseLoop(loop, core::Tolerances{});

    // Each row covers one rule: unparseable text, empty text, wrong unit, zero, each percentage
    // range, and the 25 MHz limit on the old bus. The reason must match exactly.
    const BadEntry entries[] = {
        {"partR", "4x7", "R: “4x7” is not a resistance: write it like 5k1, 5.1k or 5100."},
        {"partR", "", "R is empty: enter a value."},
        {"partC", "2n2Ω", "C: “2n2Ω” has the unit of a resistor; a capacitance is in F."},
        {"partCp", "0p", "Cp: “0p” must be greater than zero."},
        {"toleranceR", "100", "R tolerance: “100” must be a percentage from 0 to below 100."},
        {"toleranceGain", "-1", "Gain tolerance: “-1” must be a percentage from 0 to below 100."},
        {"switchWindow", "100", "Switch window: “100” must be a percentage from 0 to below 100."},
        {"lockBand", "0", "Lock band: “0” must be a percentage above 0 and below 100."},
        {"oldBus", "30", "Old bus: “30” must be a bus frequency above 0 and at most 25 MHz."},
    };
    for (const BadEntry& entry : entries) {
        QLineEdit* edit = field(entry.field);
        const QString before = edit->text();
        // Each bad text is pasted and then the saved text is put back, so only one field is bad at
        // a time, and putting it back must clear the mark and hide the message.
        pasteField(entry.field, QString::fromUtf8(entry.text));
        const QString reason = QString::fromUtf8(entry.reason);
        expectMarked(edit, reason);
        EXPECT_EQ(part<QLabel>("inputsProblem")->text(), reason);
        EXPECT_FALSE(part<QLabel>("inputsProblem")->isHidden());
        expectFigures(lastGood);
        pasteField(entry.field, before);
        expectUnmarked(edit);
        EXPECT_TRUE(part<QLabel>("inputsProblem")->isHidden());
    }
    expectFigures(lastGood);
    EXPECT_TRUE(boxes.empty());
}

// "oops" is replaced by the new design's R and its mark is cleared, while the C tolerance of 5
// survives: {5, 5, 0} is R's default, the edited C and gain.
TEST_F(AnalysisWindowTest, ANewDesignReplacesBadPartsButKeepsTheTolerances) {
    calculateWorkedExample();
    open();
    pasteField("partR", "oops");
    retypeField("toleranceC", "5");
    retype("IDC_SYNR", "1");
    calculate();
    expectUnmarked(field("partR"));
    expectFigures(core::analyseLoop(designedLoop(), core::Tolerances{5.0, 5.0, 0.0}));
}

// The parts already in the drawer: a much higher damping, yet a lower phase margin.
TEST_F(AnalysisWindowTest, WarnsOfTheLowPhaseMarginAndHighDampingOfTheDrawerParts) {
    calculateWorkedExample();
    open();
    EXPECT_EQ(warningCodes(), std::vector<QString>{});
    retypeField("partR", "10k");
    retypeField("partC", "4n7");
    retypeField("partCp", "470p");
    // The codes, and the list items that match them, come in this order.
    EXPECT_EQ(warningCodes(), (std::vector<QString>{"phase-margin-low", "damping-high"}));
    const auto* list = part<QListWidget>("warnings");
    ASSERT_EQ(list->count(), 2);
    const core::LoopWarning expected[] = {core::LoopWarning::PhaseMarginLow,
                                          core::LoopWarning::DampingHigh};
    for (int i = 0; i < 2; ++i) {
        // Each item's text is the core message for its warning, in the same order, and each item
        // carries an icon.
        EXPECT_EQ(list->item(i)->text().toStdString(), core::warningMessage(expected[i]));
        EXPECT_FALSE(list->item(i)->icon().isNull());
    }
}

}  // namespace
