#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/lock_simulation.h"

class QWidget;

// The exports that simulate the lock to its end (Copy Design, Save Report), made off the window's
// thread: the slowest designs keep a run going for seconds, which would freeze the window. They
// take turns on one thread kept for them, apart from the lock plot's, so that no edit ends one.
// While one is under way the pointer waits and, once it has taken a moment, a progress dialog
// over the window shows how far the run is and offers Cancel. A cancelled export delivers
// nothing.
class LockExports : public QObject {
    Q_OBJECT

public:
    explicit LockExports(QObject* parent = nullptr);
    // Cancels every export and waits for the running one to stop, which takes one progress
    // interval.
    ~LockExports() override;

    LockExports(const LockExports&) = delete;
    LockExports& operator=(const LockExports&) = delete;

    // Calls work(progress) on the exports' thread, with progress for the lock simulation, then
    // done(result) on this object's thread unless the user cancelled or `window` (the progress
    // dialog's, titled `caption`) is gone. `work` must touch nothing of the window's.
    template <class Work, class Done>
    void run(QWidget* window, const QString& caption, Work work, Done done) {
        using Result = std::invoke_result_t<Work&, const core::LockProgress&>;
        auto result = std::make_shared<std::optional<Result>>();
        start(
            window, caption,
            [work = std::move(work), result](const core::LockProgress& progress) mutable {
                result->emplace(work(progress));
            },
            [done = std::move(done), result]() mutable { done(std::move(**result)); });
    }

    // True while an export has not ended, or a cancelled one's run has not yet stopped.
    bool isBusy() const { return m_underway > 0; }

private:
    void start(QWidget* window, const QString& caption,
               std::function<void(const core::LockProgress&)> work, std::function<void()> done);

    std::atomic<bool> m_closing{false};
    int m_underway = 0;
    QThreadPool m_pool;
};
