/*
 * Drives the calculator's oscillator, REFDV and SYNR fields with typed, retyped and pasted text.
 * After each change it checks the bus frequency shown, the message boxes raised and that the
 * results stay empty. The parameterised cases run a list of Actions through the fixture, then
 * compare all four fields and every recorded box, each of which must be an error box. Expected
 * buses follow oscillator × (SYNR + 1) / (REFDV + 1). Register texts are read with a leading zero
 * meaning octal, and reading stops at the first non-digit. Further tests check that a refused
 * value stays visible while its box is open, that each edit runs one handler without nesting, and
 * that any input change clears the last results.
 */
#include <QTest>
#include <functional>

#include "dialog_fixture.h"

namespace {

constexpr const char* kOsc = "IDC_OSC_FREQ";
constexpr const char* kRefdv = "IDC_REFDV";
constexpr const char* kSynr = "IDC_SYNR";

// One user action on an input field.
struct Action {
    // Each kind maps to the fixture helper of the same name.
    enum Kind { Type, Retype, Paste } kind;
    const char* field;
    const char* text;
};

struct ChangeCase {
    const char* name;
    std::vector<Action> actions;
    FieldTexts shown;                    // osc, bus, refdv, synr afterwards
    std::vector<QString> messages = {};  // every box, in order
};

// Lets gtest print a failing parameter by its case name.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class InputChangeTest : public DialogTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    // Runs one action through the matching fixture helper, so a case lists its steps as data.
    void run(const Action& action) {
        switch (action.kind) {
            case Action::Type:
                type(action.field, action.text);
                break;
            case Action::Retype:
                retype(action.field, action.text);
                break;
            case Action::Paste:
                paste(action.field, action.text);
                break;
        }
    }
};

TEST_P(InputChangeTest, ShowsTheBusFrequencyOrRefusesTheInput) {
    const ChangeCase& c = GetParam();
    for (const Action& action : c.actions) {
        run(action);
    }
    EXPECT_EQ(fields(), c.shown);
    EXPECT_EQ(messages(), c.messages);
    for (const RecordedBox& box : boxes) {
        // Every refusal in these cases is an error box with a single OK button.
        EXPECT_EQ(box.caption, "ERROR");
        EXPECT_EQ(box.type, platform::MB_OK | platform::MB_ICONERROR);
    }
    // No case presses Calculate, so all four result fields stay empty.
    EXPECT_EQ(results(), (std::vector<QString>{"", "", "", ""}));
}

// RefdvFifteen gives 8 / 16 = 0.500, RefdvLeadingZeroIsOctal gives 8 × 1 / 8 = 1.000,
// PastedRegisterWithLeadingSpace gives 10 / 6 = 1.667, and PastedRegisterWithTrailingLetter gives
// 8 × 6 = 48.000. Retyping 16 arrives key by key, so the refusal comes on the 6 and empties the
// register and the bus. NoLimitWhileTyping reaches 16 × 64 = 1024 with no box, because the bus
// limit is not applied while typing. A lone 0 in the oscillator is accepted without a box but
// shows no bus.
const ChangeCase kChangeCases[] = {
    {"OscillatorAlone", {{Action::Type, kOsc, "8"}}, {"8", "8.000", "0", "0"}},
    {"ThenSynr",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kSynr, "2"}},
     {"8", "24.000", "0", "2"}},
    {"NoLimitWhileTyping",
     {{Action::Type, kOsc, "16"}, {Action::Retype, kSynr, "63"}},
     {"16", "1024.000", "0", "63"}},
    {"RefdvOneThenSixteen",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kRefdv, "16"}},
     {"8", "", "", "0"},
     {"Maximum REFDV value is 15"}},
    {"RefdvFifteen",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kRefdv, "15"}},
     {"8", "0.500", "15", "0"}},
    {"SynrSixtyFour",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kSynr, "64"}},
     {"8", "", "0", ""},
     {"Maximum SYNR value is 63"}},
    // A refused register leaves the other one as it is, even empty.
    {"RefusedRefdvLeavesAnEmptySynr",
     {{Action::Type, kOsc, "8"},
      {Action::Retype, kRefdv, "1"},
      {Action::Retype, kSynr, ""},
      {Action::Type, kRefdv, "6"}},
     {"8", "", "", ""},
     {"Maximum REFDV value is 15"}},
    {"RefusedSynrLeavesAnEmptyRefdv",
     {{Action::Type, kOsc, "8"},
      {Action::Retype, kSynr, "6"},
      {Action::Retype, kRefdv, ""},
      {Action::Type, kSynr, "4"}},
     {"8", "", "", ""},
     {"Maximum SYNR value is 63"}},
    {"RefdvLeadingZeroIsOctal",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kRefdv, "07"}},
     {"8", "1.000", "07", "0"}},
    {"RefdvZeroEightReadsZero",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kRefdv, "08"}},
     {"8", "8.000", "08", "0"}},
    {"SynrZeroNineReadsZero",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kSynr, "09"}},
     {"8", "8.000", "0", "09"}},
    {"DeletedRefdvStaysEmpty",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kRefdv, ""}},
     {"8", "", "", "0"}},
    {"DeletedRefdvRefilledByOscillator",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kRefdv, ""}, {Action::Type, kOsc, "."}},
     {"8.", "8.000", "0", "0"}},
    {"DeletedRefdvRefilledBySynr",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kRefdv, ""}, {Action::Retype, kSynr, "1"}},
     {"8", "16.000", "0", "1"}},
    {"DeletedOscillatorLeavesRegisters",
     {{Action::Type, kOsc, "8"}, {Action::Retype, kSynr, ""}, {Action::Retype, kOsc, ""}},
     {"", "", "0", ""}},
    {"RegisterChangeWithoutOscillator", {{Action::Retype, kRefdv, "3"}}, {"", "", "3", "0"}},
    {"FirstCharacterPoint",
     {{Action::Type, kOsc, "."}},
     {"", "", "0", "0"},
     {"Enter valid Oscillator Frequency!"}},
    {"FirstCharacterMinus",
     {{Action::Type, kOsc, "-"}},
     {"", "", "0", "0"},
     {"Enter valid Oscillator Frequency!"}},
    {"FirstCharacterPlus",
     {{Action::Type, kOsc, "+"}},
     {"", "", "0", "0"},
     {"Enter valid Oscillator Frequency!"}},
    {"FirstCharacterSpace",
     {{Action::Type, kOsc, " "}},
     {"", "", "0", "0"},
     {"Enter valid Oscillator Frequency!"}},
    {"ZeroIsAStepTowardsAFraction", {{Action::Type, kOsc, "0"}}, {"0", "", "0", "0"}},
    {"ZeroOscillatorKeptThroughRefdv",
     {{Action::Type, kOsc, "0"}, {Action::Retype, kRefdv, "3"}},
     {"0", "", "3", "0"}},
    {"ZeroOscillatorKeptThroughSynr",
     {{Action::Type, kOsc, "0"}, {Action::Retype, kSynr, "5"}},
     {"0", "", "0", "5"}},
    {"RefusedOscillatorStillFillsTheRegisters",
     {{Action::Retype, kRefdv, ""}, {Action::Retype, kSynr, ""}, {Action::Type, kOsc, "-"}},
     {"", "", "0", "0"},
     {"Enter valid Oscillator Frequency!"}},
    {"ZeroPointFive", {{Action::Type, kOsc, "0.5"}}, {"0.5", "0.500", "0", "0"}},
    {"PastedNegative",
     {{Action::Paste, kOsc, "-5"}},
     {"", "", "0", "0"},
     {"Enter valid Oscillator Frequency!"}},
    {"PastedLeadingPoint", {{Action::Paste, kOsc, ".5"}}, {".5", "0.500", "0", "0"}},
    {"PastedUnit", {{Action::Paste, kOsc, "8MHz"}}, {"8MHz", "8.000", "0", "0"}},
    {"PastedExponent", {{Action::Paste, kOsc, "1e1"}}, {"1e1", "10.000", "0", "0"}},
    {"PastedRegisterWithLeadingSpace",
     {{Action::Type, kOsc, "10"}, {Action::Paste, kRefdv, " 5"}},
     {"10", "1.667", " 5", "0"}},
    {"PastedRegisterWithTrailingLetter",
     {{Action::Type, kOsc, "8"}, {Action::Paste, kSynr, "5a"}},
     {"8", "48.000", "0", "5a"}},
    {"PastedRegisterWithoutDigit",
     {{Action::Type, kOsc, "8"}, {Action::Paste, kSynr, "-"}},
     {"8", "", "0", ""},
     {"Enter valid SYNR value"}},
    {"PastedNegativeRegister",
     {{Action::Type, kOsc, "8"}, {Action::Paste, kRefdv, "-1"}},
     {"8", "", "", "0"},
     {"Enter valid REFDV value"}},
    {"LiveTextFromTheDouble",
     {{Action::Type, kOsc, "14.745"}, {Action::Retype, kRefdv, "1"}, {Action::Retype, kSynr, "2"}},
     {"14.745", "22.117", "1", "2"}},
};

// Each instance is named after its case, e.g.
// Typing/InputChangeTest.ShowsTheBusFrequencyOrRefusesTheInput/ThenSynr.
INSTANTIATE_TEST_SUITE_P(Typing, InputChangeTest, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

using InputRefusalTest = DialogTest;

// The box opens before the copy back, so the user still sees what was refused.
TEST_F(InputRefusalTest, RefusedRegisterIsStillShownWhileTheBoxIsOpen) {
    type(kOsc, "8");
    retype(kRefdv, "1");
    EXPECT_EQ(text("IDC_BUS_FREQ"), "4.000");
    // REFDV 1 gives 8 / 2 = 4.000; typing 6 makes 16, and the box must see 16 with the old bus
    // before both fields are emptied.
    type(kRefdv, "6");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].fieldsWhileOpen, (FieldTexts{"8", "4.000", "16", "0"}));
    EXPECT_EQ(fields(), (FieldTexts{"8", "", "", "0"}));
}

TEST_F(InputRefusalTest, RefusedOscillatorIsStillShownWhileTheBoxIsOpen) {
    paste(kOsc, "-5");
    ASSERT_EQ(boxes.size(), 1u);
    // The pasted -5 is still in the field while the box is open and is cleared only after it.
    EXPECT_EQ(boxes[0].fieldsWhileOpen.osc, "-5");
    EXPECT_EQ(text(kOsc), "");
}

// Each edit runs its own handler once; the handler's own writes (a "0" into an empty register, an
// emptied refused field) start no other.
TEST_F(InputRefusalTest, EveryEditRunsExactlyOneHandlerAndNoneNests) {
    type(kOsc, "8");
    retype(kRefdv, "");
    retype(kSynr, "");
    // Emptying each register ran its own handler and nothing else.
    EXPECT_EQ(dialog.handlerRuns, 3);

    type(kOsc, "5");
    EXPECT_EQ(fields(), (FieldTexts{"85", "85.000", "0", "0"}));
    // The oscillator edit refilled both empty registers with 0 yet counts as one run, so those
    // writes raised no handler.
    EXPECT_EQ(dialog.handlerRuns, 4);

    type(kRefdv, "9");  // "09" reads 0
    retype(kRefdv, "16");
    EXPECT_EQ(messages(), (std::vector<QString>{"Maximum REFDV value is 15"}));
    // 4, plus one for the 9, plus two for the keys 1 and 6 of the retyped 16; emptying the refused
    // REFDV adds none.
    EXPECT_EQ(dialog.handlerRuns, 7);
    EXPECT_EQ(dialog.deepestNesting, 1);
}

TEST_F(InputRefusalTest, AnyInputChangeEmptiesTheResultsOfTheLastCalculate) {
    // Each change alters the text, some without changing the value, and every one of them must
    // still clear the results.
    const std::vector<std::function<void()>> changes = {
        [this] { type(kOsc, "."); },      // 8 becomes "8." with the same value
        [this] { type(kRefdv, "0"); },    // "00", still 0
        [this] { retype(kSynr, "02"); },  // octal 2
        [this] { retype(kSynr, "3"); },
    };
    type(kOsc, "8");
    retype(kSynr, "2");
    for (const auto& change : changes) {
        // Calculated before each change, so every change starts from shown results.
        calculate();
        ASSERT_EQ(text("IDC_R_VALUE"), "5100 ohms");
        change();
        EXPECT_EQ(results(), (std::vector<QString>{"", "", "", ""}));
    }
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
