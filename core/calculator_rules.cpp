/*
 * Implements the header's field rules: the length limit of each field, the typed characters a
 * field refuses, and the readings of register and oscillator texts through scanInt and scanFloat,
 * each giving back a message, a verdict or a refusal rather than showing anything.
 */
#include "core/calculator_rules.h"

#include <algorithm>

#include "core/c_scan.h"

namespace core {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A text box inserts no typed control character: Tab, Return and the like act instead.
bool isControl(char c) {
    // The cast keeps bytes of 0x80 and above, such as those inside UTF-8 characters, from counting
    // as control characters, as they would as negative signed chars.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

}  // namespace

int maxFieldChars(FormField field) {
    return field == FormField::Oscillator ? kOscillatorMaxChars : kRegisterMaxChars;
}

bool refusesTyped(FormField field, std::string_view typed) {
    // Every field but the oscillator is a register field.
    const bool digitsOnly = field != FormField::Oscillator;
    return std::any_of(typed.begin(), typed.end(), [digitsOnly](char c) {
        return isControl(c) || (digitsOnly && !isDigit(c));
    });
}

const char* refuseRegister(const RegisterRules& rules, std::string_view text, int& value) {
    const int count = scanInt(text, value);
    if (value > rules.maximum || value < 0 || count != 1) {
        // Only a value above the maximum gets the too-large message: REFDV "16" reads 16 and gets
        // "Maximum REFDV value is 15", while "-1" gets "Enter valid REFDV value".
        return value > rules.maximum ? rules.tooLargeMessage : rules.invalidMessage;
    }
    return nullptr;
}

bool readsRegister(std::string_view text, int& value) {
    return !text.empty() && scanInt(text, value) == 1;
}

TypedOscillator judgeTypedOscillator(std::string_view text, float& mhz) {
    const int count = scanFloat(text, mhz);
    if (count != 1 || mhz < 0.0f) {
        return TypedOscillator::Refused;
    }
    return mhz == 0.0f ? TypedOscillator::Zero : TypedOscillator::Positive;
}

std::optional<InputRefusal> refuseCalculateInputs(std::string_view oscillatorText,
                                                  std::string_view refdvText,
                                                  std::string_view synrText, float& oscillatorMHz,
                                                  int& refdv, int& synr) {
    if (!readsRegister(refdvText, refdv)) {
        return InputRefusal{FormField::Refdv, "Enter valid REFDV value!"};
    }
    if (!readsRegister(synrText, synr)) {
        return InputRefusal{FormField::Synr, "Enter valid SYNR value!"};
    }
    // The negated comparison refuses a NaN reading as well as zero and negatives.
    if (scanFloat(oscillatorText, oscillatorMHz) != 1 || !(oscillatorMHz > 0.0f)) {
        return InputRefusal{FormField::Oscillator, kInvalidOscillatorMessage};
    }
    return std::nullopt;
}

}  // namespace core
