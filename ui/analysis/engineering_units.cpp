/*
 * Wraps the core formatting routines, converting their standard strings and string views into
 * QString for the window's labels and axes.
 */
#include "ui/analysis/engineering_units.h"

QString formatQuantity(double value, DisplayUnit unit) {
    return QString::fromStdString(core::quantityText(value, unit));
}

SiPrefix siPrefixFor(double magnitude) {
    const core::SiPrefix prefix = core::siPrefixFor(magnitude);
    return {prefix.factor, fromView(prefix.symbol)};
}

QString formatPartValue(double value, core::Quantity quantity) {
    return QString::fromStdString(core::partValueText(value, quantity));
}
