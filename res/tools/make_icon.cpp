// Writes the application icon in every shipped form: make_icon <res directory>
//   torvo-pll-filter.ico, icons/hicolor/scalable/apps/torvo-pll-filter.svg and
//   icons/hicolor/<size>x<size>/apps/torvo-pll-filter.png, laid out as the desktop's icon theme
//   directories so that the whole icons/hicolor tree installs as it is
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>
#include <iostream>

#include "icon_art.h"
#include "icon_set.h"

namespace {

constexpr const char* kName = "torvo-pll-filter";

// Prints its own message and returns false if opening fails or the write comes up short, so
// callers only need to exit with a failure code.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::cerr << "make_icon: cannot write " << path.toStdString() << '\n';
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon <res directory>\n";
        return EXIT_FAILURE;
    }
    // Decodes the argument with the system's local 8-bit encoding.
    const QDir res(QString::fromLocal8Bit(argv[1]));

    // The whole .ico is built in memory before its output file is opened.
    const auto ico = restools::encodeIco(restools::applicationIconImages());
    if (!writeFile(res.filePath(QString("%1.ico").arg(kName)),
                   QByteArray(reinterpret_cast<const char*>(ico.data()),
                              static_cast<qsizetype>(ico.size())))) {
        return EXIT_FAILURE;
    }
    const QString scalable = "icons/hicolor/scalable/apps";
    // mkpath creates any missing parent directories and also succeeds when they already exist, so
    // reruns over an existing tree work.
    if (!res.mkpath(scalable) || !writeFile(res.filePath(QString("%1/%2.svg").arg(scalable, kName)),
                                            restools::iconSvg().toUtf8())) {
        return EXIT_FAILURE;
    }
    for (int size : restools::kHicolorSizes) {
        // Both %1 markers take the size, giving directories such as 48x48.
        const QString dir = QString("icons/hicolor/%1x%1/apps").arg(size);
        const QString path = res.filePath(QString("%1/%2.png").arg(dir, kName));
        // Files written for earlier sizes stay in place if a later size fails. QImage::save only
        // returns false, so the message is printed here.
        if (!res.mkpath(dir) ||
            !restools::paintIcon(size, restools::IconStyle::FullColour).save(path, "PNG")) {
            std::cerr << "make_icon: cannot write " << path.toStdString() << '\n';
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
