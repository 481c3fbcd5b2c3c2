#pragma once

#include "platform/dialog_template.h"

// The calculator window's layout: 28 controls in window order, which data exchange, radio groups
// and the Tab key follow.
extern const platform::DialogTemplate kPllFilterDialogTemplate;
