/*
 * Checks the calculator's Calculate command: the inputs are typed and options clicked, then the
 * texts, results and error boxes it leaves are checked. A parameterised table covers designs that
 * succeed, inputs at and over the bus limit, and invalid inputs. Further tests cover Enter,
 * Escape, the kept lock-time number and the option buttons. Each case notes how far
 * handlersEntered had got before Calculate, so only the handlers Calculate itself enters are
 * compared.
 */
#include <QSignalBlocker>
#include <QTest>
#include <cstddef>

#include "dialog_fixture.h"
#include "ui/calculator/resource.h"

namespace {

constexpr const char* kOsc = "IDC_OSC_FREQ";
constexpr const char* kRefdv = "IDC_REFDV";
constexpr const char* kSynr = "IDC_SYNR";

// The R, C, Cp and lock-time fields when no design is on show.
const std::vector<QString> kNoResults{"", "", "", ""};

// optionClicks run in order after the inputs, so a later click in the same group overrides an
// earlier one.
struct CalculateCase {
    const char* name;
    const char* osc;
    const char* refdv;
    const char* synr;
    std::vector<const char*> optionClicks;
    FieldTexts shown;               // osc, bus, refdv, synr after Calculate
    std::vector<QString> results;   // R, C, Cp, lock-time line after Calculate
    std::vector<QString> messages;  // every box, in order
};

// Google Test uses PrintTo to show a failing parameter. Printing only the name avoids a raw byte
// dump of the struct.
void PrintTo(const CalculateCase& c, std::ostream* os) {
    *os << c.name;
}

class CalculateTest : public DialogTest, public ::testing::WithParamInterface<CalculateCase> {
protected:
    // Types the inputs as a user would. The oscillator goes first: its handler puts "0" into
    // empty registers, which would undo an emptied register typed before it.
    void enter(const char* osc, const char* refdv, const char* synr) {
        retype(kOsc, osc);
        retype(kRefdv, refdv);
        retype(kSynr, synr);
    }
};

TEST_P(CalculateTest, DesignsOrRefuses) {
    const CalculateCase& c = GetParam();
    enter(c.osc, c.refdv, c.synr);
    for (const char* option : c.optionClicks) {
        click(option);
    }
    // Boxes raised while typing the inputs are dropped, so messages() holds only what Calculate
    // showed.
    boxes.clear();
    // Marks where Calculate's entries will begin in handlersEntered.
    const auto entered = static_cast<std::ptrdiff_t>(dialog.handlersEntered.size());
    calculate();
    // Only Calculate itself runs: the texts that its copy back changes (an emptied input, a new
    // bus text) start no change handler.
    EXPECT_EQ(
        std::vector<int>(dialog.handlersEntered.begin() + entered, dialog.handlersEntered.end()),
        std::vector<int>{IDC_CALCULATE});
    EXPECT_EQ(dialog.deepestNesting, 1);
    EXPECT_EQ(fields(), c.shown);
    EXPECT_EQ(results(), c.results);
    EXPECT_EQ(messages(), c.messages);
    // Every box Calculate raises uses the same ERROR caption and an OK button with the error icon.
    for (const RecordedBox& box : boxes) {
        EXPECT_EQ(box.caption, "ERROR");
        EXPECT_EQ(box.type, platform::MB_OK | platform::MB_ICONERROR);
    }
}

// The expected bus texts follow oscillator × (SYNR + 1) / (REFDV + 1). For example 14.745 × 3 / 2
// = 22.1175 gives 22.118, and 16 × 2 / 1 = 32 is refused. AllThreeInvalid reports REFDV, so REFDV
// is checked before the oscillator. The text 08 stays as typed and gives the same results as REFDV
// 0.
const CalculateCase kCalculateCases[] = {
    {"WorkedExample",
     "8",
     "0",
     "2",
     {},
     {"8", "24.000", "0", "2"},
     {"5100 ohms", "2.2 nF", "0.22 nF", "Approximate lock time: 0.2 ms"},
     {}},
    {"LowMargin",
     "8",
     "0",
     "2",
     {"IDC_MARGIN_LOW"},
     {"8", "24.000", "0", "2"},
     {"12000 ohms", "0.47 nF", "0.047 nF", "Approximate lock time: 0.1 ms"},
     {}},
    {"MediumMarginE12",
     "8",
     "0",
     "2",
     {"IDC_SERIES_E12"},
     {"8", "24.000", "0", "2"},
     {"5600 ohms", "2.2 nF", "0.22 nF", "Approximate lock time: 0.3 ms"},
     {}},
    {"HighMargin",
     "8",
     "0",
     "2",
     {"IDC_MARGIN_HIGH"},
     {"8", "24.000", "0", "2"},
     {"1600 ohms", "22 nF", "2.2 nF", "Approximate lock time: 1.3 ms"},
     {}},
    {"BackToMediumAndE24",
     "8",
     "0",
     "2",
     {"IDC_MARGIN_HIGH", "IDC_SERIES_E12", "IDC_MARGIN_MEDIUM", "IDC_SERIES_E24"},
     {"8", "24.000", "0", "2"},
     {"5100 ohms", "2.2 nF", "0.22 nF", "Approximate lock time: 0.2 ms"},
     {}},
    // Live typing showed 22.117 from the double; Calculate shows the single-precision copy.
    {"BusTextFromTheStoredSinglePrecisionCopy",
     "14.745",
     "1",
     "2",
     {},
     {"14.745", "22.118", "1", "2"},
     {"4300 ohms", "3.3 nF", "0.33 nF", "Approximate lock time: 0.3 ms"},
     {}},
    {"OctalLookalikeRegister",
     "8",
     "08",
     "2",
     {},
     {"8", "24.000", "08", "2"},
     {"5100 ohms", "2.2 nF", "0.22 nF", "Approximate lock time: 0.2 ms"},
     {}},
    {"ExactlyAtTheBusLimit",
     "12.5",
     "1",
     "3",
     {},
     {"12.5", "25.000", "1", "3"},
     {"5100 ohms", "3.3 nF", "0.33 nF", "Approximate lock time: 0.3 ms"},
     {}},
    {"OverTheBusLimit",
     "16",
     "0",
     "1",
     {},
     {"16", "32.000", "0", "1"},
     kNoResults,
     {"Maximum CPU Bus Frequency is 25MHz!"}},
    {"AllThreeInvalid",
     "0",
     "",
     "",
     {},
     {"0", "", "", ""},
     kNoResults,
     {"Enter valid REFDV value!"}},
    {"SynrEmpty", "8", "0", "", {}, {"8", "", "0", ""}, kNoResults, {"Enter valid SYNR value!"}},
    {"OscillatorZero",
     "0",
     "0",
     "2",
     {},
     {"", "", "0", "2"},
     kNoResults,
     {"Enter valid Oscillator Frequency!"}},
    {"OscillatorEmpty",
     "",
     "0",
     "2",
     {},
     {"", "", "0", "2"},
     kNoResults,
     {"Enter valid Oscillator Frequency!"}},
};

// Each case's name becomes its test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Inputs, CalculateTest, ::testing::ValuesIn(kCalculateCases),
                         [](const auto& info) { return std::string(info.param.name); });

using CalculateCommandTest = CalculateTest;

// 12.5 × 1 / 1 = 12.5 would be under the limit. With SYNR 1 it is 12.5 × 2 = 25.000, exactly the
// limit, and that is accepted.
TEST_F(CalculateCommandTest, ExactlyAtTheLimitWithoutAReferenceDivider) {
    enter("12.5", "0", "1");
    calculate();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(text("IDC_BUS_FREQ"), "25.000");
    for (const QString& result : results()) {
        EXPECT_FALSE(result.isEmpty());
    }
}

// m_strLockValue holds the bare number, while the lock-time field holds the whole sentence.
TEST_F(CalculateCommandTest, KeepsTheLockTimeNumberApart) {
    enter("8", "0", "2");
    calculate();
    EXPECT_EQ(dialog.m_strLockValue, "0.2");
}

// Re-entering the inputs empties the results each round, so every field's Return is shown to
// calculate on its own.
TEST_F(CalculateCommandTest, EnterInAnyInputRunsCalculateAndKeepsTheWindowOpen) {
    for (const char* field : {kOsc, kRefdv, kSynr}) {
        enter("8", "0", "2");
        ASSERT_EQ(results(), kNoResults);
        pressKey(edit(field), Qt::Key_Return);
        EXPECT_EQ(text("IDC_R_VALUE"), "5100 ohms") << field;
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_TRUE(boxes.empty());
}

// A design on show does not stop Escape from ending the dialog with IDCANCEL.
TEST_F(CalculateCommandTest, EscapeEndsTheDialogWithCancel) {
    enter("8", "0", "2");
    calculate();
    pressKey(edit(kOsc), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), platform::IDCANCEL);
}

struct OptionCase {
    const char* clicked;
    bool low, medium, high, e12, e24;  // checked afterwards
};

class OptionTest : public DialogTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionTest, ClickKeepsTheChoiceExclusiveAndEmptiesTheResults) {
    const OptionCase& c = GetParam();
    // SYNR goes first and the oscillator last: the oscillator handler fills the empty REFDV with
    // 0, giving the worked example.
    retype(kSynr, "2");
    type(kOsc, "8");
    calculate();
    ASSERT_EQ(text("IDC_R_VALUE"), "5100 ohms");

    // Any option click empties the four results but leaves the inputs and the bus text as they
    // were.
    click(c.clicked);

    EXPECT_EQ(results(), kNoResults);
    EXPECT_EQ(fields(), (FieldTexts{"8", "24.000", "0", "2"}));
    EXPECT_EQ(radio("IDC_MARGIN_LOW")->isChecked(), c.low);
    EXPECT_EQ(radio("IDC_MARGIN_MEDIUM")->isChecked(), c.medium);
    EXPECT_EQ(radio("IDC_MARGIN_HIGH")->isChecked(), c.high);
    EXPECT_EQ(radio("IDC_SERIES_E12")->isChecked(), c.e12);
    EXPECT_EQ(radio("IDC_SERIES_E24")->isChecked(), c.e24);
    EXPECT_TRUE(boxes.empty());
}

// The option handlers rely on the members already matching the controls and write them back
// without reading them: a text that changed behind the handlers' back is overwritten.
TEST_P(OptionTest, ClickWritesTheMembersBackWithoutReadingTheControls) {
    // The typed 8 updates the members. The blocked setText shows 9 without any handler noticing,
    // so the click writes back 8, with bus 8 × 1 / 1 = 8.000 from the zeroed registers.
    type(kOsc, "8");
    {
        const QSignalBlocker unnoticed(edit(kOsc));
        edit(kOsc)->setText("9");
    }
    click(GetParam().clicked);
    EXPECT_EQ(fields(), (FieldTexts{"8", "8.000", "0", "0"}));
    EXPECT_TRUE(boxes.empty());
}

// Clicking in one group leaves the other at its default of Medium and E24.
const OptionCase kOptionCases[] = {
    {"IDC_MARGIN_LOW", true, false, false, false, true},
    {"IDC_MARGIN_MEDIUM", false, true, false, false, true},
    {"IDC_MARGIN_HIGH", false, false, true, false, true},
    {"IDC_SERIES_E12", false, true, false, true, false},
    {"IDC_SERIES_E24", false, true, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(Buttons, OptionTest, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.clicked); });

}  // namespace
