/*
 * Drives Save Report from the calculator's window menu and from the Loop Analysis window's button,
 * and answers each modal dialog through a ModalCloser. The saved file is then compared byte for
 * byte with what the torvo-pll program writes for the same options. SaveReportTest replaces the
 * saver's chooseFile and openInBrowser hooks, so the file goes to a temporary directory and no
 * browser starts, and it records what was suggested and opened. save and saveWith start the
 * command, fill the options dialog and collect the message box texts. The tests then check the
 * file, the recorded hooks and the messages.
 */
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "analysis_fixture.h"
#include "modal_closer.h"
#include "ui/calculator/resource.h"
#include "ui/shared/report_saver.h"

// Save Report from the calculator's window menu and from the Loop Analysis window: the file holds
// torvo-pll report's bytes for the same inputs, the browser opens only when asked, and what goes
// wrong is said.

namespace {

// The four free texts of the options dialog; an empty member is typed as empty and gives no
// torvo-pll option (see textOptions).
struct ReportTexts {
    QString title, note, date, pageUrl;
};

// A Loop Analysis field by object name, with the text retyped into it.
struct FieldEntry {
    const char* objectName;
    const char* text;
};

// Which of the two entries save starts the command from.
enum class From { CalculatorMenu, AnalysisWindow };

class SaveReportTest : public AnalysisWindowTest {
protected:
    // The hooks are set after the base SetUp, so every save in a test goes through them.
    // chooseFile records each suggested path and returns path as it is at that moment, so a test
    // aims a save elsewhere by assigning path first. openInBrowser only records the URL and
    // reports success.
    void SetUp() override {
        AnalysisWindowTest::SetUp();
        ASSERT_TRUE(directory.isValid());
        saver = dialog.findChild<ReportSaver*>();
        ASSERT_NE(saver, nullptr);
        saver->chooseFile = [this](QWidget*, const QString& suggestedPath) {
            suggested << suggestedPath;
            return path;
        };
        saver->openInBrowser = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
    }

    // Saves through the window's entry: fills in the texts, answers the offer to open the file
    // with `answer` and any other box with OK. The texts of the message boxes, in order.
    QStringList save(From from, const ReportTexts& texts = {},
                     QMessageBox::StandardButton answer = QMessageBox::No) {
        return saveWith(
            [&] {
                // Tests use From::AnalysisWindow only after open() has shown that window; the menu
                // entry is used with it closed or open.
                if (from == From::AnalysisWindow) {
                    QTest::mouseClick(part<QPushButton>("saveReport"), Qt::LeftButton);
                } else {
                    menuEntry()->trigger();
                }
            },
            texts, answer);
    }

    // The closer is built before start runs, so each modal that start brings up is answered as it
    // appears. A message box gets the `answer` button if it has one, else its first button; under
    // the default No, a box with only OK is closed by OK. Any other modal must be the
    // reportOptions dialog, whose four fields are all set from texts, empty ones included, before
    // OK.
    QStringList saveWith(const std::function<void()>& start, const ReportTexts& texts = {},
                         QMessageBox::StandardButton answer = QMessageBox::No) {
        // Box texts in the order the boxes appear, which is the order the tests compare against.
        QStringList messages;
        ModalCloser closer([&](QDialog* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages << box->text();
                QAbstractButton* button = box->button(answer);
                (button != nullptr ? button : box->buttons().constFirst())->click();
                return;
            }
            // A fatal failure here returns from this lambda only, not from saveWith, so the checks
            // after start() still run.
            ASSERT_EQ(modal->objectName(), "reportOptions");
            modal->findChild<QLineEdit*>("reportTitle")->setText(texts.title);
            modal->findChild<QPlainTextEdit*>("reportNote")->setPlainText(texts.note);
            modal->findChild<QLineEdit*>("reportDate")->setText(texts.date);
            modal->findChild<QLineEdit*>("reportPageUrl")->setText(texts.pageUrl);
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        start();
        // The report is made off the window's thread; the file dialog and the boxes follow.
        EXPECT_TRUE(exportsEnded());
        EXPECT_FALSE(closer.forced);
        return messages;
    }

    // Finds the entry among the system menu's actions by the command identifier in its data, not
    // by its text; with no match it records a non-fatal failure and returns nullptr.
    QAction* menuEntry() {
        for (QAction* action : dialog.GetSystemMenu(false)->menu()->actions()) {
            if (action->data().toUInt() == ID_SYSMENU_SAVE_REPORT) {
                return action;
            }
        }
        ADD_FAILURE() << "no Save Report entry";
        return nullptr;
    }

    // A file that can't be opened records a failure naming it and reads as an empty array, so a
    // later comparison fails on size.
    static QByteArray contents(const QString& file) {
        QFile read(file);
        EXPECT_TRUE(read.open(QIODevice::ReadOnly)) << file.toStdString();
        return read.readAll();
    }

    // Declared before path, because members initialize in declaration order and path's initializer
    // asks this directory for a file name.
    QTemporaryDir directory;
    // The file chooseFile hands back; tests reassign it to send a save elsewhere.
    QString path = directory.filePath("report.html");
    ReportSaver* saver = nullptr;
    // Each path chooseFile was offered, in order.
    QStringList suggested;
    // Each URL passed to openInBrowser, in order.
    std::vector<QUrl> opened;
};

// One parameter of SavedReportTest: what to set in the windows, where to save from, and the
// torvo-pll options that should give the same file.
struct ReportCase {
    const char* name;
    // Whether relockFromBus is clicked; it takes effect only when analysisFields is non-empty,
    // since the click happens inside that branch.
    bool relock;
    std::vector<FieldEntry> analysisFields;  // typed into the Loop Analysis window
    From from;
    ReportTexts texts;
    QStringList inputs;  // torvo-pll report's options for the design and its analysis
};

// Lets gtest show a case by its name rather than its raw bytes.
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

// Every case calls calculateWorkedExample first, and every case's inputs begin with these options.
const QStringList kWorkedExample{"--osc=8", "--refdv=0", "--synr=2"};

// In the second case each retyped field maps to one option, e.g. partR 4k7 to --r=4k7 and lockBand
// 0.5 to --tol=0.5. Its note and page URL are empty, so only --title and --date are added.
const ReportCase kReportCases[] = {
    {"WorkedExampleFromTheMenu", false, {}, From::CalculatorMenu, {}, kWorkedExample},
    {"EditedPartsTolerancesAndLock",
     true,
     {{"partR", "4k7"},
      {"partC", "3n3"},
      {"partCp", "330p"},
      {"toleranceR", "1"},
      {"toleranceC", "5"},
      {"toleranceGain", "20"},
      {"oldBus", "20"},
      {"switchWindow", "2"},
      {"lockBand", "0.5"}},
     From::AnalysisWindow,
     {"Board B", "", "2026-12-17", ""},
     kWorkedExample + QStringList{"--r=4k7", "--c=3n3", "--cp=330p", "--tol-r=1", "--tol-c=5",
                                  "--tol-gain=20", "--from-bus=20", "--switch-window=2",
                                  "--tol=0.5"}},
    // The menu reports what the open Loop Analysis window shows: with C edited, the Cp beside it.
    {"HostileTextsFromTheMenuWithTheWindowOpen",
     false,
     {{"partC", "2n7"}, {"toleranceGain", "10"}},
     From::CalculatorMenu,
     {"<script>alert(\"x\")</script> & 'y'", "one\n<b>two</b> \"three\" & 'four'\n",
      "17 Dec <i>2026</i>", "https://example.org/pll/?a=1&b='2'"},
     kWorkedExample + QStringList{"--c=2n7", "--cp=220p", "--tol-gain=10"}},
};

// torvo-pll report's options for the texts the user gave.
QStringList textOptions(const ReportTexts& texts) {
    // Each non-empty text adds its option and the text as two separate arguments, in the order
    // title, note, date, page URL. QProcess therefore passes texts with spaces or quotes unsplit;
    // e.g. a title "Board B" alone gives --title, Board B.
    QStringList options;
    const std::pair<const char*, QString> given[] = {{"--title", texts.title},
                                                     {"--note", texts.note},
                                                     {"--date", texts.date},
                                                     {"--page-url", texts.pageUrl}};
    for (const auto& [option, text] : given) {
        if (!text.isEmpty()) {
            options << option << text;
        }
    }
    return options;
}

// Runs the fixture once for each entry of kReportCases.
class SavedReportTest : public SaveReportTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(SavedReportTest, HoldsTheProgramsBytesForTheSameInputs) {
    const ReportCase& c = GetParam();
    calculateWorkedExample();
    // The window is opened only when there are fields to type, so the first case saves with it
    // closed.
    if (!c.analysisFields.empty()) {
        open();
        if (c.relock) {
            QTest::mouseClick(part<QRadioButton>("relockFromBus"), Qt::LeftButton);
        }
        for (const FieldEntry& entry : c.analysisFields) {
            retypeField(entry.objectName, entry.text);
        }
    }
    // Only the offer to open the file is expected; save's default answer No leaves openInBrowser
    // unused.
    EXPECT_EQ(save(c.from, c.texts), QStringList{"Saved report.html. Open it in the browser?"});

    // torvo-pll writes its copy beside the saved file in the same temporary directory.
    const QString programs = directory.filePath("torvo-pll.html");
    // Order: subcommand, design and analysis options, text options, then the output file.
    const QStringList arguments =
        QStringList{"report"} + c.inputs + textOptions(c.texts) + QStringList{"-o", programs};
#ifndef TORVO_PLL_PROGRAM
    GTEST_SKIP() << "built without torvo-pll: nothing to compare the file with";
#else
    QProcess program;
    program.start(TORVO_PLL_PROGRAM, arguments);
    // A run that doesn't end within kLockRunMilliseconds fails the test instead of hanging it.
    ASSERT_TRUE(program.waitForFinished(kLockRunMilliseconds));
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QByteArray expected = contents(programs);
    const QByteArray saved = contents(path);
    // The offset only feeds the failure message; equality is checked on the whole arrays, sizes
    // included, so a saved file that is a prefix of the expected one reports its own size as the
    // offset.
    const auto difference =
        std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end());
    EXPECT_TRUE(saved == expected)
        << "sizes " << saved.size() << " and " << expected.size() << ", first difference at byte "
        << difference.first - saved.begin();
#endif
}

// Names each instance after its table entry, e.g. Inputs/SavedReportTest.WorkedExampleFromTheMenu.
INSTANTIATE_TEST_SUITE_P(Inputs, SavedReportTest, ::testing::ValuesIn(kReportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveReportTest, OffersToOpenTheFileInTheBrowser) {
    calculateWorkedExample();
    // Answered No, nothing is opened; answered Yes, the saved file's local URL is opened exactly
    // once.
    save(From::CalculatorMenu, {}, QMessageBox::No);
    EXPECT_TRUE(opened.empty());
    save(From::CalculatorMenu, {}, QMessageBox::Yes);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(path)});
    // The next report is suggested where the last one went.
    EXPECT_EQ(suggested, (QStringList{"report.html", path}));
}

TEST_F(SaveReportTest, KeepsTheTextsForTheSessionInBothWindows) {
    calculateWorkedExample();
    const ReportTexts texts{"Title", "Line one\nline two", "today", "https://example.org/"};
    save(From::CalculatorMenu, texts);
    open();
    ModalCloser closer([&](QDialog* modal) {
        EXPECT_EQ(modal->findChild<QLineEdit*>("reportTitle")->text(), texts.title);
        EXPECT_EQ(modal->findChild<QPlainTextEdit*>("reportNote")->toPlainText(), texts.note);
        EXPECT_EQ(modal->findChild<QLineEdit*>("reportDate")->text(), texts.date);
        EXPECT_EQ(modal->findChild<QLineEdit*>("reportPageUrl")->text(), texts.pageUrl);
        modal->reject();
    });
    QTest::mouseClick(part<QPushButton>("saveReport"), Qt::LeftButton);
    EXPECT_EQ(closer.opened, 1);
}

TEST_F(SaveReportTest, SaysWhyNothingWasWritten) {
    calculateWorkedExample();
    // The directory in this path doesn't exist, so the write fails and the box starts with the
    // path in native separators.
    path = directory.filePath("missing/report.html");
    const QStringList messages = save(From::CalculatorMenu);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Could not write " + QDir::toNativeSeparators(path) + ": "))
        << messages[0].toStdString();

    // The figures on show are the last good entry's, not the field's.
    path = directory.filePath("report.html");
    open();
    retypeField("partR", "4k7x");
    // With a field that can't be read, the only box repeats the inputsProblem label's text.
    EXPECT_EQ(save(From::AnalysisWindow), QStringList{part<QLabel>("inputsProblem")->text()});

    // Inputs that torvo-pll refuses (the windows' fields refuse them first) get its message.
    report::ShownInputs refused = designedInputs(*dialog.shownDesign());
    refused.lock.fromBusMHz = 30.0;
    const QStringList refusal = saveWith([&] { saver->save(&dialog, refused); });
    ASSERT_EQ(refusal.size(), 1);
    EXPECT_TRUE(refusal[0].contains("at most 25 MHz")) << refusal[0].toStdString();

    // path was set back to report.html, so none of the three attempts may have left a file there
    // or opened a browser.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(opened.empty());
}

// A run of seconds shows its progress over the window; Escape cancels it as the Cancel button does
// (copy_design_test), without a word and before any file is asked for, and the next report is
// saved as before.
TEST_F(SaveReportTest, CancellingASlowReportSavesNothing) {
    // A design whose run lasts long enough for the progress dialog to appear.
    calculateSlowDesign();
    const QStringList messages = saveWith([this] {
        menuEntry()->trigger();
        // QPointer turns null if the dialog is deleted, so the waits below never touch a destroyed
        // widget.
        const QPointer<QProgressDialog> progress =
            dialog.findChild<QProgressDialog*>("lockExportProgress");
        // Waits for progress and then visibility before pressing Escape, so the key reaches a
        // shown dialog while the run is going on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return progress && progress->value() > 0; },
                                    kLockRunMilliseconds));
        ASSERT_TRUE(QTest::qWaitFor([&] { return progress && progress->isVisible(); },
                                    kLockRunMilliseconds));
        QTest::keyClick(progress, Qt::Key_Escape);
    });
    // A cancel shows no box, offers no file and writes nothing.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(suggested.isEmpty());
    EXPECT_FALSE(QFile::exists(path));

    // A normal save afterwards still shows the usual offer and writes the file.
    calculateWorkedExample();
    EXPECT_EQ(save(From::CalculatorMenu),
              QStringList{"Saved report.html. Open it in the browser?"});
    EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
