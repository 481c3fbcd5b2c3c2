#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "core/loop_analysis.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The parts and tolerances the analysis runs on, and the lock simulation's settings. The part
// fields take engineering notation ("4k7", "2n2", "220p", "5.1 kΩ"), the tolerance fields
// percentages, the settings what core/lock_fields.h reads. Each field keeps the last value it
// read well: a bad entry is marked at the field (red frame, tooltip, accessible description and
// the message below the fields) and changes nothing until it is put right.
class LoopInputsPanel : public QWidget {
    Q_OBJECT

public:
    explicit LoopInputsPanel(QWidget* parent = nullptr);

    struct LockSettings {
        bool relock = false;  // from the old bus rather than from power-up
        double oldBusMHz = 0.0;
        double switchWindowPct = 0.0;
        double lockBandPct = 0.0;
    };

    struct Values {
        double resistanceOhms = 0.0;
        double capacitanceFarads = 0.0;
        double parallelCapacitanceFarads = 0.0;
        core::Tolerances tolerances;
        LockSettings lock;
    };

    // Shows the designed parts, which Reset to design brings back later. What the analysis
    // reads is the value of the text shown.
    void setDesignedParts(double resistanceOhms, double capacitanceFarads,
                          double parallelCapacitanceFarads);
    const Values& values() const { return m_values; }
    // The value of each part whose field no longer shows the designed part's text; none for a
    // part still as designed.
    struct EditedParts {
        std::optional<double> resistanceOhms;
        std::optional<double> capacitanceFarads;
        std::optional<double> parallelCapacitanceFarads;
    };
    EditedParts editedParts() const;
    // The message of the first field in use that holds a bad entry, empty when all read well.
    QString problem() const;

signals:
    // A field was changed by the user and read well.
    void valuesChanged();

private:
    enum FieldId { R, C, Cp, TolR, TolC, TolGain, SwitchWindow, LockBand, OldBus, FieldCount };

    // Reads a field's text into a value or explains what is wrong with it.
    using Reader = std::function<std::optional<double>(const QString& text, QString& problem)>;

    struct Field {
        QLineEdit* edit = nullptr;
        QString shortName;  // "R", "Gain tolerance": names the field in its message
        Reader read;
        double* target = nullptr;
        QString problem;
    };

    QLineEdit* addField(FieldId id, const QString& objectName, const QString& shortName,
                        const QString& accessibleName, Reader read, double* target);
    QWidget* addLockSettings();
    void onEdited(FieldId id);
    void onStartChosen();
    bool readField(Field& field);
    void showProblems();
    void resetToDesign();

    std::array<Field, FieldCount> m_fields;
    std::array<QString, 3> m_designedTexts;
    Values m_values;
    QPushButton* m_reset = nullptr;
    QRadioButton* m_relock = nullptr;
    QLabel* m_message = nullptr;
    bool m_filling = false;
};
