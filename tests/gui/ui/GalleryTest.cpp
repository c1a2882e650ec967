// Writes pictures of every control and dialog base in its states for a person to look at.
#include "core/platform/MessageBox.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/controls/SparkColorTab.h"
#include "gui/ui/controls/SparkHeaderCtrl.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/dialogs/DlgBaseRezisable.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/grid/ListCtrlDragOrder.h"
#include "gui/ui/grid/SparkGrid.h"
#include "gui/ui/grid/TreeValues.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "gui/ui/report/ReportWnd.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/SparkHoverList.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QDir Gallery()
{
    QDir dir(QStringLiteral(QV_GALLERY_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir;
}

void Save(QWidget& w, const QString& name)
{
    w.show();
    QCoreApplication::processEvents();
    const QString path = Gallery().filePath(name + QStringLiteral(".png"));
    ASSERT_TRUE(w.grab().save(path)) << path.toStdString();
}

void Hover(QWidget* w, bool in)
{
    QEvent e(in ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

class Headered : public CSparkHoverList
{
public:
    bool IsHeaderItem(int index) const override { return index == 0 || index == 4; }
};

} // namespace

TEST(Gallery, ButtonsInEveryState)
{
    QWidget host;
    host.resize(560, 130);
    QPalette pal;
    pal.setColor(QPalette::Window, ToQColor(CLR_BACK));
    host.setPalette(pal);
    host.setAutoFillBackground(true);
    const char* names[] = {"normal", "focused", "hovered", "disabled", "icon"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new CSparkButton(names[i], &host);
        b->setGeometry(10 + i * 105, 10, 100, 30);
        if (i == 4)
            b->SetPng(IDP_ADD, false);
        if (i == 3)
            b->setEnabled(false);
        if (i == 2)
            Hover(b, true);
    }
    // The round icon buttons in their five states, small and normal.
    auto* round = new QLabel(&host);
    round->setGeometry(10, 50, 540, 70);
    QImage image(540, 70, QImage::Format_RGB32);
    image.fill(ToQColor(CLR_BACK));
    {
        QPainter p(&image);
        CScreenDC dc(&p, image.rect(), true);
        for (int s = 0; s < 5; ++s) {
            DrawRoundIconButton(dc, 10 + s * 40, 5, IDP_REFRESH, s, false);
            DrawRoundIconButton(dc, 18 + s * 40, 45, IDP_REFRESH_SMALL, s, true);
            DrawButtonFace(dc, QRect(220 + s * 64, 5, 60, 30), IDP_EXPORT, QString(), s, false, false);
        }
        DrawPercentBar(dc, 220, 48, 300, 64, true);
    }
    round->setPixmap(QPixmap::fromImage(image));
    Save(host, "buttons");
}

TEST(Gallery, FieldsCombosTabsAndBars)
{
    QWidget host;
    host.resize(560, 300);
    QPalette pal;
    pal.setColor(QPalette::Window, ToQColor(CLR_BACK));
    host.setPalette(pal);
    host.setAutoFillBackground(true);
    auto* edit = new CSparkColorEdit(&host);
    edit->setGeometry(10, 10, 160, 22);
    edit->SetDouble(343.25);
    auto* readOnly = new CSparkColorEdit(&host);
    readOnly->setGeometry(180, 10, 160, 22);
    readOnly->setText("schreibgeschützt");
    readOnly->SetReadOnly(true);
    auto* disabled = new CSparkColorEdit(&host);
    disabled->setGeometry(350, 10, 160, 22);
    disabled->setText("gesperrt");
    disabled->setEnabled(false);
    auto* search = new CSparkColorEditWithPng(&host);
    search->setGeometry(10, 45, 160, 22);
    search->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
    search->SetCueText("Suchen");
    auto* clear = new CSparkColorEditWithPng(&host);
    clear->setGeometry(180, 45, 160, 22);
    clear->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
    clear->setText("Druck");
    auto* combo = new CSparkColorCombo(&host);
    combo->setGeometry(10, 80, 160, 22);
    combo->addItems({"USM 1", "USM 2"});
    combo->AddItemIcon(IDP_STATE_OK);
    combo->AddItemIcon(IDP_STATE_ALARM);
    auto* comboOff = new CSparkColorCombo(&host);
    comboOff->setGeometry(180, 80, 160, 22);
    comboOff->addItems({"gesperrt"});
    comboOff->setEnabled(false);
    auto* hint = new CSparkColorCombo(&host);
    hint->setEditable(true);
    hint->Create(true, QRect(350, 80, 160, 22), &host, 1001);
    hint->SetCueText("Wert wählen");
    auto* tabs = new CSparkColorTab(&host);
    tabs->setGeometry(10, 115, 540, 26);
    tabs->addTab("Allgemein");
    tabs->addTab("Grenzwerte");
    tabs->addTab("Verbindung");
    auto* header = new CSparkHeaderCtrl(Qt::Horizontal, &host);
    auto* model = new QStandardItemModel(0, 3, header);
    model->setHorizontalHeaderLabels({"Name", "Wert", "Einheit"});
    header->setModel(model);
    header->setGeometry(10, 155, 540, 24);
    auto* progress = new CSparkProgressCtrl(&host);
    progress->setGeometry(10, 195, 300, 12);
    progress->setValue(40);
    auto* picture = new CSparkStatic(&host);
    picture->move(330, 190);
    picture->SetPng(IDP_STATE_WARNING, true);
    auto* label = new CSparkStatic(&host);
    label->setGeometry(10, 220, 300, 24);
    label->SetStyle(5);
    label->setText("Überschrift in Stil 5");
    auto* check = new CSparkCheckBox("Autoscale", &host);
    check->setGeometry(10, 255, 200, 22);
    check->setChecked(true);
    host.show();
    QTest::mouseMove(tabs, tabs->tabRect(2).center());
    Save(host, "fields");
}

TEST(Gallery, HoverListGridAndTrees)
{
    QWidget host;
    host.resize(760, 330);
    auto* list = new Headered;
    list->setParent(&host);
    list->setGeometry(10, 10, 200, 300);
    const char* rows[] = {"Standardlisten", "Pfade", "Durchfluss", "Diagnose", "Eigene Listen", "Inbetriebnahme"};
    for (const char* r : rows)
        list->InsertItem(1000, r);
    list->SetCurSel(2, false);
    auto* grid = new CSparkGrid(&host);
    grid->setGeometry(220, 10, 330, 300);
    grid->SetColumnCount(3);
    grid->SetRowCount(12);
    grid->SetFixedRowCount(1);
    grid->SetItemText(0, 0, "Zeit");
    grid->SetItemText(0, 1, "Ereignis");
    grid->SetItemText(0, 2, "Zustand");
    for (int r = 1; r < 12; ++r) {
        grid->SetItemText(r, 0, QStringLiteral("12:%1").arg(r, 2, 10, QChar('0')));
        grid->SetItemText(r, 1, QStringLiteral("Meldung %1").arg(r));
        grid->SetItemImage(r, 2, r % 3 == 0 ? IDP_STATE_ALARM : IDP_STATE_OK);
    }
    grid->SetItemText(4, 1, "zusammengefasste Zellen");
    grid->MergeCells(4, 1, 5, 2);
    grid->SetItemBkColour(7, 1, 0x8080FD);
    grid->SetRowHeight(9, 0);
    auto* drag = new CListCtrlDragOrder(&host);
    drag->setGeometry(560, 10, 190, 140);
    drag->setHeaderLabels({"Wert", "Einheit"});
    for (const char* v : {"VOS 1", "VOS 2", "QV"})
        drag->addTopLevelItem(new QTreeWidgetItem(QStringList({v, "m/s"})));
    auto* tree = new CTreeValues(&host);
    tree->setGeometry(560, 160, 190, 150);
    auto* group = new QTreeWidgetItem(tree, QStringList("Pfade"));
    new QTreeWidgetItem(group, QStringList("Schallgeschwindigkeit 1"));
    group->setExpanded(true);
    Save(host, "lists_and_grid");
}

TEST(Gallery, DialogBasesReportAndMessageBox)
{
    CDlgBase dialog(606, nullptr);
    dialog.resize(360, 200);
    dialog.setWindowTitle("CDlgBase");
    auto* label = new QLabel("Grenzwerte", &dialog);
    label->setGeometry(10, 10, 200, 20);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setGeometry(150, 160, 90, 26);
    auto* cancel = new QPushButton("Abbrechen", &dialog);
    cancel->setGeometry(250, 160, 90, 26);
    dialog.SetWorkAreaForTest(QRect(0, 0, 1600, 1200));
    dialog.show();
    dialog.SkinButtons();
    dialog.AddLabelSeparator(label, 13);
    dialog.AddSeparatorBetweenWnds(label, ok);
    Save(dialog, "dialog_base");

    CDlgBaseRezisable resizable(620, nullptr);
    resizable.resize(360, 200);
    resizable.m_separatorLines.push_back(150);
    auto* more = new QPushButton("Mehr", &resizable);
    more->setGeometry(150, 160, 90, 26);
    resizable.show();
    resizable.SkinButtons();
    Save(resizable, "dialog_resizable");

    CReportWnd report;
    report.Printf(u"Pfad\tVOS\tAGC\n");
    report.Open(nullptr, false, 240, 120);
    const float stops[] = {2.5f, 5.0f};
    report.SetTabStops(2, stops);
    for (int i = 1; i <= 4; ++i)
        report.Printf(u"%d\t%.1f\t%d\n", i, 343.0 + i / 10.0, 40 + i);
    Save(report, "report_window");

    InstallSparkMessageBox();
    CSparkMessageBox::SetShowHook([](CSparkMessageBox& box) {
        Save(box, "message_box");
        box.GetButton(IDNO)->click();
    });
    EXPECT_EQ(ShowMessageBox(MB_YESNOCANCEL | MB_ICONQUESTION, u"Änderungen an %s speichern?", QStringLiteral("USM 1")),
              IDNO);
    CSparkMessageBox::SetShowHook(nullptr);
    SetMessageBoxPresenter(nullptr);
    EXPECT_TRUE(QFileInfo(Gallery().filePath("message_box.png")).size() > 0);
}

TEST(Gallery, EveryPicture)
{
    constexpr int kCell = 80, kColumns = 10;
    const int rows = (static_cast<int>(kAllPngIds.size()) + kColumns - 1) / kColumns;
    QImage sheet(kCell * kColumns, kCell * rows, QImage::Format_RGB32);
    sheet.fill(ToQColor(CLR_BACK));
    {
        QPainter p(&sheet);
        CScreenDC dc(&p, sheet.rect(), true);
        for (size_t i = 0; i < kAllPngIds.size(); ++i) {
            const int x = static_cast<int>(i % kColumns) * kCell, y = static_cast<int>(i / kColumns) * kCell;
            const int id = kAllPngIds[i];
            // Dark backing for the strip icons, which are drawn light.
            if ((id >= 625 && id <= 659 && id != 626 && id != 628 && id != 629 && id != 631 && id != 633 &&
                 id != 635 && id != 636 && id != 637 && id != 638 && id != 639 && id != 643 && id != 644 &&
                 id != 645 && id != 646 && id != 647 && id != 649 && id != 650 && id != 651) ||
                id == 750)
                dc.FillSolidRect(QRect(x, y, kCell, kCell - 14), CLR_ACCENT_DARK);
            QSize size = GetPngSize(id);
            if (size.width() <= kCell && size.height() <= kCell - 14)
                dc.DrawPng(x + (kCell - size.width()) / 2, y + (kCell - 14 - size.height()) / 2, id);
            else
                dc.Painter().drawImage(QRect(x + 2, y + 2, kCell - 4, kCell - 18),
                            QImage(QStringLiteral(":/PNG/%1").arg(id)));
            dc.SelectStyle(9);
            DrawText(dc, QRect(x, y + kCell - 14, kCell, 14), DT_CENTER | DT_SINGLELINE, QString::number(id));
        }
    }
    ASSERT_TRUE(sheet.save(Gallery().filePath("pictures.png")));
}
