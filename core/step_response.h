#pragma once

// The closed loop's unit step response as the exact sum of its modes, in normalised time
// τ = ω0·t, where the closed loop is H(p) = (1 + α·p) / (β·p³ + p² + α·p + 1).

namespace core {

// y(τ) − 1 and its first two derivatives.
struct StepSample {
    double error;
    double slope;
    double curvature;
};

// How the three poles lie, which decides how the response is written without cancellation.
enum class PoleLayout {
    // One real pole p1 and a complex pair s ± jω:
    // y − 1 = A·e^(p1·τ) + e^(s·τ)·(B·cos ωτ + K·sin(ωτ) / ω).
    RealAndComplexPair,
    // Three real poles, p1 the one farthest from the other two, s ± w: the same form with
    // cosh(wτ) and sinh(wτ) / w (and 1, τ when w = 0), so that a close or double pair stays exact.
    ThreeReal,
    // All three poles close to their mean c = −1 / (3β), where A, B and K would cancel each other:
    // y − 1 = e^(c·τ)·v(τ), with v from its Taylor series.
    NearlyTriple,
};

struct StepModes {
    PoleLayout layout;
    double p1;
    double s;
    double q;     // ω² for a complex pair, −w² for a real one
    double root;  // ω or w
    double a;
    double b;
    double k;
    double b1;  // the pair's coefficients in the slope
    double k1;
    double b2;  // and in the curvature
    double k2;
    // NearlyTriple, in the time unit 1 / |c| (x = |c|·τ): v''' = −g1·v' − g0·v, v(0) = −1,
    // v'(0) = −1, v''(0) = d2, and a bound on the poles' distance from c.
    double mean;
    double g1;
    double g0;
    double d2;
    double spread;
};

// Expects finite α > β > 0 (the loop is then stable).
StepModes stepModes(double alpha, double beta);

StepSample sampleStep(const StepModes& modes, double tau);

struct StepFigures {
    double overshoot;     // max(y − 1), ≥ 0
    double settlingTime;  // the last τ with |y − 1| > 0.01
};

// NaN figures when the search cannot finish: when the pair rings for more than 20000 half
// periods while the slower real pole still holds the response outside the band, which takes a
// damping ratio beyond about 10⁴.
StepFigures stepFigures(const StepModes& modes);

}  // namespace core
