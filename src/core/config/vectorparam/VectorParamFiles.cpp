/*
 * Composes the parameter log and the documentation file of a vector parametrisation and saves
 * them. The text functions build the whole content in memory from the meter, the rows and the
 * written items, with the separator as an argument; the Write functions fetch the application's
 * separator and pass the text to Save. Both files share the time stamp line and the block of
 * written values, so a change in Stamp or WrittenValues alters both formats. Only the
 * documentation ends with a digest.
 */
#include "core/config/vectorparam/VectorParamFiles.h"

#include "core/app/AppCore.h"
#include "core/config/parsets/ParFileFormat.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/meter/catalogue/UsmWerte.h"
#include "core/meter/usm/Usm.h"
#include "core/platform/Clock.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/Md5.h"
#include "core/util/SaveFile.h"
#include "core/util/TextFile.h"
#include "core/util/TimeUtils.h"
#include "core/util/textids/ListsTextIds.h"
#include "core/util/textids/LogbooksTextIds.h"
#include "core/util/textids/UiTextIds.h"
#include "core/util/textids/VectorparamTextIds.h"

namespace {

const QString LINE_END = QStringLiteral("\r\n");
// Used for the digest only; the texts built here do not carry the mark themselves.
const QByteArray UTF8_BOM("\xEF\xBB\xBF");

QStringList Texts(std::initializer_list<unsigned> ids)
{
    QStringList texts;
    for (const unsigned id : ids)
        texts << LoadLangString(id);
    return texts;
}

QString Stamp(const QString& tag)
{
    return Sprintf(u"%s %s", tag, FormatTime(Clock::NowSecs(), true, false)) + LINE_END;
}

// "MatrixVersion", the five column heads and one line per value written.
QString WrittenValues(const CUSM* meter, const std::vector<sVectorWriteItem>& items, QChar separator)
{
    // A meter without a catalogue entry falls back on the version number it reports itself.
    const CUSMWerte* version = meter->GetUsmWerte();
    QString text = SprintfC(u"%s %d", QString(PARFILE_VERSION_LINE),
                            version ? version->versionNumber : meter->GetVersionNumber())
                   + LINE_END;
    text += Texts({IDS_COLUMN_COORDINATE, IDS_COLUMN_NAME, IDS_COLUMN_VALUE, IDS_COLUMN_UNIT, IDS_TIP_MACRO})
                .join(separator)
            + LINE_END;
    for (const sVectorWriteItem& item : items) {
        // The fields must keep the order of the heads above: coordinate, name, value, unit, macro.
        text += QStringList{item.def->GetCoordinate(), item.def->GetDisplayText(meter), item.value, item.unit,
                            item.def->macro}
                    .join(separator)
                + LINE_END;
    }
    return text;
}

QString Rows(const CVectorRows& rows, QChar separator)
{
    QString text;
    for (int row = 0; row < rows.Count(); ++row) {
        QStringList fields;
        // Each row gives VP_FIELD_COUNT fields, empty ones included, so the columns stay aligned
        // under their titles.
        for (int field = 0; field < VP_FIELD_COUNT; ++field)
            fields << rows.Text(row, field);
        text += fields.join(separator) + LINE_END;
    }
    return text;
}

bool Save(const QString& path, const QString& text)
{
    // A folder that cannot be made shows as the reason the save gives.
    CreateFolderForFile(path);
    QString error;
    if (SaveUtf8File(path, text, &error))
        return true;
    // The message goes in as an argument, not as the format, so a percent sign in the path is not
    // read as a placeholder.
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(path, error));
    return false;
}

QChar Separator()
{
    // Without an application object the separator is a semicolon.
    return AppCore() ? AppCore()->GetCsvSeparator() : QLatin1Char(';');
}

} // namespace

QStringList VectorColumnTitles()
{
    // These titles head the fields that Rows writes by index, so the two orders must agree: field
    // 1, the edited value, stands under the second title.
    return Texts({IDS_COLUMN_NAME, IDS_VP_COLUMN_VALUES, IDS_COLUMN_UNIT, IDS_VP_COLUMN_TARGET, IDS_VP_COLUMN_DIFFERENCE,
                  IDS_VP_COLUMN_TOLERANCE_PLUS, IDS_VP_COLUMN_TOLERANCE_MINUS, IDS_LOG_STATUS, IDS_VP_COLUMN_COMMENT});
}

QString ParameterLogText(const CUSM* meter, const std::vector<sVectorWriteItem>& items, QChar separator)
{
    // No digest here: the log is just the stamp line followed by the written values.
    return Stamp(QString(PARFILE_TAG_V1)) + WrittenValues(meter, items, separator);
}

QString DocumentationText(const CUSM* meter, const CVectorRows& statistical, const CVectorRows& write,
                          const std::vector<sVectorWriteItem>& items, const sVectorDocuHeader& header,
                          QChar separator)
{
    QString text = Stamp(VP_DOCU_TAG) + LINE_END;
    text += Texts({IDS_VP_INSPECTOR, IDS_VP_DATE, IDS_VP_DEVICE_NUMBER, IDS_VP_SENSOR_TYPE, IDS_VP_BODY_NUMBER,
                   IDS_MENU_FILE})
                .join(separator)
            + LINE_END;
    // The first line end closes the header values, the second makes the empty line before the
    // table.
    text += QStringList{header.inspector, header.date, header.deviceNumber, header.sensorType, header.bodyNumber,
                        header.bodyFile}
                .join(separator)
            + LINE_END + LINE_END;
    text += VectorColumnTitles().join(separator) + LINE_END;
    // Rows ends each row's line itself, so the extra line end is the empty line that parts the two
    // tables; with no rows it still appears.
    text += Rows(statistical, separator) + LINE_END;
    text += Rows(write, separator) + LINE_END;
    text += WrittenValues(meter, items, separator);
    // The digest covers every byte of the file before the empty line above it, the
    // byte-order mark included.
    CMd5 md5;
    // Must come after the last block is appended. With "…last value\r\n" as the end of text, the
    // bytes hashed stop there; the empty line and the digest line are added to the result only.
    // The digest fits the saved file only as long as the save writes this mark first and leaves
    // the text unaltered.
    const QByteArray bytes = UTF8_BOM + text.toUtf8();
    md5.DigestData(bytes.constData(), bytes.size());
    return text + LINE_END + VP_MD5_PREFIX + md5.GetDigest() + LINE_END;
}

bool WriteParameterLog(const CUSM* meter, const QString& path, const std::vector<sVectorWriteItem>& items)
{
    // False means the save failed and the user has already seen the reason, so the caller need not
    // show it again.
    return Save(path, ParameterLogText(meter, items, Separator()));
}

bool WriteDocumentationFile(const CUSM* meter, const QString& path, const CVectorRows& statistical,
                            const CVectorRows& write, const std::vector<sVectorWriteItem>& items,
                            const sVectorDocuHeader& header)
{
    // The separator is part of the hashed text, so the same data gives another digest under
    // another separator setting.
    return Save(path, DocumentationText(meter, statistical, write, items, header, Separator()));
}
