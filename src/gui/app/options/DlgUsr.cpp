/*
 * Builds a page of labelled option controls and loads them once from the application's settings.
 * The constructor creates the controls, lays them out row by row, then fills in the values and
 * finally the texts. Each label is kept with its text id, so a language change message can load
 * the texts again without touching what the user has entered. The methods here only read the
 * settings; edits stay in the controls.
 */
#include "gui/app/options/DlgUsr.h"

#include "core/app/AppCore.h"
#include "core/platform/AppEvent.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/UsersTextIds.h"
#include "gui/app/options/StartScreenCombo.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/widgets/WindowUtils.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Must match the number of names listed in Fill, as it bounds both the selected index and the drop
// height.
constexpr int LANGUAGE_COUNT = 5;

QCheckBox* NewCheckBox(QWidget* parent, int id)
{
    auto* box = new CSparkCheckBox(QString(), parent);
    SetCtrlId(box, id);
    return box;
}

QComboBox* NewCombo(QWidget* parent, int id)
{
    auto* combo = new QComboBox(parent);
    SetCtrlId(combo, id);
    return combo;
}

} // namespace

// The widgets get this page as parent, so Qt deletes them with it. Labels start without text and
// get it from SetTexts at the end.
CDlgUsr::CDlgUsr(QWidget* parent)
    : CDlgChild(parent)
    , m_folder(new QLineEdit(this))
    , m_browse(new QPushButton(QStringLiteral("..."), this))
    , m_startScreen(NewCombo(this, IDC_START_SCREEN))
    , m_language(NewCombo(this, IDC_LANGUAGE))
    , m_csvSeparator(NewCombo(this, IDC_CSV_SEPARATOR))
    , m_csvDecimalPoint(NewCombo(this, IDC_CSV_DECIMAL_POINT))
    , m_remember(NewCheckBox(this, IDC_REMEMBER_FOLDER))
    , m_tooltips(NewCheckBox(this, IDC_TOOLTIPS))
    , m_modbusColumn(NewCheckBox(this, IDC_MODBUS_COLUMN))
    , m_advancedMode(NewCheckBox(this, IDC_ADVANCED_MODE))
    , m_macroFilter(NewCheckBox(this, IDC_MACRO_FILTER))
    , m_dde(NewCheckBox(this, IDC_DDE_SERVER))
    , m_alwaysThisSite(NewCheckBox(this, IDC_ALWAYS_THIS_SITE))
    , m_lowResolution(NewCheckBox(this, IDC_LOW_RESOLUTION))
    , m_logExportFilter(NewCheckBox(this, IDC_LOG_EXPORT_FILTER))
{
    SetCtrlId(m_folder, IDC_USERDATA_DIR);
    SetCtrlId(m_browse, IDC_BROWSE);
    // The grid installs itself as the page's layout, which AddRow fetches again through layout(),
    // so it has to exist before the first row.
    new QGridLayout(this);
    AddRow(IDS_USERDATA_FOLDER, m_folder, m_browse);
    AddRow(IDS_REMEMBER_LAST_FOLDER, m_remember);
    AddRow(IDS_CSV_SEPARATOR, m_csvSeparator);
    AddRow(IDS_CSV_DECIMAL_POINT, m_csvDecimalPoint);
    AddRow(IDS_START_WITH, m_startScreen);
    AddRow(IDS_LANGUAGE, m_language);
    AddRow(IDS_OPT_TOOLTIPS, m_tooltips);
    AddRow(IDS_OPT_MODBUS_COLUMN, m_modbusColumn);
    AddRow(IDS_OPT_ADVANCED_MODE, m_advancedMode);
    AddRow(IDS_OPT_MACRO_FILTER, m_macroFilter);
    AddRow(IDS_OPT_DDE_SERVER, m_dde);
    AddRow(IDS_OPT_ALWAYS_THIS_SITE, m_alwaysThisSite);
    AddRow(IDS_OPT_LOW_RESOLUTION, m_lowResolution);
    AddRow(IDS_OPT_LOG_EXPORT_FILTER, m_logExportFilter);
    connect(m_browse, &QPushButton::clicked, this, &CDlgUsr::OnBrowseFolder);
    Fill();
    SetTexts();
}

// Appends a row with the label in column 0 and the control in column 1. With a second widget the
// two share column 1, and the label is recorded for SetTexts.
QLabel* CDlgUsr::AddRow(unsigned textId, QWidget* control, QWidget* second)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    // Read once before anything is added: putting the label in raises the count, and the control
    // would otherwise land one row lower.
    const int row = grid->rowCount();
    auto* label = new QLabel(this);
    m_labels.emplace_back(label, textId);
    grid->addWidget(label, row, 0);
    if (second) {
        auto* pair = new QHBoxLayout;
        // Stretch 1 gives the spare width to the control, while the second widget keeps its own
        // size.
        pair->addWidget(control, 1);
        pair->addWidget(second);
        grid->addLayout(pair, row, 1);
    } else {
        grid->addWidget(control, row, 1);
    }
    return label;
}

// Meant to run once, from the constructor: the combo entries are appended, so a second run would
// list them twice. Without an application object the combos stay empty and the boxes unchecked.
void CDlgUsr::Fill()
{
    const CAppCore* app = AppCore();
    if (!app)
        return;
    const sProgramSettings& s = app->Settings();
    m_folder->setText(app->GetUserDataDir());
    m_remember->setChecked(s.rememberUdLast);
    FillStartScreenCombo(m_startScreen);
    // An entry's position is the language number that GetLanguage is compared with, from 0 for
    // German to 4 for Spanish, so the order matters.
    for (const unsigned id : {IDS_LANGUAGE_GERMAN, IDS_LANGUAGE_ENGLISH, IDS_LANGUAGE_RUSSIAN, IDS_LANGUAGE_POLISH,
                              IDS_LANGUAGE_SPANISH})
        m_language->addItem(LoadLangString(id));
    // A number outside the list is moved to the nearest end: 7 selects 4 and -1 selects 0.
    m_language->setCurrentIndex(qBound(0, app->GetLanguage(), LANGUAGE_COUNT - 1));
    SetComboDropHeight(m_language, LANGUAGE_COUNT);
    m_csvSeparator->addItems({QStringLiteral(";"), QStringLiteral("TAB")});
    // The flag doubles as the index, false for the first entry and true for the second; the
    // decimal point below works alike.
    m_csvSeparator->setCurrentIndex(s.csvTrennzeichen ? 1 : 0);
    m_csvDecimalPoint->addItems({QStringLiteral("."), QStringLiteral(",")});
    m_csvDecimalPoint->setCurrentIndex(s.csvDezimalpunkt ? 1 : 0);
    m_tooltips->setChecked(s.tooltips);
    m_modbusColumn->setChecked(s.modbusColumn);
    m_advancedMode->setChecked(s.advancedMode);
    m_macroFilter->setChecked(s.useMacroForFiltering);
    m_dde->setChecked(s.enableDdeServer);
    m_lowResolution->setChecked(s.useLowResolutionGfx);
    m_logExportFilter->setChecked(s.useFilterOnLogExport);
    m_alwaysThisSite->setChecked(app->AlwaysUsesThisSite());
    // With a meter from the command line the box still shows its state but cannot be changed.
    m_alwaysThisSite->setEnabled(!app->IsCommandLineMeter());
}

// Replaces texts in place, so the start screen's selection and item data survive a language
// change.
void CDlgUsr::SetTexts()
{
    for (const auto& [label, id] : m_labels)
        label->setText(LoadLangString(id));
    for (int screen = 0; screen < m_startScreen->count(); ++screen)
        m_startScreen->setItemText(screen, LoadLangString(ScreenNameId(screen)));
}

// The language message is handled completely here and does not reach the base class; other events
// go on to it.
bool CDlgUsr::event(QEvent* e)
{
    if (CAppEvent::MessageOf(e) == WM_APP_LANGUAGE_CHANGED) {
        SetTexts();
        return true;
    }
    return CDlgChild::event(e);
}

// Changes the edit field only, and only when a folder was chosen; a cancelled choice leaves the
// old text.
void CDlgUsr::OnBrowseFolder()
{
    QString path;
    const QString start = m_folder->text().isEmpty() ? QDir::homePath() : m_folder->text();
    if (BrowseForFolder(this, path, start, LoadLangString(IDS_CHOOSE_USERDATA_FOLDER), {}))
        m_folder->setText(path);
}
