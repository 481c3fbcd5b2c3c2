#include "cli/progress_line.h"

#include <cmath>

namespace cli {

ProgressLine::~ProgressLine() {
    if (length_ > 0) {
        terminal_ << '\r' << std::string(length_, ' ') << '\r' << std::flush;
    }
}

core::LockProgress ProgressLine::callback() {
    if (!shown_) {
        return {};
    }
    return [this](double fractionDone) {
        show(fractionDone);
        return true;
    };
}

void ProgressLine::show(double fractionDone) {
    // Rewritten only when the whole percent changes: the run reports every few thousand events.
    const int percent = static_cast<int>(std::floor(fractionDone * 100.0));
    if (percent == percent_) {
        return;
    }
    percent_ = percent;
    const std::string text = "torvo-pll: simulating the lock, " + std::to_string(percent) + " %";
    length_ = text.size();
    terminal_ << '\r' << text << std::flush;
}

}  // namespace cli
