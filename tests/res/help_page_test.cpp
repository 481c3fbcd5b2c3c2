#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

namespace {

QString helpSource() {
    QFile file(":/res/help.html");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(HelpPage, RendersInATextBrowserWithItsTitle) {
    QTextBrowser browser;
    browser.setSource(QUrl("qrc:/res/help.html"));
    EXPECT_EQ(browser.documentTitle(), QStringLiteral("Torvo PLL Filter Help"));
    EXPECT_TRUE(browser.toPlainText().contains("Calculate"));
}

// Every label of the calculator window that the page explains, spelt as the window spells it.
TEST(HelpPage, NamesEveryFieldAndOptionOfTheWindow) {
    QTextBrowser browser;
    browser.setSource(QUrl("qrc:/res/help.html"));
    const QString text = browser.toPlainText();
    for (const char* label :
         {"Oscillator Frequency", "CPU Bus Frequency", "REFDV", "SYNR", "Stability Margin", "Low",
          "Medium", "High", "Resistor Series", "E12", "E24", "Calculate", "Approximate lock time",
          "About Torvo PLL Filter...", "Enter", "Escape", "F1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;
    }
}

// The companion window and the copy commands, named as the window menu and the finder name them.
TEST(HelpPage, DescribesTheRegisterFinderAndTheCopyCommands) {
    QTextBrowser browser;
    browser.setSource(QUrl("qrc:/res/help.html"));
    const QString text = browser.toPlainText();
    for (const char* label :
         {"Register Finder...", "Ctrl+R", "Any standard crystal", "within \u00B1", "Use",
          "Copy Design", "Ctrl+Shift+C", "Copy as C Header", "TORVO_PLL_REFDV"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;
    }
}

// The page is shown offline from the program's resources: nothing may point elsewhere.
TEST(HelpPage, IsSelfContained) {
    const QString html = helpSource();
    ASSERT_FALSE(html.isEmpty());
    const QRegularExpression forbidden("<\\s*(script|img|link|iframe|object)|\\b(href|src)\\s*=",
                                       QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(forbidden.match(html).hasMatch())
        << forbidden.match(html).captured().toStdString();
}

}  // namespace
