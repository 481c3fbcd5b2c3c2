/*
 * Checks that shortestOscillatorText gives the shortest text of a float frequency in megahertz,
 * and that each standard crystal's text reads back with strtof to exactly the same float.
 */
#include "core/oscillator_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/register_solver.h"

namespace {

TEST(ShortestOscillatorText, IsTheShortestTextOfTheFloat) {
    struct Case {
        float megahertz;
        const char* text;
    };
    const Case cases[] = {
        {8.0f, "8"},
        {0.5f, "0.5"},
        {14.31818f, "14.31818"},
        {3.579545f, "3.579545"},
        {11.0592f, "11.0592"},
        {1e-7f, "1e-07"},
        // The float nearest 14.318180084 has a shorter text.
        {14.318180084f, "14.31818"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::shortestOscillatorText(c.megahertz), c.text) << c.text;
    }
}

TEST(ShortestOscillatorText, ReadsBackToEveryStandardCrystal) {
    for (const float crystal : core::standardCrystalsMHz()) {
        const std::string text = core::shortestOscillatorText(crystal);
        // Exact equality is required: the text must round-trip to the same float, not merely come
        // close.
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), crystal) << text;
    }
}

}  // namespace
