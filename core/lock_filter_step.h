#pragma once

#include <optional>

// The loop filter driven by a constant pump current, in closed form. R is in series with C and Cp
// lies across the pair; v is the voltage across Cp (the VCO's control voltage), vC the voltage
// across C, and i the current into the filter:
//   Cp·v' = i − (v − vC) / R,   C·vC' = (v − vC) / R.
// Their sum says the charge grows at the rate i, so the weighted mean (Cp·v + C·vC) / (C + Cp)
// ramps at B = i / (C + Cp); their difference says d = v − vC relaxes with τ = R·C·Cp / (C + Cp)
// towards d∞ = i·R·C / (C + Cp). With D = C·(d0 − d∞) / (C + Cp), s after the start:
//   v(s)  = v0  + B·s + D·(e^(−s/τ) − 1),
//   vC(s) = vC0 + B·s − (Cp / C)·D·(e^(−s/τ) − 1).
// e^(−s/τ) − 1 is taken by expm1, so that a step far shorter than τ keeps its digits.

namespace core {

struct FilterParts {
    double resistanceOhms;
    double capacitanceFarads;
    double parallelCapacitanceFarads;
};

struct FilterState {
    double controlVolts;    // v, across Cp
    double capacitorVolts;  // vC, across C
};

// What every step of one filter shares, worked out once.
struct FilterConstants {
    double resistanceOhms;
    double tauSeconds;         // R·C·Cp / (C + Cp)
    double inverseTau;         // 1 / τ
    double seriesShare;        // C / (C + Cp)
    double inverseTotal;       // 1 / (C + Cp), volts per coulomb
    double parallelPerSeries;  // Cp / C
};

FilterConstants filterConstantsOf(const FilterParts& parts);

class FilterStep {
public:
    FilterStep(const FilterConstants& filter, FilterState start, double currentAmps);

    double voltage(double s) const;
    double voltageSlope(double s) const;
    FilterState stateAt(double s) const;

    // The one time s > 0 where v turns (its slope changes sign there and nowhere else), if any:
    // v is monotonic on either side of it.
    std::optional<double> turningPoint() const;

    double startVolts() const { return start_.controlVolts; }
    double ramp() const { return ramp_; }          // B, volts per second
    double settling() const { return settling_; }  // D, volts
    double tauSeconds() const { return tau_; }

private:
    FilterState start_;
    double ramp_;
    double settling_;
    double tau_;
    double inverseTau_;
    double parallelPerSeries_;
};

}  // namespace core
