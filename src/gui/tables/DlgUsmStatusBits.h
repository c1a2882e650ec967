#pragma once
// The modeless status-bit viewer of a meter. Minimal until the viewer exists: its window
// cannot be created yet, which the user is told.
#include <QDialog>
#include <libxml/tree.h>

class CUSM;

class CDlgUsmStatusBits : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 752;

    // parent null: on the desktop. saved: the viewer's element of a window configuration.
    CDlgUsmStatusBits(QWidget* parent, CUSM* meter, const xmlNode* saved);

    // Creates the window; false when it cannot be created (it is then not shown).
    bool Create();
};
