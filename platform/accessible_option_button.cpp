#include "platform/accessible_option_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

#include "platform/dialog.h"

namespace platform::detail {

namespace {

class AccessibleOptionButton : public QAccessibleWidget {
public:
    explicit AccessibleOptionButton(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString caption = button()->text();
            caption.remove(u'&');
            return caption;
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();  // SetFocus
        if (button()->isEnabled()) {
            names.prepend(toggleAction());
            names.prepend(pressAction());
        }
        return names;
    }

    // Press and toggle act as a click, which is what the dialog's handlers listen to.
    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction()) {
            if (button()->isEnabled()) {
                button()->click();
            }
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    QRadioButton* button() const { return static_cast<QRadioButton*>(widget()); }
};

// Qt asks while the button is still being constructed, before the layer turns its
// auto-exclusiveness off, so the button is recognised by where it sits: every radio button of a
// template dialog is an option button of its own group.
QAccessibleInterface* optionButtonFactory(const QString& className, QObject* object) {
    auto* button = qobject_cast<QRadioButton*>(object);
    if (className != QLatin1String("QRadioButton") || button == nullptr ||
        dynamic_cast<CDialog*>(button->parentWidget()) == nullptr) {
        return nullptr;
    }
    return new AccessibleOptionButton(button);
}

}  // namespace

void installOptionButtonAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(optionButtonFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace platform::detail
