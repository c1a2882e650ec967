/*
 * Shows the program's message boxes as QMessageBox windows. Installation registers Present as the
 * presenter; for a box it decodes the type flags into icon, buttons and default button, waits for
 * the answer and returns the matching button id.
 */
#include "ui/frame/MessageBoxWindow.h"
#include "app/core/LangStrings.h"
#include "app/core/StringIds.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {

QMessageBox::Icon IconOf(unsigned type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// With textId 0 the fallback is the label; otherwise the label comes from the language table.
struct sButton
{
    int id;
    QMessageBox::ButtonRole role;
    unsigned textId;
    const char* fallback;
};

// The order matters, since the default-button flag counts positions in this list. An unknown type
// gets a single OK.
QList<sButton> ButtonsOf(unsigned type)
{
    const sButton ok{IDOK, QMessageBox::AcceptRole, IDS_OK, "OK"};
    const sButton cancel{IDCANCEL, QMessageBox::RejectRole, IDS_CANCEL, "Cancel"};
    const sButton yes{IDYES, QMessageBox::YesRole, 0, "Ja"};
    const sButton no{IDNO, QMessageBox::NoRole, 0, "Nein"};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, QMessageBox::RejectRole, 0, "Abbrechen"},
                {IDRETRY, QMessageBox::AcceptRole, 0, "Wiederholen"},
                {IDIGNORE, QMessageBox::DestructiveRole, 0, "Ignorieren"}};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {{IDRETRY, QMessageBox::AcceptRole, 0, "Wiederholen"}, cancel};
    default: return {ok};
    }
}

int Present(QObject* owner, unsigned type, const QString& text)
{
    // The cast gives null for no owner as well as for one that is not a widget; the active window
    // then steps in, if there is one.
    QWidget* parent = qobject_cast<QWidget*>(owner);
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(IconOf(type), LoadLangString(IDS_PRODUCT_NAME), text, QMessageBox::NoButton, parent);
    const QList<sButton> buttons = ButtonsOf(type);
    QList<QPair<QAbstractButton*, int>> made;
    for (const sButton& b : buttons) {
        const QString label = b.textId ? LoadLangString(b.textId) : QString::fromUtf8(b.fallback);
        made.append({box.addButton(label, b.role), b.id});
    }
    // The flag's bits are shifted down to a zero-based index: MB_DEFBUTTON2 gives 1, which is
    // "Nein" in a Yes/No box. An index beyond the list sets no default.
    const int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    if (defaultIndex < made.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(made[defaultIndex].first));
    box.exec();
    for (const auto& [button, id] : made) {
        if (box.clickedButton() == button)
            return id;
    }
    // No button of the list was clicked: a one-button box counts as confirmed, a box with a choice
    // as cancelled, even if it has no Cancel button.
    return buttons.size() == 1 ? IDOK : IDCANCEL;
}

} // namespace

void InstallMessageBoxWindow()
{
    SetMessageBoxPresenter(&Present);
}
