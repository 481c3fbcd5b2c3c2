#include "core/c_scan.h"

#include <fast_float/fast_float.h>

#include <cstddef>
#include <cstdint>

namespace core {

static_assert(sizeof(int) == 4, "the register values are read into 32-bit integers");

namespace {

constexpr int kEndOfText = -1;  // the C library's EOF count

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digit's value in the given base, or -1 when it is not a digit of that base.
int digitValue(char c, int base) {
    int value = -1;
    if (isDecimalDigit(c)) {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// Reading a text through a cursor that sees the end of the text as a character that fits
// nowhere, so that no look-ahead needs a bounds test of its own.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    std::size_t pos() const { return pos_; }
    void advance(std::size_t count = 1) { pos_ += count; }
    std::string_view slice(std::size_t from) const { return text_.substr(from, pos_ - from); }

    void skipSpace() {
        while (isCSpace(peek())) {
            advance();
        }
    }
    // Consumes a leading + or - and tells whether it was a minus.
    bool takeSign() {
        const char c = peek();
        if (c == '+' || c == '-') {
            advance();
        }
        return c == '-';
    }
    void takeDecimalDigits() {
        while (isDecimalDigit(peek())) {
            advance();
        }
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

int scanInt(std::string_view text, int& target) {
    Cursor in(text);
    in.skipSpace();
    if (in.atEnd()) {
        return kEndOfText;
    }
    const bool negative = in.takeSign();
    int base = 10;
    bool anyDigit = false;
    if (in.peek() == '0') {
        // The 0 is a digit in its own right: it counts as read even when an x follows it and no
        // hexadecimal digit comes after that.
        anyDigit = true;
        in.advance();
        base = 8;
        if (in.peek() == 'x' || in.peek() == 'X') {
            in.advance();
            base = 16;
        }
    }
    // Unsigned arithmetic wraps modulo 2^32 where the number outgrows 32 bits, which is what the
    // original run-time's accumulation did, and is defined behaviour here.
    std::uint32_t magnitude = 0;
    for (int digit = digitValue(in.peek(), base); digit >= 0; digit = digitValue(in.peek(), base)) {
        magnitude =
            magnitude * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        anyDigit = true;
        in.advance();
    }
    if (!anyDigit) {
        return 0;
    }
    target = static_cast<int>(negative ? 0u - magnitude : magnitude);
    return 1;
}

int scanFloat(std::string_view text, float& target) {
    Cursor in(text);
    in.skipSpace();
    if (in.atEnd()) {
        return kEndOfText;
    }
    const bool negative = in.takeSign();
    const std::size_t numberStart = in.pos();
    in.takeDecimalDigits();
    const std::string_view integerDigits = in.slice(numberStart);
    std::string_view fractionDigits;
    if (in.peek() == '.') {
        in.advance();
        const std::size_t fractionStart = in.pos();
        in.takeDecimalDigits();
        fractionDigits = in.slice(fractionStart);
    }
    if (integerDigits.empty() && fractionDigits.empty()) {
        return 0;
    }

    if (in.peek() == 'e' || in.peek() == 'E') {
        const char sign = in.peek(1);
        const std::size_t signLength = (sign == '+' || sign == '-') ? 1 : 0;
        if (isDecimalDigit(in.peek(1 + signLength))) {
            in.advance(1 + signLength);
            in.takeDecimalDigits();
        }
    }

    // fast_float rounds the decimal text once, correctly, and does not look at the locale; a
    // magnitude out of the float range comes back as an infinity or a zero, as the rounding gives
    // it. The sign is applied afterwards because from_chars refuses a leading +.
    const std::string_view number = in.slice(numberStart);
    float value = 0.0f;
    fast_float::from_chars(number.data(), number.data() + number.size(), value);
    target = negative ? -value : value;
    return 1;
}

}  // namespace core
