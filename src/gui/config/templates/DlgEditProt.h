#pragma once
// The report template editor: composes a template line by line without typing its syntax.
// The list shows the template's lines (edited in place, reordered by dragging or the move
// buttons); buttons append TEXT, JPG, page-break and curve-correction lines with position
// attributes and insert value macros of a catalogue version, questions, page, date and
// curve-correction items into the text of a TEXT line. Loads and saves templates and
// renders a test PDF for the site's first meter. Modal; Enter never ends it.
#include "core/util/UserActs.h"
#include "gui/ui/dialogs/DlgBase.h"

#include <QStringList>

class CListCtrlDragOrder;
class CMatrixCombo;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CDlgEditProt : public CDlgBase
{
    Q_OBJECT
public:
    enum {
        IDD = 120,
        IDC_LAYOUT = 1075, IDC_CONTENT_LABEL = 1106,
        IDC_UP = 1411, IDC_DOWN = 1412, IDC_TOP = 1113, IDC_END = 1111, IDC_DELETE = 1006,
        IDC_LOAD = 1093, IDC_SAVE = 1088, IDC_TEST = 1087,
        IDC_PAGE_BREAK = 1095, IDC_KK_START = 1109, IDC_KK_DO = 1112, IDC_KK_PICTURE = 1108,
        IDC_JPG_GROUP = 1105, IDC_JPG_PATH = 1073, IDC_JPG_BROWSE = 1094, IDC_JPG_ADD = 1097,
        IDC_TEXT_GROUP = 1104, IDC_TEXT = 1072, IDC_TEXT_ADD = 1096,
        IDC_VERSION_LABEL = 1339, IDC_VERSION = 1338, IDC_TREE = 1078,
        IDC_ADD_COORDINATE = 1098, IDC_ADD_NAME = 1099, IDC_ADD_VALUE = 1100, IDC_ADD_UNIT = 1101,
        IDC_ADD_PAGE = 1102, IDC_ADD_DATE = 1091, IDC_ASK = 1092, IDC_ASK_PROMPT = 1103,
        IDC_KK_TEXT = 1107, IDC_KK_ITEM = 1326, IDC_STANDARD_LINE = 1076, IDC_COLUMN_HEADING = 1077,
        IDC_X = 1089, IDC_Y = 1079, IDC_HEIGHT = 1080, IDC_TEXT_HEIGHT = 1081,
        IDC_X_DEFAULT = 1090, IDC_Y_DEFAULT = 1082, IDC_HEIGHT_DEFAULT = 1085, IDC_TEXT_HEIGHT_DEFAULT = 1086,
        IDC_X_LABEL = 1597, IDC_Y_LABEL = 1592, IDC_HEIGHT_LABEL = 1593, IDC_TEXT_HEIGHT_LABEL = 1594,
        IDC_CM_LABEL = 1595, IDC_DEFAULT_LABEL = 1596,
        IDC_PICTURE_1 = 1325, IDC_PICTURE_2 = 1324, IDC_PICTURE_3 = 1323,
    };
    // Rows of the curve-correction item list.
    static constexpr int KK_ITEM_DROP_ROWS = 6;

    explicit CDlgEditProt(QWidget* parent);

    bool OnInitDialog() override;

    // The template's lines as the list holds them.
    QStringList GetLines() const;
    void SetLines(const QStringList& lines);
    const QString& GetTemplatePath() const { return m_path; }

    // ":x=%g", ":y=%g", ":h=%g" and (with text height) ":t=%g" for the edits that read as numbers.
    QString FormatAttributes(bool withTextHeight) const;
    void AppendLine(const QString& line);
    void AppendToText(const QString& macro);

    // The buttons' commands.
    void OnAppendText();
    void OnAppendPicture();
    void OnAppendCurvePicture();
    void OnAppendStandardLine();
    void OnAppendColumnHeading();
    void OnValueMacro(const QString& kind);
    void OnAskField();
    void OnCurveItem();
    void MoveUp();
    void MoveDown();
    void MoveToTop();
    void MoveToEnd();
    void DeleteSelected();
    void OnLoad();
    void OnSave();
    void OnTest();
    void OnBrowsePicture();
    // The tree of the chosen catalogue version's values, and the buttons its selection allows.
    void OnVersionChanged();
    void OnValueSelected();
    // Enter: appends what the focused edit holds; elsewhere nothing.
    void OnOK();

    // The Report editor's Save into path, with its act's pass; false, and told, when it failed.
    bool SaveTemplate(CActPass<EAct::ReportEditor> pass, const QString& path);
    QTreeWidget* GetTree() const { return m_tree; }
    CListCtrlDragOrder* GetList() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreateControls();
    void TellSaveFailed(const QString& path, const QString& error);
    void LoadTexts();
    QString SelectedMacro() const;
    QLineEdit* Edit(int id) const;
    void SetCaption();
    // Moves the selected lines one step or to an end; a selected line at the edge blocks the
    // whole move.
    void MoveSelected(bool towardsEnd, bool allTheWay);

    CListCtrlDragOrder* m_list = nullptr;
    QTreeWidget* m_tree = nullptr;
    CMatrixCombo* m_version = nullptr;
    QComboBox* m_curveItems = nullptr;
    QString m_path;
};
