#include "ui/shared/lock_exports.h"

#include <QPointer>
#include <QProgressDialog>
#include <QWidget>
#include <cmath>

#include "core/lock_texts.h"
#include "ui/shared/view_text.h"
#include "ui/shared/wait_cursor.h"

namespace {

// An export that ends sooner shows no dialog, which would only flicker.
constexpr int kDialogDelayMilliseconds = 500;

// One export on the window's thread: the wait cursor and the progress dialog. It lives until the
// exports' thread has said that the work ended, so that everything that thread posts finds it;
// Cancel ends the cursor and the dialog at once, and the run at its next progress callback.
class ExportJob : public QObject {
public:
    ExportJob(QWidget* window, const QString& caption, std::function<void()> done, QObject* parent);
    ~ExportJob() override { closeProgress(); }

    ExportJob(const ExportJob&) = delete;
    ExportJob& operator=(const ExportJob&) = delete;

    // Set on the window's thread, read by the run.
    std::atomic<bool> cancelled{false};

    void showProgress(int percent);
    // The work has ended: delivers its result unless cancelled, then goes.
    void finish();

private:
    void cancel();
    void closeProgress();

    QPointer<QWidget> m_window;
    QPointer<QProgressDialog> m_progress;
    std::optional<WaitCursor> m_waiting;
    std::function<void()> m_done;
};

ExportJob::ExportJob(QWidget* window, const QString& caption, std::function<void()> done,
                     QObject* parent)
    : QObject(parent),
      m_window(window),
      m_progress(new QProgressDialog(window)),
      m_done(std::move(done)) {
    m_waiting.emplace();
    m_progress->setObjectName(QStringLiteral("lockExportProgress"));
    m_progress->setWindowTitle(caption);
    m_progress->setLabelText(fromView(core::kLockExportWorkingText));
    // Nothing else can be started from the window meanwhile; the export has its inputs already.
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setRange(0, 100);
    m_progress->setMinimumDuration(kDialogDelayMilliseconds);
    connect(m_progress, &QProgressDialog::canceled, this, &ExportJob::cancel);
    m_progress->setValue(0);  // from now on the dialog waits its delay
}

// A modal progress dialog handles events inside setValue, which may finish the export: the
// dialog and this object are therefore deleted later, never while on the stack.
void ExportJob::showProgress(int percent) {
    if (m_progress) {
        m_progress->setValue(percent);
    }
}

void ExportJob::finish() {
    const bool deliver = !cancelled.load() && m_window;
    closeProgress();
    if (deliver) {
        m_done();
    }
    deleteLater();
}

void ExportJob::cancel() {
    cancelled = true;
    closeProgress();
}

void ExportJob::closeProgress() {
    m_waiting.reset();
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}

}  // namespace

LockExports::LockExports(QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(1);
}

LockExports::~LockExports() {
    m_closing = true;
    m_pool.clear();
    m_pool.waitForDone();
}

// The run touches the job only through its flag and posts; the job outlives both, since only the
// last post ends it (or this object's end, after the run has stopped).
void LockExports::start(QWidget* window, const QString& caption,
                        std::function<void(const core::LockProgress&)> work,
                        std::function<void()> done) {
    auto* job = new ExportJob(window, caption, std::move(done), this);
    ++m_underway;
    m_pool.start([this, job, work = std::move(work)] {
        if (!job->cancelled.load() && !m_closing.load()) {
            int reportedPercent = -1;
            work([&](double fractionDone) {
                if (job->cancelled.load() || m_closing.load()) {
                    return false;
                }
                const int percent = static_cast<int>(std::floor(fractionDone * 100.0));
                if (percent != reportedPercent) {
                    reportedPercent = percent;
                    QMetaObject::invokeMethod(
                        job, [job, percent] { job->showProgress(percent); }, Qt::QueuedConnection);
                }
                return true;
            });
        }
        QMetaObject::invokeMethod(
            job,
            [this, job] {
                job->finish();
                --m_underway;
            },
            Qt::QueuedConnection);
    });
}
