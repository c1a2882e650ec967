#pragma once
// The question when a meter answers with a measuring-unit serial number other than the
// stored one: was the meter exchanged (its reference database is reset) or not (the
// reference database is not used until the stored number is read again). It ends only
// through OK, once a choice is made.
#include "gui/ui/dialogs/DlgBase.h"

#include <cstdint>

class CSparkButton;
class CUSM;
class QLabel;
class QRadioButton;

class CDlgMesswerkNrUnexpected : public CDlgBase
{
    Q_OBJECT
public:
    static constexpr int IDD = 756;
    static constexpr int IDC_MESSAGE = 1072, IDC_ACCEPT = 1578, IDC_REFUSE = 1579, IDC_HINT = 1581;
    enum { CHOICE_NONE = -1, CHOICE_EXCHANGED = 0, CHOICE_REFUSED = 1 };

    CDlgMesswerkNrUnexpected(QWidget* parent, CUSM* meter, std::uint32_t read);

    int GetChoice() const { return m_choice; }
    // The message as one text: what happened, the expected and the read number.
    QString GetMessage() const { return m_text; }
    QRadioButton* AcceptButton() const { return m_accept; }
    QRadioButton* RefuseButton() const { return m_refuse; }
    CSparkButton* OkButton() const { return m_ok; }

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_text;
    QLabel* m_message;
    QRadioButton* m_accept;
    QRadioButton* m_refuse;
    CSparkButton* m_ok;
    int m_choice = CHOICE_NONE;
};

// The meter's question as CUSM::SetSerialNumberPrompt takes it: this dialog over the
// program's main window.
int AskUnexpectedSerialNumber(CUSM* meter, std::uint32_t read);
