// Not a test: the two dashboard trends live on a running simulator, for a person to try
// the trend under a display, and a scripted try of what a user does with it.
//
//   demo_trend PORT OUTDIR [SECONDS]
//
// Shows both trends (flow and gas velocity) on the meter at 127.0.0.1:PORT. After SECONDS
// (60 unless given) it takes a screenshot, chooses every value group and time range with
// the mouse and keyboard, zooms a box, undoes it from the chart menu and exports a JPEG of
// 800 x 500 pixels and a PDF through the export dialog, with a screenshot of each step in
// OUTDIR. Run it under xvfb-run with the build folder as working folder.
#include "core/app/AppCore.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/catalogue/MeterCatalogue.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/util/DefaultApp.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/style/ProgramLook.h"
#include "gui/widgets/chart/Chart.h"
#include "gui/widgets/trend/TrendExport.h"
#include "gui/widgets/trend/WidgetTrend.h"
#include "support/ProgramData.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <qcustomplot.h>
#include <functional>

namespace {

QString g_out;

void Shot(QWidget* window, const QString& name)
{
    QCoreApplication::processEvents();
    const QPixmap pixmap = window->screen()->grabWindow(0, window->frameGeometry().x(), window->frameGeometry().y(),
                                                        window->frameGeometry().width(), window->frameGeometry().height());
    pixmap.save(QDir(g_out).filePath(name + ".png"));
    std::printf("screenshot %s\n", qPrintable(name));
}

// Runs the action once the next modal or popup window is up.
void WhenUp(const std::function<void(QWidget*)>& action)
{
    QTimer::singleShot(300, [action] {
        QWidget* w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (w)
            action(w);
        else
            WhenUp(action);
    });
}

void ChooseByKeyboard(QComboBox* combo, int index)
{
    QTest::mouseClick(combo, Qt::LeftButton);
    QTest::qWait(300);
    QWidget* target = combo->view()->isVisible() ? static_cast<QWidget*>(combo->view()) : combo;
    QTest::keyClick(target, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(target, Qt::Key_Down);
    QTest::keyClick(target, Qt::Key_Return);
    QTest::qWait(200);
}

void RightClickChart(CWidgetTrend* trend)
{
    QWidget* plot = trend->GetChart()->Plot();
    QTest::mouseClick(plot, Qt::RightButton, {}, plot->rect().center());
}

// Moves to the menu entry with the keyboard and presses Return, as a user does.
void ChooseMenu(QWidget* popup, const QString& text)
{
    auto* menu = qobject_cast<QMenu*>(popup);
    if (!menu)
        return;
    for (QAction* action : menu->actions())
        if (action->text() == text)
            menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
}

void Export(QWidget* window, CWidgetTrend* trend, bool pdf, const QString& file)
{
    auto onFiles = [=](QWidget* files) {
        auto* chooser = qobject_cast<QFileDialog*>(files);
        if (!chooser)
            return;
        Shot(chooser, pdf ? "trend_save_pdf" : "trend_save_jpg");
        auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
        name->clear();
        QTest::keyClicks(name, file);
        QTest::keyClick(name, Qt::Key_Return);
        std::printf("file dialog: %s, result %d\n", qPrintable(chooser->selectedFiles().join(' ')), chooser->result());
    };
    auto onDialog = [=](QWidget* w) {
        auto* dialog = qobject_cast<CTrendExport*>(w);
        if (!dialog)
            return;
        QTest::mouseClick(pdf ? dialog->PdfRadio() : dialog->JpegRadio(), Qt::LeftButton);
        if (!pdf)
            for (CSparkColorEdit* edit : {dialog->WidthEdit(), dialog->HeightEdit()})
            {
                edit->selectAll();
                QTest::keyClicks(edit, edit == dialog->WidthEdit() ? "800" : "500");
            }
        Shot(dialog, pdf ? "trend_export_dialog_pdf" : "trend_export_dialog_jpg");
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "Exportieren")
            {
                WhenUp(onFiles);
                QTest::mouseClick(button, Qt::LeftButton);
            }
    };
    WhenUp([=](QWidget* menu) {
        Shot(window, "trend_menu");
        WhenUp(onDialog);
        ChooseMenu(menu, "Exportieren");
    });
    RightClickChart(trend);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: demo_trend PORT OUTDIR [SECONDS]\n");
        return 2;
    }
    const int port = QString(argv[1]).toInt();
    g_out = QString::fromLocal8Bit(argv[2]);
    const int seconds = argc > 3 ? QString(argv[3]).toInt() : 60;
    QDir().mkpath(g_out);
    ApplyProgramLook();
    // The PDF would open in the desktop's viewer; here it is only kept.
    SetUrlCatcher([](const QUrl& url) {
        std::printf("would open %s\n", qPrintable(url.toString()));
        return true;
    });

    QTemporaryDir settings;
    AppCore()->SetSettingsDir(settings.path());
    CMatrixCatalogue catalogue;
    if (!catalogue.Load(QCoreApplication::applicationDirPath(), settings.path()))
        return 1;
    SetMeterCatalogue(&catalogue);
    LoadErrorTablesFrom(QCoreApplication::applicationDirPath());
    CUSM meter("Demo", 0, 0);
    sUsmSettings link;
    link.ipAddress = "127.0.0.1";
    link.tcpPort = port;
    meter.ApplySettings(link, false);
    meter.GetMaster()->Start();
    meter.GetValueStore()->Restart();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { meter.GetValueStore()->Poll(); });
    tick.start(250);

    QWidget dashboard;
    dashboard.setWindowTitle("Quorvalent - Trends");
    auto* layout = new QVBoxLayout(&dashboard);
    auto* flow = new CWidgetTrend(&dashboard, 0);
    auto* velocity = new CWidgetTrend(&dashboard, 1);
    layout->addWidget(flow);
    layout->addWidget(velocity);
    dashboard.resize(1100, 820);
    dashboard.show();
    // The first samples arrive once the meter is identified.
    QTimer::singleShot(3000, [&] {
        flow->SetFrameMeter(&meter);
        velocity->SetFrameMeter(&meter);
    });
    QTest::qWait(seconds * 1000 + 3000);
    Shot(&dashboard, "trend_live");

    for (int group = 0; group < flow->GroupCombo()->count(); ++group)
    {
        ChooseByKeyboard(flow->GroupCombo(), group);
        std::printf("group %s: %d curves\n", qPrintable(flow->GroupCombo()->currentText()),
                    flow->GetChart()->GetCurveCount());
    }
    Shot(&dashboard, "trend_group_last");
    for (int range = 0; range < velocity->RangeCombo()->count(); ++range)
    {
        ChooseByKeyboard(velocity->RangeCombo(), range);
        std::printf("range %s: %d points\n", qPrintable(velocity->RangeCombo()->currentText()), velocity->GetRange());
        Shot(&dashboard, QStringLiteral("trend_range_%1").arg(range));
    }
    ChooseByKeyboard(velocity->RangeCombo(), 0);
    ChooseByKeyboard(flow->GroupCombo(), 0);

    // A box around the newest half of the plotted data.
    CChart* chart = velocity->GetChart();
    QWidget* plot = chart->Plot();
    const QRect graph = chart->GetGraphRect();
    const sChartRange x = chart->GetVisibleXRange();
    const double newest = x.min + (velocity->GetEnd() - velocity->GetWindowStart()) / CChart::SECONDS_PER_DAY;
    const double middle = x.min + (velocity->GetEnd() - velocity->GetWindowStart()) / 2.0 / CChart::SECONDS_PER_DAY;
    const int left = qRound(chart->DataToPixel({middle, 0}).x()), right = qRound(chart->DataToPixel({newest, 0}).x());
    QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(left, graph.top() + 5));
    QTest::mouseMove(plot, QPoint((left + right) / 2, graph.center().y()));
    QTest::mouseRelease(plot, Qt::LeftButton, {}, QPoint(right + 5, graph.bottom() - 5));
    std::printf("zoomed: %d\n", velocity->GetChart()->IsZoomed());
    QTest::qWait(2000);
    Shot(&dashboard, "trend_zoomed");
    WhenUp([&](QWidget* menu) {
        Shot(&dashboard, "trend_menu_zoomed");
        ChooseMenu(menu, "Zoomen rückgängig");
    });
    RightClickChart(velocity);
    QTest::qWait(1500);
    std::printf("zoomed after undo: %d\n", velocity->GetChart()->IsZoomed());
    Shot(&dashboard, "trend_unzoomed");

    Export(&dashboard, velocity, false, QDir(g_out).filePath("trend_export.jpg"));
    QTest::qWait(1000);
    std::printf("jpeg written: %s\n", qPrintable(QImage(QDir(g_out).filePath("trend_export.jpg")).size().width() > 0 ? "yes" : "no"));
    Export(&dashboard, velocity, true, QDir(g_out).filePath("trend_export.pdf"));
    QTest::qWait(1000);
    std::printf("chart %dx%d\n", velocity->GetChart()->width(), velocity->GetChart()->height());
    meter.Stop();
    SetUrlCatcher(nullptr);
    return 0;
}

