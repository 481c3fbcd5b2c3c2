#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "platform/message_box.h"
#include "tests/platform/test_app.h"
#include "tests/platform/test_dialog.h"

struct ShownBox {
    QWidget* owner;
    QString text;
    QString caption;
    unsigned type;
};

// The test dialog on screen, with message boxes recorded instead of shown.
class ShownDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp().reset();
        platform::setMessageBoxHandler(
            [this](QWidget* owner, const QString& text, const QString& caption, unsigned type) {
                m_boxes.push_back({owner, text, caption, type});
                m_focusWhileBoxOpen = m_dialog.focusWidget();
                return platform::IDOK;
            });
        m_dialog.createControls();
        m_dialog.show();
        // Generous for a loaded machine; the wait ends as soon as the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog, 30'000));
        m_dialog.m_commands.clear();
    }
    void TearDown() override { platform::setMessageBoxHandler({}); }

    TestDialog m_dialog;
    std::vector<ShownBox> m_boxes;
    QWidget* m_focusWhileBoxOpen = nullptr;
};
