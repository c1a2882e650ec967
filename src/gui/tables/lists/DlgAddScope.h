#pragma once
// The question before a new value list or plot definition: which meters it is for, as one
// radio button per choice, the first checked; OK ("Bearbeiten") goes on to the editor.
// A derived dialog may add controls below the choices.
#include "gui/ui/dialogs/DlgBase.h"

#include <vector>

class QRadioButton;
class QVBoxLayout;

class CDlgAddScope : public CDlgBase
{
    Q_OBJECT
public:
    struct sChoice
    {
        int id;
        unsigned textId;
    };

    bool OnInitDialog() override;
    void OnOK();

    // The index of the checked choice.
    int GetScope() const { return m_scope; }
    QRadioButton* Radio(int scope) const { return m_radios[static_cast<std::size_t>(scope)]; }

protected:
    CDlgAddScope(int templateId, unsigned captionId, const std::vector<sChoice>& choices, QSize sizeDlu,
                 QWidget* parent);

    // Puts a control below the choices.
    void AddBelowChoices(QWidget* control);
    // What the derived dialog takes along before it closes with OK.
    virtual void OnChosen() {}

private:
    unsigned m_captionId;
    std::vector<sChoice> m_choices;
    std::vector<QRadioButton*> m_radios;
    QVBoxLayout* m_layout;
    int m_below = 0;
    int m_scope = 0;
};
