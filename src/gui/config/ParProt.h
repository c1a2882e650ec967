#pragma once
// The parameter set with windows: the window-free CParProtCore, the progress dialog of a
// read with a parent window, the parameter-report command, and the report templates: the
// template lists of the report menus, choosing a template and its PDF, the questions, the
// run with its report of missing values, and the curve-correction window's report menu.
#include "core/config/parsets/ParProtCore.h"
#include "core/config/templates/TemplateQuestions.h"
#include "core/util/NewFile.h"

#include <QString>
#include <QStringList>
#include <vector>

class CCurveReportSource;
class CUSM;
class QWidget;

class CParProt : public CParProtCore
{
public:
    // Command ids of the curve-correction window's report menu.
    static constexpr int ID_PARAMETER_REPORT = 1632, ID_CHOOSE_TEMPLATE = 1633, ID_CURVE_TEMPLATE_FIRST = 1634;

    // The report command: the file and the meter from the report file dialog, the read with
    // its progress, then the report of the kind the file's extension names.
    void SaveReport(QWidget* parent, CUSM* meter, bool parametersOnly);

    // Chooses the template (when none is given) and the PDF, then runs it for the meter
    // (with a curve-correction window, for that window's meter and items).
    void RunTemplateReport(QWidget* parent, CUSM* meter, const QString& templatePath = {},
                           CCurveReportSource* curveWindow = nullptr);
    // The interpreter: the template's questions, the meter's values, the PDF, the report of
    // what could not be filled, then the PDF opened (or its path told). Needs meter set;
    // imageBase and curveWindow are optional. A template too large to write is refused with
    // its reason before the questions; a long run shows its progress with Cancel. True when
    // the PDF was written.
    // A pdfPath of the proposal's name is made as a new file when the report is written
    // (core/util/NewFile.h).
    bool RunTemplate(const QString& templatePath, const QString& pdfPath, QWidget* parent, bool openAfterwards,
                     const CNewFileName& proposal = {});
    // Asks the template's questions; false when the user cancelled.
    bool AskTemplateFields(const QStringList& lines, QWidget* parent);

    // The names of a group's templates (0..2) for the report menu, read anew.
    static QStringList GetTemplateList(int group);
    // The report menu of a curve-correction window, at the cursor.
    static void ShowCurveReportMenu(QWidget* window, CUSM* meter, CCurveReportSource* curveWindow);
    // The curve-correction items a template can show, for the editor.
    static void ListCurveReportItems(QStringList& list);

    CCurveReportSource* curveWindow = nullptr;
    std::vector<CAskField> askFields;
    QString missingValues;

protected:
    bool WaitWithProgress(QObject* parent) override;
};

// The filter of the report file dialog: the remembered kind first, then the others in kind
// order.
QString ParReportFilter(int firstKind);

// Runs the template at that index of the group's list as the menu last showed it; an index
// outside the list does nothing.
void OnReportTemplateCommand(QWidget* parent, CUSM* meter, int group, int index);
