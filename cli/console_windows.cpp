/*
 * On Windows, the arguments are read again from the wide command line as UTF-8. While a
 * StandardStreams object lives, cout and cerr write through a ConsoleBuffer whenever their handle
 * is a console. That buffer queues bytes and, at each sync, converts the whole UTF-8 sequences to
 * UTF-16 for WriteConsoleW. A sequence cut at the end waits for its remaining bytes. When the
 * object goes, each stream is flushed and gets its own buffer back.
 */
#ifdef _WIN32

#include <windows.h>
// After windows.h, which it builds on:
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "cli/console.h"

namespace cli {

namespace {

// The length of the text that ends with whole UTF-8 sequences: a sequence cut by a buffer
// boundary waits for its last bytes.
std::size_t completeLength(const std::string& text) {
    const std::size_t size = text.size();
    for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        // For a text ending in "k\xCE" (a two-byte lead with no continuation yet), back is 1 and
        // length is 2, so the length is size - 1 and the lead byte waits. Once "\xA9" arrives,
        // back reaches 2 and the whole text counts.
        const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return length > back ? size - back : size;
    }
    return size;
}

// Writes the program's UTF-8 text to a console as UTF-16, which every console shows as it is
// meant whatever code page it has, and leaves the code page alone for the programs after us.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}
    ~ConsoleBuffer() override { sync(); }

protected:
    // No put area is ever set, so each single character arrives here and is only queued. Nothing
    // reaches the console before sync.
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            pending_.push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending_.append(text, static_cast<std::size_t>(count));
        return count;
    }

    int sync() override {
        const std::size_t length = completeLength(pending_);
        // With nothing complete to write (an empty queue, or only a cut sequence), sync reports
        // success without a call.
        if (length == 0) {
            return 0;
        }
        const int units =
            MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(length), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(units), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(length), wide.data(),
                            units);
        pending_.erase(0, length);
        DWORD written = 0;
        // WriteConsoleW may take fewer units than offered, so the loop goes on from where it
        // stopped. A write of zero units counts as failure, so the loop cannot spin.
        for (std::size_t done = 0; done < wide.size(); done += written) {
            if (!WriteConsoleW(console_, wide.data() + done, static_cast<DWORD>(wide.size() - done),
                               &written, nullptr) ||
                written == 0) {
                return -1;
            }
        }
        return 0;
    }

private:
    HANDLE console_;
    std::string pending_;
};

struct ConsoleStream {
    std::ostream& stream;
    ConsoleBuffer buffer;
    std::streambuf* original;

    // The member order matters: buffer is built before rdbuf swaps it in, and original keeps the
    // stream's own buffer for the destructor.
    ConsoleStream(std::ostream& target, HANDLE console)
        : stream(target), buffer(console), original(target.rdbuf(&buffer)) {}
    ~ConsoleStream() {
        // The flush runs sync, sending what is queued before the stream gets its own buffer back
        // and buffer is destroyed.
        stream.flush();
        stream.rdbuf(original);
    }
};

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, so a file or pipe leaves its stream
    // untouched.
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

std::unique_ptr<ConsoleStream> consoleStream(std::ostream& stream, DWORD standardHandle) {
    const HANDLE handle = GetStdHandle(standardHandle);
    return isConsole(handle) ? std::make_unique<ConsoleStream>(stream, handle) : nullptr;
}

std::string utf8(const wchar_t* text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // A count of 1 is the terminating zero alone, so an empty argument, like a failed conversion
    // (0), yields an empty string.
    if (bytes <= 1) {
        return {};
    }
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
    result.pop_back();  // the terminating zero
    return result;
}

}  // namespace

std::vector<std::string> commandLineArguments(int, char**) {
    int count = 0;
    LPWSTR* const arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        result.push_back(utf8(arguments[i]));
    }
    LocalFree(arguments);
    return result;
}

struct StandardStreams::Consoles {
    std::unique_ptr<ConsoleStream> out = consoleStream(std::cout, STD_OUTPUT_HANDLE);
    std::unique_ptr<ConsoleStream> err = consoleStream(std::cerr, STD_ERROR_HANDLE);
};

StandardStreams::StandardStreams() : consoles_(std::make_unique<Consoles>()) {
    // Redirected output keeps the text mode: UTF-8 bytes with CRLF line ends.
    _setmode(_fileno(stdin), _O_BINARY);
}

StandardStreams::~StandardStreams() = default;

std::size_t StandardStreams::columns() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
        return 0;
    }
    // This is the width of the visible window, not of the screen buffer. Redirected output fails
    // the query and gives 0.
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

bool StandardStreams::errorIsTerminal() const {
    // err was given a console buffer exactly when its handle was a console.
    return consoles_->err != nullptr;
}

}  // namespace cli

#endif
