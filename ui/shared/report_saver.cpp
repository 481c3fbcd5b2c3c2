/*
 * Makes and saves a design report in steps. save asks for the report's texts in a modal dialog,
 * then hands the report's making to the shared LockExports runner and returns. Only when the
 * runner delivers does saveMade ask for a file, write the bytes and offer to open them. The
 * options and the suggested path stay in the saver between saves, so the next save starts from the
 * last texts and folder. Choosing the file and opening the browser go through the replaceable
 * chooseFile and openInBrowser members.
 */
#include "ui/shared/report_saver.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <variant>

#include "ui/shared/lock_exports.h"

namespace {

const QString kCaption = QStringLiteral("Save Report");

QString chooseWithFileDialog(QWidget* window, const QString& suggestedPath) {
    QString path = QFileDialog::getSaveFileName(window, kCaption, suggestedPath,
                                                QStringLiteral("HTML files (*.html *.htm)"));
    // A name typed without any suffix gets ".html", so "plan" becomes "plan.html", while
    // "plan.txt" keeps its own suffix; an empty path means the user cancelled and is passed on as
    // it is.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".html");
    }
    return path;
}

// As bytes, so that the file is exactly what torvo-pll writes; a save file, so that a failed
// write leaves an older report whole.
QString writeBytes(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    const auto size = static_cast<qint64>(bytes.size());
    // Each step must succeed in turn, and the write must return the full size, before commit
    // replaces the target; if any step fails, errorString carries the reason.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), size) == size &&
        file.commit()) {
        // An empty string means the write succeeded; saveMade tests isEmpty.
        return {};
    }
    return file.errorString();
}

QLineEdit* addLine(QFormLayout* form, const QString& label, const QString& objectName,
                   const std::string& text) {
    auto* edit = new QLineEdit(QString::fromStdString(text));
    edit->setObjectName(objectName);
    form->addRow(label, edit);
    return edit;
}

}  // namespace

report::ShownInputs designedInputs(const CalculatorDesign& design) {
    report::ShownInputs shown;
    shown.oscillatorText = design.oscillatorText.toStdString();
    shown.refdv = design.inputs.refdv;
    shown.synr = design.inputs.synr;
    shown.margin = design.inputs.margin;
    shown.series = design.inputs.series;
    return shown;
}

ReportSaver::ReportSaver(LockExports& exports, QObject* parent)
    : QObject(parent),
      chooseFile(chooseWithFileDialog),
      openInBrowser(QDesktopServices::openUrl),
      m_exports(exports) {}

void ReportSaver::save(QWidget* window, const report::ShownInputs& shown) {
    if (!askOptions(window)) {
        return;
    }
    // The report or torvo-pll's refusal of its inputs.
    using Made = std::variant<std::string, report::InputError>;
    m_exports.run(
        window, kCaption,
        [shown, options = m_options](const core::LockProgress& progress) -> Made {
            // Only InputError becomes a result the window's thread can show; the report's refusal
            // then appears as a warning instead of a file prompt.
            try {
                return report::designReportHtml(shown, options, progress);
            } catch (const report::InputError& error) {
                return error;
            }
        },
        [this, window](const Made& made) {
            if (const auto* error = std::get_if<report::InputError>(&made)) {
                QMessageBox::warning(window, kCaption, QString::fromStdString(error->message));
            } else {
                saveMade(window, std::get<std::string>(made));
            }
        });
}

void ReportSaver::saveMade(QWidget* window, const std::string& html) {
    // The first save suggests "report.html"; later saves suggest that name in the last report's
    // folder.
    const QString path = chooseFile(window, m_suggestedPath);
    if (path.isEmpty()) {
        return;
    }
    if (const QString error = writeBytes(path, html); !error.isEmpty()) {
        QMessageBox::warning(
            window, kCaption,
            QStringLiteral("Could not write %1: %2.").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    // After saving to /x/plan.html, the next suggestion becomes /x/report.html.
    m_suggestedPath = QFileInfo(path).absoluteDir().filePath(QStringLiteral("report.html"));
    offerToOpen(window, path);
}

// The texts are optional and shown in the report as written, never as markup.
bool ReportSaver::askOptions(QWidget* window) {
    QDialog dialog(window);
    dialog.setObjectName(QStringLiteral("reportOptions"));
    dialog.setWindowTitle(kCaption);
    auto* form = new QFormLayout(&dialog);
    QLineEdit* title =
        addLine(form, QStringLiteral("&Title:"), QStringLiteral("reportTitle"), m_options.title);
    auto* note = new QPlainTextEdit(QString::fromStdString(m_options.note));
    note->setObjectName(QStringLiteral("reportNote"));
    note->setTabChangesFocus(true);
    // The note box stays four text lines tall, whatever its contents.
    note->setFixedHeight(4 * note->fontMetrics().lineSpacing());
    form->addRow(QStringLiteral("&Note:"), note);
    QLineEdit* date =
        addLine(form, QStringLiteral("&Date:"), QStringLiteral("reportDate"), m_options.date);
    QLineEdit* pageUrl = addLine(form, QStringLiteral("&Page address:"),
                                 QStringLiteral("reportPageUrl"), m_options.pageUrl);
    pageUrl->setToolTip(
        QStringLiteral("The design's link in the report is this address followed by the design; "
                       "without it, the design alone."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Save..."));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The dialog is kept at least sixty average characters wide, so the fields are not cramped.
    dialog.setMinimumWidth(dialog.fontMetrics().averageCharWidth() * 60);

    // On Cancel or close the stored texts stay as they were, because the fields are read back only
    // after an accept.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    m_options.title = title->text().toStdString();
    m_options.note = note->toPlainText().toStdString();
    m_options.date = date->text().toStdString();
    m_options.pageUrl = pageUrl->text().toStdString();
    return true;
}

void ReportSaver::offerToOpen(QWidget* window, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Only a Yes answer opens the file; any other answer ends the save with the file written.
    if (QMessageBox::question(window, kCaption,
                              QStringLiteral("Saved %1. Open it in the browser?").arg(name)) !=
        QMessageBox::Yes) {
        return;
    }
    // openInBrowser receives a file URL built from the local path, and a false result is reported
    // by the file name alone.
    if (!openInBrowser(QUrl::fromLocalFile(path))) {
        QMessageBox::warning(window, kCaption,
                             QStringLiteral("Could not open %1 in the browser.").arg(name));
    }
}
