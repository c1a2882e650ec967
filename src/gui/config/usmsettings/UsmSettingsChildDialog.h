#pragma once
// A page of the meter settings dialog. The dialog shows its working record on every page
// by calling ShowSettings directly, and runs the check of the shown page when the user
// leaves it (0 changed and accepted into the record, 1 unchanged or discarded, 2 stay).
#include "gui/ui/dialogs/DlgChild.h"

class CUSM;
struct sUsmSettings;

enum EPageCheck { PAGE_CHANGED = 0, PAGE_UNCHANGED = 1, PAGE_STAY = 2 };

class CUsmSettingsChildDialog : public CDlgChild
{
    Q_OBJECT
public:
    using CDlgChild::CDlgChild;

    // Shows the record; meter is the selected row's meter, null for a row not created yet.
    virtual void ShowSettings(const sUsmSettings& record, CUSM* meter) = 0;
    // Reads the page into the record; with ask a change is confirmed by the user first.
    virtual int ValidateToRecord(sUsmSettings& record, bool ask) = 0;
};

// The page's check failed: its message and "Änderungen verwerfen?" in a Yes/No box.
// True when the user discards the entries.
bool AskDiscardChanges(QWidget* owner, const QString& message);
// "Änderungen speichern?" in a Yes/No box; true for Yes.
bool AskSaveChanges(QWidget* owner);
