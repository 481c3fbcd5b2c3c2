#pragma once

#include <QSize>

#include "platform/dialog_template.h"

class QWidget;

// Internal to the dialog layer: the widgets that stand for template controls.
namespace platform::detail {

// Creates the widget for `control` as a child of `dialog`, placed at the control's pixel
// rectangle (pictures at their own size), with its style, focus policy and names applied.
QWidget* createControlWidget(const ControlTemplate& control, QSize baseUnits, QWidget* dialog);

}  // namespace platform::detail
