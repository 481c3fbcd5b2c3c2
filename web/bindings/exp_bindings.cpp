// The core's exponential, so that the browser's build can be checked against the same table of
// hard cases as the native one.

#include <emscripten/bind.h>

#include "core/exp.h"

EMSCRIPTEN_BINDINGS(exponential) {
    emscripten::function("exp", &core::exp);
}
