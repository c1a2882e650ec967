// Not a test: a user's plot of two meters, made in the plot editor and shown live on the
// "Plots" screen of a main window.
//
//   demo_plots PORT1 PORT2 OUTDIR [SECONDS [again]]
//
// The site "Demo" (settings in OUTDIR/settings) has two meters, at 127.0.0.1:PORT1 and
// :PORT2. The first run clicks the screen's button for a new plot and makes a plot of chosen
// meters in the add and edit dialogs (the speed of sound of both meters and the gas velocity
// of the first), shows it for SECONDS (60 unless given), and saves it through the screen's
// buttons as CSV and JPEG, with screenshots in OUTDIR. With "again" the site is loaded from
// its file, as after a restart, and the plot picked in the pane and shown again.
// Run it under xvfb-run with the build folder as working folder.
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/usm/UsmSettings.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngIds.h"
#include "gui/app/QuorvalentApp.h"
#include "gui/mainwindow/MainForm.h"
#include "gui/mainwindow/MainFrame.h"
#include "gui/mainwindow/screens/ScreenPlots.h"
#include "gui/mainwindow/screens/Screens.h"
#include "gui/tables/plots/DlgAddPlot.h"
#include "gui/tables/plots/DlgEditPlot.h"
#include "gui/tables/plots/ListPlots.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/dialogs/ModalRunner.h"
#include "gui/ui/dialogs/SparkFileDialog.h"
#include "gui/ui/grid/TreeValues.h"
#include "gui/ui/style/ProgramLook.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "gui/widgets/plot/PlotsScreenContent.h"
#include "support/ExpertPass.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImageReader>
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

// Runs action on the next modal dialog once it is up.
void WhenUp(const std::function<void(QWidget*)>& action)
{
    QTimer::singleShot(500, [action] {
        if (QWidget* w = QApplication::activeModalWidget())
            action(w);
        else
            WhenUp(action);
    });
}

// A click on one of the screen's round buttons, as the user makes it.
void ClickButton(CScreen* screen, int iconId)
{
    const QRect button = screen->IconButtonRect(iconId);
    if (button.isEmpty()) {
        std::printf("button %d not shown\n", iconId);
        return;
    }
    QTest::mouseMove(screen, button.center());
    QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, button.center());
}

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

void MakePlot(CScreen* screen)
{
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
    ClickButton(screen, IDP_ADD);
}

// Saves the plot through the screen's buttons: the file dialogs are answered with files in
// the output folder, the image size dialog is shown and confirmed with its proposed size.
void Export(CScreen* screen)
{
    QString file;
    const ModalResponder previous = SetModalResponder([&file](QDialog& dialog) {
        if (auto* files = qobject_cast<CSparkFileDialog*>(&dialog)) {
            files->selectFile(QDir(g_out).filePath(file));
            return int(QDialog::Accepted);
        }
        dialog.show();
        QTest::qWait(300);
        Shot(&dialog, "plots_image_size");
        QTest::mouseClick(static_cast<QAbstractButton*>(FindCtrl(&dialog, IDOK)), Qt::LeftButton);
        return dialog.result();
    });
    file = QStringLiteral("plot.csv");
    ClickButton(screen, IDP_EXPORT);
    file = QStringLiteral("plot.jpg");
    ClickButton(screen, IDP_SAVE_IMAGE);
    SetModalResponder(previous);
    QFile csv(QDir(g_out).filePath("plot.csv"));
    if (csv.open(QIODevice::ReadOnly))
        std::printf("plot.csv: %lld bytes, first lines:\n%s\n", csv.size(), csv.read(400).constData());
    const QImageReader jpeg(QDir(g_out).filePath("plot.jpg"));
    std::printf("plot.jpg: %s %dx%d\n", jpeg.format().constData(), jpeg.size().width(), jpeg.size().height());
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
    g_out = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
    const int seconds = argc > 4 ? QString(argv[4]).toInt() : 60;
    const bool again = argc > 5 && QString(argv[5]) == "again";
    const QString settings = QDir(g_out).filePath("settings");
    QDir().mkpath(settings);
    ApplyProgramLook();
    theApp.SetSettingsDir(settings);
    theApp.SetProgramDir(QCoreApplication::applicationDirPath());
    if (!theApp.GetCatalogue().Load(QCoreApplication::applicationDirPath(), settings))
        return 1;
    theApp.SetSiteName("Demo");
    if (again) {
        theApp.LoadSiteFile(theApp.GetSiteFilePath());
    } else {
        for (int i = 1; i <= 2; ++i) {
            sUsmSettings link;
            link.ipAddress = "127.0.0.1";
            link.tcpPort = QString(argv[i]).toInt();
            theApp.AddUsm(ExpertPass<EAct::SiteMeters>(), link, QStringLiteral("USM %1").arg(i), 0, 0, false);
        }
        theApp.SaveSiteFile();
    }
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [] {
        for (CUSM* meter : theApp.GetMeters())
            meter->GetValueStore()->Poll();
    });
    tick.start(250);
    theApp.OpenFrame(nullptr, theApp.GetMeters().front(), SCREEN_PLOTS);
    if (theApp.GetMainFrames().empty())
        return 1;
    CMainFrame* frame = theApp.GetMainFrames().back();
    frame->setGeometry(20, 20, 1280, 800);
    auto* screen = static_cast<CScreenPlots*>(frame->GetForm()->GetScreen(SCREEN_PLOTS));
    QTest::qWait(3000);
    if (again) {
        CListPlots* pane = screen->GetContent()->GetList();
        for (int row = 0; row < pane->GetItemCount(); ++row) {
            QRect rect;
            if (pane->GetItemText(row) == PLOT_NAME && pane->GetItemRect(row, &rect))
                QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, rect.center());
        }
    } else {
        MakePlot(screen);
    }
    // The pointer away from the chart: the cursor table follows the newest values.
    QCursor::setPos(0, 0);
    QTest::qWait(seconds * 1000);
    std::printf("shown: %s\n", qPrintable(screen->GetContent()->GetTitle()));
    Shot(frame, again ? "plots_after_restart" : "plots_live");
    if (!again)
        Export(screen);
    delete frame;
    // The meters leave without touching the site's file.
    QTemporaryDir elsewhere;
    theApp.SetSettingsDir(elsewhere.path());
    for (CUSM* meter : std::vector<CUSM*>(theApp.GetMeters()))
        theApp.RemoveUsm(ExpertPass<EAct::SiteMeters>(), meter);
    return 0;
}
