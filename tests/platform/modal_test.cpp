/*
 * Tests DoModal by acting from inside its running loop. whenModal polls until the dialog is the
 * active modal widget and then runs a callback, which ends the dialog with Escape or EndDialog.
 * The tests check that OnInitDialog runs once, the result, initial focus and window modality. They
 * also check that a dialog without a parent is owned by the application's main window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/platform/test_app.h"
#include "tests/platform/test_dialog.h"

namespace {

using namespace test_ids;

// Runs `inside` once `dialog` is the running modal window.
void whenModal(QWidget* dialog, std::function<void()> inside, QTimer& poll) {
    poll.setInterval(10);
    // The lambda holds poll by reference, so the caller's timer must live until DoModal returns.
    QObject::connect(&poll, &QTimer::timeout, [dialog, inside, &poll] {
        if (QApplication::activeModalWidget() == dialog) {
            // Stopping first makes inside run once, even if it starts another event loop.
            poll.stop();
            inside();
        }
    });
    poll.start();
}

TEST(DoModal, RunsOnInitDialogOnceAndEndsWithTheCancelResult) {
    testApp().reset();
    TestDialog dialog;
    QWidget* focused = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    QTimer poll;
    whenModal(
        &dialog,
        [&] {
            focused = dialog.focusWidget();
            modality = dialog.windowModality();
            QTest::keyClick(dialog.edit(kName), Qt::Key_Escape);
        },
        poll);

    // DoModal returns only after the Escape sent in the callback ends the dialog through OnCancel.
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(dialog.m_initDialogCalls, 1);
    EXPECT_EQ(dialog.m_cancelCalls, 1);
    EXPECT_EQ(focused, dialog.GetDlgItem(kGo));
    EXPECT_EQ(modality, Qt::WindowModal);
}

TEST(DoModal, ADialogWithoutParentBelongsToTheOpenMainWindow) {
    testApp().reset();
    TestDialog mainWindow;
    mainWindow.createControls();
    mainWindow.show();
    // The main window has to be registered before DoModal for a parentless dialog to pick it as
    // owner.
    testApp().m_pMainWnd = &mainWindow;

    platform::CDialog box(bareTemplate());
    QWidget* owner = nullptr;
    QTimer poll;
    whenModal(
        &box,
        [&] {
            owner = box.parentWidget();
            box.EndDialog(platform::IDOK);
        },
        poll);

    EXPECT_EQ(box.DoModal(), platform::IDOK);
    EXPECT_EQ(owner, &mainWindow);
    // Having an owner does not turn the dialog into a child widget.
    EXPECT_TRUE(box.isWindow());
    // Clears m_pMainWnd so later tests never see this stack window.
    testApp().reset();
}

}  // namespace
