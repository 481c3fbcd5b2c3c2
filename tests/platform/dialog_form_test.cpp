/*
 * Checks what a dialog built from its template looks like before any user input. It covers the
 * first data exchange, the window frame flags, control rectangles mapped from dialog units to
 * pixels, control kinds and styles, label buddies and sizing, tab order and focus policies, and
 * centring on the screen. Most tests build their own TestDialog and call createControls
 * themselves. The tab-order and centring tests use ShownDialogTest, so the window is really
 * exposed. The parameterised suites pair an object name with the expected rectangle or focus
 * policy.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "tests/platform/dialog_fixture.h"

namespace {

using namespace test_ids;

TEST(DialogOpening, FirstExchangeFillsTheControlsWithoutNotifyingAndFocusesTheFirstTabStop) {
    TestDialog dialog;
    // Before createControls there is neither a system menu nor any control to look up.
    EXPECT_EQ(dialog.GetSystemMenu(false), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(kName), nullptr);
    // Members set before creation must reach the controls through the first exchange.
    dialog.m_count = QStringLiteral("7");
    dialog.m_optionB = 0;

    dialog.createControls();
    // The second call must do nothing: the controls are built once and OnInitDialog runs once.
    dialog.createControls();

    EXPECT_EQ(dialog.m_initDialogCalls, 1);
    EXPECT_EQ(dialog.edit(kName)->text(), QStringLiteral("init"));
    EXPECT_EQ(dialog.edit(kCount)->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog.edit(kName)->maxLength(), 6);
    EXPECT_EQ(dialog.edit(kCount)->maxLength(), 2);
    EXPECT_FALSE(dialog.radio(kOptionA)->isChecked());
    EXPECT_TRUE(dialog.radio(kOptionB)->isChecked());
    // Filling the controls during that first exchange must not log any notification.
    EXPECT_TRUE(dialog.m_commands.empty());
    EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(kGo));
}

TEST(DialogWindow, TakesCaptionFontFixedSizeAndFrameFromTheTemplate) {
    TestDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test Dialog"));
    // The template font gives 6 x 13 base units, which every rectangle below is scaled by.
    EXPECT_EQ(dialog.baseUnits(), QSize(6, 13));
    // 200 x 150 units: 300 x 243.75 pixels.
    EXPECT_EQ(dialog.size(), QSize(300, 244));
    // Equal minimum and maximum sizes keep the window at its template size.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Only the type bits are compared, so the hint flags are checked separately below.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

// A template with neither style gets a plain Qt::Dialog frame with no minimise or close hint and
// no window menu.
TEST(DialogWindow, WithoutTaskbarEntryOrWindowMenuIsAPlainDialogFrame) {
    platform::CDialog dialog(bareTemplate());
    dialog.createControls();
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(dialog.GetSystemMenu(false), nullptr);
}

// Object name of a control and its expected pixel rectangle after mapping.
struct GeometryCase {
    const char* objectName;
    QRect pixels;
};

class ControlGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(ControlGeometry, PlacesTheControlAtItsTemplateRectangle) {
    TestDialog dialog;
    dialog.createControls();
    // ASSERT stops the test before geometry is read through a null pointer when the name is
    // missing.
    const QWidget* control = dialog.findChild<QWidget*>(QLatin1String(GetParam().objectName));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), GetParam().pixels);
}

// The rectangles are the template's after mapping with 6 x 13 base units. The icon and picture
// instead take the size of their image.
INSTANTIATE_TEST_SUITE_P(Template, ControlGeometry,
                         ::testing::Values(GeometryCase{"IDC_GO", QRect(15, 16, 75, 23)},
                                           GeometryCase{"IDC_NAME", QRect(92, 44, 90, 20)},
                                           GeometryCase{"IDC_COUNT", QRect(90, 72, 45, 20)},
                                           GeometryCase{"LABEL_NAME", QRect(15, 49, 60, 13)},
                                           // pictures keep their own size
                                           GeometryCase{"ICON", QRect(15, 195, 32, 32)},
                                           GeometryCase{"PICTURE", QRect(150, 195, 5, 7)}));

// Styles from the template decide the default button, accessible names taken from control text,
// the frameless read-only right-aligned result edit, and radios without Qt's auto-exclusivity.
// They also decide the group title and the picture's pixmap.
TEST(ControlKinds, TakeTheirStylesFromTheTemplate) {
    TestDialog dialog;
    dialog.createControls();
    auto* go = qobject_cast<QPushButton*>(dialog.GetDlgItem(kGo));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->isDefault());
    EXPECT_EQ(go->accessibleName(), QStringLiteral("Go"));
    EXPECT_FALSE(qobject_cast<QPushButton*>(dialog.GetDlgItem(kPlain))->isDefault());

    EXPECT_TRUE(dialog.edit(kName)->hasFrame());
    EXPECT_FALSE(dialog.edit(kName)->isReadOnly());
    EXPECT_EQ(dialog.edit(kName)->accessibleName(), QStringLiteral("Name"));
    EXPECT_FALSE(dialog.edit(kResult)->hasFrame());
    EXPECT_TRUE(dialog.edit(kResult)->isReadOnly());
    EXPECT_TRUE(dialog.edit(kResult)->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(dialog.edit(kName)->alignment().testFlag(Qt::AlignLeft));

    EXPECT_EQ(dialog.radio(kOptionA)->text(), QStringLiteral("A"));
    EXPECT_FALSE(dialog.radio(kOptionA)->autoExclusive());
    EXPECT_EQ(dialog.findChild<QGroupBox*>(QStringLiteral("GROUP"))->title(),
              QStringLiteral("Options"));
    EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("PICTURE"))->pixmap().isNull());
}

// A label's mnemonic buddy is the control after it. A label marked no-prefix keeps its ampersand
// as text and gets no buddy.
TEST(ControlKinds, LabelMnemonicsFocusTheNextTabStopUnlessNoPrefix) {
    TestDialog dialog;
    dialog.createControls();
    const auto* name = dialog.findChild<QLabel*>(QStringLiteral("LABEL_NAME"));
    EXPECT_EQ(name->buddy(), dialog.GetDlgItem(kName));
    const auto* literal = dialog.findChild<QLabel*>(QStringLiteral("LABEL_LITERAL"));
    EXPECT_EQ(literal->buddy(), nullptr);
    EXPECT_EQ(literal->text(), QStringLiteral("R&D"));
}

// A one-line label keeps its 13-pixel height and widens to its text. A label taller than one line
// wraps inside its template rectangle instead.
TEST(ControlKinds, OneLineLabelsGrowToTheirTextAndTallerOnesWrap) {
    TestDialog dialog;
    dialog.createControls();
    const auto* wide = dialog.findChild<QLabel*>(QStringLiteral("LABEL_WIDE"));
    EXPECT_FALSE(wide->wordWrap());
    EXPECT_EQ(wide->height(), 13);
    // The width must hold the whole text, not just the template width.
    EXPECT_GE(wide->width(), wide->fontMetrics().horizontalAdvance(wide->text()));
    EXPECT_GT(wide->width(), 30);
    const auto* tall = dialog.findChild<QLabel*>(QStringLiteral("LABEL_TWO_LINES"));
    EXPECT_TRUE(tall->wordWrap());
    EXPECT_EQ(tall->geometry(), QRect(195, 228, 60, 28));
}

// From kGo each Tab moves to the next tab stop in template order and wraps back to kName. Radios,
// the plain button, labels and the group are skipped.
TEST_F(ShownDialogTest, TabVisitsTheTabStopsInTemplateOrderOnly) {
    const std::vector<int> expected{kName, kCount, kResult, kGo, kName};
    ASSERT_EQ(m_dialog.focusWidget(), m_dialog.GetDlgItem(kGo));
    for (const int id : expected) {
        QTest::keyClick(m_dialog.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(m_dialog.focusWidget(), m_dialog.GetDlgItem(id)) << "expected control " << id;
    }
}

struct FocusCase {
    const char* objectName;
    Qt::FocusPolicy policy;
};

class NonTabStops : public ::testing::TestWithParam<FocusCase> {};

TEST_P(NonTabStops, TakeNoTabFocus) {
    TestDialog dialog;
    dialog.createControls();
    const QWidget* control = dialog.findChild<QWidget*>(QLatin1String(GetParam().objectName));
    EXPECT_EQ(control->focusPolicy(), GetParam().policy);
}

// Radios and the plain button still take focus from a click; labels, the group and the picture
// take none.
INSTANTIATE_TEST_SUITE_P(Kinds, NonTabStops,
                         ::testing::Values(FocusCase{"IDC_OPTION_A", Qt::ClickFocus},
                                           FocusCase{"IDC_PLAIN", Qt::ClickFocus},
                                           FocusCase{"LABEL_NAME", Qt::NoFocus},
                                           FocusCase{"GROUP", Qt::NoFocus},
                                           FocusCase{"PICTURE", Qt::NoFocus}));

TEST_F(ShownDialogTest, OpensCentredOnTheScreen) {
    const QRect screen = m_dialog.screen()->availableGeometry();
    // Frame centre against the centre of the screen's available area.
    const QPoint offset = m_dialog.frameGeometry().center() - screen.center();
    // Qt allows for a window frame it cannot know yet.
    EXPECT_LE(std::abs(offset.x()), 10);
    EXPECT_LE(std::abs(offset.y()), 40);
}

}  // namespace
