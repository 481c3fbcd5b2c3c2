#include "ui/candidate_table_model.h"

#include <QStringList>
#include <array>

#include "core/oscillator_text.h"
#include "core/presentation.h"

namespace {

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// "+4166.7", "-2000.0", and "0.0" for exact hits, whose error is zero or a last-bit remainder.
QString ppmText(double ppm) {
    QString text = fromStd(core::formatFixed(ppm, 1));
    if (text == "-0.0") {
        return "0.0";
    }
    return ppm > 0.0 && text != "0.0" ? "+" + text : text;
}

QString warningTip(const core::RegisterCandidate& candidate) {
    QStringList sentences;
    for (const core::LoopWarning warning : candidate.warnings) {
        const std::string_view message = core::warningMessage(warning);
        sentences << QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    }
    return sentences.join('\n');
}

QString displayText(const core::RegisterCandidate& c, int column) {
    switch (column) {
        case CandidateTableModel::Rank:
            return {};  // numbered by the caller
        case CandidateTableModel::Oscillator:
            return fromStd(core::shortestOscillatorText(c.oscillatorMHz));
        case CandidateTableModel::Refdv:
            return QString::number(c.refdv);
        case CandidateTableModel::Synr:
            return QString::number(c.synr);
        case CandidateTableModel::Bus:
            // The live text the calculator's bus field shows for this pair.
            return fromStd(core::formatBusFrequency(c.clock.busMHz));
        case CandidateTableModel::ErrorPpm:
            return ppmText(c.errorPpm);
        case CandidateTableModel::Reference:
            return fromStd(core::formatFixed(c.clock.referenceMHz, 3));
        case CandidateTableModel::Vco:
            return fromStd(core::formatFixed(c.clock.vcoMHz, 3));
        case CandidateTableModel::Resistor:
            return fromStd(c.texts.rValue);
        case CandidateTableModel::Capacitor:
            return fromStd(c.texts.cValue);
        case CandidateTableModel::ParallelCapacitor:
            return fromStd(c.texts.cpValue);
        case CandidateTableModel::LockTime:
            return fromStd(c.texts.lockValue) + " ms";
        case CandidateTableModel::Damping:
            return fromStd(core::formatFixed(c.figures.dampingRatio, 2));
        case CandidateTableModel::PhaseMargin:
            return fromStd(core::formatFixed(c.figures.phaseMarginDeg, 1)) + QChar(0x00B0);
        case CandidateTableModel::Warning:
            return c.warnings.empty() ? QString() : QString(QChar(0x26A0));
        default:
            return {};
    }
}

QVariant sortValue(const core::RegisterCandidate& c, int row, int column) {
    switch (column) {
        case CandidateTableModel::Rank:
            return row;
        case CandidateTableModel::Oscillator:
            return static_cast<double>(c.oscillatorMHz);
        case CandidateTableModel::Refdv:
            return c.refdv;
        case CandidateTableModel::Synr:
            return c.synr;
        case CandidateTableModel::Bus:
            return c.clock.busMHz;
        case CandidateTableModel::ErrorPpm:
            return c.errorPpm;
        case CandidateTableModel::Reference:
            return c.clock.referenceMHz;
        case CandidateTableModel::Vco:
            return c.clock.vcoMHz;
        case CandidateTableModel::Resistor:
            return c.design.resistanceOhms;
        case CandidateTableModel::Capacitor:
        case CandidateTableModel::ParallelCapacitor:
            return c.design.capacitanceFarads;
        case CandidateTableModel::LockTime:
            return c.design.lockTimeSeconds;
        case CandidateTableModel::Damping:
            return c.figures.dampingRatio;
        case CandidateTableModel::PhaseMargin:
            return c.figures.phaseMarginDeg;
        case CandidateTableModel::Warning:
            return static_cast<int>(c.warnings.size());
        default:
            return {};
    }
}

struct Header {
    const char* title;
    const char* tip;
    const char* widest;  // about the widest text of the column's cells
};

constexpr std::array<Header, CandidateTableModel::ColumnCount> kHeaders{{
    {"#", "The finder's ranking: closest to the target, then the faster reference", "999"},
    {"Oscillator\nMHz", "Oscillator frequency", "14.31818"},
    {"REFDV", "Reference divider register", "15"},
    {"SYNR", "Synthesizer register", "63"},
    {"Bus\nMHz", "CPU bus frequency, as the calculator shows it", "25.000"},
    {"Error\nppm", "Distance of the bus frequency from the target, in parts per million",
     "-99999.9"},
    {"Reference\nMHz", "Reference frequency: oscillator / (REFDV + 1)", "400.000"},
    {"VCO\nMHz", "VCO frequency: 2 \u00D7 (SYNR + 1) \u00D7 reference", "50.000"},
    {"R", "Series resistor", "56000 ohms"},
    {"C", "Series capacitor", "470 nF"},
    {"Cp", "Parallel capacitor", "0.047 nF"},
    {"Lock\ntime", "Approximate lock time", "999 ms"},
    {"Damping", "Damping ratio of the loop with these parts", "0.00"},
    {"Phase\nmargin", "Phase margin of the loop with these parts", "90.0\u00B0"},
    {"!", "Marked when the loop analysis warns; the mark's tooltip says why", "\u26A0"},
}};

}  // namespace

QString CandidateTableModel::widestText(Column column) {
    return QString::fromUtf8(kHeaders.at(static_cast<std::size_t>(column)).widest);
}

void CandidateTableModel::setCandidates(std::vector<core::RegisterCandidate> candidates) {
    beginResetModel();
    m_candidates = std::move(candidates);
    endResetModel();
}

int CandidateTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_candidates.size());
}

int CandidateTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CandidateTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const core::RegisterCandidate& c = m_candidates[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return index.column() == Rank ? QString::number(index.row() + 1)
                                          : displayText(c, index.column());
        case SortRole:
            return sortValue(c, index.row(), index.column());
        case Qt::ToolTipRole:
            return index.column() == Warning && !c.warnings.empty() ? QVariant(warningTip(c))
                                                                    : QVariant();
        case Qt::TextAlignmentRole:
            return static_cast<int>(index.column() == Warning ? Qt::AlignCenter
                                                              : Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant CandidateTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const Header& header = kHeaders[static_cast<std::size_t>(section)];
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromUtf8(header.title);
        case Qt::ToolTipRole:
            return QString::fromUtf8(header.tip);
        case Qt::InitialSortOrderRole:
            return Qt::AscendingOrder;  // smallest first, whatever the style's arrows suggest
        default:
            return {};
    }
}
