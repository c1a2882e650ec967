#pragma once
// Parameter reports as the menu reaches them. Minimal until reports exist: there are no
// report templates, and writing a report says that it is not available yet.
#include <QString>
#include <QStringList>

class CUSM;
class QWidget;

class CParProt
{
public:
    // Template groups: user-defined, predefined, test certificates.
    enum EGroup { GROUP_USER = 0, GROUP_PREDEFINED = 1, GROUP_TEST_CERTIFICATES = 2 };

    // Asks for the report file, reads all parameters of the meter and writes the report.
    void SaveReport(QWidget* parent, CUSM* meter, int mode);
    // Runs a .rpr template for the meter; empty arguments ask for the template and output.
    void RunTemplateReport(QWidget* parent, CUSM* meter, const QString& templatePath = {},
                           const QString& outputName = {});
    // The display names of the group's templates, read anew.
    static QStringList GetTemplateList(int group);
};

// Runs the template at that index of the group's list.
void OnReportTemplateCommand(QWidget* parent, CUSM* meter, int group, int index, const QString& outputName = {});
