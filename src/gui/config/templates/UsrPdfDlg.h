#pragma once
// The question dialog of a report template ("ASK-Felder"): one row of question and answer
// field per question, built from an in-memory dialog template. It opens with the focus in
// the first field; Return moves to the next field, and in the last one (or on OK) it is OK;
// OK copies every field into its question's answer.
#include "core/config/templates/TemplateQuestions.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <vector>

class CUsrPdfDlg : public CDlgBase
{
    Q_OBJECT
public:
    // Dialog units of the template.
    static constexpr int MIN_LABEL_WIDTH = 60, FIRST_ROW_Y = 20, ROW_STEP = 22, ROW_HEIGHT = 12, FIELD_WIDTH = 60,
                         LABEL_X = 20, FIELD_GAP = 30, CANCEL_OFFSET = 40, EXTRA_WIDTH = 110, BOTTOM_MARGIN = 20;

    CUsrPdfDlg(std::vector<CAskField>& fields, QWidget* parent);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<CAskField>& m_fields;
};
