// Random user sessions on the real calculator window, checked step by step against a small model
// of the window built directly on the calculation core and the C-library scanning rules.
//
// A failure names the seed and prints every action up to the failing one; the sessions are
// deterministic, so rerunning the seed replays the case.

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/c_scan.h"
#include "core/clock_model.h"
#include "core/filter_design.h"
#include "core/presentation.h"
#include "dialog_fixture.h"

namespace {

using core::ResistorSeries;
using core::StabilityMargin;

// Indexes kInputs, Screen::inputs and the test's per-field arrays, so its order must stay
// oscillator, REFDV, SYNR; the rejection list in brokenOutcome relies on the same order.
enum Input { kOsc, kRefdv, kSynr };

struct InputField {
    const char* name;
    // The character limit that typed and pasted enforce; brokenGuarantees checks the same limits
    // of 6, 2 and 2 with literal numbers.
    int maxLength;
    // When set, typed refuses any non-digit character, but pasted still takes the clipboard text
    // as it is.
    bool digitsOnly;
};

constexpr std::array<InputField, 3> kInputs{{
    {"IDC_OSC_FREQ", 6, false},
    {"IDC_REFDV", 2, true},
    {"IDC_SYNR", 2, true},
}};

constexpr const char* kBus = "IDC_BUS_FREQ";
// Ordered as Screen::results and designTexts fill them: resistor, capacitor, parallel capacitor,
// then the lock-time line.
constexpr std::array<const char*, 4> kResultFields{"IDC_R_VALUE", "IDC_C_VALUE", "IDC_CP_VALUE",
                                                   "IDC_LOCK_TIME"};

// The five option buttons; the first three are the margin choice, the last two the series.
enum OptionIndex { kLow, kMedium, kHigh, kE12, kE24 };
// Indexed by OptionIndex; isMarginOption depends on the three margin buttons coming before the two
// series buttons.
constexpr std::array<const char*, 5> kOptions{
    "IDC_MARGIN_LOW", "IDC_MARGIN_MEDIUM", "IDC_MARGIN_HIGH", "IDC_SERIES_E12", "IDC_SERIES_E24"};

// True for kLow, kMedium and kHigh (0 to 2) and false for kE12 and kE24, which follow them in the
// enum.
bool isMarginOption(int option) {
    return option <= kHigh;
}

// The device as the window opens it, written out rather than taken from the window.
constexpr core::DeviceConstants kDevice{60.0f, -100.0f, -38.5f, -3.5f};

// The same 25 MHz limit that the model's refusal message names; Calculate refuses any bus
// frequency strictly above it.
constexpr double kBusLimitMHz = 25.0;

// The result texts both when the window opens and after any handler clears them.
const std::array<QString, 4> kNoResults{"", "", "", ""};

// Texts a user might paste: signs, points, units, prefixes, overflow, blanks, too long.
const std::array<QString, 24> kClips{
    "-5",  ".5", "8MHz", " 5",       "5a",        "0x1F", "1e39", "99", "08", "",     "  ", "1e",
    "0.0", "16", "64",   "abcdefgh", "12.345678", "8",    "4",    "2",  "0",  "12.5", "1",  "7"};

// Characters typed one at a time: mostly digits, then what a slip of the finger gives.
const QString kTypedDigits = "0123456789";
// Picked for about three typed characters in ten, since editInput takes a digit when pick(10) is
// below 7.
const QString kTypedOthers = ".-+ exaz";

// Everything the window shows that the handlers write, and the option buttons' check marks.
struct Screen {
    std::array<QString, 3> inputs;  // by Input
    QString bus;
    std::array<QString, 4> results;  // R, C, Cp, lock-time line
    std::array<bool, 5> checked;     // by OptionIndex
    // The defaulted comparison covers every field, so one inequality in check catches any
    // difference between the window and the model.
    bool operator==(const Screen&) const = default;
};

// Used to print the shown and expected screens in a failure report; only the checked options are
// listed, by their control names.
std::ostream& operator<<(std::ostream& os, const Screen& s) {
    os << "osc \"" << s.inputs[kOsc].toStdString() << "\" refdv \""
       << s.inputs[kRefdv].toStdString() << "\" synr \"" << s.inputs[kSynr].toStdString()
       << "\" bus \"" << s.bus.toStdString() << "\" results [";
    for (const QString& result : s.results) {
        os << '"' << result.toStdString() << "\" ";
    }
    os << "] checked";
    for (int option = 0; option < 5; ++option) {
        if (s.checked[option]) {
            os << ' ' << kOptions[option];
        }
    }
    return os;
}

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// Both wrappers pass on the core's return value; every caller treats exactly 1 as a successful
// reading and anything else as unreadable.
int scanInt(const QString& text, int& target) {
    return core::scanInt(text.toStdString(), target);
}

int scanFloat(const QString& text, float& target) {
    return core::scanFloat(text.toStdString(), target);
}

// A register text's value when it reads as one from 0 to `maximum`.
std::optional<int> readRegister(const QString& text, int maximum) {
    int value = 0;
    // Empty text is refused before scanning; a text that scans but lies outside the range, such as
    // "16" with a maximum of 15, also gives no value.
    if (text.isEmpty() || scanInt(text, value) != 1 || value < 0 || value > maximum) {
        return std::nullopt;
    }
    return value;
}

// Only the scan count is tested here, so a negative reading is returned; callers apply their own
// sign rule.
std::optional<float> readOscillator(const QString& text) {
    float value = 0.0f;
    if (scanFloat(text, value) != 1) {
        return std::nullopt;
    }
    return value;
}

// Low wins over Medium, and with neither the design uses High.
StabilityMargin marginOf(const Screen& s) {
    if (s.checked[kLow]) {
        return StabilityMargin::Low;
    }
    return s.checked[kMedium] ? StabilityMargin::Medium : StabilityMargin::High;
}

ResistorSeries seriesOf(const Screen& s) {
    // Any state without E12 checked, including one with neither series checked, designs with E24.
    return s.checked[kE12] ? ResistorSeries::E12 : ResistorSeries::E24;
}

// The bus text an edit handler writes, formatted by formatBusFrequency; a successful Calculate
// writes its bus text through formatResults instead, so the two may differ.
QString liveBusText(float oscMHz, int refdv, int synr) {
    return qText(core::formatBusFrequency(core::computeClock(oscMHz, refdv, synr).busMHz));
}

struct DesignTexts {
    QString bus;
    std::array<QString, 4> results;
};

// What a successful Calculate shows; expects inputs within the bus limit.
DesignTexts designTexts(float oscMHz, int refdv, int synr, const Screen& options) {
    // The margin and series come from the screen's check marks, so the same inputs give different
    // designs under different options.
    const core::DesignInputs inputs{oscMHz, refdv, synr, marginOf(options), seriesOf(options)};
    const core::ClockFrequencies clock = core::computeClock(oscMHz, refdv, synr);
    const core::FilterDesign design = core::designFilter(inputs, clock, kDevice);
    // The bus frequency is narrowed to float because formatResults takes it that way.
    const core::ResultTexts texts = core::formatResults(static_cast<float>(clock.busMHz), design);
    return {
        qText(texts.busFreq),
        {qText(texts.rValue), qText(texts.cValue), qText(texts.cpValue), qText(texts.lockTime)}};
}

// The window's behaviour, predicted from the texts alone. `screen` is what the window must show
// after each handler; `messages` collects the boxes of the current action.
class WindowModel {
public:
    // The window as it must open: oscillator empty, both registers "0", no bus or results, Medium
    // and E24 checked; runSession asserts this before the first action.
    Screen screen{{"", "0", "0"}, "", kNoResults, {false, true, false, false, true}};
    // Message-box texts the model expects during the current action, in order; runSession clears
    // them before each action.
    std::vector<QString> messages;

    void inputChanged(Input input) {
        switch (input) {
            case kOsc:
                oscillatorChanged();
                break;
            case kRefdv:
                // Each register call names the other register, so a valid edit to one also fills
                // an empty or unreadable other register with "0".
                registerChanged(
                    {kRefdv, 15, "Maximum REFDV value is 15", "Enter valid REFDV value"}, m_refdv,
                    kSynr, m_synr);
                break;
            case kSynr:
                registerChanged({kSynr, 63, "Maximum SYNR value is 63", "Enter valid SYNR value"},
                                m_synr, kRefdv, m_refdv);
                break;
        }
    }

    // Checks REFDV, then SYNR, then the oscillator, and stops at the first failure, so only that
    // field is emptied and only one message is expected.
    void calculate() {
        std::array<QString, 3>& in = screen.inputs;
        // The scan writes into m_refdv even when a later check fails, so the stored value follows
        // the text that Calculate last read.
        if (in[kRefdv].isEmpty() || scanInt(in[kRefdv], m_refdv) != 1) {
            reject(kRefdv, "Enter valid REFDV value!");
            return;
        }
        if (in[kSynr].isEmpty() || scanInt(in[kSynr], m_synr) != 1) {
            reject(kSynr, "Enter valid SYNR value!");
            return;
        }
        float oscMHz = 0.0f;
        // The negated comparison rejects zero, negative readings and NaN alike.
        if (scanFloat(in[kOsc], oscMHz) != 1 || !(oscMHz > 0.0f)) {
            reject(kOsc, "Enter valid Oscillator Frequency!");
            return;
        }
        // Over the limit, only the message is expected: inputs, bus and results all stay as they
        // were, which brokenOutcome checks separately.
        if (core::computeClock(oscMHz, m_refdv, m_synr).busMHz > kBusLimitMHz) {
            messages.push_back("Maximum CPU Bus Frequency is 25MHz!");
            return;
        }
        // Success writes only the bus and results; the inputs stay untouched, which brokenOutcome
        // requires.
        const DesignTexts texts = designTexts(oscMHz, m_refdv, m_synr, screen);
        screen.bus = texts.bus;
        screen.results = texts.results;
    }

    void select(int option) {
        const bool margin = isMarginOption(option);
        // Only options in the same group as the clicked one change, so a margin click never
        // touches the series marks and vice versa.
        for (int other = 0; other < 5; ++other) {
            if (isMarginOption(other) == margin) {
                screen.checked[other] = other == option;
            }
        }
        // Any click, even on the already checked option, clears the results.
        screen.results = kNoResults;
    }

private:
    // One register's range and its two messages: tooLarge when the scanned value exceeds maximum,
    // invalid for every other failure.
    struct RegisterRules {
        Input input;
        int maximum;
        const char* tooLarge;
        const char* invalid;
    };

    // Empty text clears only the bus and results. Non-empty text fills the registers first, then
    // rejects a negative or unreadable reading, blanks the bus for zero, and otherwise shows the
    // live bus text without any limit check.
    void oscillatorChanged() {
        QString& osc = screen.inputs[kOsc];
        if (osc.isEmpty()) {
            screen.bus = "";
        } else {
            // The fill comes before the scan, so an empty register becomes "0" even when the
            // oscillator text is then rejected.
            fill(kRefdv, m_refdv);
            fill(kSynr, m_synr);
            float oscMHz = 0.0f;
            const int count = scanFloat(osc, oscMHz);
            if (count != 1 || oscMHz < 0.0f) {
                messages.push_back("Enter valid Oscillator Frequency!");
                osc = "";
                screen.bus = "";
            } else if (oscMHz == 0.0f) {
                screen.bus = "";
            } else {
                screen.bus = liveBusText(oscMHz, m_refdv, m_synr);
            }
        }
        screen.results = kNoResults;
    }

    // A failed reading leaves `value` as it was, so the range test then sees the previous value.
    void registerChanged(const RegisterRules& rules, int& value, Input other, int& otherValue) {
        QString& text = screen.inputs[rules.input];
        if (text.isEmpty()) {
            screen.bus = "";
        } else {
            const int count = scanInt(text, value);
            // The message depends on the value alone: REFDV text "99" scans as 99, which is above
            // 15, so "Maximum REFDV value is 15" is expected; an unreadable text keeps the old
            // in-range value and gets the invalid message.
            if (value > rules.maximum || value < 0 || count != 1) {
                messages.push_back(value > rules.maximum ? rules.tooLarge : rules.invalid);
                text = "";
                // Resetting to 0 keeps the stored value consistent with the emptied field for
                // later fills and bus texts.
                value = 0;
                screen.bus = "";
            } else {
                fill(other, otherValue);
                float oscMHz = 0.0f;
                // An unreadable oscillator, which includes an empty one, is emptied together with
                // the bus; a reading of zero or below leaves the bus text as it was.
                if (scanFloat(screen.inputs[kOsc], oscMHz) != 1) {
                    screen.inputs[kOsc] = "";
                    screen.bus = "";
                } else if (oscMHz > 0.0f) {
                    // Uses the register just scanned into `value` and the other one as refreshed
                    // by fill, because both are the model's members passed by reference.
                    screen.bus = liveBusText(oscMHz, m_refdv, m_synr);
                }
            }
        }
        screen.results = kNoResults;
    }

    // A readable text is scanned into `value` without a range check, refreshing the stored number;
    // only an empty or unreadable text is replaced by "0".
    void fill(Input input, int& value) {
        QString& text = screen.inputs[input];
        if (text.isEmpty() || scanInt(text, value) != 1) {
            value = 0;
            text = "0";
        }
    }

    // Leaves the results alone; brokenOutcome expects a rejecting Calculate to keep them as they
    // were.
    void reject(Input input, const char* message) {
        messages.push_back(message);
        screen.inputs[input] = "";
        screen.bus = "";
    }

    // The last register values the model read; they persist across actions because a failed scan
    // in registerChanged falls back to them.
    int m_refdv = 0;
    int m_synr = 0;
};

// The guarantees that hold between any two user actions, judged from the screen alone.
std::vector<std::string> brokenGuarantees(const Screen& s) {
    std::vector<std::string> broken;
    const QString& osc = s.inputs[kOsc];
    const QString& refdv = s.inputs[kRefdv];
    const QString& synr = s.inputs[kSynr];
    if (osc.size() > 6 || refdv.size() > 2 || synr.size() > 2) {
        broken.push_back("an input is longer than its field's limit");
    }
    const std::optional<int> refdvValue = readRegister(refdv, 15);
    const std::optional<int> synrValue = readRegister(synr, 63);
    const std::optional<float> oscValue = readOscillator(osc);
    if (!refdv.isEmpty() && !refdvValue) {
        broken.push_back("REFDV text is neither empty nor 0..15");
    }
    if (!synr.isEmpty() && !synrValue) {
        broken.push_back("SYNR text is neither empty nor 0..63");
    }
    if (!osc.isEmpty() && !(oscValue && *oscValue >= 0.0f)) {
        broken.push_back("oscillator text is neither empty nor >= 0");
    }
    if (oscValue && *oscValue == 0.0f && !s.bus.isEmpty()) {
        broken.push_back("bus text shown for an oscillator of 0");
    }

    // Only a positive oscillator counts as read, matching Calculate's acceptance rule rather than
    // the edit handlers' rule.
    const bool inputsRead = refdvValue && synrValue && oscValue && *oscValue > 0.0f;
    const bool withinLimit =
        inputsRead && core::computeClock(*oscValue, *refdvValue, *synrValue).busMHz <= kBusLimitMHz;
    // The design is only worked out within the limit, because designTexts expects inputs that
    // Calculate would accept.
    std::optional<DesignTexts> design;
    if (withinLimit) {
        design = designTexts(*oscValue, *refdvValue, *synrValue, s);
    }
    if (!s.bus.isEmpty()) {
        if (!inputsRead) {
            broken.push_back("bus text shown for inputs that do not read");
        } else if (s.bus != liveBusText(*oscValue, *refdvValue, *synrValue) &&
                   !(design && s.bus == design->bus)) {
            broken.push_back("bus text is not the bus frequency of the inputs");
        }
    }

    if (s.results != kNoResults) {
        if (!design) {
            broken.push_back("results shown for inputs that Calculate does not accept");
        } else if (s.results != design->results || s.bus != design->bus) {
            broken.push_back("results or bus text are not the design of the inputs and options");
        }
    }

    // The booleans add as 0 or 1, so the sum counts the checked buttons in the group.
    if (s.checked[kLow] + s.checked[kMedium] + s.checked[kHigh] != 1) {
        broken.push_back("not exactly one margin checked");
    }
    if (s.checked[kE12] + s.checked[kE24] != 1) {
        broken.push_back("not exactly one series checked");
    }
    return broken;
}

// A Calculate's effect, judged from its message alone.
std::vector<std::string> brokenOutcome(const Screen& before, const Screen& after,
                                       const std::vector<QString>& messages) {
    std::vector<std::string> broken;
    if (after.checked != before.checked) {
        broken.push_back("Calculate changed an option");
    }
    if (messages.empty()) {
        if (after.inputs != before.inputs) {
            broken.push_back("a successful Calculate changed an input");
        }
        if (after.results == kNoResults) {
            broken.push_back("a successful Calculate left the results empty");
        }
        return broken;
    }
    if (messages.size() > 1) {
        broken.push_back("Calculate showed more than one message");
        return broken;
    }
    // brokenGuarantees admits results only for inputs that Calculate accepts within the limit, so
    // a failure while results are shown means accepted inputs were refused.
    if (before.results != kNoResults) {
        broken.push_back("Calculate failed while results were shown");
    }
    if (messages[0] == "Maximum CPU Bus Frequency is 25MHz!") {
        if (after != before) {
            broken.push_back("a refused Calculate changed the window");
        }
        return broken;
    }
    const std::array<QString, 3> rejections{"Enter valid Oscillator Frequency!",
                                            "Enter valid REFDV value!", "Enter valid SYNR value!"};
    const auto rejected = std::find(rejections.begin(), rejections.end(), messages[0]);
    if (rejected == rejections.end()) {
        broken.push_back("Calculate showed an unexpected message");
        return broken;
    }
    std::array<QString, 3> expectedInputs = before.inputs;
    // The rejection texts follow the Input order, so the found position is also the index of the
    // input that must now be empty.
    expectedInputs[rejected - rejections.begin()] = "";
    if (after.inputs != expectedInputs || !after.bus.isEmpty() || after.results != before.results) {
        broken.push_back("a rejecting Calculate did not empty exactly the input and the bus");
    }
    return broken;
}

// The text an edit field holds after the user's edit, before any handler: typing and pasting
// replace the selection and insert at the caret as much as the length limit leaves room for;
// digits-only fields refuse other typed characters but take pasted text as it is.
struct Edit {
    QString text;
    // False when the edit leaves the text unchanged; the test then expects no textEdited signal
    // and no handler run.
    bool notifies;  // whether the field reports a change
};

Edit typed(const QString& text, int caret, QChar c, const InputField& field) {
    // A full field takes nothing at any caret: typing '3' into REFDV "12" returns "12" unchanged
    // and no notification.
    if ((field.digitsOnly && !c.isDigit()) || text.size() >= field.maxLength) {
        return {text, false};
    }
    return {QString(text).insert(caret, c), true};
}

Edit pasted(const QString& text, int start, int length, const QString& clip,
            const InputField& field) {
    // The selection is removed first, then the clip is cut to the room left: oscillator "12345"
    // with 2 characters selected from 1 becomes "145", room 3, so pasting "abcdefgh" gives
    // "1abc45".
    QString result = QString(text).remove(start, length);
    const qsizetype room = field.maxLength - result.size();
    const QString inserted = clip.left(room);
    result.insert(start, inserted);
    // Notifies when anything was removed or inserted; pasting "" with nothing selected changes
    // nothing and reports nothing.
    return {result, length > 0 || !inserted.isEmpty()};
}

// Parameterised by the random seed, so each instantiated seed replays one fixed session.
class ModelTest : public DialogTest, public ::testing::WithParamInterface<unsigned> {
protected:
    static constexpr int kSteps = 500;

    void SetUp() override {
        DialogTest::SetUp();
        for (int input = 0; input < 3; ++input) {
            // textEdited fires for user edits and not for text set from code, so this records the
            // text the field reports for the edit itself, before any handler rewrites it.
            QObject::connect(edit(kInputs[input].name), &QLineEdit::textEdited,
                             [this, input](const QString& text) { m_edited[input] = text; });
        }
        m_rng.seed(GetParam());
    }

    // Returns a number from 0 to count - 1, drawn from the seeded generator so sessions repeat.
    int pick(int count) { return static_cast<int>(m_rng() % static_cast<unsigned>(count)); }

    Screen shown() const {
        Screen s;
        for (int input = 0; input < 3; ++input) {
            s.inputs[input] = text(kInputs[input].name);
        }
        s.bus = text(kBus);
        for (int result = 0; result < 4; ++result) {
            s.results[result] = text(kResultFields[result]);
        }
        for (int option = 0; option < 5; ++option) {
            s.checked[option] = radio(kOptions[option])->isChecked();
        }
        return s;
    }

    // check expects each member to be 0 when its button is checked and -1 otherwise.
    std::array<int, 5> radioMembers() const {
        return {dialog.m_nMarginLow, dialog.m_nMarginMedium, dialog.m_nMarginHigh,
                dialog.m_nSeriesE12, dialog.m_nSeriesE24};
    }

    // One random action through the widgets: about 72 % edits of an input (half of them in the
    // oscillator field), 12 % option clicks and 16 % Calculate. Returns whether it must reach a
    // handler.
    bool act(std::ostringstream& what) {
        const int kind = pick(100);
        if (kind < 72) {
            // Half the edits go to the oscillator; the rest are split evenly between REFDV and
            // SYNR by 1 + pick(2).
            return editInput(pick(2) == 0 ? kOsc : static_cast<Input>(1 + pick(2)), kind, what);
        }
        if (kind < 84) {
            const int option = pick(5);
            what << "click " << kOptions[option];
            click(kOptions[option]);
            m_model.select(option);
            return true;
        }
        // Clicking Calculate and pressing Enter in any input are both expected to run the
        // Calculate handler once.
        if (pick(2) == 0) {
            what << "click IDC_CALCULATE";
            calculate();
        } else {
            const int input = pick(3);
            what << "Enter in " << kInputs[input].name;
            pressKey(edit(kInputs[input].name), Qt::Key_Return);
        }
        // Makes check judge this action with brokenOutcome instead of the rule that results are
        // cleared.
        m_isCalculate = true;
        m_model.calculate();
        return true;
    }

    bool editInput(Input input, int kind, std::ostringstream& what) {
        const InputField& field = kInputs[input];
        QLineEdit* line = edit(field.name);
        line->setFocus();
        const QString before = line->text();
        // The caret may sit anywhere from before the first character to after the last.
        const int caret = pick(static_cast<int>(before.size()) + 1);
        Edit result{};
        // Kinds below 72 split into typing (0–39), one-character deletes (40–49), select-all
        // deletes (50–54) and pastes (55–71).
        if (kind < 40) {
            const QChar c = pick(10) < 7
                                ? kTypedDigits[pick(10)]
                                : kTypedOthers[pick(static_cast<int>(kTypedOthers.size()))];
            what << "type '" << QString(c).toStdString() << "' at " << caret;
            result = typed(before, caret, c, field);
            line->setCursorPosition(caret);
            QTest::keyClick(line, c.toLatin1());
        } else if (kind < 50) {
            const bool backspace = pick(2) == 0;
            what << (backspace ? "Backspace" : "Delete") << " at " << caret;
            // Backspace removes the character before the caret and Delete the one at it; "12" with
            // the caret at 0 and Backspace gives removed -1, so nothing changes or notifies.
            const int removed = backspace ? caret - 1 : caret;
            const bool removes = removed >= 0 && removed < before.size();
            result = {removes ? QString(before).remove(removed, 1) : before, removes};
            line->setCursorPosition(caret);
            QTest::keyClick(line, backspace ? Qt::Key_Backspace : Qt::Key_Delete);
        } else if (kind < 55) {
            what << "select all, Delete";
            // Deleting a selection of an empty field changes nothing, so no notification is
            // expected.
            result = {"", !before.isEmpty()};
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
        } else {
            const QString& clip = kClips[pick(static_cast<int>(kClips.size()))];
            // The selection length runs from 0 to the characters after the caret, so it always
            // stays within the text.
            const int length = pick(static_cast<int>(before.size()) - caret + 1);
            what << "paste \"" << clip.toStdString() << "\" over " << caret << "+" << length;
            result = pasted(before, caret, length, clip, field);
            QApplication::clipboard()->setText(clip);
            line->setSelection(caret, length);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        }
        what << " in " << field.name << " (\"" << before.toStdString() << "\" -> \""
             << result.text.toStdString() << "\")";
        // Recorded even when nothing notifies, so check can verify that the field then reported no
        // edit.
        m_editedInput = input;
        m_expectedEdit = result.text;
        if (result.notifies) {
            m_model.screen.inputs[input] = result.text;
            // Snapshotted after the edit but before the model's handler, because a box opened by
            // the handler must see exactly these texts.
            m_openFields = fieldTexts(m_model.screen);
            m_model.inputChanged(input);
        }
        return result.notifies;
    }

    // FieldTexts is ordered oscillator, bus, REFDV, SYNR, unlike the Input order.
    static FieldTexts fieldTexts(const Screen& s) {
        return {s.inputs[kOsc], s.bus, s.inputs[kRefdv], s.inputs[kSynr]};
    }

    // Everything that went wrong with the latest action.
    std::vector<std::string> check(const Screen& before, bool handled, std::size_t firstBox,
                                   int runsBefore) {
        std::vector<std::string> wrong;
        const Screen after = shown();
        // Only boxes recorded since firstBox belong to the current action.
        const std::vector<RecordedBox> actionBoxes(boxes.begin() + firstBox, boxes.end());
        std::vector<QString> actionMessages;
        for (const RecordedBox& box : actionBoxes) {
            actionMessages.push_back(box.text);
            if (box.caption != "ERROR" || box.type != (platform::MB_OK | platform::MB_ICONERROR)) {
                wrong.push_back("a message box without the ERROR caption and icon");
            }
            // A box that saw other field texts was opened after the handler had already changed a
            // field.
            if (box.fieldsWhileOpen != m_openFields) {
                wrong.push_back("a message box opened after the fields had changed");
            }
        }
        if (after != m_model.screen) {
            std::ostringstream diff;
            diff << "shown    " << after << "\n    expected " << m_model.screen;
            wrong.push_back(diff.str());
        }
        if (actionMessages != m_model.messages) {
            std::ostringstream diff;
            diff << "messages";
            for (const QString& message : actionMessages) {
                diff << " \"" << message.toStdString() << '"';
            }
            diff << ", expected";
            for (const QString& message : m_model.messages) {
                diff << " \"" << message.toStdString() << '"';
            }
            wrong.push_back(diff.str());
        }
        if (actionMessages.size() > 1) {
            wrong.push_back("more than one message box for one action");
        }
        // A handled action must run exactly one handler and an unhandled one none, counted from
        // the dialog's run counter.
        if (dialog.handlerRuns - runsBefore != (handled ? 1 : 0)) {
            wrong.push_back("handler runs: " + std::to_string(dialog.handlerRuns - runsBefore) +
                            ", expected " + (handled ? "1" : "0"));
        }
        if (dialog.deepestNesting > 1) {
            wrong.push_back("a handler ran inside another");
        }
        if (QApplication::activeModalWidget() != nullptr) {
            wrong.push_back("a modal window is still open");
        }
        if (m_editedInput) {
            const std::optional<QString> expected =
                handled ? std::optional<QString>(m_expectedEdit) : std::nullopt;
            // The recorded edit must equal the prediction when the field notified and must be
            // absent otherwise.
            if (m_edited[*m_editedInput] != expected) {
                wrong.push_back("the field did not take the edit as expected");
            }
        }
        const std::array<int, 5> members = radioMembers();
        for (int option = 0; option < 5; ++option) {
            if (members[option] != (after.checked[option] ? 0 : -1)) {
                wrong.push_back(std::string("option member disagrees with ") + kOptions[option]);
            }
        }
        for (const std::string& broken : brokenGuarantees(after)) {
            wrong.push_back(broken);
        }
        if (m_isCalculate) {
            for (const std::string& broken : brokenOutcome(before, after, actionMessages)) {
                wrong.push_back(broken);
            }
            if (actionMessages.empty()) {
                ++m_designs;
            } else {
                ++m_failures;
            }
        } else if (handled && after.results != kNoResults) {
            wrong.push_back("results still shown after an input change or option click");
        }
        return wrong;
    }

    // Runs the session; stops at the first step that goes wrong and reports how to get there.
    void runSession() {
        std::vector<std::string> log;
        ASSERT_EQ(shown(), m_model.screen) << "the window does not open as expected";
        for (int step = 0; step < kSteps; ++step) {
            const Screen before = shown();
            const std::size_t firstBox = boxes.size();
            const int runsBefore = dialog.handlerRuns;
            m_model.messages.clear();
            m_edited.fill(std::nullopt);
            m_editedInput.reset();
            m_isCalculate = false;
            // Reset to the unedited screen so that Calculate, which has no edit, compares its
            // boxes against the fields as they stood.
            m_openFields = fieldTexts(before);

            std::ostringstream what;
            const bool handled = act(what);
            log.push_back(what.str());
            const std::vector<std::string> wrong = check(before, handled, firstBox, runsBefore);
            if (!wrong.empty()) {
                std::ostringstream report;
                report << "seed " << GetParam() << ", step " << step << ":\n";
                for (const std::string& problem : wrong) {
                    report << "  " << problem << '\n';
                }
                report << "actions from the opened window:\n";
                for (std::size_t i = 0; i < log.size(); ++i) {
                    report << "  " << i << ": " << log[i] << '\n';
                }
                // FAIL returns from runSession, so the session ends at the first wrong step.
                FAIL() << report.str();
            }
        }
    }

    WindowModel m_model;
    int m_designs = 0;
    int m_failures = 0;

private:
    std::mt19937 m_rng;
    std::array<std::optional<QString>, 3> m_edited;
    std::optional<Input> m_editedInput;
    QString m_expectedEdit;
    bool m_isCalculate = false;
    FieldTexts m_openFields;
};

TEST_P(ModelTest, RandomSessionKeepsTheWindowConsistent) {
    // A fatal failure in the session stops the test before the design and failure counts are
    // checked.
    ASSERT_NO_FATAL_FAILURE(runSession());
    // A session that never designs or never fails would check little of Calculate.
    EXPECT_GE(m_designs, 5);
    EXPECT_GE(m_failures, 5);
}

// Five fixed seeds give five deterministic sessions.
INSTANTIATE_TEST_SUITE_P(Seeds, ModelTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
