/*
 * Outside Windows, the arguments pass through as given, and the terminal driver answers the width
 * and terminal questions.
 */
#ifndef _WIN32

#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/console.h"

namespace cli {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

struct StandardStreams::Consoles {};

StandardStreams::StandardStreams() = default;

StandardStreams::~StandardStreams() = default;

std::size_t StandardStreams::columns() const {
    winsize size{};
    // Output that is not a terminal, or a failed size query, gives 0, and the help then stays
    // unwrapped.
    if (isatty(STDOUT_FILENO) == 0 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
        return 0;
    }
    return size.ws_col;
}

bool StandardStreams::errorIsTerminal() const {
    return isatty(STDERR_FILENO) != 0;
}

}  // namespace cli

#endif
