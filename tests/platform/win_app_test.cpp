/*
 * Tests the application object through TestApp: the help command opening, reusing and closing one
 * help browser, the report when the help text cannot be loaded, unhandled command ids, the
 * single-instance rule and the string table. HelpTest resets the shared application object before
 * and after each test and turns on the real help window, so no help state carries from one test to
 * the next. Help windows are found by scanning the top-level widgets for QTextBrowser instances.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <array>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "tests/platform/test_app.h"

namespace {

// Collects every top-level QTextBrowser; the help tests treat their number as the number of open
// help windows.
std::vector<QTextBrowser*> helpWindows() {
    std::vector<QTextBrowser*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<QTextBrowser*>(window)) {
            found.push_back(browser);
        }
    }
    return found;
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp().reset();
        // Set after reset, because reset clears m_realHelp.
        testApp().m_realHelp = true;
    }
    // reset calls ExitInstance, which removes any help window a test left open, as the first help
    // test checks.
    void TearDown() override { testApp().reset(); }
};

TEST_F(HelpTest, ShowsTheHelpTextInOneReusedWindow) {
    testApp().m_helpResource = ":/platform_test/help.html";
    EXPECT_TRUE(testApp().OnCommand(platform::ID_HELP));
    ASSERT_EQ(helpWindows().size(), 1u);
    QTextBrowser* help = helpWindows()[0];
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Platform Test Help"));
    EXPECT_EQ(help->size(), QSize(480, 520));
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("Press the button.")));

    // Hiding rather than closing keeps the browser alive, so the next ID_HELP must show that same
    // window again instead of making a second one.
    help->hide();
    EXPECT_TRUE(testApp().OnCommand(platform::ID_HELP));
    EXPECT_EQ(helpWindows(), std::vector<QTextBrowser*>{help});
    EXPECT_TRUE(help->isVisible());

    testApp().ExitInstance();
    EXPECT_TRUE(helpWindows().empty());
}

// No m_helpResource is set, so OnHelp still runs once and the command counts as handled, yet no
// window appears.
TEST_F(HelpTest, WithoutHelpTextShowsNothing) {
    EXPECT_TRUE(testApp().OnCommand(platform::ID_HELP));
    EXPECT_EQ(testApp().m_helpCalls, 1);
    EXPECT_TRUE(helpWindows().empty());
}

TEST_F(HelpTest, AHelpTextThatCannotBeLoadedIsReported) {
    std::vector<std::pair<QString, unsigned>> boxes;
    // The handler stands in for the real message box: it records each text and type and answers
    // IDOK, so nothing waits for a user. It is cleared right after the command, so no later test
    // reaches this lambda or its captured vector.
    platform::setMessageBoxHandler(
        [&](QWidget*, const QString& text, const QString& caption, unsigned type) {
            EXPECT_EQ(caption, QStringLiteral("Platform Test"));
            boxes.emplace_back(text, type);
            return platform::IDOK;
        });
    testApp().m_helpResource = ":/platform_test/missing.html";
    EXPECT_TRUE(testApp().OnCommand(platform::ID_HELP));
    platform::setMessageBoxHandler({});
    EXPECT_TRUE(helpWindows().empty());
    const std::vector<std::pair<QString, unsigned>> expected{
        {QStringLiteral("The help text could not be loaded."), platform::MB_ICONEXCLAMATION}};
    EXPECT_EQ(boxes, expected);
}

// An id the application object does not handle makes OnCommand return false and never reaches
// OnHelp.
TEST(ApplicationObject, OtherCommandsAreNotHandled) {
    testApp().reset();
    EXPECT_FALSE(testApp().OnCommand(16));
    EXPECT_EQ(testApp().m_helpCalls, 0);
}

TEST(ApplicationObject, IsTheOneInstance) {
    EXPECT_EQ(platform::CWinApp::instance(), &testApp());
    EXPECT_TRUE(testApp().Enable3dControlsStatic());
}

TEST(ApplicationObjectDeathTest, ASecondInstanceAborts) {
    // A second TestApp must abort with a message containing "there must be exactly one"; the death
    // test runs it in a child process, so the shared instance survives.
    EXPECT_DEATH({ TestApp second; }, "there must be exactly one");
}

// Ids 9001 and 9002 are registered and 9003 is not, so LoadString returns false for 9003 and
// leaves the target as it was, while the empty entry for 9002 still counts as found and empties
// the target.
TEST(StringTable, LoadsRegisteredStringsAndLeavesTheTargetForUnknownIds) {
    static constexpr std::array<platform::StringResource, 2> kTable{{
        {9001, "&About Test..."},
        {9002, ""},
    }};
    platform::registerStringTable(kTable);
    platform::CString text = QStringLiteral("unchanged");
    EXPECT_FALSE(platform::LoadString(text, 9003));
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_TRUE(platform::LoadString(text, 9001));
    EXPECT_EQ(text, QStringLiteral("&About Test..."));
    EXPECT_TRUE(platform::LoadString(text, 9002));
    EXPECT_EQ(text, QString());
}

}  // namespace
