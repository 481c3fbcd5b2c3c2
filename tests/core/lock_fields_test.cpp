/*
 * Tests the text readers behind the lock simulation's settings with one table. Each case pairs a
 * reader, an input text and either the value it must yield or none when the text must be refused.
 * The first test demands that a reading carries a value or a reason, but never both and never
 * neither. The second test calls the number-taking readers directly with values at or just past
 * the edges that the text cases show.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "core/lock_fields.h"

// The lock simulation's settings as texts: what each reads, and what each refuses.

namespace {

using Reader = core::FieldReading (*)(std::string_view);

struct FieldCase {
    Reader read;
    const char* text;
    std::optional<double> value;  // none: refused
};

// The cases sit at the edges of each range. The switch window reads 0 but refuses 100, the lock
// band refuses both 0 and 100, and the old bus reads 25 but refuses 25.000001.
const FieldCase kCases[] = {
    {core::readSwitchWindowField, "0", 0.0},
    {core::readSwitchWindowField, "5 %", 5.0},
    {core::readSwitchWindowField, "100", std::nullopt},
    {core::readLockBandField, "1", 1.0},
    {core::readLockBandField, " 0.5% ", 0.5},
    {core::readLockBandField, "0", std::nullopt},
    {core::readLockBandField, "100", std::nullopt},
    {core::readLockBandField, "one", std::nullopt},
    {core::readOldBusField, "16", 16.0},
    {core::readOldBusField, "25", 25.0},
    {core::readOldBusField, " 12.5 ", 12.5},
    {core::readOldBusField, "25.000001", std::nullopt},
    {core::readOldBusField, "0", std::nullopt},
    {core::readOldBusField, "inf", std::nullopt},
    {core::readOldBusField, "16 MHz", std::nullopt},
    {core::readSpanField, "1e-4", 1e-4},
    {core::readSpanField, "100u", 100e-6},
    {core::readSpanField, "100 µs", 100e-6},
    {core::readSpanField, "100 \xCE\xBCs", 100e-6},  // the Greek small mu
    {core::readSpanField, "100\xCE\xBC", 100e-6},
    {core::readSpanField, "0.5 ms", 0.5e-3},
    {core::readSpanField, "2", 2.0},
    {core::readSpanField, "2s", 2.0},
    {core::readSpanField, "0", std::nullopt},
    {core::readSpanField, "-1m", std::nullopt},
    {core::readSpanField, "1e-3m", std::nullopt},
    {core::readSpanField, "nan", std::nullopt},
    {core::readSpanField, "1e999", std::nullopt},
    {core::readSpanField, "5 kg", std::nullopt},
    {core::readSpanField, "", std::nullopt},
};

TEST(LockFields, ReadOrRefuseWithAReason) {
    for (const FieldCase& c : kCases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        const core::FieldReading reading = c.read(c.text);
        EXPECT_EQ(reading.value, c.value);
        // An accepted text must leave the reason empty and a refused one must give a reason. The
        // reason is printed when this check fails.
        EXPECT_EQ(reading.reason.empty(), c.value.has_value()) << reading.reason;
    }
}

TEST(LockFields, NumbersHaveTheTextsRanges) {
    EXPECT_FALSE(core::readLockBandValue(0.0).value);
    EXPECT_FALSE(core::readOldBusValue(25.5).value);
    EXPECT_FALSE(core::readSpanValue(std::numeric_limits<double>::infinity()).value);
    // 99.5 lies just inside the switch window's bound, which stops below 100.
    EXPECT_EQ(core::readSwitchWindowValue(99.5).value, 99.5);
}

}  // namespace
