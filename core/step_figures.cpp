#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/bracketed_root.h"
#include "core/step_response.h"

// Overshoot and settling time of the step response. Between two consecutive turning points
// (roots of y') y is monotone, so the overshoot is the largest y − 1 at a turning point and the
// settling time lies in the interval after the last turning point outside the 1 % band.

namespace core {

namespace {

constexpr double kBand = 0.01;
constexpr double kMaximumHalfPeriods = 20000.0;

struct Turn {
    double tau;
    double error;
};

StepFigures unknownFigures() {
    return {std::nan(""), std::nan("")};
}

// The slope's root between two points where it has opposite signs.
double turnBetween(const StepModes& modes, double lo, double hi, double slopeAtLo, double slopeAtHi,
                   double guess = std::nan("")) {
    const auto slope = [&modes](double tau) {
        const StepSample sample = sampleStep(modes, tau);
        return ValueAndSlope{sample.slope, sample.curvature};
    };
    return solveBracketed(slope, lo, hi, slopeAtLo, slopeAtHi, guess);
}

// Where y − 1 leaves the band for good, between a turn outside it and a point inside it (or the
// rise through 1 − 0.01 when `outside` is the start).
double bandExit(const StepModes& modes, const Turn& outside, double inside) {
    const double side = outside.error > 0.0 ? 1.0 : -1.0;
    const auto distance = [&modes, side](double tau) {
        const StepSample sample = sampleStep(modes, tau);
        return ValueAndSlope{side * sample.error - kBand, side * sample.slope};
    };
    const double atOutside = side * outside.error - kBand;
    const double atInside = distance(inside).value;
    const double falsePosition =
        outside.tau + (inside - outside.tau) * atOutside / (atOutside - atInside);
    return solveBracketed(distance, outside.tau, inside, atOutside, atInside, falsePosition);
}

// The turning points, in order, with what they decide.
class TurnLog {
public:
    void add(const Turn& turn) {
        overshoot_ = std::max(overshoot_, turn.error);
        if (!first_) {
            first_ = turn;
        }
        if (std::abs(turn.error) > kBand) {
            lastOutside_ = turn;
            next_.reset();
        } else if (lastOutside_ && !next_) {
            next_ = turn.tau;
        }
    }
    double overshoot() const { return overshoot_; }
    bool hasNextAfterLastOutside() const { return next_.has_value(); }
    bool hasLastOutside() const { return lastOutside_.has_value(); }

    // `end` is a point after every turn with |y − 1| ≤ 0.01 from there on.
    StepFigures figures(const StepModes& modes, double end) const {
        if (!first_) {
            return unknownFigures();
        }
        if (!lastOutside_) {
            return {overshoot_, bandExit(modes, Turn{0.0, -1.0}, first_->tau)};
        }
        return {overshoot_, bandExit(modes, *lastOutside_, next_.value_or(end))};
    }

private:
    double overshoot_ = 0.0;
    std::optional<Turn> first_;
    std::optional<Turn> lastOutside_;
    std::optional<double> next_;
};

// Three real (or nearly triple) poles: y' has exactly one root after τ = 0, as an exponential sum
// of three terms has at most two and y' starts at 0 rising (y'' = α / β), while y must rise above 1
// (the error of a type-2 loop integrates to zero). y is monotone before and after it.
StepFigures singleTurnFigures(const StepModes& modes) {
    const double slowest = modes.layout == PoleLayout::NearlyTriple
                               ? modes.mean
                               : std::max(modes.p1, modes.s + modes.root);
    double lo = 0.0;
    double slopeAtLo = 0.0;
    double hi = -1.0 / slowest;
    double slopeAtHi = sampleStep(modes, hi).slope;
    for (int i = 0; i < 64 && slopeAtHi > 0.0; ++i) {
        lo = hi;
        slopeAtLo = slopeAtHi;
        hi *= 2.0;
        slopeAtHi = sampleStep(modes, hi).slope;
    }
    if (lo == 0.0) {
        lo = hi / 2.0;
        slopeAtLo = sampleStep(modes, lo).slope;
        for (int i = 0; i < 64 && slopeAtLo <= 0.0; ++i) {
            hi = lo;
            slopeAtHi = slopeAtLo;
            lo /= 2.0;
            slopeAtLo = sampleStep(modes, lo).slope;
        }
    }
    if (!(slopeAtLo > 0.0 && slopeAtHi <= 0.0)) {
        return unknownFigures();
    }
    const double tau = turnBetween(modes, lo, hi, slopeAtLo, slopeAtHi);
    TurnLog log;
    log.add(Turn{tau, sampleStep(modes, tau).error});
    // After the turn y falls towards 1: find a point inside the band.
    double end = 2.0 * tau;
    for (int i = 0; i < 64 && sampleStep(modes, end).error > kBand; ++i) {
        end = tau + 2.0 * (end - tau);
    }
    return log.figures(modes, end);
}

// A real pole and a complex pair. With w(τ) = e^(−p1·τ)·y'(τ) = A·p1 + e^((s−p1)τ)·(B1·cos ωτ +
// K1·sin(ωτ) / ω), w' is e^((s−p1)τ) times a sinusoid of ωτ, so it vanishes once every half
// period at known points z_k. w, and so y', has at most one root between two of them and none
// before z_0 (w rises from w(0) = 0). Walking from bracket to bracket until the envelope
// |A|·e^(p1·τ) + e^(sτ)·√(B² + K²/ω²) of |y − 1| is inside the band and below the overshoot
// finds every turn that matters. Two shortcuts end the walk sooner: once the real pole's term is
// below rounding the turns repeat every half period, and once the slower real pole's slope
// outweighs the pair's there are no more turns.
class PairWalk {
public:
    explicit PairWalk(const StepModes& modes)
        : modes_(modes),
          omega_(modes.root),
          amplitude_(std::hypot(modes.b, modes.k / omega_)),
          slopeAmplitude_(std::hypot(modes.b1, modes.k1 / omega_)),
          pairTurnPhase_(std::atan2(modes.k1 / omega_, modes.b1) + std::numbers::pi / 2.0),
          u_((modes.s - modes.p1) * modes.b1 + modes.k1),
          v_((modes.s - modes.p1) * modes.k1 - modes.q * modes.b1) {}

    StepFigures figures() {
        double phase = std::atan2(v_ / omega_, u_) + std::numbers::pi / 2.0;
        if (!(phase > 0.0)) {
            phase += std::numbers::pi;
        }
        double z = phase / omega_;
        double slopeAtZ = scaledSlope(z).value;
        for (double k = 1.0; k <= kMaximumHalfPeriods; k += 1.0) {
            const double envelope = envelopeAt(z);
            if (envelope <= kBand && envelope <= log_.overshoot()) {
                return log_.figures(modes_, z);
            }
            if (envelope <= log_.overshoot() && onlyPairLeft(z)) {
                return periodicTail(z);
            }
            if (realPoleLeadsSlope(z)) {
                return log_.figures(modes_, monotoneEnd(z));
            }
            const double next = (phase + k * std::numbers::pi) / omega_;
            const double slopeAtNext = scaledSlope(next).value;
            if ((slopeAtZ > 0.0 && slopeAtNext < 0.0) || (slopeAtZ < 0.0 && slopeAtNext > 0.0)) {
                const auto slope = [this](double tau) { return scaledSlope(tau); };
                addTurn(solveBracketed(slope, z, next, slopeAtZ, slopeAtNext, pairTurnAfter(z)));
            } else if (slopeAtNext == 0.0) {
                addTurn(next);
            }
            z = next;
            slopeAtZ = slopeAtNext;
        }
        return unknownFigures();
    }

private:
    void addTurn(double tau) { log_.add(Turn{tau, sampleStep(modes_, tau).error}); }

    // y' scaled by e^(−m·τ), m the slower of p1 and s, with its slope: the same roots, but it
    // neither grows exponentially nor underflows where y' itself has decayed below the smallest
    // double (half a period of a nearly critical pair can last far longer than the decay).
    ValueAndSlope scaledSlope(double tau) const {
        const double cosine = std::cos(omega_ * tau);
        const double sine = std::sin(omega_ * tau) / omega_;
        if (modes_.p1 >= modes_.s) {
            const double pair = std::exp((modes_.s - modes_.p1) * tau);
            return {modes_.a * modes_.p1 + pair * (modes_.b1 * cosine + modes_.k1 * sine),
                    pair * (u_ * cosine + v_ * sine)};
        }
        const double real = modes_.a * modes_.p1 * std::exp((modes_.p1 - modes_.s) * tau);
        return {real + modes_.b1 * cosine + modes_.k1 * sine,
                real * (modes_.p1 - modes_.s) + modes_.k1 * cosine - modes_.q * modes_.b1 * sine};
    }

    // Where the pair's part of y' alone has its first root after `tau`.
    double pairTurnAfter(double tau) const {
        const double index = std::ceil((omega_ * tau - pairTurnPhase_) / std::numbers::pi);
        return (pairTurnPhase_ + index * std::numbers::pi) / omega_;
    }

    double envelopeAt(double tau) const {
        return std::abs(modes_.a) * std::exp(modes_.p1 * tau) +
               std::exp(modes_.s * tau) * amplitude_;
    }

    // True when the real pole's term has decayed below rounding against the pair's, in y and
    // in y', for good.
    bool onlyPairLeft(double tau) const {
        if (!(modes_.p1 < modes_.s)) {
            return false;
        }
        const double real =
            std::abs(modes_.a) * std::max(1.0, -modes_.p1) * std::exp((modes_.p1 - modes_.s) * tau);
        return real <= 0x1p-60 * slopeAmplitude_ && real <= 0x1p-60 * std::abs(pairTurnError());
    }

    // True when the pair's part of y' can no longer outweigh the real pole's, which decays more
    // slowly: y' keeps the sign of A·p1 from `tau` on, so there are no more turns.
    bool realPoleLeadsSlope(double tau) const {
        if (!(modes_.p1 > modes_.s)) {
            return false;
        }
        return slopeAmplitude_ * std::exp((modes_.s - modes_.p1) * tau) <
               std::abs(modes_.a * modes_.p1);
    }

    // A point inside the band after `from`, from where y is monotone.
    double monotoneEnd(double from) const {
        double distance = -1.0 / modes_.p1;
        double end = from;
        for (int i = 0; i < 200 && std::abs(sampleStep(modes_, end).error) > kBand; ++i) {
            end = from + distance;
            distance *= 2.0;
        }
        return end;
    }

    // The pair's part of y − 1 at its turns, without the factor e^(sτ).
    double pairTurnError() const {
        return modes_.b * std::cos(pairTurnPhase_) + modes_.k / omega_ * std::sin(pairTurnPhase_);
    }

    // From `from` on y − 1 = e^(sτ)·(B·cos ωτ + K·sin(ωτ) / ω): its turns are half a period
    // apart, alternate in sign and shrink by e^(sπ/ω), so the last one outside the band follows
    // from a logarithm instead of a walk through every half period.
    StepFigures periodicTail(double from) {
        const double halfPeriod = std::numbers::pi / omega_;
        const auto turnNear = [this, halfPeriod](double index) {
            const double centre = (pairTurnPhase_ + index * std::numbers::pi) / omega_;
            const double lo = centre - halfPeriod / 2.0;
            const double hi = centre + halfPeriod / 2.0;
            const double tau = turnBetween(modes_, lo, hi, sampleStep(modes_, lo).slope,
                                           sampleStep(modes_, hi).slope, centre);
            return Turn{tau, sampleStep(modes_, tau).error};
        };
        const double firstIndex = std::ceil((omega_ * from - pairTurnPhase_) / std::numbers::pi);
        // |y − 1| at the turns is |pairTurnError|·e^(sτ); it is above the band before `limit`.
        const double limit = std::log(kBand / std::abs(pairTurnError())) / modes_.s;
        const double lastIndex =
            std::ceil((omega_ * limit - pairTurnPhase_) / std::numbers::pi) - 1.0;
        if (lastIndex >= firstIndex) {
            // Rounding can put the turn nearest the limit on either side of the band.
            double index = lastIndex;
            Turn turn = turnNear(index);
            for (int i = 0; i < 3 && std::abs(turn.error) <= kBand && index > firstIndex; ++i) {
                index -= 1.0;
                turn = turnNear(index);
            }
            log_.add(turn);
            log_.add(turnNear(index + 1.0));
            return log_.figures(modes_, from);
        }
        if (log_.hasLastOutside() && !log_.hasNextAfterLastOutside()) {
            log_.add(turnNear(firstIndex));
        }
        return log_.figures(modes_, from);
    }

    const StepModes& modes_;
    double omega_;
    double amplitude_;       // of the pair's part of y − 1
    double slopeAmplitude_;  // of the pair's part of y'
    double pairTurnPhase_;
    double u_;  // w' = e^((s−p1)τ)·(u·cos ωτ + v·sin(ωτ) / ω)
    double v_;
    TurnLog log_;
};

}  // namespace

StepFigures stepFigures(const StepModes& modes) {
    if (modes.layout == PoleLayout::RealAndComplexPair) {
        return PairWalk(modes).figures();
    }
    return singleTurnFigures(modes);
}

}  // namespace core
