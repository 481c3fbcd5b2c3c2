#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A program run as a whole process through the shell, with a text as its standard input and its
// two output streams caught in files of a scratch folder.

struct ProcessRun {
    int status;
    std::string out;
    std::string err;
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// One shell word that stands for exactly this text.
inline std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (const char c : text) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/torvo-pll-test-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::system(("rm -rf " + shellWord(path_)).c_str());
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

    // program is a shell command (the program and any words before its arguments); stdoutTarget
    // is a redirection target in shell words, the scratch file "out" unless given.
    ProcessRun run(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input = {}, const std::string& stdoutTarget = {}) const {
        std::ofstream(path_ + "/in", std::ios::binary) << input;
        std::string command = program;
        for (const std::string& arg : args) {
            command += " " + shellWord(arg);
        }
        const std::string out = stdoutTarget.empty() ? shellWord(path_ + "/out") : stdoutTarget;
        std::ofstream(path_ + "/out", std::ios::trunc);
        command += " <" + shellWord(path_ + "/in") + " >" + out + " 2>" + shellWord(path_ + "/err");
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWholeFile(path_ + "/out"),
                readWholeFile(path_ + "/err")};
    }

private:
    std::string path_;
};
