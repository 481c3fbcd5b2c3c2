#include "ui/analysis/engineering_units.h"

QString formatQuantity(double value, DisplayUnit unit) {
    return QString::fromStdString(core::quantityText(value, unit));
}

SiPrefix siPrefixFor(double magnitude) {
    const core::SiPrefix prefix = core::siPrefixFor(magnitude);
    return {prefix.factor,
            QString::fromUtf8(prefix.symbol.data(), static_cast<qsizetype>(prefix.symbol.size()))};
}

QString formatPartValue(double value, core::Quantity quantity) {
    return QString::fromStdString(core::partValueText(value, quantity));
}
