// Writes pictures of every control and dialog base in its states for a person to look at.
#include "core/platform/MessageBox.h"
#include "core/ui/images/PngCache.h"
#include "core/ui/images/PngIds.h"
#include "gui/ui/controls/SparkButton.h"
#include "gui/ui/controls/SparkCheckBox.h"
#include "gui/ui/controls/SparkColorCombo.h"
#include "gui/ui/controls/SparkColorEdit.h"
#include "gui/ui/controls/SparkColorEditWithPng.h"
#include "gui/ui/controls/SparkColorTab.h"
#include "gui/ui/controls/SparkHeaderCtrl.h"
#include "gui/ui/controls/SparkProgressCtrl.h"
#include "gui/ui/controls/SparkStatic.h"
#include "gui/ui/controls/SparkTabCtrl.h"
#include "gui/ui/dialogs/DlgBase.h"
#include "gui/ui/dialogs/DlgBaseRezisable.h"
#include "gui/ui/dialogs/DlgChild.h"
#include "gui/ui/dialogs/SparkMessageBox.h"
#include "gui/ui/draw/Drawing.h"
#include "gui/ui/draw/DrawText.h"
#include "gui/ui/draw/ScreenDC.h"
#include "gui/ui/grid/ListCtrlDragOrder.h"
#include "gui/ui/grid/SparkGrid.h"
#include "gui/ui/grid/ToolGridCtrl.h"
#include "gui/ui/grid/TreeValues.h"
#include "gui/ui/report/ExpandBar.h"
#include "gui/ui/report/ReportWnd.h"
#include "gui/ui/style/Palette.h"
#include "gui/ui/style/ProgramLook.h"
#include "gui/ui/style/UiStyle.h"
#include "gui/ui/widgets/HtmlToolTip.h"
#include "gui/ui/widgets/SparkHoverList.h"
#include "gui/ui/widgets/TipWindow.h"
#include "gui/ui/widgets/ToolTipViewer.h"
#include "gui/ui/widgets/Widget.h"

#include <QAbstractItemView>
#include <QDir>
#include <QGridLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// The folder comes from the QV_GALLERY_DIR build macro. mkpath(".") creates it with its parents
// where needed and leaves an existing one alone. Its result is not checked here, so a folder that
// cannot be written shows up later, as a failed save.
QDir GalleryDir()
{
    QDir dir(QStringLiteral(QV_GALLERY_DIR));
    dir.mkpath(QStringLiteral("."));
    return dir;
}

// The name comes without its extension, and a picture of that name from an earlier run is
// overwritten. ASSERT_TRUE in a helper leaves only the helper: the test is marked as failed, but
// its body runs on after the call.
void Save(QWidget& w, const QString& name)
{
    w.show();
    // Pending layout and show events are handled first, so that the grab sees the widgets at their
    // final places.
    QCoreApplication::processEvents();
    const QString path = GalleryDir().filePath(name + QStringLiteral(".png"));
    ASSERT_TRUE(w.grab().save(path)) << path.toStdString();
}

// Hands the event straight to the widget, so the hover state does not depend on where the real
// pointer stands.
void Hover(QWidget* w, bool in)
{
    QEvent e(in ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

// A window with the popups and tips that float over it, as a person sees them together.
void SaveWithFloating(QWidget& base, const QList<QWidget*>& floating, const QString& name)
{
    QCoreApplication::processEvents();
    // Popups and tips are windows of their own, so grabbing the base leaves them out. Their global
    // positions minus this origin give their places in the base's coordinates.
    const QPoint origin = base.mapToGlobal(QPoint(0, 0));
    // Grows to the union of the base and its floating windows. A 560 x 200 base with a 180 x 90
    // popup at (10, 150) gives 560 x 240. A window reaching left of or above the base makes the
    // top left corner negative.
    QRect all(QPoint(0, 0), base.size());
    for (QWidget* w : floating)
        all |= QRect(w->mapToGlobal(QPoint(0, 0)) - origin, w->size());
    QImage image(all.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels. The corners of the union that no window covers would show
    // them.
    image.fill(Qt::white);
    {
        QPainter p(&image);
        // Moves the union's top left corner to (0, 0), so that a window starting at x = -20 is not
        // cut off at the image's edge.
        p.translate(-all.topLeft());
        p.drawPixmap(0, 0, base.grab());
        // Drawn after the base and in list order, so that a later window covers an earlier one
        // where they overlap.
        for (QWidget* w : floating)
            p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - origin, w->grab());
    }
    const QString path = GalleryDir().filePath(name + QStringLiteral(".png"));
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// Gives the caller's own widget a fixed size and the CLR_BACK background, and returns its address
// for use as a parent. Ownership does not change.
QWidget* BackHost(QWidget& host, const QSize& size)
{
    host.resize(size);
    QPalette pal;
    pal.setColor(QPalette::Window, ToQColor(CLR_BACK));
    host.setPalette(pal);
    // A child widget or a plain window paints its palette's background on its own only with this
    // set.
    host.setAutoFillBackground(true);
    return &host;
}

// Every picture in the program's look: its style, font and palette.
class Gallery : public testing::Test
{
protected:
    // Runs before each test body, so the look is in place before the first widget is built.
    void SetUp() override { ApplyProgramLook(); }
};

// Rows 0 and 4 are the headings, which fits the row texts of the list test: "Standardlisten" and
// "Eigene Listen". Changing the order of those texts means changing these indices too.
class Headered : public CSparkHoverList
{
public:
    bool IsHeaderItem(int index) const override { return index == 0 || index == 4; }
};

} // namespace

// Real buttons show the states a widget can be put into from outside. The remaining faces are
// painted by the drawing functions, which take the state as a number.
TEST_F(Gallery, ButtonsInEveryState)
{
    QWidget host;
    host.resize(700, 130);
    QPalette pal;
    pal.setColor(QPalette::Window, ToQColor(CLR_BACK));
    host.setPalette(pal);
    host.setAutoFillBackground(true);
    // Each label names the state its button shows.
    const char* names[] = {"normal", "focused", "hovered", "disabled", "icon", "disabled icon"};
    QList<CSparkButton*> buttons;
    for (int i = 0; i < 6; ++i) {
        auto* b = new CSparkButton(names[i], &host);
        // Buttons are 108 wide at a step of 114, which leaves gaps of 6. The sixth ends at 10 + 5
        // * 114 + 108 = 688, inside the host's 700.
        b->setGeometry(10 + i * 114, 10, 108, 30);
        // Only button 1 accepts the focus, so activating the window cannot put another button into
        // the focused look.
        b->setFocusPolicy(i == 1 ? Qt::StrongFocus : Qt::NoFocus);
        // Buttons 4 and 5 carry the icon. Of these, 5 is disabled as well, so the picture shows
        // the icon in both looks.
        if (i >= 4)
            b->SetPng(IDP_ADD, false);
        if (i == 3 || i == 5)
            b->setEnabled(false);
        if (i == 2)
            Hover(b, true);
        buttons << b;
    }
    // The round icon buttons in their five states, small and normal.
    auto* round = new QLabel(&host);
    round->setGeometry(10, 50, 540, 70);
    QImage image(540, 70, QImage::Format_RGB32);
    image.fill(ToQColor(CLR_BACK));
    {
        // The inner block ends the painter before the image is turned into a pixmap below.
        QPainter p(&image);
        CScreenDC dc(&p, image.rect(), true);
        // One column per state 0 to 4. The last button face starts at 220 + 4 * 64 = 476 and ends
        // at 536, just inside the 540 wide image.
        for (int s = 0; s < 5; ++s) {
            DrawRoundIconButton(dc, 10 + s * 40, 5, IDP_REFRESH, s, false);
            DrawRoundIconButton(dc, 18 + s * 40, 45, IDP_REFRESH_SMALL, s, true);
            DrawButtonFace(dc, QRect(220 + s * 64, 5, 60, 30), IDP_EXPORT, QString(), s, false, false);
        }
        DrawPercentBar(dc, 220, 48, 300, 64, true);
    }
    round->setPixmap(QPixmap::fromImage(image));
    host.show();
    host.activateWindow();
    // A widget has the keyboard focus only while its window is active, so setFocus has to wait for
    // the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    buttons[1]->setFocus();
    ASSERT_TRUE(buttons[1]->hasFocus());
    // Ties the picture to the state numbers: 1 is the plain button and 2 the one with the focus.
    EXPECT_EQ(CSparkButton::StateOf(buttons[0], false), 1);
    EXPECT_EQ(CSparkButton::StateOf(buttons[1], false), 2);
    Save(host, "buttons");
}

// One host holds the field, combo, tab, header and bar controls side by side, with read-only,
// disabled and empty variants next to the normal ones.
TEST_F(Gallery, FieldsCombosTabsAndBars)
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
    readOnly->setReadOnly(true);
    auto* disabled = new CSparkColorEdit(&host);
    disabled->setGeometry(350, 10, 160, 22);
    disabled->setText("gesperrt");
    disabled->setEnabled(false);
    auto* search = new CSparkColorEditWithPng(&host);
    search->setGeometry(10, 45, 160, 22);
    search->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
    // This field stays empty so that the cue text can be seen. The field beside it has the same
    // pictures but holds text.
    search->SetCueText("Suchen");
    auto* clear = new CSparkColorEditWithPng(&host);
    clear->setGeometry(180, 45, 160, 22);
    clear->SetPngs(IDP_SEARCH, IDP_CLEAR_FIELD);
    clear->setText("Druck");
    auto* combo = new CSparkColorCombo(&host);
    combo->setGeometry(10, 80, 160, 22);
    combo->addItems({"USM 1", "USM 2"});
    // Icons are added in the order of the entries: the first belongs to "USM 1", the second to
    // "USM 2".
    combo->AddItemIcon(IDP_STATE_OK);
    combo->AddItemIcon(IDP_STATE_ALARM);
    auto* comboOff = new CSparkColorCombo(&host);
    comboOff->setGeometry(180, 80, 160, 22);
    comboOff->addItems({"gesperrt"});
    comboOff->setEnabled(false);
    auto* hint = new CSparkColorCombo(&host);
    hint->setEditable(true);
    // This combo gets its parent, place and id through Create rather than setGeometry. No entry is
    // chosen, which leaves room for the cue text.
    hint->Create(true, QRect(350, 80, 160, 22), &host, 1001);
    hint->SetCueText("Wert wählen");
    auto* tabs = new CSparkColorTab(&host);
    tabs->setGeometry(10, 115, 540, 26);
    tabs->addTab("Allgemein");
    tabs->addTab("Grenzwerte");
    tabs->addTab("Verbindung");
    auto* header = new CSparkHeaderCtrl(Qt::Horizontal, &host);
    // A header has no sections without a model. The model needs columns but no rows, and the
    // header owns it as its parent.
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
    // Needs the shown window. The pointer goes to the third tab, so that the strip is pictured
    // with a tab under the pointer.
    QTest::mouseMove(tabs, tabs->tabRect(2).center());
    Save(host, "fields");
}

TEST_F(Gallery, HoverListGridAndTrees)
{
    QWidget host;
    host.resize(760, 330);
    auto* list = new Headered;
    list->setParent(&host);
    list->setGeometry(10, 10, 200, 300);
    const char* rows[] = {"Standardlisten", "Pfade", "Durchfluss", "Diagnose", "Eigene Listen", "Inbetriebnahme"};
    for (const char* r : rows)
        list->InsertItem(1000, r);
    // 1000 lies past the end of the list, so the entries are meant to follow in array order. The
    // heading rows 0 and 4, this selection ("Durchfluss") and the hovered row 5 count on that
    // order.
    list->SetCurSel(2, false);
    auto* grid = new CSparkGrid(&host);
    grid->setGeometry(220, 10, 330, 300);
    grid->SetColumnCount(3);
    grid->SetRowCount(12);
    grid->SetFixedRowCount(1);
    grid->SetItemText(0, 0, "Zeit");
    grid->SetItemText(0, 1, "Ereignis");
    grid->SetItemText(0, 2, "Zustand");
    // Starts at 1 because row 0 is the fixed heading. Row 3 gets "12:03", "Meldung 3" and, as a
    // multiple of 3, the alarm picture.
    for (int r = 1; r < 12; ++r) {
        grid->SetItemText(r, 0, QStringLiteral("12:%1").arg(r, 2, 10, QChar('0')));
        grid->SetItemText(r, 1, QStringLiteral("Meldung %1").arg(r));
        grid->SetItemImage(r, 2, r % 3 == 0 ? IDP_STATE_ALARM : IDP_STATE_OK);
    }
    // Replaces "Meldung 4" from the loop. The text belongs in the cell where the merged block
    // starts.
    grid->SetItemText(4, 1, "zusammengefasste Zellen");
    grid->MergeCells(4, 1, 5, 2);
    // A COLORREF has red in its lowest byte: FD red, 80 green and 80 blue make a light red.
    grid->SetItemBkColour(7, 1, 0x8080FD);
    // A height of 0 hides the row, so the picture goes from "Meldung 8" straight to "Meldung 10".
    grid->SetRowHeight(9, 0);
    auto* drag = new CListCtrlDragOrder(&host);
    drag->setGeometry(560, 10, 190, 140);
    drag->setHeaderLabels({"Wert", "Einheit"});
    drag->setColumnWidth(0, 110);
    for (const char* v : {"VOS 1", "VOS 2", "QV"})
        drag->addTopLevelItem(new QTreeWidgetItem(QStringList({v, "m/s"})));
    auto* tree = new CTreeValues(&host);
    tree->setGeometry(560, 160, 190, 150);
    auto* group = new QTreeWidgetItem(tree, QStringList("Pfade"));
    new QTreeWidgetItem(group, QStringList("Schallgeschwindigkeit 1"));
    group->setExpanded(true);
    host.show();
    // The pointer rests on "Inbetriebnahme": that row shows the hover look.
    const QPoint at(40, 5 * 22 + 8);
    QCursor::setPos(list->mapToGlobal(at));
    // Moving the cursor alone would leave the hover to the window system's timing. The event sent
    // directly is handled before sendEvent returns, so the check below needs no wait.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), list->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(list, &move);
    EXPECT_EQ(list->GetHoveredItem(), 5);
    Save(host, "lists_and_grid");
}

TEST_F(Gallery, DialogBasesReportAndMessageBox)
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
    // Large enough for the 360 x 200 dialog, whatever screen the test runs on. It has to be set
    // before the dialog opens.
    dialog.SetWorkAreaForTest(QRect(0, 0, 1600, 1200));
    dialog.show();
    // Comes after the buttons exist, since it works on the buttons the dialog has.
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

    // Tab stops first, so that the heading lines up with the columns below it.
    CReportWnd report;
    report.Open(nullptr, false, 240, 120);
    const float stops[] = {2.5f, 5.0f};
    report.SetTabStops(2, stops);
    report.SetBold(true);
    report.Printf(u"Pfad\tVOS\tAGC\n");
    report.SetBold(false);
    // The first line reads "1", "343.1" and "41", the last "4", "343.4" and "44", with the tabs
    // placing them under the headings.
    for (int i = 1; i <= 4; ++i)
        report.Printf(u"%d\t%.1f\t%d\n", i, 343.0 + i / 10.0, 40 + i);
    Save(report, "report_window");

    InstallSparkMessageBox();
    // ShowMessageBox returns only when the box is answered. The hook therefore takes the picture
    // and clicks "No" itself, and the IDNO expected below is that click coming back.
    CSparkMessageBox::SetShowHook([](CSparkMessageBox& box) {
        Save(box, "message_box");
        box.GetButton(IDNO)->click();
    });
    EXPECT_EQ(ShowMessageBox(MB_YESNOCANCEL | MB_ICONQUESTION, u"Änderungen an %s speichern?", QStringLiteral("USM 1")),
              IDNO);
    // Hook and presenter outlive this test, so both are reset, or a box shown by a later test
    // would end up in this lambda.
    CSparkMessageBox::SetShowHook(nullptr);
    SetMessageBoxPresenter(nullptr);
    // QFileInfo gives size 0 for a missing file, so this one check covers a missing and an empty
    // picture.
    EXPECT_TRUE(QFileInfo(GalleryDir().filePath("message_box.png")).size() > 0);
}

TEST_F(Gallery, EveryPicture)
{
    constexpr int kCell = 80, kColumns = 10;
    // Rounds up so that a last, partly filled row gets its space: 95 ids give (95 + 9) / 10 = 10
    // rows.
    const int rows = (static_cast<int>(kAllPngIds.size()) + kColumns - 1) / kColumns;
    QImage sheet(kCell * kColumns, kCell * rows, QImage::Format_RGB32);
    sheet.fill(ToQColor(CLR_BACK));
    {
        QPainter p(&sheet);
        CScreenDC dc(&p, sheet.rect(), true);
        for (size_t i = 0; i < kAllPngIds.size(); ++i) {
            // Fills row by row: index 23 lands in column 3 of row 2, at x = 240, y = 160.
            const int x = static_cast<int>(i % kColumns) * kCell, y = static_cast<int>(i / kColumns) * kCell;
            const int id = kAllPngIds[i];
            // Dark backing for the strip icons, which are drawn light.
            if ((id >= 625 && id <= 659 && id != 626 && id != 628 && id != 629 && id != 631 && id != 633 &&
                 id != 635 && id != 636 && id != 637 && id != 638 && id != 639 && id != 643 && id != 644 &&
                 id != 645 && id != 646 && id != 647 && id != 649 && id != 650 && id != 651) ||
                id == 750)
                dc.FillSolidRect(QRect(x, y, kCell, kCell - 14), CLR_ACCENT_DARK);
            // The lowest 14 pixels of a cell belong to the id, which leaves 80 x 66. A 32 x 32
            // picture is centred there at offset (24, 17). A larger one is stretched to 76 x 62
            // without keeping its proportions.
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
    ASSERT_TRUE(sheet.save(GalleryDir().filePath("pictures.png")));
}

TEST_F(Gallery, ComboPopups)
{
    // Left: the icon combo open; right: an editable combo open beside a closed list.
    QWidget host;
    BackHost(host, QSize(560, 200));
    auto* icons = new CSparkColorCombo(&host);
    icons->setGeometry(10, 10, 180, 22);
    const char* meters[] = {"USM 1 Einlauf", "USM 2 Auslauf", "USM 3 Kontrolle", "USM 4 Reserve"};
    // Runs parallel to the names above. The fourth entry gets -1 in place of a picture id.
    const int states[] = {IDP_STATE_OK, IDP_STATE_WARNING, IDP_STATE_ALARM, -1};
    for (int i = 0; i < 4; ++i) {
        icons->addItem(meters[i]);
        icons->AddItemIcon(states[i]);
    }
    icons->setCurrentIndex(1);
    auto* editable = new CSparkColorCombo(&host);
    editable->setEditable(true);
    editable->setGeometry(210, 10, 160, 22);
    editable->addItems({"Deutsch", "English", "Polski", "Español", "Русский"});
    auto* closed = new CSparkColorCombo(&host);
    closed->setGeometry(390, 10, 160, 22);
    closed->addItems({"m³/h", "l/s"});
    host.show();
    icons->showPopup();
    // The popup is a separate top-level window, reached through the list view inside it.
    QWidget* first = icons->view()->window();
    ASSERT_TRUE(first->isVisible());
    // The row under the pointer shows the selection colour.
    icons->view()->setCurrentIndex(icons->model()->index(2, 0));
    SaveWithFloating(host, {first}, "combo_popup_icons");
    // Closed before the second combo opens, so that only one popup is up at a time.
    icons->hidePopup();
    editable->showPopup();
    QWidget* second = editable->view()->window();
    ASSERT_TRUE(second->isVisible());
    SaveWithFloating(host, {second}, "combo_popup_editable");
    editable->hidePopup();
}

TEST_F(Gallery, OversizedDialogWithScrollBars)
{
    // A laid-out dialog larger than a (small) work area in both directions: it opens fitted,
    // with both bars, scrolled a little down.
    CDlgBase dialog(606, nullptr);
    dialog.setWindowTitle("CDlgBase auf kleinem Bildschirm");
    auto* grid = new QGridLayout(&dialog);
    for (int r = 0; r < 14; ++r) {
        auto* label = new QLabel(QStringLiteral("Grenzwert %1").arg(r + 1), &dialog);
        auto* edit = new CSparkColorEdit(&dialog);
        edit->SetDouble(10.0 * (r + 1));
        // With the label beside it, this minimum makes the dialog wider than the 300 of the work
        // area. The 14 rows and the button do the same for its height of 260.
        edit->setMinimumWidth(220);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
    }
    auto* ok = new QPushButton("OK", &dialog);
    grid->addWidget(ok, 14, 1, Qt::AlignRight);
    dialog.SetWorkAreaForTest(QRect(0, 0, 300, 260));
    dialog.show();
    dialog.SkinButtons();
    // Stops here if a bar is missing, since the picture and the scrolling below are about an
    // oversized dialog.
    ASSERT_TRUE(dialog.ScrollBar(Qt::Vertical) && dialog.ScrollBar(Qt::Horizontal));
    dialog.Scroll(Qt::Vertical, EScrollRequest::LineDown);
    dialog.Scroll(Qt::Vertical, EScrollRequest::LineDown);
    Save(dialog, "dialog_oversized");
}

TEST_F(Gallery, Tooltips)
{
    // The grid's tracking tip (fixed pitch, below and right of the cell), a rich-text tip
    // with a bold title and a table whose values are right-aligned, and a plain tip.
    QWidget host;
    BackHost(host, QSize(620, 300));
    class TipGrid : public CToolGridCtrl
    {
    public:
        // The row number goes into the text, so the picture tells which cell was asked: row 2 ends
        // with "Zeile    2".
        QString GetCellToolTip(int row, int, int) override
        {
            return QStringLiteral("VOS 1    343.21 m/s\nVOS 2    343.18 m/s\nZeile    %1").arg(row);
        }
    };
    auto* grid = new TipGrid;
    grid->setParent(&host);
    grid->setGeometry(10, 10, 280, 200);
    grid->SetColumnCount(2);
    grid->SetRowCount(6);
    grid->SetFixedRowCount(1);
    grid->SetItemText(0, 0, "Wert");
    grid->SetItemText(0, 1, "Einheit");
    for (int r = 1; r < 6; ++r) {
        grid->SetItemText(r, 0, QStringLiteral("VOS %1").arg(r));
        grid->SetItemText(r, 1, "m/s");
    }
    auto* electronics = new QLabel("Pfad 2", &host);
    electronics->setGeometry(330, 10, 120, 40);
    // Declared after the host and so destroyed before it, while the label it was built on still
    // exists.
    CHtmlToolTip html(electronics);
    html.SetInitialDelay(0);
    html.SetCssStyle("td", "font-size: 10pt; font-family:\"Arial\"; color:#483F33;");
    html.SetTextSource([](const QPoint&) {
        return QStringLiteral(
            "<b>Pfad 2.1</b>\n<table border=0 padding=0>"
            "<tr><td>Gasgeschwindigkeit</td><td><right>12.41</right></td><td>m/s</td></tr>"
            "<tr><td>SoS</td><td><right>343.2</right></td><td>m/s</td></tr>"
            "<tr><td>Performance</td><td><right>100</right></td><td>%</td></tr>"
            "<tr><td>AGC 2.1</td><td><right>38.5</right></td><td>dB</td></tr>"
            "<tr><td>SNR 2.1</td><td><right>7</right></td><td>dB</td></tr></table>"
            "<b>Fehler:</b>\nSignalqualität Pfad 2 gering\n");
    });
    host.show();
    // Cell rectangles are in viewport coordinates, and a scroll area gets its mouse events through
    // the viewport. The event is therefore built for and sent to that widget, not the grid.
    const QPoint cell = grid->GetCellRect(2, 0).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(cell), grid->viewport()->mapToGlobal(QPointF(cell)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &move);
    ASSERT_TRUE(grid->IsTipShown());
    QMouseEvent over(QEvent::MouseMove, QPointF(20, 20), electronics->mapToGlobal(QPointF(20, 20)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(electronics, &over);
    // Even with a delay of 0 this tip may appear only once the event loop runs, so it is waited
    // for, unlike the grid's tip above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return html.IsVisible(); }, 5000));
    // A plain tip of a widget's tooltip viewer, here over a switch icon of the status strip.
    auto* status = new CWidget(&host);
    status->setGeometry(330, 220, 280, 40);
    status->ToolTips().SetToolRect(1, "Eichschalter geschlossen", QRect(0, 0, 40, 40));
    // Qt sends this event when the pointer has rested long enough. Sending it directly skips that
    // wait. The point (10, 10) lies inside the tool rectangle set above.
    QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), status->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(status, &help);
    // QToolTip gives no access to its window, so it is found among the visible top-level widgets
    // by the class name Qt uses internally.
    QWidget* plain = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel"))
            plain = w;
    ASSERT_TRUE(plain);
    SaveWithFloating(host, {grid->TipWindow(), html.Window(), plain}, "tooltips");
    // The plain tip belongs to QToolTip and not to the host, so it would stay up after this test.
    QToolTip::hideText();
}

TEST_F(Gallery, ExpandBar)
{
    // The screen tabs that do not fit, listed in the expand bar under the strip; the
    // pointer rests on the second entry.
    class Overflow : public CExpDrawer
    {
    public:
        QStringList screens{"Rohdaten", "Diagramme", "Logbücher"};
        // Fixed, as OnExpandedHover does nothing: the highlighted row does not depend on the
        // pointer.
        int hovered = 1;
        void DrawExpanded(QWidget* bar, QPainter& painter) override
        {
            CScreenDC dc(&painter, bar->rect(), true);
            dc.FillSolidRect(bar->rect(), CLR_ACCENT_DARK);
            // Each entry takes 30 pixels, so three fill the bar's height of 3 * 30. A further
            // entry needs a taller bar below.
            for (int i = 0; i < screens.size(); ++i) {
                const QRect row(0, i * 30, bar->width(), 30);
                if (i == hovered)
                    FillStateGradient(dc, row, 0);
                dc.SelectStyle(8);
                DrawText(dc, row.adjusted(12, 0, 0, 0), DT_SINGLELINE | DT_VCENTER, screens[i]);
            }
            // Drawn last, or the row backgrounds would cover the frame.
            FrameRect(dc, bar->rect(), CLR_ACCENT_DARKEST);
        }
        bool OnExpandedClick(int, int, bool) override { return true; }
        void OnExpandedHover(bool) override {}
    } drawer;
    QWidget host;
    BackHost(host, QSize(520, 160));
    auto* strip = new CSparkColorTab(&host);
    strip->setGeometry(0, 0, 520, 26);
    for (const char* tab : {"Übersicht", "Werte", "Anlage", "Fehler", "..."})
        strip->addTab(tab);
    host.show();
    const QRect more = strip->tabRect(4);
    // The bar is placed in global coordinates. QRect::bottom() is the last row inside the tab, so
    // + 1 starts the bar directly beneath it. Starting 100 to the left puts most of its 160 pixels
    // before the "..." tab.
    auto* bar = new CDlgExpandBar(&host, QRect(host.mapToGlobal(QPoint(more.left() - 100, more.bottom() + 1)),
                                               QSize(160, 3 * 30)), &drawer);
    bar->Open();
    ASSERT_TRUE(bar->isVisible());
    SaveWithFloating(host, {bar}, "expand_bar");
    bar->close();
}

TEST_F(Gallery, TabControlWithPages)
{
    // The meter settings' tab control: the strip over a flat page with its fields.
    QWidget host;
    BackHost(host, QSize(480, 220));
    auto* tabs = new CSparkTabCtrl(&host);
    tabs->setGeometry(10, 10, 460, 200);
    for (const char* title : {"Modbus", "Grenzwerte", "Diagnose"}) {
        // Made without a parent, filled, and then handed to the tab control by AddPage.
        auto* page = new CDlgChild;
        auto* form = new QGridLayout(page);
        form->addWidget(new QLabel("Adresse", page), 0, 0);
        auto* address = new CSparkColorEdit(page);
        address->SetInt(1);
        form->addWidget(address, 0, 1);
        form->addWidget(new QLabel("Zeitüberschreitung (ms)", page), 1, 0);
        auto* timeout = new CSparkColorEdit(page);
        timeout->SetInt(1000);
        form->addWidget(timeout, 1, 1);
        // The empty third row takes up the spare height, which keeps both fields together at the
        // top of the page.
        form->setRowStretch(2, 1);
        tabs->AddPage(page, title);
    }
    tabs->SetCurSel(1);
    host.show();
    // The pointer is on "Diagnose" while "Grenzwerte" is selected, so the picture shows both looks
    // apart.
    QTest::mouseMove(tabs->TabStrip(), tabs->TabStrip()->tabRect(2).center());
    Save(host, "tab_pages");
}
