#pragma once

#include <optional>
#include <string_view>

// The calculator's input rules without a toolkit: how long each field's text may be, which typed
// characters a register field refuses, how the handlers judge the texts and the messages they
// show. The window's handlers and the page's form both follow them.

namespace core {

enum class FormField { Oscillator, Refdv, Synr };

// The longest text each field holds, in UTF-16 code units (what a text box counts).
inline constexpr int kOscillatorMaxChars = 6;
inline constexpr int kRegisterMaxChars = 2;
int maxFieldChars(FormField field);

// Whether the field refuses these characters when they are typed: a register field takes the
// digits 0-9 only, and no field takes a control character. Pasted text is not judged here; it
// goes to the change handler as it is.
bool refusesTyped(FormField field, std::string_view typed);

// How a register field judges its text while it is edited.
struct RegisterRules {
    int maximum;
    const char* tooLargeMessage;
    const char* invalidMessage;
};
inline constexpr RegisterRules kRefdvRules{15, "Maximum REFDV value is 15",
                                           "Enter valid REFDV value"};
inline constexpr RegisterRules kSynrRules{63, "Maximum SYNR value is 63", "Enter valid SYNR value"};

// Reads a register's text into value and returns the message refusing it, or nullptr when the
// value is from 0 to the maximum. A failed reading keeps the previous value, which is always in
// range, so it ends up in the "valid value" message rather than the maximum.
const char* refuseRegister(const RegisterRules& rules, std::string_view text, int& value);

// Reads a register's text into value; false when it is empty or starts with no number, and then
// value keeps what it was.
bool readsRegister(std::string_view text, int& value);

inline constexpr const char* kInvalidOscillatorMessage = "Enter valid Oscillator Frequency!";

// The oscillator text as judged while it is typed: a negative or unreadable one is refused with
// kInvalidOscillatorMessage; a zero is a step on the way to 0.5 and the like, not a mistake.
enum class TypedOscillator { Refused, Zero, Positive };
// Reads the text into mhz (a failed reading keeps its value) and judges it.
TypedOscillator judgeTypedOscillator(std::string_view text, float& mhz);

// Which input Calculate refuses, and with which message.
struct InputRefusal {
    FormField field;
    const char* message;
};

// Calculate's checks of its three texts, REFDV, SYNR, then the oscillator: the first one that
// does not read (a register empty or without a number, an oscillator not above zero) is refused.
// Each text checked is read into its value on the way, the refused one included, as far as it
// reads. The change handlers keep the registers in range, so only readability is checked.
std::optional<InputRefusal> refuseCalculateInputs(std::string_view oscillatorText,
                                                  std::string_view refdvText,
                                                  std::string_view synrText, float& oscillatorMHz,
                                                  int& refdv, int& synr);

inline constexpr const char* kBusLimitMessage = "Maximum CPU Bus Frequency is 25MHz!";

}  // namespace core
