/*
 * Loads the shared calculator sessions from the JSON file named by the build and turns each step
 * into a Step. It rejects unknown keys, unknown field or option names, and any step without
 * exactly one action. testName makes a session name usable as a test name, and describe writes a
 * step for failure messages. mismatches compares a step's expectations with what a calculator
 * showed, and characters splits text into the key presses to send.
 */
#include "calculator_sessions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace sessions {

namespace {

using nlohmann::json;

// The fields a Type, Paste or Backspace step may name.
const std::set<std::string> kFields{"osc", "refdv", "synr"};
// Everything a Click step may name: the three margins and the two series.
const std::set<std::string> kOptions{"low", "medium", "high", "e12", "e24"};
const std::set<std::string> kTextKeys{"osc", "refdv", "synr", "bus", "r", "c", "cp", "lock"};
// Every key a step object may carry. Any other key fails the load, so a misspelled key cannot be
// silently ignored.
const std::set<std::string> kStepKeys{"field", "type",      "paste",    "backspace", "replace",
                                      "click", "calculate", "messages", "expect",    "checked"};

// Every load error goes through here, so each message names the file or session step and then the
// problem.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error("calculator sessions, " + where + ": " + what);
}

std::string oneOf(const json& value, const std::set<std::string>& allowed,
                  const std::string& where) {
    // get throws a JSON type_error when the value is not a string; loadCalculatorSessions catches
    // and rewraps it.
    const std::string text = value.get<std::string>();
    if (!allowed.contains(text)) {
        fail(where, "unknown value \"" + text + "\"");
    }
    return text;
}

Step readStep(const json& in, const std::string& where) {
    for (const auto& [key, value] : in.items()) {
        if (!kStepKeys.contains(key)) {
            fail(where, "unknown key \"" + key + "\"");
        }
    }
    // Each contains gives a bool, so the sum counts the action keys present. Zero of them, or two
    // or more, fails.
    const int kinds = static_cast<int>(in.contains("type")) + in.contains("paste") +
                      in.contains("backspace") + in.contains("click") + in.contains("calculate");
    if (kinds != 1) {
        fail(where, "a step needs exactly one of type, paste, backspace, click, calculate");
    }
    Step step{};
    if (in.contains("click")) {
        step.kind = StepKind::Click;
        step.option = oneOf(in.at("click"), kOptions, where);
    } else if (in.contains("calculate")) {
        step.kind = StepKind::Calculate;
    } else {
        // at throws when a field step has no field key, which is reported like any other JSON
        // error.
        step.field = oneOf(in.at("field"), kFields, where);
        // replace is read only for field steps; on a click or calculate step it is accepted and
        // ignored.
        step.replace = in.value("replace", false);
        if (in.contains("type")) {
            step.kind = StepKind::Type;
            step.text = in.at("type").get<std::string>();
        } else if (in.contains("paste")) {
            step.kind = StepKind::Paste;
            step.text = in.at("paste").get<std::string>();
        } else {
            step.kind = StepKind::Backspace;
            step.backspaces = in.at("backspace").get<int>();
        }
    }
    // A missing messages key means the step expects no messages at all, not that messages go
    // unchecked.
    step.messages = in.value("messages", std::vector<std::string>{});
    const json expect = in.value("expect", json::object());
    for (const auto& [key, value] : expect.items()) {
        if (!kTextKeys.contains(key)) {
            fail(where, "unknown text \"" + key + "\"");
        }
        step.expect[key] = value.get<std::string>();
    }
    // margin and series stay empty unless checked names them, and mismatches then skips that
    // comparison.
    const json checked = in.value("checked", json::object());
    if (checked.contains("margin")) {
        step.margin = oneOf(checked.at("margin"), {"low", "medium", "high"}, where);
    }
    if (checked.contains("series")) {
        step.series = oneOf(checked.at("series"), {"e12", "e24"}, where);
    }
    return step;
}

}  // namespace

std::vector<Session> loadCalculatorSessions() {
    std::ifstream file(TORVO_CALCULATOR_SESSIONS);
    if (!file) {
        fail(TORVO_CALCULATOR_SESSIONS, "cannot be opened");
    }
    std::vector<Session> sessions;
    try {
        const json document = json::parse(file);
        // at throws out_of_range if the document has no sessions key, or if a session lacks name
        // or steps.
        for (const json& in : document.at("sessions")) {
            Session session{in.at("name").get<std::string>(), {}};
            for (const json& step : in.at("steps")) {
                session.steps.push_back(readStep(
                    step, session.name + " step " + std::to_string(session.steps.size() + 1)));
            }
            sessions.push_back(std::move(session));
        }
    } catch (const json::exception& error) {
        fail(TORVO_CALCULATOR_SESSIONS, error.what());
    }
    return sessions;
}

std::string testName(const Session& session) {
    std::string name = session.name;
    // Each byte that is not an ASCII letter or digit becomes an underscore, so "Paste 1.5 MHz"
    // gives "Paste_1_5_MHz". A multi-byte UTF-8 character turns into one underscore per byte.
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
}

std::string describe(const Step& step) {
    switch (step.kind) {
        case StepKind::Type:
            return "type \"" + step.text + "\" in " + step.field +
                   (step.replace ? " over all" : "");
        case StepKind::Paste:
            return "paste \"" + step.text + "\" in " + step.field +
                   (step.replace ? " over all" : "");
        case StepKind::Backspace:
            return std::to_string(step.backspaces) + " x Backspace in " + step.field;
        case StepKind::Click:
            return "click " + step.option;
        case StepKind::Calculate:
            // Breaking out lets the single return after the switch also cover any value outside
            // the enum.
            break;
    }
    return "Calculate";
}

std::vector<std::string> mismatches(const Step& step, const Observed& observed) {
    std::vector<std::string> wrong;
    for (const auto& [key, expected] : step.expect) {
        // at throws std::out_of_range if the calculator reported no text for an expected key.
        const std::string& shown = observed.texts.at(key);
        if (shown != expected) {
            wrong.push_back(key + " shows \"" + shown + "\", expected \"" + expected + "\"");
        }
    }
    // The lists are compared in order, so a message that is missing, extra, repeated or out of
    // order counts as a mismatch.
    if (observed.messages != step.messages) {
        std::string line = "messages:";
        for (const std::string& message : observed.messages) {
            line += " \"" + message + "\"";
        }
        line += ", expected:";
        for (const std::string& message : step.messages) {
            line += " \"" + message + "\"";
        }
        wrong.push_back(line);
    }
    if (step.margin && observed.margin != *step.margin) {
        wrong.push_back("margin " + observed.margin + " checked, expected " + *step.margin);
    }
    if (step.series && observed.series != *step.series) {
        wrong.push_back("series " + observed.series + " checked, expected " + *step.series);
    }
    return wrong;
}

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> result;
    for (const char c : text) {
        // A byte of the form 10xxxxxx continues a UTF-8 sequence and joins the previous character:
        // "µF" (0xC2 0xB5 'F') gives {"µ", "F"}. A continuation byte with nothing before it starts
        // its own entry.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !result.empty()) {
            result.back() += c;
        } else {
            result.emplace_back(1, c);
        }
    }
    return result;
}

}  // namespace sessions
