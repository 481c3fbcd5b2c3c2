/*
 * Implements the finder fixture's helpers. They open the register finder from the calculator's
 * window menu and make it active, then drive its fields, checkbox and candidate table through real
 * input events. Table reads take the model's display data by row and column.
 */
#include "finder_fixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include "platform/dialog.h"
#include "ui/calculator/resource.h"

RegisterFinderWindow* FinderTest::openFinder() {
    // Unlike CopyDesignTest::entry, separators are not skipped here; an entry is triggered
    // whenever its data reads as the finder's command number.
    for (QAction* entry : dialog.GetSystemMenu(false)->menu()->actions()) {
        if (entry->data().toUInt() == ID_SYSMENU_REGISTER_FINDER) {
            entry->trigger();
        }
    }
    // The window is looked up as a child of the dialog, so a finder that was not created fails the
    // EXPECT below.
    RegisterFinderWindow* window = finder();
    EXPECT_NE(window, nullptr);
    if (window != nullptr) {
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, kWindowMilliseconds));
    }
    return window;
}

void FinderTest::retypeInFinder(const char* objectName, const QString& keys) {
    QLineEdit* field = finderEdit(objectName);
    field->setFocus();
    field->selectAll();
    if (keys.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(field, keys);
    }
}

void FinderTest::tickAnyCrystal() {
    QTest::mouseClick(part<QCheckBox>("anyCrystal"), Qt::LeftButton);
}

QString FinderTest::cell(int row, Column column) const {
    return table()->model()->index(row, column).data().toString();
}

int FinderTest::rowWhere(Column column, const QString& text) const {
    // Returns the first matching row, or -1 after a non-fatal failure when no row matches.
    for (int row = 0; row < rows(); ++row) {
        if (cell(row, column) == text) {
            return row;
        }
    }
    ADD_FAILURE() << "no row with " << text.toStdString();
    return -1;
}

void FinderTest::selectRow(int row) {
    // The Rank column is used only to make a valid index; what matters is the row.
    table()->setCurrentIndex(table()->model()->index(row, Column::Rank));
}

void FinderTest::doubleClickRow(int row) {
    QTableView* view = table();
    // Aims at the centre of the row's Refdv cell, in the viewport coordinates that visualRect
    // returns.
    const QPoint centre = view->visualRect(view->model()->index(row, Column::Refdv)).center();
    // A double click starts with a click, as from a mouse.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}
