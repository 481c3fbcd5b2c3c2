#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/console.h"

namespace {

// Help lines a column short of the terminal's width, so that the cursor does not wrap on its own;
// never narrower than a readable description beside the options.
std::size_t helpWidth(std::size_t terminalColumns) {
    constexpr std::size_t kNarrowest = 60;
    return terminalColumns == 0 ? 0 : std::max(terminalColumns - 1, kNarrowest);
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing here reads or writes through C stdio, so the streams may buffer on their own.
    std::ios::sync_with_stdio(false);
    const cli::StandardStreams streams;
    try {
        const std::vector<std::string> args = cli::commandLineArguments(argc, argv);
        return cli::runTorvoPll(args, std::cin, std::cout, std::cerr,
                                {helpWidth(streams.columns()), streams.errorIsTerminal()});
    } catch (const std::exception& error) {
        std::cerr << "torvo-pll: " << error.what() << '\n';
        return cli::kExitFailure;
    }
}
