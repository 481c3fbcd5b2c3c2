/*
 * Checks the field rules on their own, apart from the form. These cover which typed texts each
 * field refuses, the length limits, how REFDV and SYNR texts read with their refusal messages, how
 * a typed oscillator text is judged, and the order in which the three inputs are checked before a
 * calculation. Each test walks a table of cases and reports the text that failed.
 */
#include "core/calculator_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using core::FormField;

struct TypedCase {
    FormField field;
    std::string_view typed;
    bool refused;
};

// The oscillator field lets letters and "." through but refuses control characters. REFDV and SYNR
// take digits only, including a multi-byte non-ASCII text. A typed text of several characters,
// such as "09" or "0-", is refused when any of them is refused.
TEST(CalculatorRulesTest, RegisterFieldsTakeTypedDigitsOnlyAndNoFieldTakesControls) {
    const TypedCase cases[] = {
        {FormField::Oscillator, "a", false},  {FormField::Oscillator, ".", false},
        {FormField::Oscillator, "\t", true},  {FormField::Oscillator, "\x7f", true},
        {FormField::Refdv, "7", false},       {FormField::Refdv, "a", true},
        {FormField::Refdv, "\xc2\xb5", true}, {FormField::Synr, " ", true},
        {FormField::Synr, "09", false},       {FormField::Synr, "0-", true},
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(core::refusesTyped(c.field, c.typed), c.refused) << c.typed;
    }
}

TEST(CalculatorRulesTest, FieldLimits) {
    EXPECT_EQ(core::maxFieldChars(FormField::Oscillator), 6);
    EXPECT_EQ(core::maxFieldChars(FormField::Refdv), 2);
    EXPECT_EQ(core::maxFieldChars(FormField::Synr), 2);
}

// value is both the input and the expected output. The call starts from previous and may overwrite
// it with what it read.
struct RegisterCase {
    std::string_view text;
    int previous;
    const char* message;  // nullptr when accepted
    int value;
};

// The reading follows the text's prefix: "0x1F" reads as 31 and is refused for size, while "08"
// stops before the 8 and reads as 0 with no message. "-1" is read, then refused as invalid rather
// than too large.
TEST(CalculatorRulesTest, RegisterRefusals) {
    const RegisterCase cases[] = {
        {"15", 3, nullptr, 15},
        {"16", 3, "Maximum REFDV value is 15", 16},
        {"-1", 3, "Enter valid REFDV value", -1},
        {"08", 3, nullptr, 0},
        {"0x1F", 3, "Maximum REFDV value is 15", 31},
        // A failed reading keeps the previous value, and then the message is the invalid one.
        {"-", 3, "Enter valid REFDV value", 3},
        {" ", 3, "Enter valid REFDV value", 3},
    };
    for (const RegisterCase& c : cases) {
        int value = c.previous;
        const char* message = core::refuseRegister(core::kRefdvRules, c.text, value);
        EXPECT_EQ(message == nullptr ? std::string_view() : message,
                  c.message == nullptr ? std::string_view() : c.message)
            << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // SYNR has its own limit of 63, with its own message.
    int value = 0;
    EXPECT_STREQ(core::refuseRegister(core::kSynrRules, "64", value), "Maximum SYNR value is 63");
    EXPECT_EQ(core::refuseRegister(core::kSynrRules, "63", value), nullptr);
}

// A leading number is read and trailing text ignored, so "8MHz" is positive. "-0" counts as zero.
// A negative number, a lone "." or text with no leading number is refused. mhz starts at 1.0 only
// so that it holds a value.
TEST(CalculatorRulesTest, TypedOscillatorJudgement) {
    const std::pair<std::string_view, core::TypedOscillator> cases[] = {
        {"8MHz", core::TypedOscillator::Positive}, {".5", core::TypedOscillator::Positive},
        {"0", core::TypedOscillator::Zero},        {"-0", core::TypedOscillator::Zero},
        {"-5", core::TypedOscillator::Refused},    {".", core::TypedOscillator::Refused},
        {" ", core::TypedOscillator::Refused},     {"x8", core::TypedOscillator::Refused},
    };
    for (const auto& [text, judged] : cases) {
        float mhz = 1.0f;
        EXPECT_EQ(core::judgeTypedOscillator(text, mhz), judged) << text;
    }
}

struct CalculateCase {
    std::string_view osc, refdv, synr;
    std::optional<FormField> refused;
    const char* message;
};

// The first failing field is reported in REFDV, SYNR, oscillator order. An empty REFDV is named
// even when SYNR is also empty. These messages end with "!", unlike those from refuseRegister.
TEST(CalculatorRulesTest, CalculateChecksRefdvThenSynrThenTheOscillator) {
    const CalculateCase cases[] = {
        {"0", "", "", FormField::Refdv, "Enter valid REFDV value!"},
        {"0", "x", "0", FormField::Refdv, "Enter valid REFDV value!"},
        {"0", "1", "", FormField::Synr, "Enter valid SYNR value!"},
        {"", "1", "2", FormField::Oscillator, "Enter valid Oscillator Frequency!"},
        {"-0", "1", "2", FormField::Oscillator, "Enter valid Oscillator Frequency!"},
        {"8", "1", "2", std::nullopt, nullptr},
    };
    for (const CalculateCase& c : cases) {
        float osc = 0.0f;
        int refdv = 0;
        int synr = 0;
        const auto refusal = core::refuseCalculateInputs(c.osc, c.refdv, c.synr, osc, refdv, synr);
        ASSERT_EQ(refusal.has_value(), c.refused.has_value()) << c.osc << c.refdv << c.synr;
        if (refusal) {
            EXPECT_EQ(refusal->field, *c.refused);
            EXPECT_STREQ(refusal->message, c.message);
        }
    }
}

// Values are written as each check passes. When SYNR is refused, REFDV already holds 1, while SYNR
// and the oscillator keep their 9s. Only a full pass writes all three.
TEST(CalculatorRulesTest, CalculateReadsTheValuesItChecks) {
    float osc = 9.0f;
    int refdv = 9;
    int synr = 9;
    ASSERT_TRUE(core::refuseCalculateInputs("8", "1", "", osc, refdv, synr));
    EXPECT_EQ(refdv, 1);
    EXPECT_EQ(synr, 9);
    EXPECT_EQ(osc, 9.0f);
    EXPECT_FALSE(core::refuseCalculateInputs("8", "1", "2", osc, refdv, synr));
    EXPECT_EQ(synr, 2);
    EXPECT_EQ(osc, 8.0f);
}

}  // namespace
