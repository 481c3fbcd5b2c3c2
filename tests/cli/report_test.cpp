/*
 * Runs the command line's report subcommand, mostly on one worked example, and checks the HTML it
 * writes. It covers escaped and cleaned user texts, plot SVGs carrying the expected curves and
 * markers, no outside fetches, byte-for-byte repeatable output, the design link fragment, and
 * output to a file or a batch directory. Small helpers build argument lists, read files back, cut
 * one plot's SVG out of the page and count substrings. Two tests call the report library directly
 * and compare its result with the command line's, so both paths must stay in step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/report_files.h"
#include "cli_run.h"
#include "report/design_link.h"
#include "report/html_report.h"
#include "report/request.h"

namespace {

// The arguments most tests start from; the expected fragment, heading and batch file names below
// all follow from these three inputs, so changing them breaks those literals.
const std::vector<std::string> kWorkedExample{"report", "--osc",  "8", "--refdv",
                                              "0",      "--synr", "2"};

// Takes the base list by value so the shared example stays untouched; withArgs(kWorkedExample,
// {"-o", "f"}) gives the seven base words followed by the two new ones.
std::vector<std::string> withArgs(std::vector<std::string> args,
                                  const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string fileText(const std::filesystem::path& path) {
    // Binary mode keeps line ends as written, so the comparison with standard output is byte for
    // byte.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One plot's SVG, from its opening tag to its end.
std::string plotSvg(const std::string& html, const std::string& id) {
    // Finds the plot by its id attribute and slices up to the first closing svg tag after it; a
    // missing id is recorded as a failure naming that id.
    const std::size_t start = html.find("<svg class=\"plot\" id=\"" + id + "\"");
    EXPECT_NE(start, std::string::npos) << id;
    return html.substr(start, html.find("</svg>", start) - start);
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // Searching again from at + 1 counts overlapping matches: count("aaa", "aa") is 2.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Each hostile text goes through all four free-text options, and the expected text is only a piece
// that must appear somewhere, not the whole field.
TEST(DesignReport, ShowsTheUsersTextsAsTextOnly) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;  // what must stand in the report
    };
    // The cases cover markup, quote characters, ill-formed and unwanted byte sequences with CR and
    // CRLF line ends folded to LF, and a run of 100000 characters, for which only its first
    // escaped characters are looked for.
    const std::vector<Case> cases{
        {"markup", "<script>alert(1)</script><img src=x onerror=alert(2)>",
         "&lt;script&gt;alert(1)&lt;/script&gt;&lt;img src=x onerror=alert(2)&gt;"},
        {"quotes", "\"a\" & 'b'", "&quot;a&quot; &amp; &#39;b&#39;"},
        {"invalid UTF-8",
         "a\xFF"
         "b\xC0\x80"
         "c\xED\xA0\x80"
         "d",
         "a\xEF\xBF\xBD"
         "b"},
        {"C1, noncharacters and line ends",
         "a\xC2\x85"
         "b\xEF\xB7\x90"
         "c\xF4\x8F\xBF\xBF"
         "d\r\ne\rf",
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"
         "c\xEF\xBF\xBD"
         "d\ne\nf"},
        {"very long", std::string(100000, '<'), std::string("&lt;&lt;&lt;")},
    };
    for (const Case& c : cases) {
        // The page URL is included because a text that is not a web address is still shown, so it
        // must be escaped like the other texts.
        for (const char* option : {"--title", "--note", "--date", "--page-url"}) {
            const CliRun run = runCli(withArgs(kWorkedExample, {option, c.text}));
            ASSERT_EQ(run.status, 0) << c.name << option << run.err;
            EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.name << option;
            // Checked over the whole page, so the report may never hold tags of these kinds of its
            // own either.
            EXPECT_EQ(run.out.find("<script"), std::string::npos) << c.name << option;
            EXPECT_EQ(run.out.find("<img"), std::string::npos) << c.name << option;
            // The raw invalid byte must not survive anywhere in the output.
            EXPECT_EQ(run.out.find('\xFF'), std::string::npos) << c.name << option;
        }
    }
}

TEST(DesignReport, PlotsHoldTheirCurvesAndMarkers) {
    const std::string html = runCli(kWorkedExample).out;
    struct Plot {
        const char* id;
        std::size_t polylines;
        std::vector<std::string> markers;  // the classes of its marker lines and bands
    };
    const std::vector<Plot> plots{
        {"bode", 2, {"crossover marker", "phase-reference marker", "phase-margin marker"}},
        {"step", 1, {"band", "settling marker", "estimate marker"}},
        {"lock",
         1,
         {"acquisition", "band", "target marker", "switch marker", "simulated marker",
          "estimate marker"}},
    };
    for (const Plot& plot : plots) {
        const std::string svg = plotSvg(html, plot.id);
        // Polylines are counted only from the data group onward, so any drawn earlier in the SVG
        // do not count towards the expected number.
        const std::string data = svg.substr(svg.find("<g class=\"data\">"));
        EXPECT_EQ(count(data, "<polyline"), plot.polylines) << plot.id;
        for (const std::string& marker : plot.markers) {
            // Once on the plot and once in its legend.
            EXPECT_EQ(count(svg, "class=\"" + marker + "\""), 2U) << plot.id << " " << marker;
        }
    }
    // At least one dashed stroke must appear somewhere on the page.
    EXPECT_NE(html.find("stroke-dasharray"), std::string::npos);
}

// The run of 0.0001 s, 100 µs, ends before the estimate, yet the estimate marker is still drawn
// and the axis extends to its 200 tick.
TEST(DesignReport, LockPlotIsDrawnAsTheWindowsIs) {
    // A run shorter than the calculator's estimate (198.5 µs): the axis still reaches it.
    const std::string svg =
        plotSvg(runCli(withArgs(kWorkedExample, {"--span", "0.0001"})).out, "lock");
    EXPECT_EQ(count(svg, "class=\"estimate marker\""), 2U);
    EXPECT_NE(svg.find(">200</text>"), std::string::npos);
    // The acquisition region is filled from the plot's own hatch pattern, once on the plot and
    // once in its legend.
    EXPECT_EQ(count(svg, "class=\"acquisition\" fill=\"url(#lock-hatch)\""), 2U);
    // Legend texts are searched in escaped form, so the apostrophe appears as &#39;.
    for (const char* legend : {">Target bus<", ">Calculator&#39;s estimate<",
                               ">Lock band \xC2\xB1"
                               "1 %<"}) {
        EXPECT_NE(svg.find(legend), std::string::npos) << legend;
    }
}

TEST(DesignReport, IsSelfContainedAndReproducible) {
    const std::string html = runCli(kWorkedExample).out;
    // The page must carry this content security policy, which allows no fetch beyond inline styles
    // and data: images.
    EXPECT_NE(html.find("content=\"default-src 'none'; style-src 'unsafe-inline'; img-src "
                        "data:\""),
              std::string::npos);
    for (const char* fetching : {"<script", "<link", "src=\"http", "href=\"http"}) {
        EXPECT_EQ(html.find(fetching), std::string::npos) << fetching;
    }
    // Every url( reference must point inside the page, to a pattern the plots define.
    EXPECT_EQ(count(html, "url("), count(html, "url(#")) << "only the plots' own patterns";
    // A second run must give identical bytes, so nothing in the page may vary between runs.
    EXPECT_EQ(runCli(kWorkedExample).out, html);
    // The trailing < makes sure the fragment ends there, with nothing appended after it.
    EXPECT_NE(html.find("#osc=8&amp;refdv=0&amp;synr=2&amp;margin=medium&amp;series=e24<"),
              std::string::npos);
}

TEST(DesignReport, NamesBusAndOscillatorInTheHeading) {
    // The heading names bus and oscillator, the bus with three decimals.
    EXPECT_NE(runCli(kWorkedExample)
                  .out.find("<h1>PLL loop filter design<span class=\"subject\"> \xE2\x80\x94 bus "
                            "24.000 MHz, oscillator 8 MHz</span></h1>"),
              std::string::npos);
}

// Only http and https addresses become anchors; any other page URL, including an empty one, is
// shown as plain text in a span, and the design fragment always takes the place of any fragment
// the address had.
TEST(DesignReport, LinksOnlyAWebAddress) {
    const std::string fragment = "#osc=8&amp;refdv=0&amp;synr=2&amp;margin=medium&amp;series=e24";
    struct Case {
        std::string pageUrl;
        std::string shown;
    };
    // In the first case "#old" is dropped, and the & in the query is escaped to &amp; both in the
    // href and in the shown text.
    const std::vector<Case> cases{
        {"https://x.test/p?a=1&b#old", "<a class=\"link\" href=\"https://x.test/p?a=1&amp;b" +
                                           fragment + "\">https://x.test/p?a=1&amp;b" + fragment +
                                           "</a>"},
        {"http://x.test/", "<a class=\"link\" href=\"http://x.test/" + fragment + "\">"},
        {"javascript:alert(1)", "<span class=\"link\">javascript:alert(1)" + fragment + "</span>"},
        {"", "<span class=\"link\">" + fragment + "</span>"},
    };
    for (const Case& c : cases) {
        const std::string html = runCli(withArgs(kWorkedExample, {"--page-url", c.pageUrl})).out;
        EXPECT_NE(html.find(c.shown), std::string::npos) << c.pageUrl;
        // One anchor for a web address and none otherwise, so the page may hold no other anchors.
        EXPECT_EQ(count(html, "<a "), c.shown.starts_with("<a") ? 1U : 0U) << c.pageUrl;
    }
}

// Only the oscillator text and synr are set; every other ShownInputs field must default to what
// the worked example's command line gets, or the bytes differ.
TEST(DesignReport, TheWindowsAndPagesInputsGiveTheProgramsBytes) {
    report::ShownInputs shown;
    shown.oscillatorText = "8";
    shown.synr = 2;
    EXPECT_EQ(report::designReportHtml(shown, {}), runCli(kWorkedExample).out);
}

// Reads JSON inputs the way batch lines are read, then builds the fragment that reopens the
// design: margin and series are filled in, part values are rewritten and percent-encoded, tol is
// written as lock_tol, cp appears when only c was given, span is left out, and a from_refdv and
// from_synr pair is written as from_bus.
TEST(DesignReport, LinkIsThePagesFragment) {
    struct Case {
        nlohmann::json inputs;
        const char* fragment;
    };
    const std::vector<Case> cases{
        {{{"osc", "8"}, {"refdv", 0}, {"synr", 2}},
         "#osc=8&refdv=0&synr=2&margin=medium&series=e24"},
        {{{"osc", "14.7456"},
          {"refdv", 3},
          {"synr", 5},
          {"margin", "low"},
          {"series", "e12"},
          {"r", "4k7"},
          {"cp", "330p"},
          {"tol_c", 5},
          {"from_bus", 8},
          {"switch_window", 2},
          {"tol", 0.5}},
         "#osc=14.7456&refdv=3&synr=5&margin=low&series=e12&r=4.7%20k%CE%A9&cp=330%20pF&tol_c=5&"
         "from_bus=8&switch_window=2&lock_tol=0.5"},
        {{{"osc", "8"}, {"refdv", 0}, {"synr", 2}, {"c", "10n"}, {"span", 0.01}},
         "#osc=8&refdv=0&synr=2&margin=medium&series=e24&c=10%20nF&cp=1%20nF"},
        {{{"osc", "8"}, {"refdv", 0}, {"synr", 2}, {"from_refdv", 1}, {"from_synr", 4}},
         "#osc=8&refdv=0&synr=2&margin=medium&series=e24&from_bus=20"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(report::designLinkFragment(
                      report::readRequest(report::Command::Report, c.inputs, report::Naming::Key)),
                  c.fragment);
    }
}

TEST(DesignReport, OutputFileHoldsWhatStandardOutputGets) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "torvo-report-test-output.html";
    const CliRun run = runCli(withArgs(kWorkedExample, {"-o", file.string()}));
    ASSERT_EQ(run.status, 0) << run.err;
    // With -o the page goes only to the file; standard output stays empty.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(fileText(file), runCli(kWorkedExample).out);
    std::filesystem::remove(file);
}

// Each JSON line gives one JSON reply line, in order, and file names come from the register
// inputs, margin and series only, so texts such as the title cannot steer the path.
TEST(DesignReport, BatchNamesFilesFromTheInputsOnly) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "torvo-report-test-batch";
    std::filesystem::remove_all(dir);
    // Line two repeats line one's inputs and so gets the -2 suffix; line three's oscillator text
    // is a path and is refused; line four gives a number for note and is refused; line five keeps
    // 1e1 as written in its name; line six has an unknown key.
    const std::string lines =
        "{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2}\n"
        "{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2, \"title\": \"../../x\"}\n"
        "{\"osc\": \"../../etc/passwd\", \"refdv\": 0, \"synr\": 2}\n"
        "{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2, \"note\": 3}\n"
        "{\"osc\": \"1e1\", \"refdv\": 1, \"synr\": 4, \"margin\": \"high\", \"series\": "
        "\"e12\"}\n"
        "{\"osc\": \"8\", \"refdv\": 0, \"synr\": 2, \"titel\": \"x\"}\n";
    const CliRun run = runCli({"report", "--batch", "--out-dir", dir.string()}, lines);
    // Status 1 because some lines failed, though the valid lines were still written.
    EXPECT_EQ(run.status, 1);
    std::istringstream answers(run.out);
    std::vector<nlohmann::json> replies;
    for (std::string line; std::getline(answers, line);) {
        replies.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(replies.size(), 6U);
    EXPECT_EQ(replies[0]["file"], (dir / "osc8-refdv0-synr2-medium-e24.html").string());
    EXPECT_EQ(replies[1]["file"], (dir / "osc8-refdv0-synr2-medium-e24-2.html").string());
    EXPECT_TRUE(replies[2].contains("error"));
    EXPECT_TRUE(replies[3].contains("error"));
    EXPECT_EQ(replies[4]["file"], (dir / "osc1e1-refdv1-synr4-high-e12.html").string());
    // The unknown-key message ends with the list of accepted keys, of which only the tail is
    // checked.
    EXPECT_TRUE(replies[5]["error"]["message"].get<std::string>().ends_with(
        "span, title, note, date, page_url)"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++files;
    }
    // Three accepted lines give three files; refused lines write nothing.
    EXPECT_EQ(files, 3U);
    std::filesystem::remove_all(dir);
}

// The name is built from the oscillator text, so separators, reserved characters and a
// 500-character text must all come out as letters, digits, dot, underscore and hyphen within the
// length limit.
TEST(DesignReport, FileNamesStaySafeAndShort) {
    report::Request request;
    for (const std::string& text :
         {std::string("8"), std::string(".8/..\\:*?\"<> x"), std::string(500, '9')}) {
        request.oscillatorText = text;
        const std::string name = cli::reportFileName(request);
        const bool safe = name.starts_with("osc") && name.ends_with(".html") &&
                          name.find_first_not_of(
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                              "0123456789._-") == std::string::npos;
        EXPECT_TRUE(safe) << name;
        EXPECT_LE(name.size(), cli::kMaxReportNameLength);
    }
}

// Each of these sets is refused with status 2 before anything is written: batch without an output
// directory, an output directory without batch, batch together with -o, and --json with report.
TEST(DesignReport, RefusesOptionsThatDoNotGoTogether) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"report", "--batch"},
             {"report", "--out-dir", "x", "--osc", "8", "--refdv", "0", "--synr", "2"},
             {"report", "--batch", "--out-dir", "x", "-o", "y"},
             {"report", "--osc", "8", "--refdv", "0", "--synr", "2", "--json"},
         }) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_EQ(run.out, "");
    }
    // An empty output directory gets its own message.
    EXPECT_NE(runCli({"report", "--batch", "--out-dir", ""}).err.find("--out-dir is empty"),
              std::string::npos);
}

}  // namespace
