/*
 * Writes a dialog description into a byte buffer and reads such a buffer back into widgets. The
 * constructor writes the header, each Add call appends one item and raises the count in the
 * header, and BuildDialogInto walks the bytes in the same order with CReader. Writer and reader
 * must agree on field order, widths and padding: a field changed on one side shifts what follows
 * it on the other.
 */
#include "gui/ui/dialogs/DialogTemplate.h"

#include "core/platform/MessageBox.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QLabel>
#include <QtEndian>

namespace {
// The item count follows two 32-bit fields, the style and the extended style: 4 + 4 = 8 bytes.
constexpr int kCountOffset = 8;
}

DialogTemplate::DialogTemplate(const QString& title, std::uint32_t style, int x, int y, int cx, int cy,
                               const QString& fontFace, int pointSize)
{
    // The flag tells the reader that a point size and a face name follow the title, so it is added
    // under the same condition that writes them below.
    DWord(fontFace.isEmpty() ? style : style | DS_SETFONT);
    DWord(0);
    // The item count, raised by AddItem.
    Word(0);
    for (int v : {x, y, cx, cy})
        Word(static_cast<std::uint16_t>(v));
    Word(0); // no menu
    Word(0); // the standard dialog class
    Text(title);
    if (!fontFace.isEmpty()) {
        Word(static_cast<std::uint16_t>(pointSize));
        Text(fontFace);
    }
}

void DialogTemplate::Word(std::uint16_t w)
{
    const std::uint16_t le = qToLittleEndian(w);
    m_buffer.append(reinterpret_cast<const char*>(&le), 2);
}

void DialogTemplate::DWord(std::uint32_t d)
{
    const std::uint32_t le = qToLittleEndian(d);
    m_buffer.append(reinterpret_cast<const char*>(&le), 4);
}

void DialogTemplate::Text(const QString& text)
{
    for (QChar c : text)
        Word(c.unicode());
    Word(0);
}

void DialogTemplate::Align4()
{
    // Items start on a multiple of 4. The header takes 22 bytes up to the title; without a font,
    // the title "A" and its closing zero add 4, and 26 is padded to 28.
    while (m_buffer.size() % 4)
        m_buffer.append('\0');
}

int DialogTemplate::ItemCount() const
{
    return qFromLittleEndian<std::uint16_t>(m_buffer.constData() + kCountOffset);
}

void DialogTemplate::AddItem(std::uint16_t classAtom, const QString& text, std::uint32_t style, std::uint32_t exStyle,
                             int x, int y, int cx, int cy, int id)
{
    Align4();
    DWord(style);
    DWord(exStyle);
    for (int v : {x, y, cx, cy})
        Word(static_cast<std::uint16_t>(v));
    Word(static_cast<std::uint16_t>(id));
    // 0xFFFF announces that the class is given as a number in the next word; the reader accepts no
    // other form.
    Word(0xFFFF);
    Word(classAtom);
    Text(text);
    qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(ItemCount() + 1), m_buffer.data() + kCountOffset);
}

void DialogTemplate::AddButton(const QString& text, std::uint32_t style, std::uint32_t exStyle, int x, int y, int cx,
                               int cy, int id)
{
    AddItem(DLG_ATOM_BUTTON, text, style, exStyle, x, y, cx, cy, id);
    // The zero word closing the item says that no extra data follows; BuildDialogInto reads it as
    // part of the item.
    Word(0);
}

void DialogTemplate::AddEdit(const QString& text, std::uint32_t style, std::uint32_t exStyle, int x, int y, int cx,
                             int cy, int id)
{
    AddItem(DLG_ATOM_EDIT, text, style, exStyle, x, y, cx, cy, id);
    Word(0);
}

void DialogTemplate::AddStatic(const QString& text, std::uint32_t style, std::uint32_t exStyle, int x, int y, int cx,
                               int cy, int id)
{
    AddItem(DLG_ATOM_STATIC, text, style, exStyle, x, y, cx, cy, id);
    Word(0);
}

namespace {

// Reads a template defensively: every read is checked against the buffer's end.
class CReader
{
public:
    explicit CReader(const QByteArray& b) : m_b(b) {}
    bool Word(std::uint16_t& w)
    {
        if (m_pos + 2 > m_b.size())
            return false;
        w = qFromLittleEndian<std::uint16_t>(m_b.constData() + m_pos);
        m_pos += 2;
        return true;
    }
    bool DWord(std::uint32_t& d)
    {
        if (m_pos + 4 > m_b.size())
            return false;
        d = qFromLittleEndian<std::uint32_t>(m_b.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool Text(QString& text)
    {
        text.clear();
        std::uint16_t c = 0;
        while (Word(c)) {
            if (c == 0)
                return true;
            text += QChar(c);
        }
        return false;
    }
    // Rounds up to a multiple of 4, as 26 to 28. The result may lie past the end of the buffer;
    // the next read then fails its check.
    void Align4() { m_pos = (m_pos + 3) & ~qsizetype(3); }

private:
    // Held by reference: the bytes must outlive the reader.
    const QByteArray& m_b;
    qsizetype m_pos = 0;
};

} // namespace

CDlgBase* BuildDialog(const QByteArray& buffer, QWidget* parent)
{
    auto* dialog = new CDlgBase(0, parent);
    if (BuildDialogInto(*dialog, buffer))
        return dialog;
    delete dialog;
    return nullptr;
}

bool BuildDialogInto(CDlgBase& target, const QByteArray& buffer)
{
    CDlgBase* dialog = &target;
    CReader r(buffer);
    std::uint32_t style = 0, exStyle = 0;
    std::uint16_t count = 0, x = 0, y = 0, cx = 0, cy = 0, menu = 0, cls = 0, points = 0;
    QString title, face;
    if (!r.DWord(style) || !r.DWord(exStyle) || !r.Word(count) || !r.Word(x) || !r.Word(y) || !r.Word(cx) ||
        !r.Word(cy) || !r.Word(menu) || !r.Word(cls) || !r.Text(title))
        return false;
    // The font entry is read only to get past it to the items; it is not applied to the dialog.
    if ((style & DS_SETFONT) && (!r.Word(points) || !r.Text(face)))
        return false;
    // The header has been read in full here, so a bad one leaves the target untouched.
    dialog->setWindowTitle(title);
    dialog->setFixedSize(GetDialogTemplateSize(dialog, QSize(cx, cy)));
    for (int i = 0; i < count; ++i) {
        r.Align4();
        std::uint32_t s = 0, ex = 0;
        std::uint16_t ix = 0, iy = 0, icx = 0, icy = 0, id = 0, marker = 0, atom = 0, extra = 0;
        QString text;
        if (!r.DWord(s) || !r.DWord(ex) || !r.Word(ix) || !r.Word(iy) || !r.Word(icx) || !r.Word(icy) || !r.Word(id) ||
            !r.Word(marker) || marker != 0xFFFF || !r.Word(atom) || !r.Text(text) || !r.Word(extra))
            return false;
        QWidget* control = nullptr;
        if (atom == DLG_ATOM_BUTTON) {
            auto* button = new CSparkButton(text, dialog);
            if (id == IDOK)
                QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
            else if (id == IDCANCEL)
                QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
            control = button;
        } else if (atom == DLG_ATOM_EDIT) {
            auto* edit = new CSparkColorEdit(dialog);
            edit->setText(text);
            control = edit;
        } else if (atom == DLG_ATOM_STATIC) {
            control = new QLabel(text, dialog);
        } else {
            // An unknown class is skipped without failing. Its fields are already read, so the
            // next item is still found in the right place.
            continue;
        }
        // Names the control after its id, 5 giving "ctrl5", which is how FindCtrl finds it later.
        SetCtrlId(control, id);
        control->setGeometry(GetDialogTemplateRect(dialog, QRect(ix, iy, icx, icy)));
    }
    return true;
}
