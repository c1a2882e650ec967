/*
 * Lets the user choose printer, paper, orientation and print area, and keeps one QPrinter in step
 * with those choices for the caller to print with. The constructor builds the controls and calls
 * OnInitDialog, which loads the program settings and fills the printer list; each change of
 * printer then refills the lists of paper sizes and sources. Paper and orientation reach the
 * printer through ApplyPaper, which runs before the system's page dialog and again on OK. The
 * settings take the entered values on OK, once the four numbers have passed their checks.
 */
#include "gui/widgets/chart/PEPrint.h"

#include "core/app/AppCore.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/WidgetsTextIds.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/OpenOrReport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel* Label(QWidget* parent, int id, unsigned textId)
{
    return WithCtrlId(new QLabel(LoadLangString(textId), parent), id);
}

} // namespace

// The controls start as children of the dialog and move into their group boxes below, either by
// setParent or by being added to a box's layout.
CPEPrint::CPEPrint(QWidget* parent, const QString& title)
    : CDlgBase(IDD, parent), m_title(title), m_printer(QPrinter::HighResolution),
      m_printers(WithCtrlId(new QComboBox(this), IDC_PRINTER)), m_paperSizes(WithCtrlId(new QComboBox(this), IDC_PAPER_SIZE)),
      m_paperSources(WithCtrlId(new QComboBox(this), IDC_PAPER_SOURCE)),
      m_status(WithCtrlId(new QLabel(this), IDC_STATUS)),
      m_type(WithCtrlId(new QLabel(this), IDC_TYPE)), m_location(WithCtrlId(new QLabel(this), IDC_LOCATION)),
      m_comment(WithCtrlId(new QLabel(this), IDC_COMMENT)),
      m_portrait(WithCtrlId(new QRadioButton(LoadLangString(IDS_PRINT_PORTRAIT), this), IDC_PORTRAIT)),
      m_landscape(WithCtrlId(new QRadioButton(LoadLangString(IDS_PRINT_LANDSCAPE), this), IDC_LANDSCAPE)),
      m_width(WithCtrlId(new CSparkColorEdit(this), IDC_WIDTH)), m_height(WithCtrlId(new CSparkColorEdit(this), IDC_HEIGHT)),
      m_top(WithCtrlId(new CSparkColorEdit(this), IDC_TOP)), m_left(WithCtrlId(new CSparkColorEdit(this), IDC_LEFT))
{
    auto* printerBox = WithCtrlId(new QGroupBox(LoadLangString(IDS_PRINT_PRINTER), this), IDC_PRINTER_GROUP);
    auto* properties = WithCtrlId(new QPushButton(LoadLangString(IDS_PRINT_PROPERTIES), printerBox), IDC_PROPERTIES);
    auto* printerGrid = new QGridLayout(printerBox);
    printerGrid->addWidget(Label(printerBox, IDC_NAME_LABEL, IDS_PRINT_NAME), 0, 0);
    printerGrid->addWidget(m_printers, 0, 1);
    printerGrid->addWidget(properties, 0, 2);
    // Runs parallel to values: row i labels values[i], one grid row lower because row 0 holds the
    // printer list.
    const std::pair<int, unsigned> rows[] = {{IDC_STATUS_LABEL, IDS_PRINT_STATUS},
                                             {IDC_TYPE_LABEL, IDS_PRINT_TYPE},
                                             {IDC_LOCATION_LABEL, IDS_PRINT_LOCATION},
                                             {IDC_COMMENT_LABEL, IDS_PRINT_COMMENT}};
    QLabel* values[] = {m_status, m_type, m_location, m_comment};
    for (int i = 0; i < 4; ++i)
    {
        printerGrid->addWidget(Label(printerBox, rows[i].first, rows[i].second), i + 1, 0);
        values[i]->setParent(printerBox);
        printerGrid->addWidget(values[i], i + 1, 1, 1, 2);
    }

    auto* paperBox = WithCtrlId(new QGroupBox(LoadLangString(IDS_PRINT_PAPER), this), IDC_PAPER_GROUP);
    auto* paperGrid = new QGridLayout(paperBox);
    paperGrid->addWidget(Label(paperBox, IDC_PAPER_SIZE_LABEL, IDS_PRINT_PAPER_SIZE), 0, 0);
    paperGrid->addWidget(m_paperSizes, 0, 1);
    paperGrid->addWidget(Label(paperBox, IDC_PAPER_SOURCE_LABEL, IDS_PRINT_SOURCE), 1, 0);
    m_paperSources->setParent(paperBox);
    paperGrid->addWidget(m_paperSources, 1, 1);

    auto* orientationBox = WithCtrlId(new QGroupBox(LoadLangString(IDS_PRINT_ORIENTATION), this), IDC_ORIENTATION_GROUP);
    auto* orientation = new QVBoxLayout(orientationBox);
    // Both buttons become children of the box here. Radio buttons with the same parent exclude
    // each other, so checking one unchecks the other, and the code elsewhere never has to uncheck
    // any.
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);

    auto* areaBox = WithCtrlId(new QGroupBox(LoadLangString(IDS_PRINT_AREA), this), IDC_AREA_GROUP);
    auto* areaGrid = new QGridLayout(areaBox);
    const std::pair<int, unsigned> areaRows[] = {{IDC_WIDTH_LABEL, IDS_PRINT_WIDTH},
                                                 {IDC_HEIGHT_LABEL, IDS_PRINT_HEIGHT},
                                                 {IDC_TOP_LABEL, IDS_PRINT_TOP_MARGIN},
                                                 {IDC_LEFT_LABEL, IDS_PRINT_LEFT_MARGIN}};
    // Must keep the order of areaRows, since the loop pairs label and edit by index.
    CSparkColorEdit* edits[] = {m_width, m_height, m_top, m_left};
    for (int i = 0; i < 4; ++i)
    {
        areaGrid->addWidget(Label(areaBox, areaRows[i].first, areaRows[i].second), i, 0);
        edits[i]->setParent(areaBox);
        areaGrid->addWidget(edits[i], i, 1);
        // The unit labels take the ids 1124 to 1127, just below IDC_TOP_LABEL at 1128; a fifth row
        // would collide with it.
        areaGrid->addWidget(Label(areaBox, IDC_MM_FIRST + i, IDS_PRINT_MM), i, 2);
    }

    auto* ok = WithCtrlId(new QPushButton(LoadLangString(IDS_OK), this), IDOK);
    auto* cancel = WithCtrlId(new QPushButton(LoadLangString(IDS_CANCEL), this), IDCANCEL);
    auto* help = WithCtrlId(new QPushButton(LoadLangString(IDS_PRINT_HELP), this), IDC_HELP);
    ok->setDefault(true);
    auto* lower = new QHBoxLayout;
    lower->addWidget(paperBox, 2);
    lower->addWidget(orientationBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addLayout(lower);
    layout->addWidget(areaBox);
    layout->addLayout(buttons);

    // Connected before the list is filled, so adding the first printer already triggers
    // OnPrinterChanged.
    connect(m_printers, &QComboBox::currentIndexChanged, this, &CPEPrint::OnPrinterChanged);
    connect(properties, &QPushButton::clicked, this, &CPEPrint::OnProperties);
    connect(ok, &QPushButton::clicked, this, &CPEPrint::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CPEPrint::reject);
    connect(help, &QPushButton::clicked, this, &CPEPrint::OnHelp);
    // Needs the controls, the layout and the connections to be in place.
    OnInitDialog();
}

// Loads the settings into the controls. The printer has to be chosen before the orientation is
// set, because the radio buttons are checked from the printer's resulting page layout.
bool CPEPrint::OnInitDialog()
{
    setWindowTitle(Sprintf(LoadLangString(IDS_PRINT_CAPTION), m_title));
    sProgramSettings& settings = AppCore()->Settings();
    // The raised value goes back into the settings as well: a stored width of 0 becomes 20 there
    // and in the field.
    settings.pePrintBreite = std::max(settings.pePrintBreite, MIN_PRINT_SIZE_MM);
    settings.pePrintHoehe = std::max(settings.pePrintHoehe, MIN_PRINT_SIZE_MM);
    m_width->SetInt(settings.pePrintBreite);
    m_height->SetInt(settings.pePrintHoehe);
    m_left->SetInt(settings.pePrintRandLinks);
    m_top->SetInt(settings.pePrintRandOben);
    FillPrinters();
    // A stored value that is neither 1 nor 2 leaves the printer's own orientation alone, and the
    // radio button then shows that one.
    if (settings.pePrintOrientierung == ORIENTATION_LANDSCAPE)
        m_printer.setPageOrientation(QPageLayout::Landscape);
    else if (settings.pePrintOrientierung == ORIENTATION_PORTRAIT)
        m_printer.setPageOrientation(QPageLayout::Portrait);
    (m_printer.pageLayout().orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    // The dialog takes its size once the lists are filled, so that their texts fit.
    CDlgBase::OnInitDialog();
    SkinButtons();
    return true;
}

// Lists the system's printers and selects the default one, or the first when the default is not in
// the list.
void CPEPrint::FillPrinters()
{
    const QString preferred = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        m_printers->addItem(info.printerName());
    const int index = m_printers->findText(preferred);
    m_printers->setCurrentIndex(index >= 0 ? index : 0);
    // Called directly because the signal comes only when the index changes. With no printers at
    // all the index stays at -1, and this call is what shows the "no printer" text.
    OnPrinterChanged();
}

// Brings m_printer, the information labels and both paper lists in line with the chosen printer.
void CPEPrint::OnPrinterChanged()
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_printers->currentText());
    // An empty or unknown name gives a null info. The sources are still refilled, so that list has
    // at least the automatic source.
    if (info.isNull())
    {
        m_status->setText(LoadLangString(IDS_PRINT_NO_PRINTER));
        m_type->clear();
        m_location->clear();
        m_comment->clear();
        FillPaperSources();
        return;
    }
    // Must come before FillPaperSources, which asks m_printer and not info for its sources.
    m_printer.setPrinterName(info.printerName());
    FillPaperSources();
    m_status->setText(LoadLangString(info.state() == QPrinter::Active ? IDS_PRINT_BUSY : IDS_PRINT_READY));
    m_type->setText(info.makeAndModel());
    m_location->setText(info.location());
    m_comment->setText(info.description());
    m_paperSizes->clear();
    for (const QPageSize& size : info.supportedPageSizes())
        m_paperSizes->addItem(size.name(), QVariant::fromValue(size));
    // The default size is found by its name; if it is missing, the first entry is taken. With an
    // empty list the index stays at -1, which ApplyPaper checks for.
    const int current = m_paperSizes->findText(info.defaultPageSize().name());
    m_paperSizes->setCurrentIndex(std::max(current, 0));
}

// Rebuilds m_sources and the combo box together, so that an index in one is valid in the other.
void CPEPrint::FillPaperSources()
{
    const int remembered = AppCore()->Settings().pePrintQuelle;
    m_paperSources->clear();
    m_sources = PaperSourcesOf(m_printer);
    for (const sPaperSource& source : m_sources)
        m_paperSources->addItem(source.name, source.bin);
    // The remembered bin wins, then the automatic source, then the first entry. With 4 remembered
    // and bins 1, 2 and 7 offered, index is -1 and automatic is 2, so the third entry is selected.
    const int index = m_paperSources->findData(remembered);
    const int automatic = std::max(m_paperSources->findData(PAPER_BIN_AUTO), 0);
    m_paperSources->setCurrentIndex(index >= 0 ? index : automatic);
}

// The returned pointer points into m_sources and is valid until FillPaperSources runs again.
const sPaperSource* CPEPrint::ChosenSource() const
{
    // An index of -1 (nothing selected) becomes the largest size_t, so the one comparison below
    // also covers that case and gives null.
    const auto index = static_cast<std::size_t>(m_paperSources->currentIndex());
    return index < m_sources.size() ? &m_sources[index] : nullptr;
}

void CPEPrint::OnProperties()
{
    // Lets the system's dialog open with the choices made here so far.
    ApplyPaper();
    QPageSetupDialog dialog(&m_printer, this);
    // The radio buttons must follow the printer, since ApplyPaper on OK sets the orientation from
    // them again.
    if (dialog.exec() == QDialog::Accepted)
        (m_printer.pageLayout().orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
}

// Copies the paper size, source and orientation from the controls to m_printer. A list without a
// selection leaves that property of the printer as it was.
void CPEPrint::ApplyPaper()
{
    if (m_paperSizes->currentIndex() >= 0)
        m_printer.setPageSize(m_paperSizes->currentData().value<QPageSize>());
    if (const sPaperSource* source = ChosenSource())
        m_printer.setPaperSource(source->source);
    m_printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// An output file counts too, so printing to PDF works without a named printer.
bool CPEPrint::HasPrinter() const
{
    return !m_printer.printerName().isEmpty() || !m_printer.outputFileName().isEmpty();
}

// Gives null when the control with this id is not a CSparkColorEdit.
CSparkColorEdit* CPEPrint::Edit(int id) const
{
    return qobject_cast<CSparkColorEdit*>(FindCtrl(const_cast<CPEPrint*>(this), id));
}

void CPEPrint::OnOK()
{
    int width = 0, height = 0, top = 0, left = 0;
    // The order of the entries is the order of the checks. Width and height must be at least 1
    // while a margin may be 0, so a top margin of 0 passes and one of -1 does not.
    const struct
    {
        CSparkColorEdit* edit;
        int* value;
        int minimum;
    } fields[] = {{m_width, &width, 1}, {m_height, &height, 1}, {m_top, &top, 0}, {m_left, &left, 0}};
    for (const auto& field : fields)
        if (!field.edit->GetInt(field.value) || *field.value < field.minimum)
        {
            field.edit->setFocus();
            field.edit->selectAll();
            return;
        }
    // Reached only when the four fields are valid, so a rejected entry leaves the settings
    // untouched.
    sProgramSettings& settings = AppCore()->Settings();
    settings.pePrintBreite = width;
    settings.pePrintHoehe = height;
    settings.pePrintRandOben = top;
    settings.pePrintRandLinks = left;
    ApplyPaper();
    settings.pePrintOrientierung = m_landscape->isChecked() ? ORIENTATION_LANDSCAPE : ORIENTATION_PORTRAIT;
    // Without a chosen source the remembered bin stays.
    if (const sPaperSource* source = ChosenSource())
        settings.pePrintQuelle = source->bin;
    accept();
}

void CPEPrint::OnHelp()
{
    OpenOrReport(this, AppCore()->GetManualPath(QLatin1String(HELP_CHAPTER)));
}
