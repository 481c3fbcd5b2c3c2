/*
 * These tests count heap allocations by replacing the global operator new and delete with wrappers
 * around malloc and free, where every new form bumps a shared atomic counter. They then check that
 * designing filters, rounding to preferred values, fixed-point text and loop analysis take no
 * memory. Each test reads the counter before the work and compares the difference afterwards. The
 * first test proves the counter really sees a plain new, so the zero differences in the later
 * tests mean something.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/filter_design.h"
#include "core/loop_analysis.h"
#include "core/preferred_values.h"
#include "core/presentation.h"

// Every global allocation function is replaced so that allocations are counted and each one is
// paired with its own deallocation, also when a sanitizer supplies the defaults.
namespace {
// Atomic so that allocations on any thread are counted without a data race. Nothing decrements it,
// so the tests compare differences, never absolute values.
std::atomic<long> allocations{0};

void* countedAllocation(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would look like a failure here; asking for one byte keeps
    // zero-size requests non-null.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    // A throwing operator new must not return null, so a failed malloc becomes bad_alloc.
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
// The nothrow forms return null on failure instead of throwing, but they still count.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
// Every delete form uses free, because every new form took its memory from malloc.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace {

// Without this check, a counter that never moved would let every zero-difference test pass.
TEST(NoAllocation, CountingSeesAnAllocation) {
    const long before = allocations;
    auto* value = new int(1);
    EXPECT_EQ(allocations - before, 1);
    delete value;
}

TEST(NoAllocation, DesigningAndRoundingUseNoHeap) {
    const long before = allocations;
    // Twelve designs, from a very slow to a fast oscillator across both margins and both series,
    // all measured as one difference.
    for (const float oscillator : {0.001f, 8.0f, 16.0f}) {
        for (const auto margin : {core::StabilityMargin::Low, core::StabilityMargin::High}) {
            for (const auto series : {core::ResistorSeries::E12, core::ResistorSeries::E24}) {
                const core::ClockFrequencies clock = core::computeClock(oscillator, 0, 2);
                const core::DesignInputs inputs{oscillator, 0, 2, margin, series};
                const core::FilterDesign design =
                    core::designFilter(inputs, clock, core::DeviceConstants{});
                EXPECT_GT(design.lockTimeSeconds, 0.0);
            }
        }
    }
    double capacitance = 3.3e-12;
    core::roundCapacitor(capacitance);
    // A resistance far outside any component range also exercises the scaling loop.
    double resistance = 1.0e300;
    core::roundResistor(resistance, core::ResistorSeries::E24);
    EXPECT_EQ(allocations - before, 0);
}

TEST(NoAllocation, FixedPointConversionUsesNoHeap) {
    const long before = allocations;
    std::size_t total = 0;
    // The values include a fraction, a large value, the most negative finite double and the
    // smallest subnormal. The total below shows the calls produced text.
    for (const double value : {0.0625, 4.7e9, -1.7976931348623157e308, 4.9e-324, 22.1175}) {
        total += core::toFixedText(value, 3).length;
    }
    EXPECT_EQ(allocations - before, 0);
    EXPECT_GT(total, 0u);
}

// Only the list of warnings may take memory, and the worked example raises none.
TEST(NoAllocation, LoopAnalysisUsesNoHeap) {
    const core::ClockFrequencies clock = core::computeClock(8.0f, 0, 2);
    const core::DesignInputs inputs{8.0f, 0, 2, core::StabilityMargin::Medium,
                                    core::ResistorSeries::E24};
    const core::LoopParameters loop =
        core::loopParametersOf(clock, core::designFilter(inputs, clock, core::DeviceConstants{}));
    // Read after the setup, so only analyseLoop is measured and the design's own work is excluded.
    const long before = allocations;
    const core::LoopAnalysis analysis = core::analyseLoop(loop, core::Tolerances{});
    EXPECT_EQ(allocations - before, 0);
    EXPECT_GT(analysis.maximum.settlingTimeSeconds, analysis.minimum.settlingTimeSeconds);
}

}  // namespace
