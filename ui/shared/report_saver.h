#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

#include "report/html_report.h"
#include "report/shown_exports.h"
#include "ui/shared/calculator_design.h"

class QWidget;

// A completed design as a report takes it before anything is edited: the designed parts, the
// default tolerances and a lock from power-up, as torvo-pll report does without those options.
report::ShownInputs designedInputs(const CalculatorDesign& design);

// "Save Report..." of the calculator and of the Loop Analysis window: asks for the user's texts
// and a file, writes the design report there and offers to open it in the browser, where it
// prints. The texts are kept for the session, so that one saver shared by both windows fills them
// in again.
class ReportSaver : public QObject {
    Q_OBJECT

public:
    explicit ReportSaver(QObject* parent = nullptr);

    void save(QWidget* window, const report::ShownInputs& shown);

    // The file to write, empty when the user cancels: a file dialog unless replaced.
    std::function<QString(QWidget* window, const QString& suggestedPath)> chooseFile;
    // The desktop's browser unless replaced.
    std::function<bool(const QUrl& url)> openInBrowser;

private:
    bool askOptions(QWidget* window);
    void offerToOpen(QWidget* window, const QString& path);

    report::HtmlReportOptions m_options;
    QString m_suggestedPath = QStringLiteral("report.html");  // then beside the last report
};
