#pragma once

#include <emscripten/val.h>

#include "report/shown_exports.h"

// The lock simulation's settings as the page's fields hold them, {relock, fromBus, switchWindow,
// lockBand}, read once for the panel and the lock downloads alike.
struct LockSettingsReading {
    // Per field: its problem, "" when it reads or is not used.
    emscripten::val problems = emscripten::val::object();
    bool good = true;
    report::ShownLockSettings settings;  // complete only when good
};

LockSettingsReading readLockSettingTexts(const emscripten::val& texts);
