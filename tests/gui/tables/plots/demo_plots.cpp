// Not a test: a user's plot of two meters, made in the plot editor and shown live.
//
//   demo_plots PORT1 PORT2 OUTDIR [SECONDS [again]]
//
// The site "Demo" (settings in OUTDIR/settings) has two meters, at 127.0.0.1:PORT1 and
// :PORT2. The first run adds a plot of chosen meters through the add and edit dialogs (the
// speed of sound of both meters and the gas velocity of the first), shows it for SECONDS
// (60 unless given), and saves it as CSV and JPEG, with screenshots in OUTDIR. With
// "again" the site is loaded from its file, as after a restart, and the plot shown again.
// Run it under xvfb-run with the build folder as working folder.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/usm/UsmSettings.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/tables/plots/PlotListStore.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/tables/plots/DlgAddPlot.h"
#include "gui/tables/plots/DlgEditPlot.h"
#include "gui/tables/plots/ListPlots.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/grid/TreeValues.h"
#include "gui/ui/style/ProgramLook.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/plot/WidgetPEPlot.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <functional>

namespace {

QString g_out;
const QString PLOT_NAME = QStringLiteral("Schall beider USMs");

void Shot(QWidget* window, const QString& name)
{
    QCoreApplication::processEvents();
    const QRect r = window->frameGeometry();
    window->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(QDir(g_out).filePath(name + ".png"));
    std::printf("screenshot %s\n", qPrintable(name));
}

void WhenUp(const std::function<void(QWidget*)>& action)
{
    QTimer::singleShot(500, [action] {
        if (QWidget* w = QApplication::activeModalWidget())
            action(w);
        else
            WhenUp(action);
    });
}

// The plots screen stand-in: the pane at the left, the chart beside it.
class CPlotsWindow : public QWidget
{
public:
    CPlotsWindow() : m_pane(new CListPlots(this)), m_plot(new CWidgetPEPlot(this))
    {
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(m_pane);
        layout->addWidget(m_plot, 1);
        m_pane->setFixedWidth(GetPlotListPaneWidth() + 30);
        theApp.AddToolWindow(this);
        m_pane->Rebuild(false);
    }
    ~CPlotsWindow() override { theApp.RemoveToolWindow(this); }

    CListPlots* m_pane;
    CWidgetPEPlot* m_plot;

    void Show(const QString& name)
    {
        for (int row = 0; row < m_pane->GetItemCount(); ++row)
            if (m_pane->GetItemText(row) == name)
                m_pane->SetCurSel(row, true);
    }

protected:
    bool event(QEvent* e) override
    {
        switch (CAppEvent::MessageOf(e)) {
        case WM_APP_HOVERLIST_CLICKED:
            m_plot->LoadPlot(theApp.GetMeters().front(), m_pane->GetSelectedList());
            return true;
        case WM_APP_PLOTS_CHANGED:
            m_pane->Rebuild(false);
            return true;
        default:
            return QWidget::event(e);
        }
    }
};

// Picks the value in the editor's tree and adds it.
void AddValue(CDlgEditPlot* editor, const char* macro)
{
    CTreeValues* tree = editor->Tree();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        tree->setCurrentItem(*it);
        const auto* def = static_cast<const Cusewert*>(tree->GetSelectedDefinition());
        if (def && def->macro == QLatin1String(macro)) {
            QTest::mouseClick(editor->Button(CDlgEditPlot::IDC_ADD), Qt::LeftButton);
            return;
        }
    }
    std::printf("value %s not found\n", macro);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: demo_plots PORT1 PORT2 OUTDIR [SECONDS [again]]\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[3]);
    const int seconds = argc > 4 ? QString(argv[4]).toInt() : 60;
    const bool again = argc > 5 && QString(argv[5]) == "again";
    const QString settings = QDir(g_out).filePath("settings");
    QDir().mkpath(settings);
    ApplyProgramLook();
    theApp.SetSettingsDir(settings);
    theApp.SetProgramDir(QCoreApplication::applicationDirPath());
    CMatrixCatalogue catalogue;
    if (!catalogue.Load(QCoreApplication::applicationDirPath(), settings))
        return 1;
    SetMeterCatalogue(&catalogue);
    theApp.SetSiteName("Demo");
    if (again) {
        theApp.LoadSiteFile(theApp.GetSiteFilePath(), false);
    } else {
        for (int i = 1; i <= 2; ++i) {
            sUsmSettings link;
            link.ipAddress = "127.0.0.1";
            link.tcpPort = QString(argv[i]).toInt();
            theApp.AddUsm(link, QStringLiteral("USM %1").arg(i), 0, 0, false);
        }
        theApp.SaveSiteFile();
    }
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [] {
        for (CUSM* meter : theApp.GetMeters())
            meter->GetValueStore()->Poll();
    });
    tick.start(250);
    auto* window = new CPlotsWindow;
    window->setWindowTitle("Quorvalent - Plots");
    window->resize(1200, 700);
    window->show();
    // The pointer away from the chart: the cursor table follows the newest values.
    QCursor::setPos(0, 0);
    QTest::qWait(3000);
    if (again) {
        window->Show(PLOT_NAME);
        QTest::qWait(seconds * 1000);
        Shot(window, "plots_after_restart");
    } else {
        WhenUp([](QWidget* w) {
            auto* add = qobject_cast<CDlgAddPlot*>(w);
            QTest::mouseClick(add->Radio(2), Qt::LeftButton);
            Shot(add, "plots_add_dialog");
            WhenUp([](QWidget* w2) {
                auto* editor = qobject_cast<CDlgEditPlot*>(w2);
                editor->NameEdit()->selectAll();
                QTest::keyClicks(editor->NameEdit(), PLOT_NAME);
                editor->UsmChooser()->SetCurSel(0, true);
                AddValue(editor, "Cm");
                AddValue(editor, "Vwk");
                editor->UsmChooser()->SetCurSel(1, true);
                AddValue(editor, "Cm");
                QTest::mouseClick(editor->AutoscaleCheck(), Qt::LeftButton);
                Shot(editor, "plots_editor");
                QTest::mouseClick(editor->Button(IDOK), Qt::LeftButton);
            });
            QTest::mouseClick(static_cast<QAbstractButton*>(FindCtrl(add, IDOK)), Qt::LeftButton);
        });
        window->m_pane->AddOrEditPlot(nullptr);
        QTest::qWait(seconds * 1000);
        Shot(window, "plots_live");
        window->m_plot->WriteCsv(QDir(g_out).filePath("plot.csv"));
        window->m_plot->GetChart()->ExportJpeg(QDir(g_out).filePath("plot.jpg"), QSize(800, 500));
    }
    delete window;
    // The meters leave without touching the site's file.
    QTemporaryDir elsewhere;
    theApp.SetSettingsDir(elsewhere.path());
    for (CUSM* meter : std::vector<CUSM*>(theApp.GetMeters()))
        theApp.RemoveUsm(meter);
    SetMeterCatalogue(nullptr);
    return 0;
}
