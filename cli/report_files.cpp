#include "cli/report_files.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <system_error>

#include "cli/batch.h"
#include "report/evaluation.h"
#include "report/shown_exports.h"

namespace cli {

namespace {

constexpr std::string_view kExtension = ".html";

// A batch line's own texts for the report, taken out of the line before its inputs are read.
report::HtmlReportOptions takeLineOptions(nlohmann::json& inputs,
                                          report::HtmlReportOptions options) {
    const std::array<std::string*, report::kReportTextKeys.size()> targets{
        &options.title, &options.note, &options.date, &options.pageUrl};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string key(report::kReportTextKeys[i]);
        std::string* target = targets[i];
        if (const auto found = inputs.find(key); found != inputs.end()) {
            if (!found->is_string()) {
                throw report::InputError{"invalid-value", key + " must be a text"};
            }
            *target = found->get<std::string>();
            inputs.erase(found);
        }
    }
    return options;
}

}  // namespace

std::string reportFileName(const report::Request& request) {
    const std::string stem = "osc" + request.oscillatorText + "-refdv" +
                             std::to_string(request.inputs.refdv) + "-synr" +
                             std::to_string(request.inputs.synr) + "-" +
                             std::string(report::marginKey(request.inputs.margin)) +
                             (request.inputs.series == core::ResistorSeries::E12 ? "-e12" : "-e24");
    std::string name;
    for (const char c : stem) {
        const bool kept = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                          (c >= 'A' && c <= 'Z') || c == '.' || c == '_' || c == '-';
        name += kept ? c : '_';
    }
    name.resize(std::min(name.size(), kMaxReportNameLength - kExtension.size()));
    return name + std::string(kExtension);
}

void writeTextFile(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    // Written beside the target and renamed over it, so that a failed write (a full disk, a
    // folder that refuses the file) leaves the file that was there whole. A link is followed, so
    // that the file it names is replaced rather than the link.
    std::error_code error;
    fs::path target(path);
    if (fs::is_symlink(target, error)) {
        target = fs::weakly_canonical(target, error);
    }
    const auto failure = [&] {
        return report::InputError{"cannot-write", "cannot write " + report::quotedText(path),
                                  false};
    };
    const fs::path scratch =
        target.parent_path() /
        (target.filename().string() + "." + std::to_string(std::random_device{}()) + ".tmp");
    {
        std::ofstream file(scratch, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            fs::remove(scratch, error);
            throw failure();
        }
    }
    // A file that was there keeps its permissions.
    if (const fs::file_status old = fs::status(target, error); fs::is_regular_file(old)) {
        fs::permissions(scratch, old.permissions(), error);
    }
    fs::rename(scratch, target, error);
    if (error) {
        fs::remove(scratch, error);
        throw failure();
    }
}

int runReportBatch(const std::string& outDir, const report::HtmlReportOptions& options,
                   std::istream& in, std::ostream& out, std::ostream& err, bool progressShown) {
    std::set<std::string> written;
    const BatchLineRunner runner = [&](const nlohmann::json& line,
                                       const core::LockProgress& progress) {
        nlohmann::json inputs = line;
        const report::HtmlReportOptions lineOptions = takeLineOptions(inputs, options);
        const report::Evaluation evaluation = report::evaluate(
            report::readRequest(report::Command::Report, inputs, report::Naming::Key), progress);
        const std::string first = reportFileName(evaluation.request);
        // Two lines for the same design (with other titles, say) must not overwrite each other.
        std::string name = first;
        for (int copy = 2; written.contains(name); ++copy) {
            name = first.substr(0, first.size() - kExtension.size()) + "-" + std::to_string(copy) +
                   std::string(kExtension);
        }
        written.insert(name);
        const std::string path = (std::filesystem::path(outDir) / name).string();
        writeTextFile(path, report::designReportHtml(evaluation, lineOptions));
        return nlohmann::ordered_json{{"file", path}};
    };
    return runBatch(runner, in, out, err, progressShown);
}

}  // namespace cli
