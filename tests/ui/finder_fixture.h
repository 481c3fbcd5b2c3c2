#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QTableView>

#include "dialog_fixture.h"
#include "ui/finder/candidate_table_model.h"
#include "ui/finder/register_finder_window.h"

// The calculator with its register finder opened from the window menu.
class FinderTest : public DialogTest {
protected:
    using Column = CandidateTableModel::Column;

    // Opens the finder through the calculator's window menu and makes it the active window.
    RegisterFinderWindow* openFinder();
    RegisterFinderWindow* finder() const { return dialog.findChild<RegisterFinderWindow*>(); }

    template <class Widget>
    Widget* part(const char* objectName) const {
        auto* widget = finder()->findChild<Widget*>(objectName);
        EXPECT_NE(widget, nullptr) << objectName;
        return widget;
    }
    QLineEdit* finderEdit(const char* objectName) const { return part<QLineEdit>(objectName); }
    QTableView* table() const { return part<QTableView>("candidates"); }
    QString status() const { return part<QLabel>("status")->text(); }
    QPushButton* useButton() const { return part<QPushButton>("use"); }

    // Selects the whole text of the finder's field and types over it.
    void retypeInFinder(const char* objectName, const QString& keys);
    void tickAnyCrystal();

    int rows() const { return table()->model()->rowCount(); }
    // A cell's text as the table shows it, rows in the table's current order.
    QString cell(int row, Column column) const;
    int rowWhere(Column column, const QString& text) const;
    void selectRow(int row);
    void doubleClickRow(int row);
};
