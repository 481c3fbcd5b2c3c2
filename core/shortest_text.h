#pragma once

#include <string>

// The shortest text that reads back to the same number, in the plain form of the C++ library's
// to_chars: fixed or scientific ("2.2e-09", "1e+07", "5100"), whichever is shorter, fixed when
// they tie, a whole number in fixed form with its exact digits; "nan", "inf". Written with fmt,
// so that every build (the WebAssembly one has no floating-point to_chars) gives the same bytes.

namespace core {

std::string shortestText(double value);
std::string shortestText(float value);

}  // namespace core
