#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <span>
#include <string>

// The whole of torvo-pll behind its main(), so that tests and fuzzers run it in-process.

namespace cli {

inline constexpr int kExitSuccess = 0;
// A design the calculator refuses, a failed batch line, or output that could not be written.
inline constexpr int kExitFailure = 1;
// A bad option or value.
inline constexpr int kExitUsage = 2;

// What the program knows of where its output goes; by default nothing, as in a pipe.
struct Terminal {
    std::size_t helpWidth = 0;  // the help is wrapped to so many columns, or left as it is with 0
    bool errorShown = false;    // err is a terminal: long runs show their progress there
};

// args are the arguments after the program name. Results go to out, each error as one line to
// err; after an error out stays empty (a batch writes its error lines to out instead).
int runTorvoPll(std::span<const std::string> args, std::istream& in, std::ostream& out,
                std::ostream& err, const Terminal& terminal = {});

}  // namespace cli
