/*
 * Registers a Qt accessibility factory that reports the analysis window as a window and any
 * LoopChartView or subclass as a chart; for any other object it returns null, so Qt keeps its
 * default interface.
 */
#include "ui/analysis/analysis_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* analysisFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (className == QLatin1String("LoopAnalysisWindow")) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (object->inherits("LoopChartView")) {
        return new QAccessibleWidget(widget, QAccessible::Chart);
    }
    return nullptr;
}

}  // namespace

void installAnalysisAccessibility() {
    // The function-local static runs installFactory once, however often this is called.
    static const bool installed = [] {
        QAccessible::installFactory(analysisFactory);
        return true;
    }();
    (void)installed;
}
