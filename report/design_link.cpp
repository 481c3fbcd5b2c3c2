#include "report/design_link.h"

#include <array>

#include "core/analysis_texts.h"
#include "core/clock_model.h"
#include "core/loop_analysis.h"
#include "report/number_text.h"
#include "report/shown_exports.h"

namespace report {

namespace {

// As JavaScript's encodeURIComponent: letters, digits and -_.!~*'() stay, every other byte is
// %XX in upper case.
std::string uriComponent(std::string_view text) {
    constexpr std::string_view kKept = "-_.!~*'()";
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                                  (byte >= 'a' && byte <= 'z');
        if (alphanumeric || kKept.find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string designLinkFragment(const Request& request) {
    std::string link = "#osc=" + uriComponent(request.oscillatorText) +
                       "&refdv=" + std::to_string(request.inputs.refdv) +
                       "&synr=" + std::to_string(request.inputs.synr) +
                       "&margin=" + std::string(marginKey(request.inputs.margin)) + "&series=" +
                       (request.inputs.series == core::ResistorSeries::E12 ? "e12" : "e24");
    const auto add = [&link](std::string_view key, const std::string& text) {
        link.append("&").append(key).append("=").append(uriComponent(text));
    };
    const auto part = [&add](std::string_view key, const std::optional<double>& value,
                             core::Quantity quantity) {
        if (value) {
            add(key, core::partValueText(*value, quantity));
        }
    };
    part("r", request.resistanceOhms, core::Quantity::Resistance);
    part("c", request.capacitanceFarads, core::Quantity::Capacitance);
    // The page keeps its own Cp when a link gives C alone; the report analyses C / 10.
    part("cp",
         request.capacitanceFarads && !request.parallelCapacitanceFarads
             ? std::optional<double>(*request.capacitanceFarads / 10.0)
             : request.parallelCapacitanceFarads,
         core::Quantity::Capacitance);
    const core::Tolerances defaults;
    const std::array<std::pair<std::string_view, std::pair<double, double>>, 3> tolerances{{
        {"tol_r", {request.tolerances.resistancePct, defaults.resistancePct}},
        {"tol_c", {request.tolerances.capacitancePct, defaults.capacitancePct}},
        {"tol_gain", {request.tolerances.gainPct, defaults.gainPct}},
    }};
    for (const auto& [key, values] : tolerances) {
        if (values.first != values.second) {
            add(key, shortestText(values.first));
        }
    }
    const LockSettings lockDefaults;
    if (request.lock.fromBusMHz) {
        add("from_bus", shortestText(*request.lock.fromBusMHz));
    } else if (request.lock.fromRefdv) {
        // The page has no old registers, only an old bus whose VCO is twice it. Half the old
        // VCO, not the old bus (computed by another order of operations, it can be one ulp
        // off), makes the page's relock start from exactly the VCO the report's did.
        const core::ClockFrequencies old = core::computeClock(
            request.inputs.oscillatorMHz, *request.lock.fromRefdv, *request.lock.fromSynr);
        add("from_bus", shortestText(old.vcoMHz / 2.0));
    }
    // The span has no field in the page, which always runs its default.
    if (request.lock.switchWindowPct != lockDefaults.switchWindowPct) {
        add("switch_window", shortestText(request.lock.switchWindowPct));
    }
    if (request.lock.lockBandPct != lockDefaults.lockBandPct) {
        add("lock_tol", shortestText(request.lock.lockBandPct));
    }
    return link;
}

}  // namespace report
