/*
 * Compiles the Windows resource script with the MinGW windres tool into a .res file in a temporary
 * directory, then checks the bitmap, icon group, string table and version resources it holds.
 * parseRes walks the entry headers into Resource views over the file bytes held by the fixture.
 * find looks those entries up by numeric type and name. parseVersionBlock turns the version
 * resource into a tree, which child and textValue read. Every Resource span points into bytes_, so
 * each is valid only while the fixture lives. When windres is not on the PATH, every test is
 * skipped rather than failed.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bytes.h"

namespace {

// Looked up by this name on the PATH in SetUp.
constexpr const char* kWindres = "x86_64-w64-mingw32-windres";

// Resource types and names as the compiled .res file stores them.
constexpr std::uint16_t kTypeIcon = 3;
// Standard Windows resource type numbers; the name numbers below are the identifiers the script
// assigns.
constexpr std::uint16_t kTypeBitmap = 2;
constexpr std::uint16_t kTypeString = 6;
constexpr std::uint16_t kTypeGroupIcon = 14;
constexpr std::uint16_t kTypeVersion = 16;
constexpr std::uint16_t kMainframe = 128;
constexpr std::uint16_t kSchematic = 130;
constexpr std::uint16_t kAboutString = 101;
// Primary language English with the US sublanguage, as a Windows language identifier.
constexpr std::uint16_t kEnglishUs = 0x0409;

// Rounds up to the next multiple of four, as .res headers and version blocks are four-byte
// aligned: 5 → 8, 8 → 8, 0 → 0.
std::size_t align4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

// A UTF-16 text from `offset` up to its terminating zero; `offset` moves past the zero.
QString utf16At(std::span<const std::uint8_t> bytes, std::size_t& offset, std::size_t end) {
    QString text;
    // If fewer than two bytes remain before end, the loop stops without a zero, so unterminated
    // text ends at end instead of reading past it.
    while (offset + 2 <= end) {
        const std::uint16_t unit = restest::u16At(bytes, offset);
        offset += 2;
        if (unit == 0) {
            break;
        }
        text.append(QChar(unit));
    }
    return text;
}

// One entry: the ordinals of its type and name, its language, and a view of its data inside the
// parsed bytes, which must outlive it.
struct Resource {
    std::uint16_t type;  // resources named by text do not occur in this script
    std::uint16_t name;
    std::uint16_t language;
    std::span<const std::uint8_t> data;
};

// An ordinal is stored as 0xFFFF followed by the 16-bit number. Anything else begins a text name,
// which gives nullopt and leaves offset unmoved.
std::optional<std::uint16_t> ordinalAt(std::span<const std::uint8_t> bytes, std::size_t& offset) {
    if (restest::u16At(bytes, offset) != 0xFFFF) {
        return std::nullopt;
    }
    const std::uint16_t ordinal = restest::u16At(bytes, offset + 2);
    offset += 4;
    return ordinal;
}

// The entries of a .res file after the empty one that opens it.
std::vector<Resource> parseRes(std::span<const std::uint8_t> bytes) {
    std::vector<Resource> resources;
    std::size_t at = 0;
    // 32 bytes is the smallest header: two sizes, two ordinals, then 16 bytes of data version,
    // memory flags, language, version and characteristics.
    while (at + 32 <= bytes.size()) {
        const std::uint32_t dataSize = restest::u32At(bytes, at);
        const std::uint32_t headerSize = restest::u32At(bytes, at + 4);
        std::size_t field = at + 8;
        const auto type = ordinalAt(bytes, field);
        const auto name = ordinalAt(bytes, field);
        if (!type || !name) {
            throw std::runtime_error("resource named by text");
        }
        // The fixed fields after the names start on a four-byte boundary. The language follows the
        // 4-byte data version and the 2-byte memory flags, hence +6.
        field = align4(field);
        const std::uint16_t language = restest::u16At(bytes, field + 6);
        // headerSize, not field, marks where the data starts, so header bytes this parser does not
        // read are skipped.
        const std::size_t dataStart = at + headerSize;
        if (dataStart + dataSize > bytes.size()) {
            throw std::out_of_range("resource data past the end");
        }
        // Type 0 is the empty entry that opens every .res file. It is walked for its sizes but not
        // returned.
        if (*type != 0) {
            resources.push_back({*type, *name, language, bytes.subspan(dataStart, dataSize)});
        }
        // Each entry starts on a four-byte boundary after the previous data: data ending at 1021
        // puts the next header at 1024.
        at = align4(dataStart + dataSize);
    }
    return resources;
}

// One block of the version information: a key, a value and nested blocks.
struct VersionBlock {
    QString key;
    // A view into the version resource's data, cut off at the block's end.
    std::span<const std::uint8_t> value;
    std::vector<VersionBlock> children;
};

// The layout at at is: total length, value length, a type word that is 1 for text, the key as
// zero-ended UTF-16, padding, the value, padding, then child blocks up to the total length.
VersionBlock parseVersionBlock(std::span<const std::uint8_t> data, std::size_t at) {
    const std::size_t end = at + restest::u16At(data, at);
    const std::uint16_t valueLength = restest::u16At(data, at + 2);
    const bool text = restest::u16At(data, at + 4) == 1;
    std::size_t offset = at + 6;
    VersionBlock block{utf16At(data, offset, end), {}, {}};
    offset = align4(offset);
    // A text value's length counts characters, a binary one's bytes.
    const std::size_t valueBytes = text ? 2u * valueLength : valueLength;
    // Clamped to the block, so a stated value length larger than the block cannot reach into the
    // next one.
    block.value = data.subspan(offset, std::min(valueBytes, end - offset));
    offset = align4(offset + valueBytes);
    // Children lie back to back, each on a four-byte boundary. The next child's position comes
    // from the length the current child stores.
    while (offset < end) {
        block.children.push_back(parseVersionBlock(data, offset));
        offset = align4(offset + restest::u16At(data, offset));
    }
    return block;
}

// Returns the first child with that key, or nullptr. The pointer refers into block's vector and
// holds only while block is unchanged.
const VersionBlock* child(const VersionBlock& block, const QString& key) {
    for (const VersionBlock& c : block.children) {
        if (c.key == key) {
            return &c;
        }
    }
    return nullptr;
}

// String entries hold zero-ended UTF-16 text. An empty or terminator-only value gives an empty
// QString, which is how the empty Comments entry reads.
QString textValue(const VersionBlock& block) {
    std::size_t offset = 0;
    return utf16At(block.value, offset, block.value.size());
}

class WindowsResourceScript : public ::testing::Test {
protected:
    void SetUp() override {
        const QString windres = QStandardPaths::findExecutable(kWindres);
        // GTEST_SKIP in SetUp marks the test skipped, and its body does not run.
        if (windres.isEmpty()) {
            GTEST_SKIP() << kWindres << " is not installed, so the Windows resource script "
                         << "cannot be compiled here";
        }
        ASSERT_TRUE(dir_.isValid());
        // TORVO_RES_DIR and TORVO_PREPROCESSOR come from the build. The resource directory is also
        // passed as the include directory, so files the script includes resolve.
        const QString res = QString::fromUtf8(TORVO_RES_DIR);
        const QString output = dir_.filePath("torvo-pll-filter.res");
        QProcess process;
        // The preprocessor is told to preprocess only, to treat the input as C, and to define
        // RC_INVOKED, the macro headers test to hide what the resource compiler cannot read.
        process.start(windres,
                      {QString("--preprocessor=") + TORVO_PREPROCESSOR, "--preprocessor-arg=-E",
                       "--preprocessor-arg=-xc", "--preprocessor-arg=-DRC_INVOKED",
                       "--include-dir=" + res, "--input-format=rc", "--output-format=res", "-i",
                       res + "/torvo-pll-filter.rc", "-o", output});
        // Waits at most 60 seconds, so a hung compiler fails the test instead of blocking the run.
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
        // The compiler's standard error becomes the failure message, so a broken script shows its
        // own error.
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        bytes_ = restest::readFile(output.toStdString());
        // parseRes throws on a text-named entry or on data past the end, which gtest reports as a
        // failure in SetUp.
        resources_ = parseRes(bytes_);
    }

    // Returns the first entry with that type and name, whatever its language, or nullptr.
    const Resource* find(std::uint16_t type, std::uint16_t name) const {
        for (const Resource& r : resources_) {
            if (r.type == type && r.name == name) {
                return &r;
            }
        }
        return nullptr;
    }

    QTemporaryDir dir_;
    // Owns the bytes that every Resource in resources_ points into. It is filled before parseRes
    // runs on it.
    std::vector<std::uint8_t> bytes_;
    std::vector<Resource> resources_;
};

TEST_F(WindowsResourceScript, EveryResourceIsInUsEnglish) {
    ASSERT_FALSE(resources_.empty());
    for (const Resource& r : resources_) {
        EXPECT_EQ(r.language, kEnglishUs) << "type " << r.type << " name " << r.name;
    }
}

TEST_F(WindowsResourceScript, TheSchematicIsTheShippedBitmap) {
    const Resource* bitmap = find(kTypeBitmap, kSchematic);
    ASSERT_NE(bitmap, nullptr);
    const auto bmp = restest::readFile(restest::resPath("filter_schematic.bmp"));
    ASSERT_GT(bmp.size(), 14u);
    // A bitmap resource is the file without its 14-byte file header.
    EXPECT_TRUE(std::equal(bitmap->data.begin(), bitmap->data.end(), bmp.begin() + 14, bmp.end()));
}

// A group icon starts with a reserved word, a type word of 1 for icons and a count. 14-byte
// entries follow, each giving width, height, the bit count at 6 and the numeric name of its icon
// resource at 12.
TEST_F(WindowsResourceScript, TheMainframeIconGroupsTheThreeShippedImages) {
    const Resource* group = find(kTypeGroupIcon, kMainframe);
    ASSERT_NE(group, nullptr);
    const auto g = group->data;
    ASSERT_EQ(restest::u16At(g, 2), 1u);
    ASSERT_EQ(restest::u16At(g, 4), 3u);

    const auto ico = restest::readFile(restest::resPath("torvo-pll-filter.ico"));
    ASSERT_FALSE(ico.empty());
    // Expected order in the group: 32 by 32 at 4 bits, 16 by 16 at 4 bits, then 32 by 32 at 8
    // bits.
    const int sizes[] = {32, 16, 32};
    const int depths[] = {4, 4, 8};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Entry i starts after the 6-byte header, at 6, 20 and 34.
        const std::size_t entry = 6 + 14 * i;
        EXPECT_EQ(g[entry], sizes[i]);
        EXPECT_EQ(g[entry + 1], sizes[i]);
        EXPECT_EQ(restest::u16At(g, entry + 6), depths[i]);
        const Resource* image = find(kTypeIcon, restest::u16At(g, entry + 12));
        ASSERT_NE(image, nullptr);
        // The .ico directory has 16-byte entries after its own 6-byte header, with the image size
        // at 8 and the file offset at 12. Each icon resource must equal those image bytes taken
        // from the file.
        const std::uint32_t size = restest::u32At(ico, 6 + 16 * i + 8);
        const std::uint32_t offset = restest::u32At(ico, 6 + 16 * i + 12);
        ASSERT_EQ(image->data.size(), size);
        EXPECT_TRUE(std::equal(image->data.begin(), image->data.end(), ico.begin() + offset));
    }
}

TEST_F(WindowsResourceScript, TheStringTableHoldsTheAboutEntry) {
    // Strings are stored sixteen to a block; block n holds the identifiers 16(n-1) to 16n-1.
    const Resource* block = find(kTypeString, kAboutString / 16 + 1);
    ASSERT_NE(block, nullptr);
    std::size_t offset = 0;
    QString about;
    // 101 / 16 + 1 = 7 picks the block, and 101 % 16 = 5 picks the slot. Six strings are read and
    // only the last is kept. Each is a count of UTF-16 units with no terminating zero, and an
    // unused slot is a zero count.
    for (int index = 0; index <= kAboutString % 16; ++index) {
        const std::uint16_t length = restest::u16At(block->data, offset);
        offset += 2;
        about.clear();
        for (std::uint16_t k = 0; k < length; ++k, offset += 2) {
            about.append(QChar(restest::u16At(block->data, offset)));
        }
    }
    EXPECT_EQ(about, QStringLiteral("&About Torvo PLL Filter..."));
}

TEST_F(WindowsResourceScript, TheVersionIs1_0_0_1ForA32BitWindowsApplication) {
    const Resource* version = find(kTypeVersion, 1);
    ASSERT_NE(version, nullptr);
    const VersionBlock root = parseVersionBlock(version->data, 0);
    EXPECT_EQ(root.key, QStringLiteral("VS_VERSION_INFO"));
    const auto fixed = root.value;
    // The root's value is the 52-byte fixed file information, whose first word is the signature.
    // Each version takes two 32-bit words: major and minor in the first, build and revision in the
    // second.
    ASSERT_EQ(fixed.size(), 52u);
    EXPECT_EQ(restest::u32At(fixed, 0), 0xFEEF04BDu);
    EXPECT_EQ(restest::u32At(fixed, 8), 0x00010000u);   // file version 1.0
    EXPECT_EQ(restest::u32At(fixed, 12), 0x00000001u);  // .0.1
    EXPECT_EQ(restest::u32At(fixed, 16), 0x00010000u);  // product version 1.0
    EXPECT_EQ(restest::u32At(fixed, 20), 0x00000001u);  // .0.1
    EXPECT_EQ(restest::u32At(fixed, 28), 0u);           // no flags: a release build
    EXPECT_EQ(restest::u32At(fixed, 32), 0x4u);         // 32-bit Windows
    EXPECT_EQ(restest::u32At(fixed, 36), 0x1u);         // an application
}

TEST_F(WindowsResourceScript, TheVersionStringsAreThoseOfTheProduct) {
    const Resource* version = find(kTypeVersion, 1);
    ASSERT_NE(version, nullptr);
    const VersionBlock root = parseVersionBlock(version->data, 0);
    const VersionBlock* stringInfo = child(root, "StringFileInfo");
    ASSERT_NE(stringInfo, nullptr);
    ASSERT_EQ(stringInfo->children.size(), 1u);
    const VersionBlock& table = stringInfo->children.front();
    // The key is language 0409 followed by code page 04b0, which is 1200 in hexadecimal.
    EXPECT_EQ(table.key, QStringLiteral("040904b0"));

    const std::map<QString, QString> expected{
        {"Comments", ""},
        {"CompanyName", "Torvo"},
        {"FileDescription", "Torvo PLL Filter MFC Application"},
        {"FileVersion", "1, 0, 0, 1"},
        {"InternalName", "Torvo PLL Filter"},
        {"LegalCopyright", "Copyright (C) 2026 Torvo"},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "Torvo PLL Filter.EXE"},
        {"PrivateBuild", ""},
        {"ProductName", "Torvo PLL Filter Application"},
        {"ProductVersion", "1, 0, 0, 1"},
        {"SpecialBuild", ""},
    };
    std::map<QString, QString> actual;
    // Collected into a map so the entries' order does not matter, though an extra or missing key
    // still fails the comparison.
    for (const VersionBlock& entry : table.children) {
        actual[entry.key] = textValue(entry);
    }
    EXPECT_EQ(actual, expected);

    const VersionBlock* varInfo = child(root, "VarFileInfo");
    ASSERT_NE(varInfo, nullptr);
    const VersionBlock* translation = child(*varInfo, "Translation");
    ASSERT_NE(translation, nullptr);
    // Translation holds one language and code page pair, 0x0409 and 1200, the same pair as the
    // string table's key.
    ASSERT_EQ(translation->value.size(), 4u);
    EXPECT_EQ(restest::u16At(translation->value, 0), 0x0409u);
    EXPECT_EQ(restest::u16At(translation->value, 2), 1200u);
}

}  // namespace
