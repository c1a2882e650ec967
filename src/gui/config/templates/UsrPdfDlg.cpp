#include "gui/config/templates/UsrPdfDlg.h"

#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/TemplatesTextIds.h"
#include "gui/ui/dialogs/DialogTemplate.h"
#include "gui/ui/style/UiStyle.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// Window styles of the template: a popup with caption, system menu and modal frame; child
// controls visible, edits with border and tab stop.
constexpr std::uint32_t WS_POPUP = 0x80000000, WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000,
                        DS_MODALFRAME = 0x80, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
                        WS_BORDER = 0x00800000, WS_TABSTOP = 0x00010000;

QByteArray BuildTemplate(const std::vector<CAskField>& fields)
{
    int widest = CUsrPdfDlg::MIN_LABEL_WIDTH;
    for (const CAskField& field : fields)
        widest = std::max(widest, MeasureText(field.prompt, 0).width());
    const int f = widest;
    const int rows = static_cast<int>(fields.size());
    const int buttonsY = CUsrPdfDlg::FIRST_ROW_Y + rows * CUsrPdfDlg::ROW_STEP;
    DialogTemplate dialog(LoadLangString(IDS_TEMPLATE_ASK_CAPTION), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                          0, 0, f + CUsrPdfDlg::EXTRA_WIDTH, buttonsY + CUsrPdfDlg::BOTTOM_MARGIN);
    const std::uint32_t child = WS_CHILD | WS_VISIBLE;
    int y = CUsrPdfDlg::FIRST_ROW_Y;
    for (const CAskField& field : fields) {
        dialog.AddStatic(field.prompt, child, 0, CUsrPdfDlg::LABEL_X, y, f, CUsrPdfDlg::ROW_HEIGHT, 0xFFFF);
        dialog.AddEdit(QString(), child | WS_BORDER | WS_TABSTOP, 0, f + CUsrPdfDlg::FIELD_GAP, y,
                       CUsrPdfDlg::FIELD_WIDTH, CUsrPdfDlg::ROW_HEIGHT, field.ctrlId);
        y += CUsrPdfDlg::ROW_STEP;
    }
    dialog.AddButton(LoadLangString(IDS_LISTS_OK), child | WS_TABSTOP, 0, f + CUsrPdfDlg::FIELD_GAP, buttonsY,
                     CUsrPdfDlg::FIELD_WIDTH, CUsrPdfDlg::ROW_HEIGHT, IDOK);
    dialog.AddButton(LoadLangString(IDS_LISTS_CANCEL), child | WS_TABSTOP, 0, f - CUsrPdfDlg::CANCEL_OFFSET, buttonsY,
                     CUsrPdfDlg::FIELD_WIDTH, CUsrPdfDlg::ROW_HEIGHT, IDCANCEL);
    return dialog.Buffer();
}

} // namespace

CUsrPdfDlg::CUsrPdfDlg(std::vector<CAskField>& fields, QWidget* parent) : CDlgBase(0, parent), m_fields(fields)
{
    BuildDialogInto(*this, BuildTemplate(fields));
    // Enter is this dialog's own: no button takes it as the default.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void CUsrPdfDlg::accept()
{
    for (CAskField& field : m_fields) {
        if (auto* edit = qobject_cast<QLineEdit*>(FindCtrl(this, field.ctrlId)))
            field.answer = edit->text();
    }
    CDlgBase::accept();
}

void CUsrPdfDlg::keyPressEvent(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        CDlgBase::keyPressEvent(e);
        return;
    }
    // Return goes on to the next answer; after the last one it is OK's.
    const auto field = std::find_if(m_fields.begin(), m_fields.end(),
                                    [this](const CAskField& f) { return focusWidget() == FindCtrl(this, f.ctrlId); });
    if (field != m_fields.end() && field + 1 != m_fields.end()) {
        if (QWidget* next = FindCtrl(this, (field + 1)->ctrlId))
            next->setFocus(Qt::TabFocusReason);
        return;
    }
    accept();
}
