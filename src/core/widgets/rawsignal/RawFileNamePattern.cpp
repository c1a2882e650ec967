/*
 * Makes a file name from a pattern in two stages: Substitute puts in the meter name and counter,
 * then Expand drops conversions that are not allowed and fills in the time.
 * ValidateFileNamePattern goes through the same stages but looks for bad conversions in between,
 * as Expand would remove them unnoticed.
 */
#include "core/widgets/rawsignal/RawFileNamePattern.h"

#include "core/util/LangStrings.h"
#include "core/util/PathUtils.h"
#include "core/util/StrfTime.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/WidgetsRawsignalTextIds.h"

namespace {

// A pattern that just fits with three digits can become too long from counter 1000 on, so a valid
// result does not cover later files.
constexpr int kValidationCounter = 123;

// "%u" and "%n" filled in, in one pass, so that nothing the name brings is read as a
// conversion: its '%' signs are doubled. "%%" stays as it is.
QString Substitute(QStringView pattern, const QString& meterName, const QString& counter)
{
    QString name = meterName;
    name.replace(QLatin1Char('%'), QStringLiteral("%%"));
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A '%' at the very end has no letter and is copied as it is.
        if (pattern[i] != u'%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        const QChar next = pattern[i + 1];
        if (next == u'u')
            out += name;
        else if (next == u'n')
            out += counter;
        else
            out += pattern.mid(i, 2);
        // Steps over the letter as well. Taking "%%" as a pair keeps "%%u" a literal percent sign
        // and a u, not the meter name.
        ++i;
    }
    return out;
}

QString Expand(QString substituted, std::int64_t time)
{
    // Changes only the by-value copy, and has to come before the time formatting.
    StripInvalidTimeFormat(substituted);
    return FormatStrfTime(substituted, time);
}

} // namespace

QString ExpandFileNamePattern(QStringView pattern, const QString& meterName, int counter, std::int64_t time)
{
    return Expand(Substitute(pattern, meterName, QString::number(counter)), time);
}

ERawPatternError ValidateFileNamePattern(QStringView pattern, const QString& meterName, std::int64_t time)
{
    const QString substituted = Substitute(pattern, meterName, QString::number(kValidationCounter));
    if (HasInvalidTimeFormat(substituted))
        return ERawPatternError::InvalidPlaceholder;
    const QString name = Expand(substituted, time);
    if (name.size() > RAW_FILE_NAME_MAX || !IsValidFileName(name))
        return ERawPatternError::InvalidFileName;
    return ERawPatternError::None;
}

QString RawPatternErrorText(ERawPatternError error)
{
    switch (error) {
    case ERawPatternError::InvalidPlaceholder: return LoadLangString(IDS_RAW_INVALID_PLACEHOLDER);
    case ERawPatternError::InvalidFileName: return LoadLangString(IDS_RAW_INVALID_FILE_NAME);
    case ERawPatternError::None: break;
    }
    return {};
}
