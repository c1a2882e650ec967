#pragma once
// The meter picker: the site's meters in list order, optionally led by "Alle USMs". In
// follow-frame mode (the main form's picker) a choice selects the meter for the whole
// frame, the list follows the frame's selection, offers "Alle USMs" only on the errors
// screen and turns light red while the form's meter is replayed on the dashboard.
// Elsewhere it is a plain meter chooser, whose meter changes only by the user's choice: a
// change of the site's meters keeps it, and when it leaves the site none is selected.
#include "gui/ui/controls/SparkColorCombo.h"

class CUSM;

class CUsmCombo : public CSparkColorCombo
{
    Q_OBJECT
public:
    explicit CUsmCombo(QWidget* parent = nullptr);
    ~CUsmCombo() override;

    // Run-time creation as a drop-down list at rect.
    bool Create(const QRect& rect, QWidget* parent, int id);

    void SetFollowFrame(bool follow) { m_followFrame = follow; }
    bool IsFollowFrame() const { return m_followFrame; }
    bool IsAllShown() const { return m_allShown; }
    void SetAllShown(bool shown) { m_allShown = shown; }

    // Empties the list and adds "Alle USMs" (when shown) and every meter of the site.
    void FillUsms();
    // Selects the row of the meter (null: "Alle USMs" when present), else the first row.
    void SelectUsm(const CUSM* meter);
    void FillAndSelect(const CUSM* meter);
    // The selected row's meter (null for "Alle USMs"). Without a selection: the site's first
    // meter in follow-frame mode, none in a plain chooser.
    CUSM* GetSelectedUsm() const;
    // Lists the site's meters anew; a plain chooser keeps its meter, or selects none when the
    // meter left the site.
    void FillAndKeep();
    // The meter selected when the picker last received the focus.
    CUSM* GetUsmAtFocus() const { return m_usmAtFocus; }

protected:
    COLORREF GetFaceColor() const override;
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void OnSelChange();
    void SelectFrameUsm();

    bool m_followFrame = false;
    bool m_allShown = false;
    CUSM* m_usmAtFocus = nullptr;
};
