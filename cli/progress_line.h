#pragma once

#include <ostream>
#include <string>

#include "core/lock_simulation.h"

// How far a long lock simulation has got, as one line that a terminal rewrites in place, so that
// a run of seconds does not look like a hang. Nothing is shown unless asked for: in a pipe or a
// log the line would be noise.

namespace cli {

class ProgressLine {
public:
    ProgressLine(std::ostream& terminal, bool shown) : terminal_(terminal), shown_(shown) {}
    // Clears the line, so that what the program writes next starts on a clean one.
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Empty when the line is not shown; never asks the run to stop.
    core::LockProgress callback();

private:
    void show(double fractionDone);

    std::ostream& terminal_;
    bool shown_;
    int percent_ = -1;
    std::size_t length_ = 0;
};

}  // namespace cli
