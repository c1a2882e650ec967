#pragma once
// The parameter set with windows: the window-free CParProtCore, the progress dialog of a
// read with a parent window, and the parameter-report command. Report templates are not
// built yet: there are none, and running one says that it is not available yet.
#include "core/config/parsets/ParProtCore.h"

#include <QString>
#include <QStringList>

class CUSM;
class QWidget;

class CParProt : public CParProtCore
{
public:
    // Template groups: user-defined, predefined, test certificates.
    enum EGroup { GROUP_USER = 0, GROUP_PREDEFINED = 1, GROUP_TEST_CERTIFICATES = 2 };

    // The report command: the file and the meter from the report file dialog, the read with
    // its progress, then the report of the kind the file's extension names.
    void SaveReport(QWidget* parent, CUSM* meter, bool parametersOnly);
    // Runs a .rpr template for the meter; empty arguments ask for the template and output.
    void RunTemplateReport(QWidget* parent, CUSM* meter, const QString& templatePath = {},
                           const QString& outputName = {});
    // The display names of the group's templates, read anew.
    static QStringList GetTemplateList(int group);

protected:
    bool WaitWithProgress(QObject* parent) override;
};

// The filter of the report file dialog: the remembered kind first, then the others in kind
// order.
QString ParReportFilter(int firstKind);

// Runs the template at that index of the group's list.
void OnReportTemplateCommand(QWidget* parent, CUSM* meter, int group, int index, const QString& outputName = {});
