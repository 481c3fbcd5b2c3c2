#include "platform/dialog_controls.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/accessible_option_button.h"
#include "platform/dialog_units.h"

namespace platform::detail {

namespace {

constexpr QSize kIconSize{32, 32};

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Digits-only typing: printable characters other than 0-9 are refused as they are typed or
// composed. Ctrl and Ctrl+Shift combinations pass, so pasting and the edit commands keep
// working and a pasted text is taken as it is; Alt or Meta with Ctrl can still type text.
class DigitsOnlyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if ((modifiers & Qt::ControlModifier) != 0 &&
                (modifiers & (Qt::AltModifier | Qt::MetaModifier)) == 0) {
                return false;
            }
            const QString text = key->text();
            return std::any_of(text.begin(), text.end(),
                               [](QChar c) { return c.isPrint() && !isDigit(c); });
        }
        if (event->type() == QEvent::InputMethod) {
            auto* input = static_cast<QInputMethodEvent*>(event);
            QString digits = input->commitString();
            digits.removeIf([](QChar c) { return !isDigit(c); });
            if (digits.size() != input->commitString().size()) {
                input->setCommitString(digits, input->replacementStart(),
                                       input->replacementLength());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Checks itself when clicked and never unchecks itself: a click on a checked button leaves it
// checked (and still reports the click). A click unchecks no other button either, not even one
// of the same template group: the dialogs keep their choices exclusive themselves.
class AutoRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override { setChecked(true); }
};

QWidget* createEdit(const ControlTemplate& control, QWidget* dialog) {
    auto* edit = new QLineEdit(dialog);
    edit->setFrame((control.style & kBorder) != 0);
    if ((control.style & kReadOnly) != 0) {
        edit->setReadOnly(true);
        // Read-only fields sit on the dialog's colour, like static text.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
    }
    if ((control.style & kAlignRight) != 0) {
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if ((control.style & kNumber) != 0) {
        edit->installEventFilter(new DigitsOnlyFilter(edit));
    }
    return edit;
}

QLabel* createPicture(const QPixmap& pixmap, QWidget* dialog) {
    auto* picture = new QLabel(dialog);
    picture->setPixmap(pixmap);
    return picture;
}

bool takesInput(ControlKind kind) {
    return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton ||
           kind == ControlKind::Edit || kind == ControlKind::AutoRadioButton;
}

}  // namespace

QWidget* createControlWidget(const ControlTemplate& control, QSize baseUnits, QWidget* dialog) {
    const QString text = QString::fromUtf8(control.text != nullptr ? control.text : "");
    const QString resource = QString::fromUtf8(control.resource != nullptr ? control.resource : "");
    QRect rect = mapDialogRect(QRect(control.x, control.y, control.cx, control.cy), baseUnits);
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* button = new QPushButton(text, dialog);
            button->setDefault(control.kind == ControlKind::DefPushButton);
            widget = button;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(dialog);
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            const QFontMetrics metrics(label->font());
            if (rect.height() >= 2 * metrics.height()) {
                label->setWordWrap(true);
            } else {
                // The substitute face runs a few pixels wider than the original on some texts:
                // a one-line label grows to keep its last word rather than wrap it out of sight.
                rect.setWidth(std::max(rect.width(), metrics.horizontalAdvance(text)));
            }
            widget = label;
            break;
        }
        case ControlKind::Edit:
            widget = createEdit(control, dialog);
            break;
        case ControlKind::AutoRadioButton: {
            // Before the button exists: Qt already asks for its accessible interface while
            // constructing it.
            installOptionButtonAccessibility();
            auto* radio = new AutoRadioButton(text, dialog);
            radio->setAutoExclusive(false);
            widget = radio;
            break;
        }
        case ControlKind::GroupBox:
            widget = new QGroupBox(text, dialog);
            break;
        case ControlKind::Bitmap: {
            const QPixmap pixmap(resource);
            if (!pixmap.isNull()) {
                rect.setSize(pixmap.deviceIndependentSize().toSize());
            }
            widget = createPicture(pixmap, dialog);
            break;
        }
        case ControlKind::Icon:
            rect.setSize(kIconSize);
            widget = createPicture(QIcon(resource).pixmap(kIconSize), dialog);
            break;
    }
    if (takesInput(control.kind)) {
        // Only tab stops take Tab; the other controls still take the focus when clicked.
        widget->setFocusPolicy((control.style & kTabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    } else {
        // Static controls take no input: clicks fall through them to the controls below or to
        // the dialog, whose context menu then opens.
        widget->setFocusPolicy(Qt::NoFocus);
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    widget->setGeometry(rect);
    if (control.objectName != nullptr) {
        widget->setObjectName(QString::fromUtf8(control.objectName));
    }
    if (control.accessibleName != nullptr) {
        widget->setAccessibleName(QString::fromUtf8(control.accessibleName));
    }
    return widget;
}

}  // namespace platform::detail
