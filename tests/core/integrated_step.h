#pragma once

#include <cstddef>
#include <vector>

// The closed loop's step response integrated by the classical Runge–Kutta method: an independent
// check of the exact sum of modes. The closed loop k·(1 + a·s) / (b·s³ + s² + k·a·s + k) is taken
// in its controllable canonical form, x''' = (1 − x'' − k·a·x' − k·x) / b, so that the output is
// y = k·(x + a·x') and its slope y' = k·(x' + a·x'').
struct IntegratedState {
    double x;
    double v;  // x'
    double w;  // x''
};

// The states at i·step for i = 0 … count − 1, from rest.
inline std::vector<IntegratedState> integratedStep(double k, double a, double b, double step,
                                                   std::size_t count) {
    const auto derivative = [&](const IntegratedState& s) {
        return IntegratedState{s.v, s.w, (1.0 - s.w - k * a * s.v - k * s.x) / b};
    };
    const auto plus = [](const IntegratedState& s, const IntegratedState& d, double h) {
        return IntegratedState{s.x + h * d.x, s.v + h * d.v, s.w + h * d.w};
    };
    std::vector<IntegratedState> states;
    IntegratedState state{0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < count; ++i) {
        states.push_back(state);
        const IntegratedState k1 = derivative(state);
        const IntegratedState k2 = derivative(plus(state, k1, step / 2.0));
        const IntegratedState k3 = derivative(plus(state, k2, step / 2.0));
        const IntegratedState k4 = derivative(plus(state, k3, step));
        state = IntegratedState{state.x + step / 6.0 * (k1.x + 2.0 * k2.x + 2.0 * k3.x + k4.x),
                                state.v + step / 6.0 * (k1.v + 2.0 * k2.v + 2.0 * k3.v + k4.v),
                                state.w + step / 6.0 * (k1.w + 2.0 * k2.w + 2.0 * k3.w + k4.w)};
    }
    return states;
}
