/*
 * Builds a modeless window whose two pickers drive one bit grid. Choosing a meter refills the word
 * picker, and each path ends in OnWordChanged, which hands meter and entry to the grid. The word
 * picker's items and m_words share their indexes, so they are cleared and filled together. Create
 * has to follow the constructor, since it sets the title, fills the meters and picks the first
 * word. CreateFromXml and WriteXml carry meter, word and position from and to a saved element.
 */
#include "gui/tables/statusbits/DlgUsmStatusBits.h"
#include "core/app/AppCore.h"
#include "core/app/MeterRemoval.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/tables/statusbits/StatusBitLayout.h"
#include "core/util/LangStrings.h"
#include "core/util/Monitor.h"
#include "core/util/textids/TablesTextIds.h"
#include "core/util/Xml.h"
#include "gui/tables/statusbits/GridUsmStatusBits.h"
#include "gui/ui/controls/UsmCombo.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

namespace {

constexpr int STATUS_BITS_MARGIN = 10;
constexpr int METER_COMBO_WIDTH = 150;
constexpr int WORD_COMBO_WIDTH = 250;
constexpr int GAP = 10;
constexpr QSize INITIAL_SIZE(420, 400);
constexpr int NAME_STYLE = 1;

// Measures the names of the whole catalogue, not just the shown word's, so that the width still
// fits when another word is picked. Without a catalogue the result is 0.
int WidestBitName()
{
    int widest = 0;
    if (const CMatrixCatalogue* catalogue = MeterCatalogue()) {
        for (const CBitNames* set : catalogue->bitValues) {
            for (int bit = 0; bit < kStatusBits; ++bit)
                widest = std::max(widest, MeasureText(set->GetBitName(bit), NAME_STYLE).width());
        }
    }
    return widest;
}

} // namespace

CDlgUsmStatusBits::CDlgUsmStatusBits(QWidget* parent, CUSM* meter, const QString& initialWord)
    : CDlgBase(IDD, parent)
    , m_meterCombo(new CUsmCombo(this))
    , m_wordCombo(new CSparkColorCombo(this))
    , m_grid(new CGridUsmStatusBits(this))
    , m_meter(meter)
    , m_initialWord(initialWord)
{
    SetCtrlId(m_meterCombo, IDC_USM);
    SetCtrlId(m_wordCombo, IDC_WORD);
    SetCtrlId(m_grid, IDC_GRID);
    // Closing destroys the window, so a pointer from CreateFromXml must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowIcon(QApplication::windowIcon());
    resize(INITIAL_SIZE);
    // activated comes only from the user's own choice. Setting the index in code does not reach
    // these slots, which is why OnMeterChanged calls OnWordChanged itself.
    connect(m_meterCombo, qOverload<int>(&QComboBox::activated), this, [this] { OnMeterChanged(); });
    connect(m_wordCombo, qOverload<int>(&QComboBox::activated), this, [this] { OnWordChanged(); });
}

bool CDlgUsmStatusBits::Create()
{
    setWindowTitle(LoadLangString(IDS_STATUS_BITS_CAPTION));
    m_meterCombo->FillAndSelect(m_meter);
    Layout();
    // The growth is worked out from the grid's size, so Layout has to run first. It runs again
    // after the resize because a window not yet shown gets its resize event only when it is shown.
    const QSize growth = StatusBitWindowGrowth(m_grid->size(), WidestBitName(), SitePathColumns(AppCore()->GetMeters()));
    if (!growth.isNull()) {
        resize(size() + growth);
        Layout();
    }
    OnMeterChanged();
    return true;
}

void CDlgUsmStatusBits::Layout()
{
    const int comboHeight = m_meterCombo->sizeHint().height();
    m_meterCombo->setGeometry(STATUS_BITS_MARGIN, STATUS_BITS_MARGIN, METER_COMBO_WIDTH, comboHeight);
    m_wordCombo->setGeometry(STATUS_BITS_MARGIN + METER_COMBO_WIDTH + GAP, STATUS_BITS_MARGIN, WORD_COMBO_WIDTH, comboHeight);
    const int top = STATUS_BITS_MARGIN + comboHeight + GAP;
    // At the initial width of 420 the grid gets 420 - 2 * 10 = 400. The lower bound of 0 keeps a
    // very small window from giving a negative size.
    m_grid->setGeometry(STATUS_BITS_MARGIN, top, std::max(0, width() - 2 * STATUS_BITS_MARGIN), std::max(0, height() - top - STATUS_BITS_MARGIN));
}

void CDlgUsmStatusBits::resizeEvent(QResizeEvent* e)
{
    CDlgBase::resizeEvent(e);
    Layout();
}

const CBitNames* CDlgUsmStatusBits::GetSelectedSet() const
{
    const int index = m_wordCombo->currentIndex();
    return index >= 0 && index < static_cast<int>(m_words.size()) ? m_words[static_cast<std::size_t>(index)].set : nullptr;
}

void CDlgUsmStatusBits::OnMeterChanged()
{
    m_meter = m_meterCombo->GetSelectedUsm();
    // Noted before the picker is cleared, so that the new meter can show a word of the same title.
    const QString noted = m_wordCombo->currentText();
    m_wordCombo->clear();
    m_words.clear();
    if (m_meter)
        CollectUsmBitNames(m_meter, m_words, true);
    // Three choices in rising order: the first word, the first word with the noted title, and the
    // initial word while there is one. With "A" noted and the titles B, A, A, index 1 is selected.
    // A meter without words gives -1, which empties the grid.
    int selected = m_words.empty() ? -1 : 0;
    int byTitle = -1;
    for (int i = 0; i < static_cast<int>(m_words.size()); ++i) {
        const sBitNameEntry& entry = m_words[static_cast<std::size_t>(i)];
        const QString title = GetBitSetTitle(entry);
        m_wordCombo->addItem(title);
        if (!m_initialWord.isEmpty() && entry.set->macro == m_initialWord)
            selected = i;
        else if (m_initialWord.isEmpty() && byTitle < 0 && title == noted)
            byTitle = i;
    }
    if (m_initialWord.isEmpty() && byTitle >= 0)
        selected = byTitle;
    SetComboDropHeight(m_wordCombo, WORD_DROP_ITEMS);
    m_wordCombo->setCurrentIndex(selected);
    OnWordChanged();
    // Counts for the first fill only; from then on a change of meter goes by the noted title.
    m_initialWord.clear();
}

void CDlgUsmStatusBits::OnWordChanged()
{
    const int index = m_wordCombo->currentIndex();
    const bool valid = m_meter && index >= 0 && index < static_cast<int>(m_words.size());
    // The pointer into m_words holds only until the next refill; the grid copies the entry.
    m_grid->Show(m_meter, valid ? &m_words[static_cast<std::size_t>(index)] : nullptr);
}

void CDlgUsmStatusBits::OnMeterListChanged(sMeterRemoval* removal)
{
    // The picker is refilled for every change of the list; the rest runs only when this window's
    // own meter goes.
    m_meterCombo->FillAndKeep();
    if (!LetsGoOf(m_meter, removal))
        return;
    // A meter that left the site is let go of before it is deleted; the window shows no
    // other meter in its place.
    m_grid->Clear();
    // The grid is cleared first, as it has its own pointer to the meter and a timer that reads
    // through it.
    m_meter = nullptr;
    if (removal)
        removal->closed << windowTitle();
    close();
}

bool CDlgUsmStatusBits::event(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_METER_LIST_CHANGED:
        OnMeterListChanged(MeterRemovalOf(static_cast<CAppEvent*>(e)->lParam()));
        return true;
    case WM_APP_LANGUAGE_CHANGED:
        setWindowTitle(LoadLangString(IDS_STATUS_BITS_CAPTION));
        return true;
    default:
        return CDlgBase::event(e);
    }
}

void CDlgUsmStatusBits::keyPressEvent(QKeyEvent* e)
{
    // Return and Escape keep the window open.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Accepting the key also keeps it from passing on to a parent widget.
        e->accept();
        return;
    default:
        CDlgBase::keyPressEvent(e);
    }
}

CDlgUsmStatusBits* CDlgUsmStatusBits::CreateFromXml(const xmlNode* element)
{
    QString name, word;
    if (!XmlGetChildText(element, "usm", name) || !XmlGetChildText(element, "macro", word))
        return nullptr;
    CUSM* meter = AppCore()->FindUsm(name);
    if (!meter)
        return nullptr;
    auto* window = new CDlgUsmStatusBits(nullptr, meter, word);
    window->Create();
    window->show();
    // Each coordinate only when it is there and a number.
    QPoint at = window->pos();
    XmlGetChildIntClamped(element, "left", at.rx(), -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    XmlGetChildIntClamped(element, "top", at.ry(), -WINDOW_EDGE_LIMIT, WINDOW_EDGE_LIMIT);
    // Only the position is saved, so the size is the one Create worked out. The rectangle is
    // fitted to the monitor before the move.
    QRect rect(at, window->size());
    FitRectToMonitor(rect, rect.width(), rect.height(), false);
    window->move(rect.topLeft());
    return window;
}

void CDlgUsmStatusBits::WriteXml(xmlNode* element) const
{
    // Without a selected word no "macro" is written, and CreateFromXml then returns null for the
    // element.
    XmlAddChildText(element, "usm", m_meter ? m_meter->GetName() : QString());
    if (const CBitNames* set = GetSelectedSet())
        XmlAddChildText(element, "macro", set->macro);
    // A maximised window saves the place it would return to; geometry() stands in when there is no
    // normal geometry.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    XmlAddChildInt(element, "left", normal.left());
    XmlAddChildInt(element, "top", normal.top());
}
