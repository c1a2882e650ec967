// A report template saved on the login's level, compared beside MayAct.
// refused with: could not convert 'path' from 'const QString' to 'CActPass<EAct::ReportEditor>'|no matching function for call to 'SaveTemplateFile\(const QString&, const QStringList&\)'|cannot convert 'const QString' to 'CActPass<EAct::ReportEditor>'
#include "core/app/AppCore.h"
#include "core/config/templates/TemplateFile.h"

bool Save(const QString& path, const QStringList& lines)
{
    return AppCore()->GetUserLevel() >= ActLevel(EAct::ReportEditor) && SaveTemplateFile(path, lines);
}
