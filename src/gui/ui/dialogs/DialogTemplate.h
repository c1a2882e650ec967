#pragma once
// A dialog template built in memory, for dialogs whose controls are laid out at run time,
// in the classic binary layout (little-endian, UTF-16 texts). BuildDialog turns it into
// a dialog of the program's look.
#include <QByteArray>
#include <QString>
#include <cstdint>

class CDlgBase;
class QWidget;

constexpr std::uint32_t DS_SETFONT = 0x40;
constexpr std::uint16_t DLG_ATOM_BUTTON = 0x0080, DLG_ATOM_EDIT = 0x0081, DLG_ATOM_STATIC = 0x0082;

class DialogTemplate
{
public:
    // fontFace may be empty (no font entry).
    DialogTemplate(const QString& title, std::uint32_t style, int x, int y, int cx, int cy,
                   const QString& fontFace = QString(), int pointSize = 0);

    void AddButton(const QString& text, std::uint32_t style, std::uint32_t exStyle, int x, int y, int cx, int cy, int id);
    void AddEdit(const QString& text, std::uint32_t style, std::uint32_t exStyle, int x, int y, int cx, int cy, int id);
    void AddStatic(const QString& text, std::uint32_t style, std::uint32_t exStyle, int x, int y, int cx, int cy, int id);
    void AddItem(std::uint16_t classAtom, const QString& text, std::uint32_t style, std::uint32_t exStyle, int x, int y,
                 int cx, int cy, int id);

    const QByteArray& Buffer() const { return m_buffer; }
    int ItemCount() const;

private:
    void Word(std::uint16_t w);
    void DWord(std::uint32_t d);
    void Text(const QString& text);
    void Align4();

    QByteArray m_buffer;
};

// A modal-ready dialog built from a template: buttons, edits and statics at their
// places (dialog units to pixels); the buttons IDOK and IDCANCEL close it. Null when the
// buffer is not a well-formed template.
CDlgBase* BuildDialog(const QByteArray& buffer, QWidget* parent);
// The same into a dialog of the caller's own class: caption, size and controls. False when
// the buffer is not well-formed (the controls read so far stay).
bool BuildDialogInto(CDlgBase& dialog, const QByteArray& buffer);
