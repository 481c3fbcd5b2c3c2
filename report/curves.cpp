/*
 * Turns an evaluation's curve points into CSV text or a JSON array by walking a fixed table of
 * columns for each point type. Each Column pairs a field name with either a pointer to a double
 * member or, for the lock mode, a function that returns a word. Both writers read a column the
 * same way, so the CSV header and the JSON keys always match. curvesCsv and curvesJson choose the
 * table: time points for Transient, then a lock trajectory when one was simulated, and otherwise
 * the frequency points.
 */
#include "report/curves.h"

#include <array>
#include <string_view>

#include "report/number_text.h"

namespace report {

namespace {

template <typename Point>
struct Column {
    std::string_view name;
    double Point::*value;
    std::string_view (*word)(const Point&) = nullptr;  // a column of words, where value is null
};

constexpr std::array<Column<core::FrequencyPoint>, 4> kFrequencyColumns{{
    {"frequency_hz", &core::FrequencyPoint::hz},
    {"open_loop_db", &core::FrequencyPoint::openLoopDb},
    {"open_loop_phase_deg", &core::FrequencyPoint::openLoopPhaseDeg},
    {"closed_loop_db", &core::FrequencyPoint::closedLoopDb},
}};

constexpr std::array<Column<core::TimePoint>, 2> kTimeColumns{{
    {"time_s", &core::TimePoint::seconds},
    {"output", &core::TimePoint::output},
}};

std::string_view modeName(const core::LockSample& sample) {
    return core::lockModeName(sample.mode);
}

// The mode column has no double member, so its value is null and modeName supplies the lock mode's
// word.
constexpr std::array<Column<core::LockSample>, 6> kTrajectoryColumns{{
    {"time_s", &core::LockSample::seconds},
    {"control_volts", &core::LockSample::controlVolts},
    {"capacitor_volts", &core::LockSample::capacitorVolts},
    {"average_vco_mhz", &core::LockSample::averageVcoMHz},
    {"phase_error_cycles", &core::LockSample::phaseErrorCycles},
    {"mode", nullptr, modeName},
}};

template <typename Point, std::size_t N>
std::string csv(const std::vector<Point>& points, const std::array<Column<Point>, N>& columns) {
    std::string text;
    for (const Column<Point>& column : columns) {
        // Commas go only between names: the first append adds nothing because text is still empty.
        text.append(text.empty() ? "" : ",").append(column.name);
    }
    text += '\n';
    for (const Point& point : points) {
        for (std::size_t i = 0; i < N; ++i) {
            const Column<Point>& column = columns[i];
            // Numbers are written by shortestText and words are copied as they are; three points
            // give four lines, counting the header.
            text.append(i == 0 ? "" : ",")
                .append(column.value != nullptr ? shortestText(point.*column.value)
                                                : std::string(column.word(point)));
        }
        text += '\n';
    }
    return text;
}

template <typename Point, std::size_t N>
nlohmann::ordered_json json(const std::vector<Point>& points,
                            const std::array<Column<Point>, N>& columns) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Point& point : points) {
        nlohmann::ordered_json object;
        for (const Column<Point>& column : columns) {
            if (column.value != nullptr) {
                // Keys are copied from the column names in table order, which ordered_json keeps,
                // so each object lists its fields as the CSV header does.
                object[std::string(column.name)] = point.*column.value;
            } else {
                object[std::string(column.name)] = column.word(point);
            }
        }
        list.push_back(std::move(object));
    }
    return list;
}

}  // namespace

std::string curvesCsv(const Evaluation& evaluation) {
    // A Report evaluation holds time points and a lock, but only Transient selects time points, so
    // a Report writes the lock trajectory here. Analyse and Design fall through to the frequency
    // points, which they leave empty.
    if (evaluation.request.command == Command::Transient) {
        return csv(evaluation.timePoints, kTimeColumns);
    }
    if (evaluation.lock) {
        return csv(evaluation.lock->trajectory, kTrajectoryColumns);
    }
    return csv(evaluation.frequencyPoints, kFrequencyColumns);
}

nlohmann::ordered_json curvesJson(const Evaluation& evaluation) {
    if (evaluation.request.command == Command::Transient) {
        return json(evaluation.timePoints, kTimeColumns);
    }
    if (evaluation.lock) {
        return json(evaluation.lock->trajectory, kTrajectoryColumns);
    }
    return json(evaluation.frequencyPoints, kFrequencyColumns);
}

}  // namespace report
