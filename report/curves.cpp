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

template <typename Point, std::size_t N>
std::string csv(const std::vector<Point>& points, const std::array<Column<Point>, N>& columns) {
    std::string text;
    for (const Column<Point>& column : columns) {
        text.append(text.empty() ? "" : ",").append(column.name);
    }
    text += '\n';
    for (const Point& point : points) {
        for (std::size_t i = 0; i < N; ++i) {
            text.append(i == 0 ? "" : ",").append(shortestText(point.*columns[i].value));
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
            object[std::string(column.name)] = point.*column.value;
        }
        list.push_back(std::move(object));
    }
    return list;
}

}  // namespace

std::string curvesCsv(const Evaluation& evaluation) {
    if (evaluation.request.command == Command::Transient) {
        return csv(evaluation.timePoints, kTimeColumns);
    }
    return csv(evaluation.frequencyPoints, kFrequencyColumns);
}

nlohmann::ordered_json curvesJson(const Evaluation& evaluation) {
    if (evaluation.request.command == Command::Transient) {
        return json(evaluation.timePoints, kTimeColumns);
    }
    return json(evaluation.frequencyPoints, kFrequencyColumns);
}

}  // namespace report
