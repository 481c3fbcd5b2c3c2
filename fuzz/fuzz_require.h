#pragma once

#include <cstdio>
#include <cstdlib>

// What a fuzz target checks beyond the sanitizers: a property that does not hold ends the run
// as a crash would, so that libFuzzer keeps the input, and names the line of the check that
// failed, so that the log says which property broke. (The builtins stand in for
// std::source_location, which this clang does not give with the system's C++ library.)

namespace fuzz {

inline void require(bool condition, const char* file = __builtin_FILE(),
                    unsigned line = __builtin_LINE()) {
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed at %s:%u\n", file, line);
        std::abort();
    }
}

}  // namespace fuzz
