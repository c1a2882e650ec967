#pragma once
// Writes a list of parameters into a meter, one write-multiple-registers request at a time:
// the next write is queued only from the completion of the one before. A failed write asks
// Abort, Retry or Ignore.
//
// File mode (the menu command): the parameter file and the meter come from the report file
// dialog, the meter's calibration switch must be open (when the file is chosen and again at
// Start), bad rows of the file are saved as
// "prot_errors.csv" beside it, and a value list may name parameters not to write. Preset
// mode (curve correction, vector parametrisation): the caller's list. In both modes each
// parameter the meter acknowledged is entered in the meter history (under the caller's
// title, or the file's name), and each one sent without an answer too, marked as not
// confirmed; one refused or never sent is not.
//
// Start writes only to the meter the list was made for: refused when it has been identified
// as another version, its link has been set to reach another device, or it answers with
// another serial number since; the same is asked again before each value.
//
// Start asks for the user level the writer needs (Configurator for a file, the caller's level
// in preset mode) as it is then, and the gate asks again before each value (WriteGate.h): a
// user who logged down meanwhile sends nothing more, and the window says why.
//
// A sequence counts as complete only when the meter acknowledged every parameter that was
// not on the blacklist. The end names the others: not written (skipped, refused, never
// sent), or uncertain (sent without an answer: the meter may have taken it). Cancel while
// a write is on its way ends the sequence once the meter's answer to it is in, and the
// window stays to name them.
#include "core/config/parsets/ParProtCore.h"
#include "core/meter/usm/UsmSettings.h"
#include "core/meter/values/WriteGate.h"
#include "core/platform/PostTarget.h"
#include "core/util/UserActs.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class CSparkProgressCtrl;
class CUSM;
class CUSMWerte;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The parameters of a sequence that the meter did not acknowledge, each as "name (macro)".
struct sParWriteMisses
{
    QStringList notWritten; // skipped, refused, never sent or never reached in the list
    QStringList uncertain;  // sent, but no answer came: the meter may hold the new value

    bool IsEmpty() const { return notWritten.isEmpty() && uncertain.isEmpty(); }
    // One line for each kind that has any, naming its parameters.
    QStringList Lines() const;
};

class CDlgParWriter : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 122;
    static constexpr int IDOK_BUTTON = 1, IDCANCEL_BUTTON = 2, IDC_PROGRESS = 1055, IDC_STATUS = 1072,
                         IDC_BLACKLIST_LABEL = 1108, IDC_BLACKLIST = 1109, IDC_MISSES = 1110;
    static inline const QString ERROR_FILE_NAME = QStringLiteral("prot_errors.csv");

    // File mode for the meter (the file dialog preselects it).
    CDlgParWriter(QWidget* parent, CUSM* meter);
    // Preset mode: the list to write, the title of the history entries and the act the
    // caller's writes are part of; before DoModal.
    void SetParameters(CUSM* meter, const CParProtCore::ParList& list, const QString& title, EAct act);
    // Preset mode: the caller checked the calibration switch before; Start asks it again.
    void RequireOpenSwitch() { m_needsOpenSwitch = true; }

    // File mode asks for the file first; IDCANCEL when it ends before the dialog opens.
    int DoModal();
    bool OnInitDialog() override;

    bool WasStarted() const { return m_started; }
    // Started, run to the end of the list, and every parameter acknowledged.
    bool WasCompleted() const { return m_started && m_completed; }
    // After the sequence: what the meter did not acknowledge, and how many it did.
    sParWriteMisses GetMisses() const;
    int GetWrittenCount() const;
    bool IsWriting() const { return m_writing; }
    CUSM* GetMeter() const { return m_meter; }
    const CParProtCore::ParList& GetParameters() const { return m_params; }
    QComboBox* GetBlacklistCombo() const { return m_blacklistCombo; }
    QString GetStatusText() const;
    // The parameters not acknowledged, as the dialog lists them once the sequence ended.
    QString GetMissesText() const;
    CSparkProgressCtrl* GetBar() const { return m_bar; }

    // Start (the OK button).
    void OnOK();
    // Cancel or "Beenden": closes the window, or stops the sequence after the write on its
    // way (a quit signal closes it at once).
    void reject() override;
    // Cancel was pressed during the sequence: its end waits for the write on its way.
    bool IsStopping() const { return m_stopping; }

protected:
    bool event(QEvent* e) override;

private:
    // File mode before the window opens: file, meter, switch, file contents, error file.
    bool PrepareFileMode();
    bool SaveErrorFile(const QString& path, const QString& text);
    void OnModbusDone(int result, int cookie);
    // The Abort, Retry or Ignore box of a failed write, with what the failure means.
    int AskAfterFailure(const CParProtCore::sParWert& parameter, int result, bool sent);
    // False, with the sequence ended, when the gate refuses the value.
    bool WriteCurrent();
    // Ends the sequence after the write on its way; at once when nothing is on its way.
    void StopAfterCurrent();
    // The history line of the parameter's write once acknowledged.
    QString HistoryLine(const CParProtCore::sParWert& parameter) const;
    // The answer to the write on its way: the line it leaves in the history (none when empty).
    void RecordWrite(const QString& line);
    // The status, the bar and the list of misses at the end of the sequence.
    void ShowEnd();
    // Why Start wrote nothing, in the status.
    void ShowRefusal(const QString& why);
    bool IsBlacklisted(const CParProtCore::sParWert& parameter) const;
    // File mode: the file no longer holds what was read from it (or cannot be read).
    bool FileChangedSinceRead() const;
    // The meter as the list is made for it: its version, its link and its serial number.
    void RememberMeter();
    // Why the meter is no longer the one the list was made for (another version, another
    // device reached or answering); empty while it is.
    QString MeterChangedSinceList() const;
    QString HistoryTitle() const;

    // What became of each parameter of the sequence.
    enum class EOutcome { NotWritten, Written, Uncertain, Blacklisted };

    CParProtCore::ParList m_params;
    std::vector<EOutcome> m_outcomes; // one per parameter, from Start on
    QSet<QString> m_blacklist; // macro names of the chosen value list
    CUSM* m_meter;
    const CUSMWerte* m_version = nullptr; // the meter's version the list was made for
    sUsmSettings m_link;                  // its link then
    std::optional<std::uint32_t> m_serial; // its serial number then, when confirmed
    bool m_needsOpenSwitch = false;
    int m_index = -1;
    bool m_writing = false;
    QString m_title;
    QString m_fileName;
    QString m_filePath;
    QString m_fileDigest; // of the file as it was before it was read: Start writes only that
    bool m_preset = false;
    bool m_completed = false;
    bool m_started = false;
    bool m_aborted = false;
    bool m_stopping = false;
    EAct m_act = EAct::ParametriseUsm;
    QString m_refusal; // why the gate refused to send, when it did
    // Completions of anything but the write in progress are dropped.
    int m_cookie = 0;
    sSentWrite m_sent; // the write in progress: whether it went out, and its journal mark
    CPostTarget m_target;
    CSparkProgressCtrl* m_bar;
    QLabel* m_status;
    QPlainTextEdit* m_misses;
    QLabel* m_blacklistLabel;
    QComboBox* m_blacklistCombo;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
