#pragma once

#include <emscripten/val.h>

#include <string>
#include <utility>

#include "core/lock_simulation.h"
#include "core/lock_texts.h"

// A lock simulation's progress as the page hears it, for the plot's runs and the exports alike:
// onProgress(text) in the core's words, each time the text changes (a run calls back thousands
// of times, its text changes a hundred).
inline core::LockProgress lockProgressTo(const emscripten::val& onProgress) {
    return [onProgress, shown = std::string()](double fractionDone) mutable {
        std::string text = core::lockProgressText(fractionDone);
        if (text != shown) {
            shown = std::move(text);
            onProgress(shown);
        }
        return true;
    };
}
