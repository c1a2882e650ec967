#pragma once
// The names of a site's meters as the meter settings give them: the name of a new row
// and the rules of a rename.
#include <QString>
#include <QStringList>
#include <vector>

class CUSM;

// "<base> n" with n one above the largest number any row text of that form carries (1
// when none does).
QString NextNewMeterName(const QString& base, const QStringList& rowTexts);

enum class ERenameCheck { Unchanged, Accepted, Empty, InvalidName, TooLong, Taken };

struct sRenameResult
{
    ERenameCheck check = ERenameCheck::Unchanged;
    QString name;     // the typed name without trailing white space
    QString message;  // why it is refused; empty otherwise
};

// The typed name checked against the old one and the site's meters other than self (null:
// a row not created yet, so every meter counts). Trailing white space is dropped, leading
// white space kept; names compare case-sensitively.
sRenameResult CheckMeterRename(const QString& typed, const QString& oldName, const std::vector<CUSM*>& meters,
                               const CUSM* self);
