#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>

#include "report/html_report.h"
#include "report/shown_exports.h"
#include "ui/shared/calculator_design.h"

class LockExports;
class QWidget;

// A completed design as a report takes it before anything is edited: the designed parts, the
// default tolerances and a lock from power-up, as torvo-pll report does without those options.
report::ShownInputs designedInputs(const CalculatorDesign& design);

// "Save Report..." of the calculator and of the Loop Analysis window: asks for the user's texts,
// makes the design report through `exports` (it simulates the lock to its end), then asks for a
// file, writes the report there and offers to open it in the browser, where it prints. The texts
// are kept for the session, so that one saver shared by both windows fills them in again.
class ReportSaver : public QObject {
    Q_OBJECT

public:
    explicit ReportSaver(LockExports& exports, QObject* parent = nullptr);

    // Returns once the report is under way; the rest follows when it is made, nothing if the
    // user cancels it.
    void save(QWidget* window, const report::ShownInputs& shown);

    // The file to write, empty when the user cancels: a file dialog unless replaced.
    std::function<QString(QWidget* window, const QString& suggestedPath)> chooseFile;
    // The desktop's browser unless replaced.
    std::function<bool(const QUrl& url)> openInBrowser;

private:
    bool askOptions(QWidget* window);
    void saveMade(QWidget* window, const std::string& html);
    void offerToOpen(QWidget* window, const QString& path);

    LockExports& m_exports;
    report::HtmlReportOptions m_options;
    QString m_suggestedPath = QStringLiteral("report.html");  // then beside the last report
};
