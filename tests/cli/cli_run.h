/*
 * Runs the command-line entry point in-process on a string used as standard input, and returns its
 * exit status and both output streams as strings, so tests need no child process.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

// torvo-pll run in-process on strings.

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun runCli(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runTorvoPll(args, in, out, err);
    return {status, out.str(), err.str()};
}
