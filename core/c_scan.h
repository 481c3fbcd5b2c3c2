#pragma once

#include <string_view>

// The C library's "%i" and "%f" conversions as the calculator reads its input texts with them,
// written out in standard C++: independent of the process locale (a Qt application adopts the
// user's locale, which would change the decimal point of strtof), free of the host run-time's
// extensions (inf, nan, hexadecimal floats) and with defined results where the C library's are
// undefined.
//
// Both functions return the conversion count: 1 when a number was read, 0 when the text does not
// start with one, and -1 (EOF) when the text ends before anything could be read, that is when it
// is empty or white space alone. When the count is not 1 the target keeps its value.
//
// Leading white space is what isspace accepts in the C locale: space, \t, \n, \v, \f and \r.
// Reading stops at the first character that cannot continue the number; the rest is ignored. The
// text ends at its first NUL character, as a C string would.

namespace core {

// "%i" into a 32-bit signed integer: an optional sign, then 0x or 0X with hexadecimal digits, a
// leading 0 with octal digits, or decimal digits.
//
// "08" reads 0: the octal digits stop at the 8. "0x" followed by no hexadecimal digit reads 0
// with count 1, because the 0 was already read when the x turns out not to start a hexadecimal
// number. A lone sign converts nothing (count 0).
//
// A number beyond 32 bits wraps modulo 2^32 and the sign is applied to the wrapped value, as the
// C run-time of the original platform did: "4294967297" reads 1 and "2147483648" reads
// -2147483648.
int scanInt(std::string_view text, int& target);

// "%f" into single precision: an optional sign, digits with an optional decimal point and further
// digits (at least one digit in all), then optionally e or E, an optional sign and at least one
// exponent digit; an e not followed by such digits is not read ("1e" and "1e+" read 1). There is
// no inf, nan or hexadecimal form ("0x1p3" reads 0, stopping at the x).
//
// The decimal number is rounded once, directly to the nearest float (ties to even); a detour
// through double would round twice and miss by one unit in rare cases. A magnitude that rounds
// beyond the largest float reads as an infinity of its sign ("1e39"); one below the normal range
// reads as the nearest subnormal, and one below half the smallest subnormal as a zero of its sign
// ("1e-50").
int scanFloat(std::string_view text, float& target);

}  // namespace core
