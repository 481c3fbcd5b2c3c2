#pragma once

#include <QGuiApplication>

// The wait cursor for as long as it lives: for an export that the slowest designs keep going for
// a second or more (a lock simulated to its end).
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
