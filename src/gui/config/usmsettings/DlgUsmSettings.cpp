/*
 * Fills a fixed-size dialog with the site's meters on the left and the selected meter's settings
 * pages on the right. m_record is the working copy behind all pages: selecting a row loads it from
 * the meter, the shown page writes into it, and ApplyChanges carries it on to the meter or makes a
 * new one. A row stores its CUSM pointer as item data, and null there marks a row not created yet.
 * The list asks before it changes rows, and the answer comes from ApplyChanges, so that entries
 * are settled before m_record is overwritten. While m_listReady is false that question is answered
 * with yes unchecked, which lets the code rebuild the list itself.
 */
#include "gui/config/usmsettings/DlgUsmSettings.h"

#include "core/app/AppCore.h"
#include "core/app/OwnFiles.h"
#include "core/config/usmsettings/ChangedFields.h"
#include "core/config/usmsettings/ConnectionEntries.h"
#include "core/config/usmsettings/MeterNames.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/UserActs.h"
#include "core/util/textids/FileFiltersTextIds.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/UsmSettingsTextIds.h"
#include "gui/config/usmsettings/DlgRenameUsm.h"
#include "gui/config/usmsettings/UsmSettingsChildDialog.h"
#include "gui/config/usmsettings/UsmSettingsTab.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/widgets/AppMessage.h"
#include "gui/ui/widgets/SparkHoverList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int NAME_STYLE = 5;
constexpr int LIST_WIDTH = 200;
constexpr int COLUMN_GAP = 21;      // room for the vertical separator between list and pages
constexpr int SEPARATOR_MARGIN = 10;

// Describes one icon button under the list: its control id, its picture and the text id of its
// tooltip.
struct sIconButton
{
    int id;
    int png;
    unsigned tip;
};
// MakeLayout creates the buttons in this order, left to right, and OnInitDialog reads the table
// again for the tooltips. A new entry also needs a connect in MakeLayout and a decision on when it
// is enabled.
constexpr sIconButton ICON_BUTTONS[] = {
    {CDlgUsmSettings::IDC_TOP, IDP_MOVE_TOP, IDS_MOVE_TO_TOP}, {CDlgUsmSettings::IDC_UP, IDP_MOVE_UP, IDS_MOVE_UP},
    {CDlgUsmSettings::IDC_DOWN, IDP_MOVE_DOWN, IDS_MOVE_DOWN}, {CDlgUsmSettings::IDC_END, IDP_MOVE_END, IDS_MOVE_TO_END},
    {CDlgUsmSettings::IDC_ADD, IDP_ADD, IDS_ADD_USM},          {CDlgUsmSettings::IDC_DELETE, IDP_DELETE, IDS_DELETE_USM}};

QString XmlFilter() { return FileFilter({IDS_FILTER_XML}); }

} // namespace

// MakeLayout has to run before OnInitDialog, which uses the buttons without checking for null.
// Called from a constructor, OnInitDialog resolves to this class's version, even if a class were
// derived from it.
CDlgUsmSettings::CDlgUsmSettings(QWidget* parent, CUSM* preselected, const std::vector<sSerialPortItem>* ports)
    : CDlgBase(IDD, parent)
    , m_list(new CSparkHoverList(this))
    , m_name(new CSparkStatic(this))
    , m_tab(new CUsmSettingsTab(this, ports))
    , m_preselected(preselected)
{
    MakeLayout();
    connect(m_tab, &CSparkTabCtrl::selChanging, this, [this](int, int, bool* allow) { OnTabSelChanging(allow); });
    connect(m_tab, &CSparkTabCtrl::selChanged, this, &CDlgUsmSettings::OnTabSelChanged);
    // Filled at once, so that a caller may work with the list before the dialog is shown.
    OnInitDialog();
}

CDlgUsmSettings::~CDlgUsmSettings() = default;

// Creates the buttons, places everything in a grid and connects the buttons. The list spans grid
// rows 0 and 1 beside the name and the pages; row 1 and column 1 take the spare room, so the pages
// get it.
void CDlgUsmSettings::MakeLayout()
{
    SetCtrlId(m_list, IDC_LIST);
    m_list->SetDlgCtrlID(IDC_LIST);
    m_list->setMinimumWidth(LIST_WIDTH);
    SetCtrlId(m_name, IDC_NAME);
    m_name->SetStyle(NAME_STYLE);

    auto* moves = new QHBoxLayout;
    moves->setSpacing(2);
    for (const sIconButton& b : ICON_BUTTONS) {
        auto* button = new CSparkButton(this);
        SetCtrlId(button, b.id);
        button->SetPng(b.png, true);
        moves->addWidget(button);
    }
    // Only the id is set here; the text comes in OnInitDialog.
    const auto textButton = [this](int id) {
        auto* button = new CSparkButton(this);
        SetCtrlId(button, id);
        return button;
    };
    moves->addWidget(textButton(IDC_RENAME));
    moves->addStretch();
    auto* files = new QHBoxLayout;
    files->addStretch();
    files->addWidget(textButton(IDC_IMPORT));
    files->addWidget(textButton(IDC_EXPORT));
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    for (int id : {IDOK, IDCANCEL, IDC_APPLY})
        closing->addWidget(textButton(id));
    Button(IDOK)->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(COLUMN_GAP);
    grid->setVerticalSpacing(COLUMN_GAP / 2);
    grid->addWidget(m_list, 0, 0, 2, 1);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_tab, 1, 1);
    grid->addLayout(moves, 2, 0);
    grid->addLayout(files, 2, 1);
    grid->addLayout(closing, 3, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    connect(Button(IDC_TOP), &QPushButton::clicked, this, &CDlgUsmSettings::OnMoveToTop);
    connect(Button(IDC_UP), &QPushButton::clicked, this, &CDlgUsmSettings::OnMoveUp);
    connect(Button(IDC_DOWN), &QPushButton::clicked, this, &CDlgUsmSettings::OnMoveDown);
    connect(Button(IDC_END), &QPushButton::clicked, this, &CDlgUsmSettings::OnMoveToEnd);
    connect(Button(IDC_ADD), &QPushButton::clicked, this, &CDlgUsmSettings::OnAdd);
    connect(Button(IDC_DELETE), &QPushButton::clicked, this, &CDlgUsmSettings::OnDelete);
    connect(Button(IDC_RENAME), &QPushButton::clicked, this, &CDlgUsmSettings::OnRename);
    connect(Button(IDC_IMPORT), &QPushButton::clicked, this, &CDlgUsmSettings::OnImport);
    connect(Button(IDC_EXPORT), &QPushButton::clicked, this, &CDlgUsmSettings::OnExport);
    connect(Button(IDC_APPLY), &QPushButton::clicked, this, &CDlgUsmSettings::OnApply);
    connect(Button(IDOK), &QPushButton::clicked, this, &CDlgUsmSettings::accept);
    connect(Button(IDCANCEL), &QPushButton::clicked, this, &CDlgUsmSettings::reject);
}

// Finds a button by its control id; the const_cast is there because FindCtrl is handed a non-const
// parent. An id of another kind of control gives null, and callers in this class don't check, so
// they may pass only ids created in MakeLayout.
CSparkButton* CDlgUsmSettings::Button(int id) const { return qobject_cast<CSparkButton*>(FindCtrl(const_cast<CDlgUsmSettings*>(this), id)); }

bool CDlgUsmSettings::OnInitDialog()
{
    UpdateCaption();
    Button(IDC_RENAME)->setText(LoadLangString(IDS_USM_RENAME));
    Button(IDC_IMPORT)->setText(LoadLangString(IDS_USM_IMPORT));
    Button(IDC_EXPORT)->setText(LoadLangString(IDS_USM_EXPORT));
    Button(IDC_APPLY)->setText(LoadLangString(IDS_APPLY));
    Button(IDOK)->setText(LoadLangString(IDS_OK));
    Button(IDCANCEL)->setText(LoadLangString(IDS_CANCEL));
    for (const sIconButton& b : ICON_BUTTONS)
        ToolTips().SetToolWindow(Button(b.id), LoadLangString(b.tip));
    ToolTips().SetToolWindow(Button(IDC_IMPORT), LoadLangString(IDS_IMPORT_SETTINGS));
    ToolTips().SetToolWindow(Button(IDC_EXPORT), LoadLangString(IDS_EXPORT_SETTINGS));

    // Changing the list needs the Configurator level, and a meter of the command line is the
    // site's only one.
    const CAppCore* app = AppCore();
    m_changesAllowed = app && app->GetUserLevel() >= ActLevel(EAct::SiteMeters) && !app->IsCommandLineMeter();
    // Delete is not in this group because UpdateDeleteButton decides it anew for each selected
    // row. Export stays enabled at every level.
    for (int id : {IDC_ADD, IDC_RENAME, IDC_IMPORT, IDC_TOP, IDC_UP, IDC_DOWN, IDC_END})
        Button(id)->setEnabled(m_changesAllowed);
    FillMeterList();

    CDlgBase::OnInitDialog();
    AddSeparators();
    return true;
}

// Draws three lines halfway between neighbouring controls, from their current positions. With the
// list ending at x = 200 and the pages starting at 221, the vertical line stands at 200 + 21 / 2 =
// 210.
void CDlgUsmSettings::AddSeparators()
{
    // Laid out as the dialog opens: the lines follow the controls' places, so the size stays.
    layout()->setGeometry(rect());
    setFixedSize(size());
    CSparkButton* add = Button(IDC_ADD);
    CSparkButton* ok = Button(IDOK);
    const int addBottom = add->y() + add->height();
    const int rowLine = addBottom + (ok->y() - addBottom) / 2;
    AddSeparatorBetweenWnds(add, ok);
    const int listRight = m_list->x() + m_list->width();
    const int x = listRight + (m_tab->x() - listRight) / 2;
    // The height leaves out the margin twice, once for the start at the top and once to end above
    // the horizontal line: with rowLine at 500 it is 480 high, from 10 to 490.
    AddSeparatorRect(QRect(x, SEPARATOR_MARGIN, 1, rowLine - 2 * SEPARATOR_MARGIN));
    const int nameBottom = m_name->y() + m_name->height();
    AddSeparatorRect(QRect(m_tab->x(), nameBottom + (m_tab->y() - nameBottom) / 2, m_tab->width(), 1));
}

void CDlgUsmSettings::showEvent(QShowEvent* e)
{
    CDlgBase::showEvent(e);
    // Shown, the controls live in the dialog's content, which then hears the list.
    if (Content() != this)
        Content()->installEventFilter(this);
    // A dialog can be shown more than once; m_explained keeps the explanation to the first time.
    if (m_explain && !m_explained) {
        m_explained = true;
        const QString problem = ConnectionProblem(RowMeter(m_list->GetCurSel()));
        if (!problem.isEmpty()) {
            // After the dialog is on the screen, so that the box stands over it.
            QTimer::singleShot(0, this, [this, problem] {
                // The row is read again because this runs later from the event loop, when the
                // selection may have changed. With the dialog as context object, Qt drops the call
                // if the dialog is destroyed first.
                const CUSM* meter = RowMeter(m_list->GetCurSel());
                if (meter)
                    ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s %s:\n%s", LoadLangString(IDS_USM),
                                      meter->GetName(), problem);
            });
        }
    }
}

// Runs the stored connection through the reader of connection entries, together with the
// connections of the other meters, and returns only its message. The reader gets a local copy of
// the settings, so nothing it writes there reaches the meter.
QString CDlgUsmSettings::ConnectionProblem(const CUSM* meter)
{
    if (!meter || !AppCore())
        return {};
    sUsmSettings record = meter->GetSettings();
    return ReadConnectionEntries(EntriesOfRecord(record), OtherConnections(AppCore()->GetMeters(), meter), record)
        .message;
}

// The caption names the current page; a negative index, when no tab is selected, counts as page 0.
void CDlgUsmSettings::UpdateCaption()
{
    setWindowTitle(LoadLangString(IDS_USM_SETTINGS) + QStringLiteral(" : ")
                   + CUsmSettingsTab::PageTitle(std::max(0, m_tab->GetCurSel())));
}

// Null has two meanings here: the row is out of range, or it is not created yet. Code that must
// tell them apart checks the row number as well, as UpdateDeleteButton does.
CUSM* CDlgUsmSettings::RowMeter(int row) const
{
    if (row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    return static_cast<CUSM*>(m_list->GetItemData(row));
}

QString CDlgUsmSettings::GetShownName() const { return m_name->text(); }

QStringList CDlgUsmSettings::RowTexts() const
{
    QStringList texts;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        texts << m_list->GetItemText(row);
    return texts;
}

// The meter is attached at the index InsertItem returns, not at the one asked for.
void CDlgUsmSettings::AddRow(int index, const QString& text, CUSM* meter)
{
    const int row = m_list->InsertItem(index, text);
    m_list->SetItemData(row, meter);
}

// Hands m_record to every page, not just the shown one, so that a page opened later already holds
// the current values. Pages find changes by comparing their controls with m_record, so call this
// whenever m_record is replaced.
void CDlgUsmSettings::ShowRecord()
{
    CUSM* meter = RowMeter(m_list->GetCurSel());
    for (int i = 0; i < CUsmSettingsTab::PAGE_COUNT; ++i)
        m_tab->Page(i)->ShowSettings(m_record, meter);
    UpdateDeleteButton();
}

void CDlgUsmSettings::UpdateDeleteButton()
{
    // The site keeps at least one meter; a row not created yet may always go.
    const int row = m_list->GetCurSel();
    const bool newRow = row >= 0 && !RowMeter(row);
    const std::size_t meters = AppCore() ? AppCore()->GetMeters().size() : 0;
    // With one meter and one new row, Delete is enabled on the new row and disabled on the meter;
    // with two meters it is enabled on both.
    Button(IDC_DELETE)->setEnabled(m_changesAllowed && row >= 0 && (newRow || meters > 1));
}

// Rebuilds the list from the site's meters in their order and selects m_preselected, or the first
// row if that meter is not found. A site without meters gets a new row through OnAdd. m_listReady
// stays false throughout, so the pages' old entries are not applied to a meter of the new list.
void CDlgUsmSettings::FillMeterList()
{
    m_listReady = false;
    m_list->DeleteAllItems();
    const std::vector<CUSM*> meters = AppCore() ? AppCore()->GetMeters() : std::vector<CUSM*>();
    int selected = 0;
    for (CUSM* meter : meters) {
        // The item count before the insertion is the row this meter is about to get.
        if (meter == m_preselected)
            selected = m_list->GetItemCount();
        AddRow(m_list->GetItemCount(), meter->GetName(), meter);
    }
    if (meters.empty())
        OnAdd();
    else
        m_list->SetCurSel(selected, true);
    m_list->UpdateScrollBars();
    m_listReady = true;
}

// The list's messages can reach the dialog itself or its content widget, so this and eventFilter
// both pass them to OnListMessage.
bool CDlgUsmSettings::event(QEvent* e)
{
    if (OnListMessage(e))
        return true;
    return CDlgBase::event(e);
}

bool CDlgUsmSettings::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Content() && OnListMessage(e))
        return true;
    return CDlgBase::eventFilter(watched, e);
}

// Handles the list's two messages and returns false for everything else, which then takes the
// normal way. The cast to CAppEvent is made only after MessageOf has recognised the message.
bool CDlgUsmSettings::OnListMessage(QEvent* e)
{
    switch (CAppEvent::MessageOf(e)) {
    case WM_APP_HOVERLIST_QUERY:
        // The result is reversed: 0 lets the list go to the row, 1 keeps it where it is.
        SetAppMessageResult(e, OnListQuery(static_cast<int>(static_cast<CAppEvent*>(e)->lParam())) ? 0 : 1);
        return true;
    case WM_APP_HOVERLIST_CLICKED:
        OnListClicked();
        return true;
    default:
        return false;
    }
}

// A click on the row already selected does not apply the page. For any other row the shown page
// must be settled first, since OnListClicked then overwrites m_record.
bool CDlgUsmSettings::OnListQuery(int row)
{
    return !m_listReady || row == m_list->GetCurSel() || ApplyChanges(true);
}

void CDlgUsmSettings::OnListClicked()
{
    const int row = m_list->GetCurSel();
    if (row < 0)
        return;
    if (CUSM* meter = RowMeter(row)) {
        m_record = meter->GetSettings();
        m_name->setText(meter->GetName());
        ShowRecord();
        return;
    }
    // The row not created yet keeps what the pages show.
    UpdateDeleteButton();
}

// The tab moves on only if the page being left could be applied or its entries were discarded.
void CDlgUsmSettings::OnTabSelChanging(bool* allow) { *allow = ApplyChanges(true); }

void CDlgUsmSettings::OnTabSelChanged(int index)
{
    if (QWidget* page = m_tab->Page(index))
        page->setFocus();
    UpdateCaption();
}

// Settles the shown page in three steps: the page writes its entries into m_record, the user level
// is checked where needed, and the result updates the meter or creates one. True means that the
// caller may go on. False means that it must stop: the user stays on the page, the right was
// refused, the meter was changed elsewhere or could not be created, or the dialog is already
// closing. ask is passed to the page, which may then ask before saving.
bool CDlgUsmSettings::ApplyChanges(bool ask)
{
    const int row = m_list->GetCurSel();
    if (row < 0 || !AppCore())
        return true;
    // What the page showed: only what its user changed from it is written.
    const sUsmSettings shown = m_record;
    // Only the shown page is read; the others were settled when they were left.
    const int result = m_tab->ShownPage()->ValidateToRecord(m_record, ask);
    if (result == PAGE_STAY)
        return false;
    CUSM* meter = RowMeter(row);
    // The limits page's changes, and a meter beside the site's first, need their level now.
    const bool limits = m_tab->GetCurSel() == CUsmSettingsTab::PAGE_LIMITS;
    const bool limitsChanged = result == PAGE_CHANGED && meter && limits;
    // The first meter of an empty site needs no pass and goes to AddFirstUsm below. As soon as the
    // site has one meter, a new row needs the SiteMeters right.
    const bool besideFirst = result == PAGE_CHANGED && !meter && !AppCore()->GetMeters().empty();
    // A pass is moved into the call that uses it, so it serves for one action. Whether limitsPass
    // is held also decides below between UpdateUsm and UpdateUsmKeepingLimits.
    std::optional<CActPass<EAct::MeterLimits>> limitsPass =
        limitsChanged ? MayActOrTell<EAct::MeterLimits>(this) : std::optional<CActPass<EAct::MeterLimits>>();
    std::optional<CActPass<EAct::SiteMeters>> sitePass =
        besideFirst ? MayActOrTell<EAct::SiteMeters>(this) : std::optional<CActPass<EAct::SiteMeters>>();
    if ((limitsChanged && !limitsPass) || (besideFirst && !sitePass)) {
        // The page has already written into m_record, so for a refused change the meter's own
        // settings are loaded back. A new row has none to go back to and keeps its entries.
        if (meter)
            m_record = meter->GetSettings();
        ShowRecord();
        return false;
    }
    if (result == PAGE_UNCHANGED) {
        if (meter)
            return true;
        // A new row whose entries were discarded goes; with it the last row, the dialog.
        m_listReady = false;
        // With m_listReady false, the change of selection caused by the deletion cannot lead back
        // into ApplyChanges.
        m_list->DeleteItem(row);
        m_list->UpdateScrollBars();
        if (m_list->GetItemCount() == 0) {
            // The dialog is closed here, and false keeps accept from closing it a second time with
            // OK.
            done(QDialog::Rejected);
            return false;
        }
        // The new row was the last one, so this selects the row that stood above it.
        m_list->SetCurSel(m_list->GetItemCount() - 1, true);
        m_listReady = true;
        return true;
    }
    if (meter) {
        // Onto the meter's settings as they stand now: another window may have changed them.
        sUsmSettings merged = meter->GetSettings();
        // Three states meet here: shown is what the page displayed, m_record what the user made of
        // it, and merged what the meter holds now. On a clash nothing is written; the user is
        // told, the pages go back to the meter's settings, and false keeps the user there to see
        // them.
        const bool clash = !PutChangedFields(shown, m_record, merged);
        if (clash)
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_USM_CHANGED_ELSEWHERE),
                              meter->GetName());
        else if (limitsPass)
            AppCore()->UpdateUsm(std::move(*limitsPass), meter, merged);
        else
            AppCore()->UpdateUsmKeepingLimits(meter, merged);
        // The pages show what stands now, so that the next page compares with it.
        m_record = meter->GetSettings();
        ShowRecord();
        return !clash;
    }
    QString refusal;
    const QString name = m_list->GetItemText(row);
    // The name comes from the row's text, which OnRename may have changed since the row was added.
    meter = sitePass ? AppCore()->AddUsm(std::move(*sitePass), m_record, name, 0, 0, true, &refusal)
                     : AppCore()->AddFirstUsm(m_record, name, 0, 0, true, &refusal);
    if (!meter) {
        // The site may have filled since the row was added: the row stays with the reason.
        if (!refusal.isEmpty())
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", refusal);
        return false;
    }
    // From here on RowMeter finds the meter, so the next apply updates it instead of creating a
    // second one.
    m_list->SetItemData(row, meter);
    // The pages now show a meter: its link state, its reference database.
    ShowRecord();
    return true;
}

// OK saves without asking, and the dialog stays open if the page could not be applied.
void CDlgUsmSettings::accept()
{
    if (ApplyChanges(false))
        CDlgBase::accept();
}

void CDlgUsmSettings::OnApply() { ApplyChanges(false); }

// Adds a row without a meter; the meter is created only when ApplyChanges accepts the page. The
// shown page is applied first, except when FillMeterList calls this with m_listReady false.
// Because an older new row is created or removed by that step, at most one such row exists, and it
// is the last.
void CDlgUsmSettings::OnAdd()
{
    if (m_listReady && !ApplyChanges(true))
        return;
    // The names are collected after ApplyChanges, which may just have removed a row.
    const QString name = NextNewMeterName(LoadLangString(IDS_NEW_USM), RowTexts());
    if (AppCore()) {
        // A full site gets no new row.
        if (const QString refusal = AppCore()->CheckNewUsm(name); !refusal.isEmpty()) {
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, u"%s", refusal);
            return;
        }
    }
    // The new row starts with the settings shown before it, without the address and the port,
    // which belong to the other meter's connection.
    m_record.ipAddress.clear();
    m_record.comPort.clear();
    if (m_tab->GetCurSel() != CUsmSettingsTab::PAGE_MODBUS) {
        m_tab->SetCurSel(CUsmSettingsTab::PAGE_MODBUS);
        OnTabSelChanged(CUsmSettingsTab::PAGE_MODBUS);
    }
    // The former value is put back instead of true, because FillMeterList is still at work when it
    // calls this.
    const bool ready = m_listReady;
    m_listReady = false;
    AddRow(m_list->GetItemCount(), name, nullptr);
    m_list->UpdateScrollBars();
    m_name->setText(name);
    // The name and the pages are set here directly, since OnListClicked leaves both alone for a
    // row without a meter.
    m_list->SetCurSel(m_list->GetItemCount() - 1, false);
    m_list->EnsureVisible(m_list->GetCurSel());
    m_listReady = ready;
    ShowRecord();
}

// A row without a meter is simply taken out, together with its entries. For a meter, the waiting
// dialogs, the other windows, the user and the user level must all agree before RemoveUsm; each
// refusal leaves list and site unchanged.
void CDlgUsmSettings::OnDelete()
{
    const int row = m_list->GetCurSel();
    // The button's state holds for every caller: the level, and the site's last meter.
    if (row < 0 || !AppCore() || !Button(IDC_DELETE)->isEnabled())
        return;
    if (CUSM* meter = RowMeter(row)) {
        if (RefuseWhileDialogsWait())
            return;
        // Another window may hold the meter (a running recording): it keeps it silently.
        bool allow = true;
        // Receivers get the address of the local allow and can clear it to refuse, so the message
        // has to be handled before this call returns.
        AppCore()->SendMessageToAllFrames(WM_APP_QUERY_REMOVE_METER, reinterpret_cast<std::uintptr_t>(meter),
                                          reinterpret_cast<std::intptr_t>(&allow));
        if (!allow)
            return;
        if (ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, LoadLangString(IDS_DELETE_USM_QUESTION),
                              meter->GetName())
            != IDYES)
            return;
        std::optional<CActPass<EAct::SiteMeters>> pass = MayActOrTell<EAct::SiteMeters>(this);
        if (!pass)
            return;
        AppCore()->RemoveUsm(std::move(*pass), meter);
    }
    m_listReady = false;
    m_list->DeleteItem(row);
    m_list->UpdateScrollBars();
    if (m_list->GetItemCount() == 0) {
        // Only the row not created yet was there.
        done(QDialog::Rejected);
        return;
    }
    // Selects the row above the deleted one: after row 2 that is row 1, after row 0 the new row 0.
    // m_listReady is still false, so the deleted meter's entries are not applied to its neighbour.
    m_list->SetCurSel(row > 0 ? row - 1 : 0, true);
    m_listReady = true;
}

// Stops at the first waiting dialog that is neither this one nor inside it, and names it by its
// window title.
bool CDlgUsmSettings::RefuseWhileDialogsWait()
{
    for (QWidget* dialog : WaitingDialogs()) {
        if (dialog == this || isAncestorOf(dialog))
            continue;
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, LoadLangString(IDS_METER_DELETE_WAITS), dialog->windowTitle());
        return true;
    }
    return false;
}

// A meter is renamed in the site first, and the row follows only if that worked. For a row not
// created yet only the text changes, which ApplyChanges later uses as the meter's name.
void CDlgUsmSettings::OnRename()
{
    const int row = m_list->GetCurSel();
    if (row < 0)
        return;
    CUSM* meter = RowMeter(row);
    CDlgRenameUsm dialog(this, meter, m_list->GetItemText(row));
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.GetNewName();
    if (meter && AppCore()) {
        std::optional<CActPass<EAct::SiteMeters>> pass = MayActOrTell<EAct::SiteMeters>(this);
        if (!pass || !AppCore()->RenameUsm(std::move(*pass), meter, name))
            return;
    }
    m_list->SetItemText(row, name);
    m_name->setText(name);
}

// Moves a meter in the site and its row in the list. Row numbers serve as site positions, which
// holds because FillMeterList keeps the site's order and a row not created yet stands last; such a
// row can be neither moved nor passed. Targets outside the list are ignored, so the callers need
// not check the ends.
void CDlgUsmSettings::MoveMeter(int from, int to)
{
    const int rows = m_list->GetItemCount();
    if (to < 0 || to >= rows || to == from || !RowMeter(from) || !RowMeter(to) || !AppCore())
        return;
    std::optional<CActPass<EAct::SiteMeters>> pass = MayActOrTell<EAct::SiteMeters>(this);
    if (!pass)
        return;
    AppCore()->MoveUsm(std::move(*pass), from, to);
    // Pointer and text are read before DeleteItem, which takes them away with the row.
    CUSM* meter = RowMeter(from);
    const QString text = m_list->GetItemText(from);
    m_listReady = false;
    m_list->DeleteItem(from);
    // The target is the place after the removal: with A B C D, moving row 1 to 3 first leaves A C
    // D and then gives A C D B.
    AddRow(to, text, meter);
    // The same meter is selected again at its new row, so m_record and the pages need no reload.
    m_list->SetCurSel(to, false);
    m_list->EnsureVisible(to);
    m_listReady = true;
}

void CDlgUsmSettings::OnMoveToTop()
{
    const int row = m_list->GetCurSel();
    if (row > 0)
        MoveMeter(row, 0);
}

// On the first row the target is -1, which MoveMeter ignores.
void CDlgUsmSettings::OnMoveUp() { MoveMeter(m_list->GetCurSel(), m_list->GetCurSel() - 1); }

// On the last row the target equals the row count, and with no selection the source row is -1;
// MoveMeter ignores both.
void CDlgUsmSettings::OnMoveDown() { MoveMeter(m_list->GetCurSel(), m_list->GetCurSel() + 1); }

void CDlgUsmSettings::OnMoveToEnd() { MoveMeter(m_list->GetCurSel(), m_list->GetItemCount() - 1); }

// Applies the shown page first, so that the file includes its entries; if that fails, nothing is
// exported.
void CDlgUsmSettings::OnExport()
{
    if (m_listReady && !ApplyChanges(true))
        return;
    CAppCore* app = AppCore();
    if (!app)
        return;
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, false, QStringLiteral("xml"), QString(), OFN_OVERWRITEPROMPT,
                                       XmlFilter(), this);
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    dialog.setDirectory(app->GetUserDataDir());
    dialog.setWindowTitle(LoadLangString(IDS_EXPORT_SETTINGS));
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const QString path = dialog.GetPathName();
    // The chosen path is checked before the site is written to it.
    if (MayWriteNamedFile(path, this))
        app->SaveSiteFile(path);
}

// Replaces the site's meters by those of a file, after the file choice, a question and the level
// check, in this order. The shown page is not applied first: its open entries are lost when the
// list is filled again.
void CDlgUsmSettings::OnImport()
{
    CAppCore* app = AppCore();
    if (!app || RefuseWhileDialogsWait())
        return;
    const std::unique_ptr<CSparkFileDialog> made =
        MakeQtDialog<CSparkFileDialog>(this, true, QStringLiteral("xml"), QString(), OFN_FILEMUSTEXIST, XmlFilter(),
                                       this);
    if (!made)
        return;
    CSparkFileDialog& dialog = *made;
    dialog.setDirectory(app->GetUserDataDir());
    dialog.setWindowTitle(LoadLangString(IDS_IMPORT_SETTINGS));
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    if (ShowMessageBoxFor(this, MB_YESNO | MB_ICONQUESTION, u"%s", LoadLangString(IDS_ARE_YOU_SURE)) != IDYES)
        return;
    std::optional<CActPass<EAct::SiteMeters>> pass = MayActOrTell<EAct::SiteMeters>(this);
    if (!pass)
        return;
    // The meters may be others afterwards: the list starts again at its first row.
    m_preselected = nullptr;
    app->ImportSiteFile(std::move(*pass), dialog.GetPathName());
    FillMeterList();
}
