/*
 * Checks that the files compiled into the Qt resources under :/res/ match the files in the res
 * directory byte for byte, and that the schematic bitmap and the icon load through their resource
 * paths.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QString>

#include "bytes.h"

namespace {

// Each compiled-in resource holds exactly the shipped file.
class CompiledResource : public ::testing::TestWithParam<const char*> {};

TEST_P(CompiledResource, HoldsTheShippedFile) {
    const QString path = QStringLiteral(":/res/") + GetParam();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray compiled = file.readAll();
    const auto shipped = restest::readFile(restest::resPath(GetParam()));
    // An empty read means the file in res is missing; without this check an empty compiled
    // resource would compare equal and pass.
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(compiled, QByteArray(reinterpret_cast<const char*>(shipped.data()),
                                   static_cast<qsizetype>(shipped.size())));
}

INSTANTIATE_TEST_SUITE_P(Files, CompiledResource,
                         ::testing::Values("filter_schematic.bmp", "torvo-pll-filter.ico",
                                           "help.html"));

TEST(CompiledResource, PicturesLoadThroughTheirPaths) {
    const QImage schematic(":/res/filter_schematic.bmp");
    EXPECT_EQ(schematic.size(), QSize(72, 116));

    const QIcon icon(":/res/torvo-pll-filter.ico");
    const auto sizes = icon.availableSizes();
    // QIcon lists the sizes of the images in the .ico; both the 16 and the 32 pixel sizes must be
    // among them.
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

}  // namespace
