/*
 * Checks the lock simulation's text helpers against exact strings. It covers the lock time, the
 * overshoot and the combined marker line for three runs: one that locked, one that did not lock
 * within the span and one that was refused. It then checks the settings line, the live readout and
 * the progress text.
 */
#include <gtest/gtest.h>

#include "core/lock_texts.h"

// The lock simulation's texts: a lock time or the reason for none, never a number without a lock.

namespace {

TEST(LockTexts, ShowTheLockTimeOrWhyThereIsNone) {
    core::LockResult locked;
    locked.end = core::LockEnd::SpanEnded;
    locked.lockTimeSeconds = 85.2e-6;
    locked.switchTimeSeconds = 12.5e-6;
    locked.estimateSeconds = 198.472e-6;
    locked.overshootMHz = 0.46;
    // 0.46 / 48 × 100 = 0.95833…, which the overshoot text is expected to show with four decimals
    // as 0.9583 %.
    locked.overshootPct = 0.46 / 48.0 * 100.0;
    EXPECT_EQ(core::simulatedLockText(locked), "85.20 µs");
    EXPECT_EQ(core::lockOvershootText(locked), "0.46 MHz (0.9583 %)");
    // The line opens with the target bus and band passed in (24.00 MHz ±1 %). It then gives the
    // switch time, the lock time, the estimate with one decimal of µs (198.472 → 198.5) and the
    // overshoot.
    EXPECT_EQ(core::lockMarkersText(locked, 24.0, 1.0),
              "Target bus 24.00 MHz ±1 %; switch to tracking at 12.50 µs; simulated lock "
              "time 85.20 µs; calculator's estimate 198.5 µs; overshoot 0.46 MHz (0.9583 %)");

    core::LockResult notLocked;
    notLocked.end = core::LockEnd::SpanEnded;
    // Only the reason and the estimate are set. The expected texts show the reason where a time
    // would stand and speak of no switch to tracking.
    notLocked.lockReason = core::kNotLockedText;
    notLocked.estimateSeconds = 198.472e-6;
    EXPECT_EQ(core::simulatedLockText(notLocked), "not locked within the span");
    EXPECT_NE(core::lockMarkersText(notLocked, 24.0, 1.0).find("no switch to tracking"),
              std::string::npos);

    // A refused run has no estimate, switch or overshoot to speak of.
    core::LockResult refused;
    refused.end = core::LockEnd::Refused;
    refused.lockReason = core::kSpanOverCapText;
    // Only the target and the reason are expected, with no estimate, switch or overshoot parts.
    EXPECT_EQ(core::lockMarkersText(refused, 24.0, 1.0),
              "Target bus 24.00 MHz ±1 %; The span holds more than 10 million reference periods: "
              "shorten it.");
}

TEST(LockTexts, SettingsSayTheStartTheSwitchWindowAndTheBand) {
    core::LockInputs inputs;
    // A default LockInputs is expected to read as a power-up start with a ±0 % switch window and a
    // ±1 % band.
    EXPECT_EQ(core::lockSettingsText(inputs),
              "Lock simulation: from power-up, switch window ±0 %, lock band ±1 %");
    inputs.start = core::relockFromBus(12.5);
    inputs.switchWindowPct = 2.5;
    inputs.tolerancePct = 0.5;
    EXPECT_EQ(core::lockSettingsText(inputs),
              "Lock simulation: relock from bus 12.5 MHz, switch window ±2.5 %, lock band ±0.5 %");
}

TEST(LockTexts, ReadoutAndProgress) {
    EXPECT_EQ(core::lockReadoutText(85.2e-6, 24.01, core::LockMode::Tracking),
              "85.20 µs: 24.01 MHz, tracking");
    // 42.5 shows as 42 % rather than 43 %, and a fraction above 1 is held at 100 %.
    EXPECT_EQ(core::lockProgressText(0.425), "Simulating the lock: 42 %");
    EXPECT_EQ(core::lockProgressText(2.0), "Simulating the lock: 100 %");
}

}  // namespace
