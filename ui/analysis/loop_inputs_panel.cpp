/*
 * Edits R, C, Cp, three tolerances and the lock settings, each a QLineEdit kept in m_fields with a
 * reader that parses its text into a double inside m_values. Every text change runs readField: a
 * good entry stores its value and clears the field's problem, while a bad or blank one keeps the
 * last good value and records a message and a red border. valuesChanged is emitted only when the
 * values hold good entries, so listeners always see the last good set; problem() gives the first
 * enabled field's message, shown under the groups. The part fields and the reset button stay
 * disabled until setDesignedParts supplies a design.
 */
#include "ui/analysis/loop_inputs_panel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/engineering_value.h"
#include "core/lock_fields.h"
#include "core/lock_texts.h"
#include "core/loop_inputs.h"
#include "ui/analysis/engineering_units.h"

namespace {

// The border that marks a field holding a bad entry.
const QString kBadFieldStyle = QStringLiteral("QLineEdit { border: 2px solid #c62828; }");

std::optional<double> fromReading(const core::FieldReading& reading, QString& problem) {
    // The reason is copied even on success; readField uses it only when there is no value.
    problem = QString::fromStdString(reading.reason);
    return reading.value;
}

std::optional<double> readPart(const QString& text, core::Quantity quantity, QString& problem) {
    return fromReading(core::readPartField(text.toStdString(), quantity), problem);
}

std::optional<double> readPercent(const QString& text, QString& problem) {
    return fromReading(core::readPercentField(text.toStdString()), problem);
}

QString percentText(double value) {
    return QString::fromStdString(core::percentText(value));
}

// A core caption with the underlined letter that Alt jumps to.
QString withMnemonic(std::string_view caption, QChar letter) {
    QString text = fromView(caption);
    // The & goes before the first exact, case-sensitive match of the letter in the caption.
    text.insert(text.indexOf(letter), u'&');
    return text;
}

// The settings are read by core/lock_fields.h alone, so the window refuses what the page and
// torvo-pll refuse, in the same words.
template <core::FieldReading (*read)(std::string_view)>
std::optional<double> readSetting(const QString& text, QString& problem) {
    return fromReading(read(text.toStdString()), problem);
}

}  // namespace

LoopInputsPanel::LoopInputsPanel(QWidget* parent) : QWidget(parent) {
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("inputsProblem"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #c62828;"));
    m_message->hide();

    auto* parts = new QGroupBox(QStringLiteral("Parts"), this);
    auto* partsForm = new QFormLayout(parts);
    // Builds a reader bound to a quantity: R reads as resistance, C and Cp as capacitance.
    const auto part = [](core::Quantity quantity) {
        return [quantity](const QString& text, QString& problem) {
            return readPart(text, quantity, problem);
        };
    };
    // QFormLayout makes the label the field's buddy, so Alt with the underlined letter moves focus
    // to the field.
    partsForm->addRow(
        QStringLiteral("&R"),
        addField(R, QStringLiteral("partR"), QStringLiteral("R"), QStringLiteral("Resistor R"),
                 part(core::Quantity::Resistance), &m_values.resistanceOhms));
    partsForm->addRow(
        QStringLiteral("&C"),
        addField(C, QStringLiteral("partC"), QStringLiteral("C"), QStringLiteral("Capacitor C"),
                 part(core::Quantity::Capacitance), &m_values.capacitanceFarads));
    partsForm->addRow(
        QStringLiteral("C&p"),
        addField(Cp, QStringLiteral("partCp"), QStringLiteral("Cp"), QStringLiteral("Capacitor Cp"),
                 part(core::Quantity::Capacitance), &m_values.parallelCapacitanceFarads));
    m_reset = new QPushButton(QStringLiteral("Reset to &design"), parts);
    m_reset->setObjectName(QStringLiteral("resetToDesign"));
    m_reset->setEnabled(false);
    partsForm->addRow(m_reset);
    connect(m_reset, &QPushButton::clicked, this, &LoopInputsPanel::resetToDesign);

    auto* tolerances = new QGroupBox(QStringLiteral("Tolerance ± %"), this);
    auto* tolerancesForm = new QFormLayout(tolerances);
    const core::Tolerances defaults{};
    tolerancesForm->addRow(
        QStringLiteral("R&esistor"),
        addField(TolR, QStringLiteral("toleranceR"), QStringLiteral("R tolerance"),
                 QStringLiteral("Resistor tolerance in percent"), readPercent,
                 &m_values.tolerances.resistancePct));
    tolerancesForm->addRow(
        QStringLiteral("C&apacitors"),
        addField(TolC, QStringLiteral("toleranceC"), QStringLiteral("C, Cp tolerance"),
                 QStringLiteral("Capacitor tolerance in percent, C and Cp"), readPercent,
                 &m_values.tolerances.capacitancePct));
    tolerancesForm->addRow(
        QStringLiteral("&Gain"),
        addField(TolGain, QStringLiteral("toleranceGain"), QStringLiteral("Gain tolerance"),
                 QStringLiteral("Loop gain tolerance in percent"), readPercent,
                 &m_values.tolerances.gainPct));
    // These setText calls pass through onEdited, which reads the defaults into m_values as if
    // typed.
    m_fields[TolR].edit->setText(percentText(defaults.resistancePct));
    m_fields[TolC].edit->setText(percentText(defaults.capacitancePct));
    m_fields[TolGain].edit->setText(percentText(defaults.gainPct));

    // Without a design there are no parts to edit.
    for (FieldId id : {R, C, Cp}) {
        // problem() skips disabled fields, so the empty part fields raise no message before a
        // design arrives.
        m_fields[id].edit->setEnabled(false);
    }

    auto* groups = new QHBoxLayout;
    groups->addWidget(parts);
    groups->addWidget(tolerances);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(groups);
    layout->addWidget(addLockSettings());
    layout->addWidget(m_message);
}

QWidget* LoopInputsPanel::addLockSettings() {
    auto* group = new QGroupBox(fromView(core::kLockSettingsTitle), this);
    auto* fromPowerUp = new QRadioButton(withMnemonic(core::kFromPowerUpCaption, u'u'), group);
    fromPowerUp->setObjectName(QStringLiteral("fromPowerUp"));
    fromPowerUp->setChecked(true);
    m_relock = new QRadioButton(withMnemonic(core::kRelockFromBusCaption, u'b'), group);
    m_relock->setObjectName(QStringLiteral("relockFromBus"));
    QLineEdit* oldBus = addField(OldBus, QStringLiteral("oldBus"), fromView(core::kOldBusName),
                                 fromView(core::kOldBusName) + QStringLiteral(" (") +
                                     fromView(core::kOldBusUnitCaption) + u')',
                                 readSetting<core::readOldBusField>, &m_values.lock.oldBusMHz);
    QLineEdit* switchWindow =
        addField(SwitchWindow, QStringLiteral("switchWindow"), fromView(core::kSwitchWindowName),
                 fromView(core::kSwitchWindowCaption), readSetting<core::readSwitchWindowField>,
                 &m_values.lock.switchWindowPct);
    QLineEdit* lockBand =
        addField(LockBand, QStringLiteral("lockBand"), fromView(core::kLockBandName),
                 fromView(core::kLockBandCaption), readSetting<core::readLockBandField>,
                 &m_values.lock.lockBandPct);
    auto* switchLabel = new QLabel(withMnemonic(core::kSwitchWindowCaption, u'i'), group);
    switchLabel->setBuddy(switchWindow);
    auto* bandLabel = new QLabel(withMnemonic(core::kLockBandCaption, u'k'), group);
    bandLabel->setBuddy(lockBand);

    // Both a relock's old bus and the percentages are a few digits.
    const int narrow = oldBus->fontMetrics().horizontalAdvance(QStringLiteral("00.0000"));
    for (QLineEdit* edit : {oldBus, switchWindow, lockBand}) {
        edit->setMaximumWidth(narrow);
    }
    auto* start = new QHBoxLayout;
    start->addWidget(fromPowerUp);
    start->addWidget(m_relock);
    start->addWidget(oldBus);
    start->addWidget(new QLabel(fromView(core::kOldBusUnitCaption), group));
    start->addStretch(1);
    auto* percentages = new QHBoxLayout;
    percentages->addWidget(switchLabel);
    percentages->addWidget(switchWindow);
    percentages->addSpacing(switchLabel->fontMetrics().averageCharWidth() * 2);
    percentages->addWidget(bandLabel);
    percentages->addWidget(lockBand);
    percentages->addStretch(1);
    // Said where the switch is set, as the page says it: the pump never returns to acquisition.
    auto* oneWayNote = new QLabel(fromView(core::kOneWaySwitchNote), group);
    oneWayNote->setObjectName(QStringLiteral("oneWaySwitchNote"));
    oneWayNote->setWordWrap(true);
    auto* rows = new QVBoxLayout(group);
    rows->addLayout(start);
    rows->addLayout(percentages);
    rows->addWidget(oneWayNote);

    const core::LockInputs defaults{};
    // Each default passes through onEdited and lands in m_values; the old bus starts at 16, not at
    // a LockInputs default.
    oldBus->setText(QStringLiteral("16"));
    switchWindow->setText(percentText(defaults.switchWindowPct));
    lockBand->setText(percentText(defaults.tolerancePct));
    // From power-up is checked first, and only a relock uses the old bus.
    oldBus->setEnabled(false);
    // The two radio buttons share a parent and exclude each other, so choosing either one toggles
    // m_relock and runs onStartChosen.
    connect(m_relock, &QRadioButton::toggled, this, &LoopInputsPanel::onStartChosen);
    return group;
}

QLineEdit* LoopInputsPanel::addField(FieldId id, const QString& objectName,
                                     const QString& shortName, const QString& accessibleName,
                                     Reader read, double* target) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setAccessibleName(accessibleName);
    // The target points into m_values, where only good reads are written; the problem starts
    // empty.
    m_fields[id] = Field{edit, shortName, std::move(read), target, {}};
    // The captured id tells onEdited which field changed.
    connect(edit, &QLineEdit::textChanged, this, [this, id] { onEdited(id); });
    return edit;
}

void LoopInputsPanel::setDesignedParts(double resistanceOhms, double capacitanceFarads,
                                       double parallelCapacitanceFarads) {
    // Kept so editedParts can compare against them and resetToDesign can restore them.
    m_designedTexts = {formatPartValue(resistanceOhms, core::Quantity::Resistance),
                       formatPartValue(capacitanceFarads, core::Quantity::Capacitance),
                       formatPartValue(parallelCapacitanceFarads, core::Quantity::Capacitance)};
    m_reset->setEnabled(true);
    resetToDesign();
}

LoopInputsPanel::EditedParts LoopInputsPanel::editedParts() const {
    const auto edited = [this](FieldId id) -> std::optional<double> {
        const Field& field = m_fields[id];
        // A part counts as edited whenever its text differs from the design's, even if it means
        // the same value; a bad entry reports the last good value it held.
        if (field.edit->text() == m_designedTexts[id]) {
            return std::nullopt;
        }
        return *field.target;
    };
    return {edited(R), edited(C), edited(Cp)};
}

void LoopInputsPanel::resetToDesign() {
    // Mutes onEdited so the three refills give one valuesChanged after all are read, not one per
    // half-filled set.
    m_filling = true;
    for (FieldId id : {R, C, Cp}) {
        Field& field = m_fields[id];
        field.edit->setEnabled(true);
        field.edit->setText(m_designedTexts[id]);
        // Read here because onEdited is muted while filling.
        readField(field);
    }
    m_filling = false;
    showProblems();
    emit valuesChanged();
}

void LoopInputsPanel::onStartChosen() {
    m_values.lock.relock = m_relock->isChecked();
    const Field& oldBus = m_fields[OldBus];
    oldBus.edit->setEnabled(m_values.lock.relock);
    showProblems();
    // Choosing relock while the old bus holds a bad entry emits nothing; back to power-up always
    // emits, since the old bus is then unused.
    if (!m_values.lock.relock || oldBus.problem.isEmpty()) {
        emit valuesChanged();
    }
}

void LoopInputsPanel::onEdited(FieldId id) {
    if (m_filling) {
        return;
    }
    const bool good = readField(m_fields[id]);
    showProblems();
    // A bad entry emits nothing, so listeners keep the last good values.
    if (good) {
        emit valuesChanged();
    }
}

bool LoopInputsPanel::readField(Field& field) {
    const QString text = field.edit->text();
    QString problem;
    const std::optional<double> value =
        text.trimmed().isEmpty() ? std::nullopt : field.read(text, problem);
    if (value) {
        *field.target = *value;
        field.problem.clear();
    } else {
        field.problem = QString::fromStdString(core::fieldProblem(
            field.shortName.toStdString(), text.toStdString(), problem.toStdString()));
    }
    const bool good = value.has_value();
    // An empty style sheet restores the field's normal look.
    field.edit->setStyleSheet(good ? QString() : kBadFieldStyle);
    field.edit->setToolTip(field.problem);
    field.edit->setAccessibleDescription(field.problem);
    return good;
}

void LoopInputsPanel::showProblems() {
    const QString message = problem();
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

QString LoopInputsPanel::problem() const {
    for (const Field& field : m_fields) {
        // Only one message shows at a time: the first enabled field in m_fields order, so disabled
        // fields such as the old bus under power-up never block.
        if (!field.problem.isEmpty() && field.edit->isEnabled()) {
            return field.problem;
        }
    }
    return {};
}
