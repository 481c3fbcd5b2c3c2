#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "core/design_report.h"
#include "design_record.h"

// The C header as an engineer uses it: compiled by the C compiler the build found, as C99 with
// warnings as errors, and its definitions read back by a program built from it.

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// Prints every definition the header makes; a frequency it leaves to a comment prints nothing.
constexpr const char* kPrinter = R"(#include "torvo_pll.h"
#include "torvo_pll.h"
#include <stdio.h>

int main(void) {
    printf("REFDV %u SYNR %u\n", TORVO_PLL_REFDV, TORVO_PLL_SYNR);
#ifdef TORVO_PLL_OSC_HZ
    printf("OSC %lu\n", TORVO_PLL_OSC_HZ);
#endif
#ifdef TORVO_PLL_REF_HZ
    printf("REF %lu\n", TORVO_PLL_REF_HZ);
#endif
#ifdef TORVO_PLL_VCO_HZ
    printf("VCO %lu\n", TORVO_PLL_VCO_HZ);
#endif
#ifdef TORVO_PLL_BUS_HZ
    printf("BUS %lu\n", TORVO_PLL_BUS_HZ);
#endif
    return 0;
}
)";

class CHeaderCompileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "torvo-c-header-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // Runs the command with its output in `log`; true when it succeeded.
    bool run(const std::string& command, const fs::path& log) const {
        const std::string redirected = command + " >'" + log.string() + "' 2>&1";
        return std::system(redirected.c_str()) == 0;
    }
    std::string compiler(const std::string& flags, const std::string& files) const {
        return "cd '" + m_dir.string() + "' && '" TORVO_C_COMPILER "' " + flags + " " + files;
    }

    fs::path m_dir;
};

struct CompiledCase {
    const char* oscillatorText;
    float oscillatorMHz;
    int refdv;
    int synr;
    const char* printed;
};

TEST_F(CHeaderCompileTest, CompilesAsC99AndDefinesTheRightValues) {
    const CompiledCase cases[] = {
        {"8", 8.0f, 0, 2, "REFDV 0 SYNR 2\nOSC 8000000\nREF 8000000\nVCO 48000000\nBUS 24000000\n"},
        {"12", 12.0f, 4, 9,
         "REFDV 4 SYNR 9\nOSC 12000000\nREF 2400000\nVCO 48000000\nBUS 24000000\n"},
        {"14.318", 14.31818f, 0, 0, "REFDV 0 SYNR 0\n"},
        {"3", 3.0f, 6, 6, "REFDV 6 SYNR 6\nOSC 3000000\nVCO 6000000\nBUS 3000000\n"},
        {"16", 16.0f, 15, 63,
         "REFDV 15 SYNR 63\nOSC 16000000\nREF 1000000\nVCO 128000000\nBUS 64000000\n"},
        // Typed texts that would end or start a comment, form a trigraph or break the line.
        {"8*/ /* ?\?/\n\\", 8.0f, 0, 1,
         "REFDV 0 SYNR 1\nOSC 8000000\nREF 8000000\nVCO 32000000\nBUS 16000000\n"},
    };
    for (const CompiledCase& c : cases) {
        SCOPED_TRACE(c.oscillatorText);
        const std::string header = core::designCHeader(
            test::designRecord(c.oscillatorText, c.oscillatorMHz, c.refdv, c.synr));
        writeFile(m_dir / "torvo_pll.h", header);
        writeFile(m_dir / "pasted.c", "#include \"torvo_pll.h\"\n");
        writeFile(m_dir / "printer.c", kPrinter);

        const fs::path log = m_dir / "log.txt";
        ASSERT_TRUE(run(compiler("-std=c99 -Wall -Werror -c", "pasted.c"), log))
            << readFile(log) << header;
        ASSERT_TRUE(
            run(compiler("-std=c99 -Wall -Wextra -pedantic -Werror -o printer", "printer.c"), log))
            << readFile(log) << header;
        ASSERT_TRUE(run("'" + (m_dir / "printer").string() + "'", log)) << readFile(log);
        EXPECT_EQ(readFile(log), c.printed) << header;
    }
}

}  // namespace
