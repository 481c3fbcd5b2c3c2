// The design report's HTML with arbitrary texts of the user's: title, note, date and the page's
// address. A few fixed designs are evaluated and laid out once (report::HtmlReport), as the report
// itself does for each design; an input picks one of them and gives the four texts, so that every
// execution redoes only what depends on the texts.
//
// Besides the sanitizers' checks:
// - the report is the design's report without texts, with the texts' paragraphs put in at the end
//   of the heading and the page's address before the design's link, nothing else changed;
// - each text stands there only as an escaper written here from the report's rules gives it: & <
//   > " ' as references, CR LF and a lone CR as LF, invalid UTF-8 (a byte at a time), controls
//   other than tab and line feed, C1 controls and noncharacters as U+FFFD;
// - what a text became holds no markup: no < > " ', every & starts a reference, and it is valid
//   UTF-8 without CR, controls or noncharacters, as the rest of the file is;
// - the link is an <a href> exactly for an http:// or https:// address (what follows a # in it
//   dropped), its text and address the same escaped text;
// - once, at start-up: each design's link fragment is "#key=value&…" with the values encoded as
//   encodeURIComponent does, and reads back, as a batch line, to the same design.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock_model.h"
#include "core/lock_simulation.h"
#include "fuzz_require.h"
#include "report/design_link.h"
#include "report/evaluation.h"
#include "report/html_report.h"
#include "report/request.h"

namespace {

using fuzz::require;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of `text` (Unicode's table of
// well-formed byte sequences), or 0 when there is none.
std::size_t wellFormedLength(std::string_view text) {
    struct Form {
        unsigned char leadLow, leadHigh, secondLow, secondHigh;
        std::size_t length;
    };
    constexpr std::array<Form, 9> kForms{{
        {0x00, 0x7F, 0x00, 0x00, 1},
        {0xC2, 0xDF, 0x80, 0xBF, 2},
        {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3},
        {0xED, 0xED, 0x80, 0x9F, 3},
        {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4},
        {0xF1, 0xF3, 0x80, 0xBF, 4},
        {0xF4, 0xF4, 0x80, 0x8F, 4},
    }};
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (const Form& form : kForms) {
        if (byte(0) < form.leadLow || byte(0) > form.leadHigh) {
            continue;
        }
        if (form.length == 1) {
            return 1;
        }
        if (text.size() < form.length || byte(1) < form.secondLow || byte(1) > form.secondHigh) {
            return 0;
        }
        for (std::size_t i = 2; i < form.length; ++i) {
            if (byte(i) < 0x80 || byte(i) > 0xBF) {
                return 0;
            }
        }
        return form.length;
    }
    return 0;
}

char32_t codePoint(std::string_view sequence) {
    constexpr std::array<unsigned char, 5> kLeadBits{0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(sequence[0]) & kLeadBits[sequence.size()];
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    }
    return code;
}

// A character the report shows as U+FFFD although it is well formed.
bool isHidden(char32_t code) {
    const bool control = (code < 0x20 && code != '\t' && code != '\n') || code == 0x7F ||
                         (code >= 0x80 && code <= 0x9F);
    const bool noncharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
    return control || noncharacter;
}

// The characters the report writes as references.
struct Reference {
    char32_t code;
    std::string_view text;
};
constexpr std::array<Reference, 5> kReferences{
    {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&#39;"}}};

std::string expectedEscape(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t length = wellFormedLength(text);
        const std::string_view sequence = text.substr(0, std::max<std::size_t>(length, 1));
        text.remove_prefix(sequence.size());
        if (length == 0) {
            out += kReplacement;
            continue;
        }
        const char32_t code = codePoint(sequence);
        const auto reference = std::find_if(kReferences.begin(), kReferences.end(),
                                            [code](const Reference& r) { return r.code == code; });
        if (reference != kReferences.end()) {
            out += reference->text;
        } else if (code == '\r') {
            out += text.starts_with('\n') ? "" : "\n";
        } else {
            out += isHidden(code) ? kReplacement : sequence;
        }
    }
    return out;
}

// Valid UTF-8 without CR, controls other than tab and line feed, or noncharacters.
bool isCleanText(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = wellFormedLength(text);
        if (length == 0 || text[0] == '\r' || isHidden(codePoint(text.substr(0, length)))) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

// Text content or an attribute's value with nothing in it that a browser would read as markup.
bool isInertText(std::string_view text) {
    if (!isCleanText(text) || text.find_first_of("<>\"'") != std::string_view::npos) {
        return false;
    }
    for (std::size_t at = text.find('&'); at != std::string_view::npos;
         at = text.find('&', at + 1)) {
        bool known = false;
        for (const Reference& reference : kReferences) {
            known = known || text.substr(at).starts_with(reference.text);
        }
        if (!known) {
            return false;
        }
    }
    return true;
}

std::string paragraph(std::string_view cssClass, std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const std::string escaped = expectedEscape(text);
    require(isInertText(escaped));
    return "<p class=\"" + std::string(cssClass) + "\">" + escaped + "</p>\n";
}

std::string expectedLink(std::string_view pageUrl, std::string_view fragment) {
    const std::string_view address = pageUrl.substr(0, pageUrl.find('#'));
    const std::string text = expectedEscape(std::string(address) + std::string(fragment));
    require(isInertText(text));
    if (address.starts_with("http://") || address.starts_with("https://")) {
        return "<a class=\"link\" href=\"" + text + "\">" + text + "</a>";
    }
    return "<span class=\"link\">" + text + "</span>";
}

// A design's report cut where the texts go: before the paragraphs, between them and the link,
// and after the link.
struct Design {
    report::Request request;
    report::HtmlReport report;
    std::string fragment;
    std::string head;
    std::string middle;
    std::string tail;
};

// The link fragment's values decoded, as the page reads them, back into a batch line.
nlohmann::json linkInputs(std::string_view fragment) {
    require(fragment.starts_with("#"));
    fragment.remove_prefix(1);
    constexpr std::string_view kKept = "-_.!~*'()";
    const auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1);
    };
    nlohmann::json inputs = nlohmann::json::object();
    while (!fragment.empty()) {
        const std::string_view pair = fragment.substr(0, fragment.find('&'));
        fragment.remove_prefix(std::min(fragment.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        require(equals != std::string_view::npos && equals > 0);
        std::string value;
        for (std::size_t i = equals + 1; i < pair.size(); ++i) {
            const char c = pair[i];
            if (c == '%') {
                require(i + 2 < pair.size() && hex(pair[i + 1]) >= 0 && hex(pair[i + 2]) >= 0);
                value += static_cast<char>(hex(pair[i + 1]) * 16 + hex(pair[i + 2]));
                i += 2;
            } else {
                const bool alphanumeric =
                    (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                require(alphanumeric || kKept.find(c) != std::string_view::npos);
                value += c;
            }
        }
        // The page names the lock band lock_tol, a batch line tol.
        const std::string_view key = pair.substr(0, equals);
        const std::string name(key == "lock_tol" ? "tol" : key);
        require(!inputs.contains(name));
        inputs[name] = value;
    }
    return inputs;
}

void checkLinkReadsBack(const Design& design) {
    const report::Request read = report::readRequest(
        report::Command::Report, linkInputs(design.fragment), report::Naming::Key);
    const report::Request& request = design.request;
    require(read.oscillatorText == request.oscillatorText);
    require(read.inputs.refdv == request.inputs.refdv && read.inputs.synr == request.inputs.synr);
    require(read.inputs.margin == request.inputs.margin &&
            read.inputs.series == request.inputs.series);
    // The page's Cp is a tenth of C unless given; the link gives it whenever C is given.
    const auto cp = [](const report::Request& r) {
        return r.parallelCapacitanceFarads || !r.capacitanceFarads
                   ? r.parallelCapacitanceFarads
                   : std::optional<double>(*r.capacitanceFarads / 10.0);
    };
    require(read.resistanceOhms == request.resistanceOhms &&
            read.capacitanceFarads == request.capacitanceFarads && cp(read) == cp(request));
    // A relock from old registers comes back as one from half their VCO: the same start.
    const auto oldVco = [](const report::Request& r) -> std::optional<double> {
        if (r.lock.fromBusMHz) {
            return core::relockFromBus(*r.lock.fromBusMHz).oldVcoMHz;
        }
        if (r.lock.fromRefdv) {
            return core::computeClock(r.inputs.oscillatorMHz, *r.lock.fromRefdv, *r.lock.fromSynr)
                .vcoMHz;
        }
        return std::nullopt;
    };
    require(oldVco(read) == oldVco(request));
    require(read.tolerances.resistancePct == request.tolerances.resistancePct &&
            read.tolerances.capacitancePct == request.tolerances.capacitancePct &&
            read.tolerances.gainPct == request.tolerances.gainPct);
    require(read.lock.switchWindowPct == request.lock.switchWindowPct &&
            read.lock.lockBandPct == request.lock.lockBandPct);
}

Design laidOut(const nlohmann::json& inputs) {
    const report::Evaluation evaluation =
        report::evaluate(report::readRequest(report::Command::Report, inputs, report::Naming::Key));
    Design design{evaluation.request,
                  report::HtmlReport(evaluation),
                  report::designLinkFragment(evaluation.request),
                  {},
                  {},
                  {}};
    const std::string bare = design.report.html({});
    std::string lower = bare;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    require(lower.find("<script") == std::string::npos);
    require(isCleanText(bare));
    const std::size_t texts = bare.find("</header>\n");
    const std::string link = expectedLink("", design.fragment);
    const std::size_t linkAt = bare.find(link);
    require(texts != std::string::npos && linkAt != std::string::npos && texts < linkAt);
    require(bare.find(link, linkAt + 1) == std::string::npos);
    design.head = bare.substr(0, texts);
    design.middle = bare.substr(texts, linkAt - texts);
    design.tail = bare.substr(linkAt + link.size());
    checkLinkReadsBack(design);
    return design;
}

const std::vector<Design>& designs() {
    static const std::vector<Design> all = [] {
        std::vector<Design> laid;
        // The worked example; a design with every setting the link carries, a relock from an
        // old bus among them; a relock from old registers; an oscillator written unusually, with
        // C alone given.
        for (const char* line : {
                 R"({"osc": "8", "refdv": 0, "synr": 2})",
                 R"({"osc": "14.745", "refdv": 1, "synr": 2, "margin": "high", "series": "e12",
                     "r": "4k7", "c": "2n2", "cp": "220p", "tol_r": "1", "tol_c": "5 %",
                     "tol_gain": "10", "from_bus": "16", "switch_window": "5", "tol": "0.5",
                     "span": "100u"})",
                 R"({"osc": "4", "refdv": 0, "synr": 5, "margin": "low", "from_refdv": 0,
                     "from_synr": 3})",
                 R"({"osc": "+8.0e0", "refdv": 0, "synr": 2, "c": "4n7"})",
             }) {
            laid.push_back(laidOut(nlohmann::json::parse(line)));
        }
        return laid;
    }();
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::vector<Design>& all = designs();
    FuzzedDataProvider data(bytes, size);
    const Design& design = all[data.ConsumeIntegralInRange<std::size_t>(0, all.size() - 1)];
    report::HtmlReportOptions options;
    options.title = data.ConsumeRandomLengthString();
    options.note = data.ConsumeRandomLengthString();
    options.date = data.ConsumeRandomLengthString();
    options.pageUrl = data.ConsumeRemainingBytesAsString();

    const std::string html = design.report.html(options);
    const std::string texts = paragraph("date", options.date) +
                              paragraph("user-title", options.title) +
                              paragraph("note", options.note);
    const std::string link = expectedLink(options.pageUrl, design.fragment);
    std::size_t at = 0;
    for (const std::string* part : {&design.head, &texts, &design.middle, &link, &design.tail}) {
        require(html.compare(at, part->size(), *part) == 0);
        at += part->size();
    }
    require(at == html.size());
    return 0;
}
