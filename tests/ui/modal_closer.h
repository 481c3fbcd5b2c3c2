#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <functional>

// Handles the modal dialogs that open (other than `except` and an export's progress, which
// closes itself) from inside their modal loops, by polling for them: `close` inspects and closes
// each one. A dialog that is still open long after
// `close` ran is ended so that a failing test does not hang; `forced` then tells.
class ModalCloser {
public:
    using Close = std::function<void(QDialog*)>;

    explicit ModalCloser(Close close, QWidget* except = nullptr) : m_close(std::move(close)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, except] { poll(except); });
        m_timer.start();
    }

    int opened = 0;
    bool forced = false;

private:
    static constexpr int kPatience = 300;

    void poll(QWidget* except) {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (modal == nullptr || modal == except || qobject_cast<QProgressDialog*>(modal)) {
            return;
        }
        if (modal != m_current) {
            m_current = modal;
            m_polls = 0;
            ++opened;
            m_close(modal);
        } else if (++m_polls > kPatience) {
            forced = true;
            modal->done(QDialog::Rejected);
        }
    }

    Close m_close;
    QTimer m_timer;
    QPointer<QDialog> m_current;
    int m_polls = 0;
};
