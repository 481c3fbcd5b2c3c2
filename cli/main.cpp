#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

int main(int argc, char** argv) {
    // Nothing here reads or writes through C stdio, so the streams may buffer on their own.
    std::ios::sync_with_stdio(false);
    try {
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        return cli::runTorvoPll(args, std::cin, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "torvo-pll: " << error.what() << '\n';
        return cli::kExitFailure;
    }
}
