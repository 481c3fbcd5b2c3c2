/*
 * Checks the dialog's message boxes. With the fixture's handler installed, MessageBox is routed to
 * the handler with the dialog as owner. With no handler, showMessageBox opens a real QMessageBox.
 * A polling timer finds that box inside its modal loop, records it and clicks OK.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "tests/platform/dialog_fixture.h"

namespace {

using MessageBoxTest = ShownDialogTest;

// The fixture's handler records the call and answers IDOK without showing anything.
TEST_F(MessageBoxTest, GoesThroughTheInstalledHandlerWithTheDialogAsOwner) {
    EXPECT_EQ(m_dialog.MessageBox(QStringLiteral("Enter a value!"), QStringLiteral("ERROR"),
                                  platform::MB_ICONERROR),
              platform::IDOK);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].owner, &m_dialog);
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("Enter a value!"));
    EXPECT_EQ(m_boxes[0].caption, QStringLiteral("ERROR"));
    EXPECT_EQ(m_boxes[0].type, platform::MB_ICONERROR);
}

// Snapshot taken inside the modal loop, while the box still exists.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool okButton = false;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
};

struct IconCase {
    unsigned type;
    QMessageBox::Icon icon;
};

class RealMessageBox : public MessageBoxTest, public ::testing::WithParamInterface<IconCase> {};

// The one test of the box itself: it is found while its modal loop runs, then dismissed.
TEST_P(RealMessageBox, ShowsCaptionTextIconAndOneOkButtonOwnedByTheDialog) {
    // With no handler, a real box is shown.
    platform::setMessageBoxHandler({});
    SeenBox seen;
    // The timer keeps firing inside the box's own event loop, so it can find the box every 10 ms.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until the box is the active modal widget, the poll waits for the next tick.
        if (box == nullptr) {
            return;
        }
        // Stopping before the click keeps a later tick from acting again.
        poll.stop();
        seen = {box->windowTitle(),
                box->text(),
                box->icon(),
                static_cast<int>(box->buttons().size()),
                box->button(QMessageBox::Ok) != nullptr,
                box->parentWidget(),
                box->windowModality()};
        // Clicking OK ends the modal loop, which lets showMessageBox return.
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();

    const int result = platform::showMessageBox(&m_dialog, QStringLiteral("Maximum is 15"),
                                                QStringLiteral("ERROR"), GetParam().type);

    EXPECT_EQ(result, platform::IDOK);
    EXPECT_EQ(seen.caption, QStringLiteral("ERROR"));
    EXPECT_EQ(seen.text, QStringLiteral("Maximum is 15"));
    EXPECT_EQ(seen.icon, GetParam().icon);
    EXPECT_EQ(seen.buttonCount, 1);
    EXPECT_TRUE(seen.okButton);
    EXPECT_EQ(seen.parent, &m_dialog);
    EXPECT_EQ(seen.modality, Qt::WindowModal);
    // Once the call returns, no modal widget is left open for the next test.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// MB_ICONERROR maps to Critical and MB_ICONEXCLAMATION to Warning.
INSTANTIATE_TEST_SUITE_P(Icons, RealMessageBox,
                         ::testing::Values(IconCase{platform::MB_ICONERROR, QMessageBox::Critical},
                                           IconCase{platform::MB_ICONEXCLAMATION,
                                                    QMessageBox::Warning}));

}  // namespace
