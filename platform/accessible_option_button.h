#pragma once

// Internal to the dialog layer: how assistive technology sees the option buttons.
namespace platform::detail {

// Qt reports a checkable radio button that is not auto-exclusive as a check box. The dialog's
// option buttons are such buttons (each a group of its own, the dialog keeping the choice
// exclusive), so after this call they are reported as radio buttons again, with their checked
// state and the press and toggle actions. Safe to call any number of times.
void installOptionButtonAccessibility();

}  // namespace platform::detail
