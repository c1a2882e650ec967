#pragma once
// The windows' wait for another program's save of a shared file (core/util/SharedFile.h):
// while a save waits for the file's lock, the windows go on painting and answering, under a
// busy cursor; after a moment a small window says that another Quorvalent is saving, and its
// Cancel ends the wait (the save is then not made, as after the wait's time-out). While the
// program ends on a quit signal, no window comes and a save waits two seconds at most.
#include "gui/ui/dialogs/DlgBase.h"

#include <QString>

class QLabel;
class QPushButton;

class CDlgSharedLockWait : public CDlgBase
{
    Q_OBJECT
public:
    CDlgSharedLockWait(QWidget* owner, const QString& path);

    QString GetText() const;
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    bool OnInitDialog() override;

private:
    QLabel* m_text;
    QPushButton* m_cancel;
};

// Makes the saves on the windows' thread wait so; other threads wait as the core does.
void InstallSharedLockWait();
