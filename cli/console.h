#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The program's standard streams as the platform's users expect them. On Windows a console shows
// the UTF-8 text (Ω, µ, ±, °) whatever its code page, text written elsewhere stays UTF-8 with the
// platform's CRLF line ends, and standard input is read byte for byte (a batch line may end in
// CRLF, and a stray Ctrl+Z byte is not taken for the end of the input). Elsewhere nothing changes.

namespace cli {

// The arguments after the program name, in UTF-8. Windows hands main() its arguments in the
// ANSI code page, where "5.1 kΩ" would arrive as "5.1 k?": there they are read again as the wide
// command line.
std::vector<std::string> commandLineArguments(int argc, char** argv);

class StandardStreams {
public:
    // Call after std::ios::sync_with_stdio; the streams return to what they were when the object
    // goes.
    StandardStreams();
    ~StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

    // The width of the terminal or console standard output writes to; 0 when it writes elsewhere.
    std::size_t columns() const;
    // Whether standard error goes to a terminal or console, where a progress line may be shown.
    bool errorIsTerminal() const;

private:
    struct Consoles;
    std::unique_ptr<Consoles> consoles_;
};

}  // namespace cli
