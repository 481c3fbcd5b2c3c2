// The shared calculator sessions replayed on the real window, through its widgets: the form model
// replays the same file, so both passing shows that the model does what the window does.

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "calculator_sessions.h"
#include "dialog_fixture.h"

namespace {

using sessions::Step;
using sessions::StepKind;

// The session keys and the controls they stand for.
constexpr std::array<std::pair<const char*, const char*>, 8> kTextControls{{
    {"osc", "IDC_OSC_FREQ"},
    {"refdv", "IDC_REFDV"},
    {"synr", "IDC_SYNR"},
    {"bus", "IDC_BUS_FREQ"},
    {"r", "IDC_R_VALUE"},
    {"c", "IDC_C_VALUE"},
    {"cp", "IDC_CP_VALUE"},
    {"lock", "IDC_LOCK_TIME"},
}};
// Only the series keys start with e, which observe uses to tell series from margin.
constexpr std::array<std::pair<const char*, const char*>, 5> kOptionControls{{
    {"low", "IDC_MARGIN_LOW"},
    {"medium", "IDC_MARGIN_MEDIUM"},
    {"high", "IDC_MARGIN_HIGH"},
    {"e12", "IDC_SERIES_E12"},
    {"e24", "IDC_SERIES_E24"},
}};

// Linear search by key; an unknown key gives nullptr, which is passed on to edit or click.
template <std::size_t N>
const char* controlOf(const std::array<std::pair<const char*, const char*>, N>& controls,
                      const std::string& key) {
    for (const auto& [name, control] : controls) {
        if (key == name) {
            return control;
        }
    }
    return nullptr;
}

class CalculatorSessionsTest : public DialogTest,
                               public ::testing::WithParamInterface<sessions::Session> {
protected:
    // Focus in the field, the caret at the end of its text or the whole text selected.
    QLineEdit* enter(const Step& step) {
        // Focus comes first so the keys reach this field.
        QLineEdit* field = edit(controlOf(kTextControls, step.field));
        field->setFocus();
        // Replace selects the whole text so typing or pasting overwrites it. Otherwise the caret
        // goes to the end without a selection, so text is appended and Backspace removes from the
        // end.
        if (step.replace) {
            field->selectAll();
        } else {
            field->end(false);
        }
        return field;
    }

    void run(const Step& step) {
        switch (step.kind) {
            case StepKind::Type:
                // One key event per character, so each character is a separate edit.
                QTest::keyClicks(enter(step), QString::fromStdString(step.text));
                break;
            case StepKind::Paste:
                // The clipboard is filled first so that Ctrl+V inserts the whole text as one edit.
                QApplication::clipboard()->setText(QString::fromStdString(step.text));
                QTest::keyClick(enter(step), Qt::Key_V, Qt::ControlModifier);
                break;
            case StepKind::Backspace: {
                QLineEdit* field = enter(step);
                // Each press removes one character at the caret, or the whole selection on the
                // first press when replacing.
                for (int press = 0; press < step.backspaces; ++press) {
                    QTest::keyClick(field, Qt::Key_Backspace);
                }
                break;
            }
            case StepKind::Click:
                click(controlOf(kOptionControls, step.option));
                break;
            case StepKind::Calculate:
                calculate();
                break;
        }
    }

    // firstBox is the box count before the step, so only boxes that step raised are reported. In
    // each group the checked button's key is recorded; a group with none checked keeps the value
    // Observed starts with.
    sessions::Observed observe(std::size_t firstBox) const {
        sessions::Observed observed;
        for (const auto& [key, control] : kTextControls) {
            observed.texts[key] = text(control).toStdString();
        }
        for (const auto& [option, control] : kOptionControls) {
            if (radio(control)->isChecked()) {
                (std::string(option).starts_with('e') ? observed.series : observed.margin) = option;
            }
        }
        for (std::size_t box = firstBox; box < boxes.size(); ++box) {
            observed.messages.push_back(boxes[box].text.toStdString());
        }
        return observed;
    }
};

// Every step is checked right after it runs. ADD_FAILURE does not stop the test, so all mismatches
// across the session are reported, each with its 1-based step number and description.
TEST_P(CalculatorSessionsTest, ShowsWhatTheSessionExpects) {
    const sessions::Session& session = GetParam();
    for (std::size_t index = 0; index < session.steps.size(); ++index) {
        const Step& step = session.steps[index];
        const std::size_t firstBox = boxes.size();
        run(step);
        for (const std::string& wrong : sessions::mismatches(step, observe(firstBox))) {
            ADD_FAILURE() << "step " << index + 1 << " (" << sessions::describe(step)
                          << "): " << wrong;
        }
    }
}

// The sessions are loaded when the suite is instantiated, and testName gives each one its test
// name.
INSTANTIATE_TEST_SUITE_P(Shared, CalculatorSessionsTest,
                         ::testing::ValuesIn(sessions::loadCalculatorSessions()),
                         [](const auto& info) { return sessions::testName(info.param); });

}  // namespace
