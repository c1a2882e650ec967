#pragma once
// The status-bit window: one status word of a meter bit by bit. A modeless tool window on
// the desktop with a meter picker, a picker of the meter's status words and the bit grid;
// several may be open. Open windows are kept in the window configuration. A window whose
// meter leaves the site closes (the user is told) rather than showing another meter.
#include "core/meter/catalogue/BitNames.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <libxml/tree.h>
#include <vector>

class CGridUsmStatusBits;
class CSparkColorCombo;
class CUSM;
class CUsmCombo;
struct sMeterRemoval;

class CDlgUsmStatusBits : public CDlgBase
{
    Q_OBJECT
public:
    enum { IDD = 752, IDC_USM = 1002, IDC_WORD = 1003, IDC_GRID = 1039 };
    static constexpr int WORD_DROP_ITEMS = 10;

    // initialWord: the name of the bit-name set to show first (empty: the meter's first word).
    CDlgUsmStatusBits(QWidget* parent, CUSM* meter, const QString& initialWord = {});

    // Fills the window; true (it can always be shown).
    bool Create();
    // Re-creates a saved window (shown, at its saved place); null when the element names no
    // meter of the site or no word.
    static CDlgUsmStatusBits* CreateFromXml(const xmlNode* element);
    void WriteXml(xmlNode* element) const;

    CUSM* GetMeter() const { return m_meter; }
    CUsmCombo* GetMeterCombo() const { return m_meterCombo; }
    CSparkColorCombo* GetWordCombo() const { return m_wordCombo; }
    CGridUsmStatusBits* GetGrid() const { return m_grid; }
    // The bit-name set of the selected word, null without one.
    const CBitNames* GetSelectedSet() const;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void OnMeterChanged();
    void OnWordChanged();
    void OnMeterListChanged(sMeterRemoval* removal);
    void Layout();

    CUsmCombo* m_meterCombo;
    CSparkColorCombo* m_wordCombo;
    CGridUsmStatusBits* m_grid;
    CUSM* m_meter;
    QString m_initialWord;
    std::vector<sBitNameEntry> m_words;
};
