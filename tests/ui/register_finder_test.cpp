/*
 * Drives the register finder window next to the real calculator dialog through its widgets. The
 * tests cover opening the finder once from the menu or Ctrl+R, the starting fields taken from the
 * calculator's oscillator, the ranked table of REFDV and SYNR candidates, and using a row to fill
 * the calculator. They also cover numeric sorting, refusal reasons shown in the status line, and
 * following the calculator's margin and series buttons. Each test builds its state with the
 * FinderTest helpers (retype, openFinder, retypeInFinder, cell, rows), then reads cells, status
 * text, fields and recorded message boxes to check it.
 */
#include <QApplication>
#include <QHeaderView>
#include <QSet>
#include <QTest>

#include "finder_fixture.h"
#include "ui/calculator/resource.h"

// The register finder window, driven through its widgets next to the real calculator.

namespace {

constexpr const char* kOsc = "IDC_OSC_FREQ";

TEST_F(FinderTest, OpensOnceFromTheMenuOrCtrlRAndComesForwardAgain) {
    RegisterFinderWindow* first = openFinder();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->windowTitle(), "Register Finder");

    // The dialog is made active first, so the Ctrl+R press reaches the calculator, which must
    // bring the existing finder forward instead of creating another.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kWindowMilliseconds));
    QTest::keyClick(edit(kOsc), Qt::Key_R, Qt::ControlModifier);
    // Counting the finder windows owned by the dialog proves that the second request made no new
    // instance.
    EXPECT_EQ(dialog.findChildren<RegisterFinderWindow*>().size(), 1);
    EXPECT_EQ(finder(), first);
    EXPECT_EQ(dialog.sysCommands.back(), unsigned{ID_SYSMENU_REGISTER_FINDER});
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FinderTest, StartsWithTheCalculatorsOscillatorOrWithTheCrystals) {
    struct Case {
        const char* calculatorOscillator;
        const char* finderOscillator;
        bool anyCrystal;
    };
    // A readable positive oscillator is copied as written; an empty one or "0" leaves the finder's
    // oscillator empty, ticks Any standard crystal and disables the oscillator field.
    const Case cases[] = {
        {"8", "8", false}, {"14.745", "14.745", false}, {"", "", true}, {"0", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calculatorOscillator);
        retype(kOsc, c.calculatorOscillator);
        openFinder();
        EXPECT_EQ(finderEdit("oscillator")->text(), c.finderOscillator);
        EXPECT_EQ(part<QCheckBox>("anyCrystal")->isChecked(), c.anyCrystal);
        EXPECT_EQ(finderEdit("oscillator")->isEnabled(), !c.anyCrystal);
        EXPECT_EQ(finderEdit("within")->text(), "0.5");
        EXPECT_EQ(finder()->focusWidget(), finderEdit("target"));
        // Deleting the finder makes the next case open a fresh window that reads the calculator's
        // current text.
        delete finder();
    }
}

TEST_F(FinderTest, ListsRefdv0AndSynr2FirstFor8MHzTo24MHz) {
    retype(kOsc, "8");
    openFinder();
    retypeInFinder("target", "24");

    ASSERT_EQ(rows(), 16);  // every REFDV has its SYNR for exactly 24 MHz, and no other pair
    EXPECT_EQ(cell(0, Column::Rank), "1");
    EXPECT_EQ(cell(0, Column::Refdv), "0");
    EXPECT_EQ(cell(0, Column::Synr), "2");
    EXPECT_EQ(cell(0, Column::Bus), "24.000");
    EXPECT_EQ(cell(0, Column::ErrorPpm), "0.0");
    EXPECT_EQ(cell(0, Column::Reference), "8.000");
    EXPECT_EQ(cell(0, Column::Vco), "48.000");
    EXPECT_EQ(cell(0, Column::Resistor), "5100 ohms");
    EXPECT_EQ(cell(0, Column::Capacitor), "2.2 nF");
    EXPECT_EQ(cell(0, Column::ParallelCapacitor), "0.22 nF");
    EXPECT_EQ(cell(0, Column::LockTime), "0.2 ms");
    EXPECT_EQ(cell(0, Column::Damping), "0.86");
    EXPECT_EQ(cell(0, Column::PhaseMargin), "56.0°");
    // The slower references follow in order.
    EXPECT_EQ(cell(1, Column::Refdv), "1");
    EXPECT_EQ(cell(1, Column::Synr), "5");
    EXPECT_EQ(cell(15, Column::Refdv), "15");
    // The best row is selected at once, so Use is available without a click.
    EXPECT_EQ(table()->currentIndex().row(), 0);
    EXPECT_TRUE(useButton()->isEnabled());
    EXPECT_EQ(status(), "16 candidates within ±0.5 % of 24 MHz, best first.");
}

TEST_F(FinderTest, NearMissesFollowTheExactHitsWithTheirError) {
    retype(kOsc, "8");
    openFinder();
    // A 5 % tolerance lets near misses into the table after the exact hit.
    retypeInFinder("within", "5");
    retypeInFinder("target", "23");
    ASSERT_GT(rows(), 0);
    // 8 × 23 / 8 = 23 exactly, then the pairs closest to it.
    EXPECT_EQ(cell(0, Column::Bus), "23.000");
    EXPECT_EQ(cell(0, Column::ErrorPpm), "0.0");
    const int near = rowWhere(Column::Bus, "22.857");  // 8 × 20 / 7
    // Error in ppm is (bus − target) / target × 10⁶: (22.857143 − 23) / 23 × 10⁶ ≈ −6211.2, and
    // 23.111111 gives +4830.9, shown with its plus sign.
    EXPECT_EQ(cell(near, Column::ErrorPpm), "-6211.2");
    const int above = rowWhere(Column::Bus, "23.111");  // 8 × 26 / 9
    EXPECT_EQ(cell(above, Column::ErrorPpm), "+4830.9");
}

TEST_F(FinderTest, CrystalModeListsTheCrystalsThatReach24MHzExactlyFirst) {
    openFinder();
    // The calculator's oscillator was not filled, so the finder opens in crystal mode.
    ASSERT_TRUE(part<QCheckBox>("anyCrystal")->isChecked());
    retypeInFinder("target", "24");

    QSet<QString> exact;
    // firstInexact equal to rows() means no near miss has been seen yet; any exact hit found after
    // the first near miss fails the check.
    int firstInexact = rows();
    for (int row = 0; row < rows(); ++row) {
        if (cell(row, Column::ErrorPpm) == "0.0") {
            EXPECT_LT(row, firstInexact) << "exact hit after a near miss";
            exact.insert(cell(row, Column::Oscillator));
        } else if (firstInexact == rows()) {
            firstInexact = row;
        }
    }
    const QSet<QString> expected{"1", "2", "4", "5", "6", "8", "10", "12", "16", "20", "24"};
    EXPECT_EQ(exact, expected);
    // The fastest reference first: the 24 MHz crystal undivided.
    EXPECT_EQ(cell(0, Column::Oscillator), "24");
    EXPECT_EQ(cell(0, Column::Refdv), "0");
    EXPECT_EQ(cell(0, Column::Synr), "0");
}

// One way to reach a row and the calculator fields that using it must produce; calculatorClicks
// are option buttons clicked in the calculator once the finder is open.
struct UseCase {
    const char* name;
    const char* calculatorOscillator;  // typed into the calculator before the finder opens
    // Then, with the finder open:
    std::vector<const char*> calculatorClicks;
    bool tickAnyCrystal;
    const char* finderOscillator;  // nullptr: as filled in from the calculator
    const char* target;
    const char* oscillatorColumn;  // the row to use: its oscillator, REFDV and SYNR
    const char* refdv;
    const char* synr;
    // Ordered oscillator, bus, REFDV, SYNR.
    FieldTexts fieldsAfterUse;
};

// Lets googletest name each parameter by its case name in messages.
void PrintTo(const UseCase& c, std::ostream* os) {
    *os << c.name;
}

class UseTest : public FinderTest, public ::testing::WithParamInterface<UseCase> {
public:
    // The three ways to use the selected row.
    enum class Way { Button, Enter, DoubleClick };
};

TEST_P(UseTest, EntersTheRowAndCalculateDesignsWhatTheRowShowed) {
    const UseCase& c = GetParam();
    // The same case is run for the button, Enter and double-click, each starting from a freshly
    // set calculator.
    for (const Way way : {Way::Button, Way::Enter, Way::DoubleClick}) {
        SCOPED_TRACE(static_cast<int>(way));
        retype(kOsc, c.calculatorOscillator);
        retype("IDC_REFDV", "0");
        retype("IDC_SYNR", "0");
        calculate();  // a design on screen, which Use must clear
        boxes.clear();
        openFinder();
        for (const char* option : c.calculatorClicks) {
            click(option);
        }
        if (c.tickAnyCrystal) {
            tickAnyCrystal();
        }
        if (c.finderOscillator != nullptr) {
            retypeInFinder("oscillator", c.finderOscillator);
        }
        retypeInFinder("target", c.target);

        int row = -1;
        // Takes the first row that matches the oscillator, REFDV and SYNR texts; the loop stops
        // once one is found.
        for (int r = 0; r < rows() && row < 0; ++r) {
            if (cell(r, Column::Oscillator) == c.oscillatorColumn &&
                cell(r, Column::Refdv) == c.refdv && cell(r, Column::Synr) == c.synr) {
                row = r;
            }
        }
        ASSERT_GE(row, 0);
        const QString bus = cell(row, Column::Bus);
        // Calculate must later reproduce these cells exactly, with the lock time carrying the
        // calculator's line prefix.
        const std::vector<QString> shown{cell(row, Column::Resistor), cell(row, Column::Capacitor),
                                         cell(row, Column::ParallelCapacitor),
                                         "Approximate lock time: " + cell(row, Column::LockTime)};
        switch (way) {
            case Way::Button:
                selectRow(row);
                QTest::mouseClick(useButton(), Qt::LeftButton);
                break;
            case Way::Enter:
                selectRow(row);
                table()->setFocus();
                QTest::keyClick(table(), Qt::Key_Return);
                break;
            case Way::DoubleClick:
                doubleClickRow(row);
                break;
        }

        // Using a row fills the fields, shows the row's bus text, clears the design that was on
        // screen and moves focus to Calculate.
        EXPECT_EQ(fields(), c.fieldsAfterUse);
        EXPECT_EQ(text("IDC_BUS_FREQ"), bus);
        EXPECT_EQ(results(), (std::vector<QString>{"", "", "", ""}));
        EXPECT_FALSE(dialog.shownDesign().has_value());
        EXPECT_EQ(dialog.focusWidget(), button("IDC_CALCULATE"));

        // Calculate then designs what the row showed, without any message box.
        calculate();
        EXPECT_EQ(results(), shown);
        EXPECT_TRUE(boxes.empty());
        delete finder();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UseTest,
    ::testing::Values(UseCase{"the second pair for the calculator's oscillator",
                              "8",
                              {},
                              false,
                              nullptr,
                              "24",
                              "8",
                              "1",
                              "5",
                              {"8", "24.000", "1", "5"}},
                      UseCase{"a crystal, the calculator's field empty",
                              "",
                              {},
                              false,
                              nullptr,
                              "24",
                              "12",
                              "2",
                              "5",
                              {"12", "24.000", "2", "5"}},
                      UseCase{"a crystal replaces the calculator's oscillator",
                              "8",
                              {},
                              true,
                              nullptr,
                              "18.432",
                              "18.432",
                              "0",
                              "0",
                              {"18.432", "18.432", "0", "0"}},
                      UseCase{"the finder's own oscillator",
                              "8",
                              {},
                              false,
                              "4.9152",
                              "19.6608",
                              "4.9152",
                              "0",
                              "3",
                              {"4.9152", "19.661", "0", "3"}},
                      UseCase{"the calculator's High margin and E12 series",
                              "8",
                              {"IDC_MARGIN_HIGH", "IDC_SERIES_E12"},
                              false,
                              nullptr,
                              "16",
                              "8",
                              "1",
                              "3",
                              {"8", "16.000", "1", "3"}}));

TEST_F(FinderTest, RowOfACrystalTooLongForTheCalculatorCannotBeUsed) {
    retype(kOsc, "8");
    openFinder();
    tickAnyCrystal();
    // "11.0592" has seven characters, one more than the calculator's oscillator field allows.
    retypeInFinder("target", "22.1184");  // twice 11.0592 MHz
    const int row = rowWhere(Column::Oscillator, "11.0592");
    ASSERT_GE(row, 0);
    const FieldTexts before = fields();

    selectRow(row);
    EXPECT_FALSE(useButton()->isEnabled());
    const QString reason =
        "The calculator's oscillator field takes six characters, too few for 11.0592 MHz: this "
        "row cannot be used there.";
    EXPECT_TRUE(status().endsWith(reason)) << status().toStdString();
    EXPECT_EQ(useButton()->toolTip(), reason);
    // Neither a double-click nor Enter may use a refused row, so the calculator's fields stay as
    // they were.
    doubleClickRow(row);
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Return);
    EXPECT_EQ(fields(), before);

    // A crystal whose text fits can be used again.
    selectRow(rowWhere(Column::Oscillator, "18.432"));
    EXPECT_TRUE(useButton()->isEnabled());
    EXPECT_FALSE(status().contains("six characters"));
}

TEST_F(FinderTest, SortsByTheNumbersNotByTheTexts) {
    openFinder();
    retypeInFinder("target", "24");
    ASSERT_GT(rows(), 20);
    QHeaderView* header = table()->horizontalHeader();
    // Clicks the middle of the column's header section in viewport coordinates, which sorts by
    // that column.
    const auto clickHeader = [header](Column column) {
        const QPoint centre(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    };

    clickHeader(Column::Reference);
    std::vector<double> references;
    for (int row = 0; row < rows(); ++row) {
        references.push_back(cell(row, Column::Reference).toDouble());
    }
    EXPECT_TRUE(std::is_sorted(references.begin(), references.end()));
    EXPECT_LT(references.front(), 1.0);  // as text, "0.xxx" and "12.000" would sort before "8.000"
    EXPECT_EQ(references.back(), 24.0);

    // "10 nF" sorts after "4.7 nF".
    clickHeader(Column::Capacitor);
    // One click sorts ascending, so the smaller capacitor must come first.
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    const int small = rowWhere(Column::Capacitor, "4.7 nF");
    const int large = rowWhere(Column::Capacitor, "10 nF");
    EXPECT_LT(small, large);

    // Back to the ranking.
    clickHeader(Column::Rank);
    for (int row = 0; row < rows(); ++row) {
        ASSERT_EQ(cell(row, Column::Rank), QString::number(row + 1));
    }
}

struct RefusedCase {
    const char* field;
    const char* text;
    const char* reason;
};

TEST_F(FinderTest, SaysInTheWindowWhyThereIsNoAnswer) {
    const RefusedCase cases[] = {
        {"target", "", "Enter the bus frequency you want, in MHz."},
        {"target", "abc", "The bus frequency must be a number of MHz, such as 24 or 16.5."},
        {"target", "24x", "The bus frequency must be a number of MHz, such as 24 or 16.5."},
        {"target", "24,5", "The bus frequency must be a number of MHz, such as 24 or 16.5."},
        {"target", "inf", "The bus frequency must be a number of MHz, such as 24 or 16.5."},
        {"target", "0", "The bus frequency must be above 0 MHz."},
        {"target", "-3", "The bus frequency must be above 0 MHz."},
        {"target", "25.001", "The bus frequency cannot be above 25 MHz, the device's limit."},
        {"within", "x", "The tolerance must be a percentage from 0 to 100."},
        {"within", "-1", "The tolerance must be a percentage from 0 to 100."},
        {"within", "0", "No REFDV and SYNR bring 8 MHz within ±0 % of 23.3 MHz."},
        {"oscillator", "", "Enter the oscillator frequency in MHz, or tick Any standard crystal."},
        {"oscillator", "-8",
         "Enter the oscillator frequency in MHz, or tick Any standard crystal."},
        {"oscillator", "1e39",
         "Enter the oscillator frequency in MHz, or tick Any standard crystal."},
    };
    retype(kOsc, "8");
    openFinder();
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        // Each case starts again from a state with rows (8 MHz, ±0.5 %, 23.3 MHz) and then spoils
        // one field, so the reason shown belongs to that field alone.
        retypeInFinder("oscillator", "8");
        retypeInFinder("within", "0.5");
        retypeInFinder("target", "23.3");
        ASSERT_GT(rows(), 0);
        retypeInFinder(c.field, c.text);
        EXPECT_EQ(status(), c.reason);
        // A refusal empties the table and disables Use instead of opening a message box.
        EXPECT_EQ(rows(), 0);
        EXPECT_FALSE(useButton()->isEnabled());
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FinderTest, SaysWhenNoCrystalReachesTheTarget) {
    // Opened without a calculator oscillator, the finder searches the standard crystals, and a
    // tolerance of 0 leaves none for 23.3 MHz.
    openFinder();
    retypeInFinder("within", "0");
    retypeInFinder("target", "23.3");
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(status(), "No standard crystal reaches 23.3 MHz within ±0 %.");
}

TEST_F(FinderTest, FollowsTheCalculatorsMarginAndSeries) {
    retype(kOsc, "8");
    openFinder();
    retypeInFinder("target", "24");
    EXPECT_EQ(part<QLabel>("margin")->text(), "Medium");
    EXPECT_EQ(part<QLabel>("series")->text(), "E24");
    EXPECT_EQ(cell(0, Column::Resistor), "5100 ohms");

    // Clicking in the calculator updates the finder's labels and rows at once: E12 turns the top
    // row's 5100 ohms into 5600 ohms.
    click("IDC_SERIES_E12");
    EXPECT_EQ(part<QLabel>("series")->text(), "E12");
    EXPECT_EQ(cell(0, Column::Resistor), "5600 ohms");
    click("IDC_MARGIN_LOW");
    EXPECT_EQ(part<QLabel>("margin")->text(), "Low");
    // Under the Low margin the top row stays REFDV 0 while its capacitor changes.
    EXPECT_EQ(cell(0, Column::Refdv), "0");
    EXPECT_EQ(cell(0, Column::Capacitor), "0.47 nF");
}

}  // namespace
