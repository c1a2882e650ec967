#pragma once
// The modeless vector-parametrisation window of the plug-in. Minimal until it exists: its
// window cannot be created yet, which the user is told.
#include <QDialog>

class CUSM;

class CDlgVectorParam : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 763;

    CDlgVectorParam(QWidget* parent, CUSM* meter);

    // Creates the window; false when it cannot be created (it is then not shown).
    bool Create();
};
