#include "platform/dialog_units.h"

#include <QFontMetrics>
#include <QString>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// a * b / c with the quotient rounded half away from zero; c > 0.
int mulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long magnitude = (std::llabs(product) * 2 + c) / (2LL * c);
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

struct FaceSubstitute {
    const char* face;
    const char* substitute;
};

// DejaVu Sans Condensed at 8 pt has the same base units (6 x 13 at 96 dpi) as the faces it
// stands in for, so templates keep their pixel layout.
constexpr FaceSubstitute kSubstitutes[] = {
    {"MS Sans Serif", "DejaVu Sans Condensed"},
    {"MS Shell Dlg", "DejaVu Sans Condensed"},
};

}  // namespace

QSize dialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabetWidth = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(alphabetWidth / 26 + 1) / 2, metrics.height()};
}

QRect mapDialogRect(const QRect& dialogUnits, QSize baseUnits) {
    return {mulDiv(dialogUnits.x(), baseUnits.width(), 4),
            mulDiv(dialogUnits.y(), baseUnits.height(), 8),
            mulDiv(dialogUnits.width(), baseUnits.width(), 4),
            mulDiv(dialogUnits.height(), baseUnits.height(), 8)};
}

QFont dialogFont(const char* faceName, int pointSize) {
    const char* family = faceName;
    for (const FaceSubstitute& entry : kSubstitutes) {
        if (faceName != nullptr && std::strcmp(faceName, entry.face) == 0) {
            family = entry.substitute;
        }
    }
    QFont font;
    if (family != nullptr) {
        font.setFamily(QString::fromLatin1(family));
    }
    font.setPointSize(pointSize);
    return font;
}

}  // namespace platform
