#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shared file of calculator sessions (tests/data/calculator_sessions.json): user actions with
// what the calculator must show after each. The same file is replayed on the form model, on the
// window and on the page, which proves that they follow the same rules.

namespace sessions {

enum class StepKind { Type, Paste, Backspace, Click, Calculate };

struct Step {
    StepKind kind;
    std::string field;     // "osc", "refdv" or "synr" for Type, Paste and Backspace
    std::string text;      // typed or pasted
    bool replace = false;  // the field's whole text selected first
    int backspaces = 0;
    std::string option;  // "low", "medium", "high", "e12" or "e24" for Click
    std::vector<std::string> messages;
    // Texts by key: osc, refdv, synr, bus, r, c, cp, lock.
    std::map<std::string, std::string> expect;
    std::optional<std::string> margin;  // "low", "medium" or "high"
    std::optional<std::string> series;  // "e12" or "e24"
};

struct Session {
    std::string name;
    std::vector<Step> steps;
};

// What a calculator showed after a step.
struct Observed {
    std::map<std::string, std::string> texts;  // by the keys of Step::expect, all of them
    std::string margin;
    std::string series;
    std::vector<std::string> messages;
};

// Reads the file whose path the build gives; throws std::runtime_error on a file that does not
// read or does not follow the format.
std::vector<Session> loadCalculatorSessions();

// A session's name as a test name: letters, digits and underscores.
std::string testName(const Session& session);

// The step as a line for failure messages.
std::string describe(const Step& step);

// Everything the step expects that the calculator did not show, one line each.
std::vector<std::string> mismatches(const Step& step, const Observed& observed);

// The text split into its characters (UTF-8 sequences), one key press each.
std::vector<std::string> characters(std::string_view text);

}  // namespace sessions
