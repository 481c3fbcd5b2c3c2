#pragma once

// Emscripten's C++ library (libc++ 13) has no std::bit_cast, which the core uses to read and
// build doubles bit by bit. Its compiler has the builtin that the later libraries implement it
// with, so the browser build force-includes this header instead of the core working around it.

#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
