#pragma once
// Version texts of the program, fixed when it is built.
#include <QString>

// "major.minor.build.revision" of the program; modules other than the program carry no
// version information here, so any other module gives an empty text.
QString GetModuleVersionText(const QString& module = QString());
// A version entry ("LegalCopyright", "ProductName", "FileVersion", "ProductVersion") of the
// program; empty for an unknown entry or another module.
QString GetVersionInfoString(const QString& module, const QString& entry);
// The source revision as a decimal number.
QString GetRevisionText();
