#pragma once
// The file dialog of parameter reports, parameter files and templates: the program's file
// dialog with, when a meter is given, a row with a meter picker below the file type. A new
// meter, or another file type, proposes a new file name.
#include "core/util/NewFile.h"
#include "gui/ui/dialogs/SparkFileDialog.h"

class CUSM;
class CUsmCombo;
class QLabel;

class CDlgParProt : public CSparkFileDialog
{
    Q_OBJECT
public:
    static constexpr int IDD_PANEL = 604, IDC_METER_LABEL = 1341, IDC_METER = 1002;
    static inline const QString NAME_PREFIX = QStringLiteral("par_");

    // The hidden read-only box is always added to flags; a meter adds its picker.
    CDlgParProt(CQtDialogPass pass, bool openFileDialog, const QString& defaultExtension, const QString& initialName, unsigned flags,
                const QString& filter, QWidget* owner, CUSM* meter);

    // The meter chosen in the picker; the given one (or none) without a picker.
    CUSM* GetSelectedMeter() const { return m_selectedMeter; }
    // A unique dated name for the chosen meter in the user-data folder (the file name only),
    // with the extension of the name in the name field, else the default extension.
    QString ProposeFileName() const;
    // The name the dialog proposed, for the writer that makes the file (core/util/NewFile.h).
    const CNewFileName& GetProposal() const { return m_proposal; }
    CUsmCombo* GetMeterCombo() const { return m_combo; }
    // Prefix of proposed names; callers may replace it.
    QString namePrefix;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void AddMeterRow();
    void OnMeterChanged();
    void OnFilterSelected(const QString& filter);
    QString NameFieldText() const;
    QString TypedOrDefaultExtension() const;
    CNewFileName ProposalFor(const QString& extension) const;
    void Propose(const QString& extension);

    CUsmCombo* m_combo = nullptr;
    QLabel* m_label = nullptr;
    QString m_defaultExt;
    CNewFileName m_proposal;
    CUSM* m_selectedMeter;
    bool m_proposed = false;
};
