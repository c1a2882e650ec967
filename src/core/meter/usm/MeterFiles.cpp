/*
 * Ties a meter's files to its name for the path and to its body number for ownership. A read goes
 * through ReadMeterFileAt, which compares the number found in the file with the meter's and drops
 * the contents of another meter's file. A write wraps the caller's changes in CMeterFileGuard,
 * which repeats that read inside WriteSharedFile before it lets the changes through. A rename
 * reads the files under the old name, moves those that pass and moves them back when one move is
 * refused.
 */
#include "core/meter/usm/MeterFiles.h"

#include "core/meter/usm/ParameterSetNumber.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/RefValuesFile.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/usm/UsmSettings.h"
#include "core/meter/values/ValuesInterfaces.h"
#include "core/platform/Format.h"
#include "core/util/CommLog.h"
#include "core/util/ErrorText.h"
#include "core/util/FileNameOfName.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/SaveFile.h"
#include "core/util/SharedFile.h"
#include "core/util/textids/MeterTextIds.h"

#include <QFileInfo>
#include <cerrno>
#include <utility>
#include <vector>

namespace {

struct sMeterFileKind
{
    EMeterFile kind;
    const char16_t* ending;
    unsigned otherMetersText; // "%s holds … of meter body number %u, not … of USM %s (… %u) …"
};

// MeterFileKind indexes this table with the enumerator's value, so the rows must stand in the
// order of EMeterFile: ParameterSet has the value 1 and takes the second row. A new kind needs its
// row at the matching place.
constexpr sMeterFileKind METER_FILE_KINDS[] = {
    {EMeterFile::RefValues, u".ref.csv", IDS_REF_FILE_OTHER_METER},
    {EMeterFile::ParameterSet, u".par.cfg", IDS_PARSET_OTHER_METER},
    {EMeterFile::InspectionSettings, u"_isp.xml", IDS_ISP_OTHER_METER},
};

const sMeterFileKind& MeterFileKind(EMeterFile kind)
{
    return METER_FILE_KINDS[static_cast<std::size_t>(kind)];
}

const char* const XML_NUMBER = "messwerknr";

// Takes a bare name because a rename must also find the files of the old name, for which no
// sMeterFilesOf exists.
QString PathOfName(const QString& meterName, EMeterFile kind)
{
    const QString folder = ValuesHost() ? ValuesHost()->GetSettingsDir() : QString();
    return folder + u'/' + FileNameOfName(meterName) + MeterFileEnding(kind);
}

// The meter's file of the kind read at path: its own name, or the old name of a rename.
sMeterFile ReadMeterFileAt(const sMeterFilesOf& of, EMeterFile kind, const QString& path);

// Moves a file to its new name. A file at to is never replaced: false, with the sentence for
// the user (both names and why) in refusal when given, and the file stays where it was.
bool MoveMeterFile(const QString& from, const QString& to, QString* refusal = nullptr)
{
    // Nothing to move counts as success, so a kind of file the meter never had cannot block a
    // rename.
    if (from == to || !QFileInfo::exists(from))
        return true;
    // A name that is taken is refused, with no gap between the look and the move.
    if (RenameFile(from, to))
        return true;
    if (refusal)
        *refusal = Sprintf(LoadLangString(IDS_METER_FILE_NOT_MOVED), from, to, FileErrorText(errno));
    return false;
}

// The check of the meter body number at the write, under the file's lock, before the kind's
// own changes go in.
class CMeterFileGuard : public CSharedFileChanges
{
public:
    // Keeps references only: of, changes and result must outlive the guard. WriteMeterFile meets
    // this by holding the guard on its stack for the length of the write.
    CMeterFileGuard(const sMeterFilesOf& of, EMeterFile kind, CSharedFileChanges& changes,
                    std::optional<std::uint32_t> replacing, sMeterFileWrite& result)
        : m_of(of), m_kind(kind), m_changes(changes), m_replacing(replacing), m_result(result)
    {
    }

    bool HasChanges() const override { return m_changes.HasChanges(); }

    bool WriteInto(const QString& path, QString* error) override
    {
        // The number is read again here rather than taken from an earlier read, because another
        // program may have put its own file under this name in between.
        const sMeterFile disk = ReadMeterFileAt(m_of, m_kind, path);
        if (disk.owner == EMeterFileOwner::Other) {
            // An empty m_replacing differs from every number, so without the user's choice another
            // meter's file is always refused. With a file of number 1001, replacing 1001 goes on
            // to keep it aside, while replacing 1002 is refused and reports 1001 in other.
            if (disk.number != m_replacing) {
                m_result.other = disk.number;
                if (error)
                    *error = OtherMetersFileReason(disk.number);
                return false;
            }
            // Must come before the write: an empty result means no copy was kept, and writing on
            // would lose the other meter's data. Number 1001 gives the suffix ".1001".
            m_result.aside = KeepFileAside(path, u'.' + QString::number(disk.number));
            if (m_result.aside.isEmpty()) {
                // When errno was left at 0, EIO stands in, so that the user is not shown the text
                // for success as the reason.
                if (error)
                    *error = FileErrorText(errno != 0 ? errno : EIO);
                return false;
            }
        }
        return m_changes.WriteInto(path, error);
    }

    void Written() override { m_changes.Written(); }

private:
    const sMeterFilesOf& m_of;
    EMeterFile m_kind;
    CSharedFileChanges& m_changes;
    std::optional<std::uint32_t> m_replacing;
    sMeterFileWrite& m_result;
};

// The inspection settings of the previous number take the new one, where the file still
// carries the previous number as the disk holds it.
class CIspRenumber : public CSharedFileChanges
{
public:
    CIspRenumber(const sMeterFilesOf& of, std::uint32_t previous) : m_of(of), m_previous(previous) {}

    bool HasChanges() const override { return true; }

    bool WriteInto(const QString& path, QString* error) override
    {
        XmlNodeOwner root(XmlLoadFile(path, ISP_FILE_XML_LIMITS, nullptr, false));
        // A file that does not load, has no number or carries some number other than the previous
        // one is left untouched. That is reported as success, since there is nothing to renumber.
        if (!root || XmlMeterNumber(root.get()) != m_previous)
            return true;
        SetXmlMeterNumber(root.get(), m_of);
        // release() gives the tree away, so root is null from here on and must not be used after
        // the call.
        return XmlSaveFile(path, root.release(), error);
    }

    void Written() override {}

private:
    const sMeterFilesOf& m_of;
    std::uint32_t m_previous;
};

// A file written whole: what the disk held is not read.
class CWholeMeterFile : public CSharedFileChanges
{
public:
    // Holds the callable by reference, so it must live until the write is over.
    explicit CWholeMeterFile(const std::function<bool(const QString&, QString*)>& write) : m_write(write) {}

    bool HasChanges() const override { return true; }
    bool WriteInto(const QString& path, QString* error) override { return m_write(path, error); }
    void Written() override {}

private:
    const std::function<bool(const QString&, QString*)>& m_write;
};

} // namespace

sMeterFilesOf MeterFilesOf(const CUSM& meter)
{
    return {meter.GetName(), meter.GetSerialNumber()};
}

// Lets the settings' own XML reader parse the element and keeps just the name and number; the rest
// goes into a local that is dropped. Both start out empty and 0 in case the element does not
// supply them.
sMeterFilesOf MeterFilesOfSiteEntry(const xmlNode* usm)
{
    QString name;
    std::uint32_t number = 0;
    sUsmSettings settings;
    settings.ReadXml(usm, &name, &number, nullptr, nullptr);
    return {name, number};
}

QString MeterFilePath(const sMeterFilesOf& of, EMeterFile kind)
{
    return PathOfName(of.Name(), kind);
}

QString MeterFileEnding(EMeterFile kind)
{
    return QString::fromUtf16(MeterFileKind(kind).ending);
}

bool IsMeterFileName(const QString& fileName)
{
    return MeterFileKindOfName(fileName).has_value();
}

// Compares the ending only, whatever stands before it: "A.REF.CSV" is RefValues, "A.csv" is none.
std::optional<EMeterFile> MeterFileKindOfName(const QString& fileName)
{
    for (const sMeterFileKind& kind : METER_FILE_KINDS) {
        if (fileName.endsWith(QStringView(kind.ending), Qt::CaseInsensitive))
            return kind.kind;
    }
    return std::nullopt;
}

// The numbers are compared as they are, also while the meter's is still 0: a file carrying 1001 is
// then Other, and one carrying 0 is Own.
EMeterFileOwner OwnerOfNumber(const sMeterFilesOf& of, std::optional<std::uint32_t> number)
{
    if (!number)
        return EMeterFileOwner::Unnumbered;
    if (*number == of.number)
        return EMeterFileOwner::Own;
    return EMeterFileOwner::Other;
}

sMeterFile ReadMeterFile(const sMeterFilesOf& of, EMeterFile kind)
{
    return ReadMeterFileAt(of, kind, MeterFilePath(of, kind));
}

namespace {

// Ownership is judged by of.number alone and the file is found by path alone, which lets a rename
// read the old path with an sMeterFilesOf that already has the new name.
sMeterFile ReadMeterFileAt(const sMeterFilesOf& of, EMeterFile kind, const QString& path)
{
    sMeterFile file;
    file.path = path;
    std::optional<std::uint32_t> number;
    if (kind == EMeterFile::InspectionSettings) {
        file.root.reset(XmlLoadFile(file.path, ISP_FILE_XML_LIMITS, nullptr, false, &file.xmlRefusal, &file.refusal));
        if (file.root)
            number = XmlMeterNumber(file.root.get());
    } else {
        CReadableFile readable(file.path);
        const qint64 limit = kind == EMeterFile::RefValues ? REF_VALUES_FILE_MAX_BYTES : PARAMETER_FILE_MAX_BYTES;
        if (OpenTextFileToRead(readable, limit, &file.refusal)) {
            file.bytes = readable.data();
            number = kind == EMeterFile::RefValues ? RefValuesFileSerial(file.bytes) : ParameterSetNumber(file.bytes);
        }
    }
    // Only Missing and Unreadable have an owner value of their own. A file refused for another
    // reason yields no number and so ends up Unnumbered, with refusal telling why.
    if (file.refusal.kind == EReadRefusal::Missing)
        file.owner = EMeterFileOwner::Missing;
    else if (file.refusal.kind == EReadRefusal::Unreadable)
        file.owner = EMeterFileOwner::Unread;
    else
        file.owner = OwnerOfNumber(of, number);
    // Stays 0 when no number was found, so callers must look at owner before using it.
    if (number)
        file.number = *number;
    // Path and number are kept for the messages; only the contents go.
    if (file.owner == EMeterFileOwner::Other) {
        file.bytes.clear();
        file.root.reset();
    }
    return file;
}

} // namespace

QString OtherMetersFileText(const sMeterFilesOf& of, EMeterFile kind, const QString& path, std::uint32_t number)
{
    return Sprintf(LoadLangString(MeterFileKind(kind).otherMetersText), path, number, of.Name(), of.number);
}

QString OtherMetersFileReason(std::uint32_t number)
{
    return Sprintf(LoadLangString(IDS_REF_FILE_OF_UNIT), number);
}

std::optional<std::uint32_t> XmlMeterNumber(const xmlNode* root)
{
    // Spaces around the number are accepted, so " 1001 " reads as 1001. Text such as "10a1", a
    // negative number or one beyond 32 bits gives none.
    const QString text = XmlGetAttr(root, XML_NUMBER);
    bool ok = false;
    const std::uint32_t number = text.trimmed().toUInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

void SetXmlMeterNumber(xmlNode* root, const sMeterFilesOf& of)
{
    // With the number still unknown, an attribute already in the tree keeps its value.
    if (of.number != 0)
        XmlSetAttr(root, XML_NUMBER, QString::number(of.number));
}

// The guard fills other and aside in result while WriteSharedFile runs; the return value and the
// error text complete it.
sMeterFileWrite WriteMeterFile(const sMeterFilesOf& of, EMeterFile kind, CSharedFileChanges& changes,
                               std::optional<std::uint32_t> replacing)
{
    sMeterFileWrite result;
    CMeterFileGuard guard(of, kind, changes, replacing, result);
    result.written = WriteSharedFile(MeterFilePath(of, kind), guard, &result.error);
    return result;
}

sMeterFileWrite WriteWholeMeterFile(CActPass<EAct::NewParameterFile>, const sMeterFilesOf& of, EMeterFile kind,
                                    const std::function<bool(const QString& path, QString* error)>& write,
                                    std::optional<std::uint32_t> replacing)
{
    CWholeMeterFile whole(write);
    return WriteMeterFile(of, kind, whole, replacing);
}

// A failed write is only logged under the meter's name; the caller learns nothing of it.
void MeterNumberChanged(const sMeterFilesOf& of, std::uint32_t previous)
{
    if (of.number == previous)
        return;
    CIspRenumber renumber(of, previous);
    const QString path = MeterFilePath(of, EMeterFile::InspectionSettings);
    if (QString error; QFileInfo::exists(path) && !WriteSharedFile(path, renumber, &error))
        CommLog(of.Name(), u"%s", SaveFailedMessage(path, error));
}

sMeterFilesRename RenameMeterFiles(const sMeterFilesOf& of, const QString& oldName)
{
    sMeterFilesRename result;
    std::vector<std::pair<QString, QString>> moved;
    for (const EMeterFile kind : METER_FILES) {
        const QString from = PathOfName(oldName, kind);
        const QString to = MeterFilePath(of, kind);
        if (from == to)
            continue;
        const sMeterFile file = ReadMeterFileAt(of, kind, from);
        if (file.owner == EMeterFileOwner::Missing)
            continue;
        // Files without a number pass this test along with the meter's own and are moved too.
        if (file.owner == EMeterFileOwner::Other || file.owner == EMeterFileOwner::Unread) {
            const QString why = file.owner == EMeterFileOwner::Other ? OtherMetersFileReason(file.number)
                                                                     : file.refusal.reason;
            result.left << Sprintf(u"%s: %s", from, why);
            result.refValuesLeft = result.refValuesLeft || kind == EMeterFile::RefValues;
            continue;
        }
        // The first refusal ends the loop, and its text in result.refusal is what starts the way
        // back below.
        if (!MoveMeterFile(from, to, &result.refusal))
            break;
        moved.emplace_back(from, to);
    }
    if (!result.refusal.isEmpty()) {
        // Undoes the moves newest first. If the reference values have moved and the parameter set
        // is then refused, the reference values go back to the old name.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            MoveMeterFile(it->second, it->first);
        // The rename did not take place, so no file counts as left behind by it.
        result.left.clear();
        result.refValuesLeft = false;
    }
    return result;
}

QString MeterFilesLeftText(const QString& oldName, const QString& newName, const QStringList& left)
{
    return Sprintf(LoadLangString(IDS_METER_FILES_LEFT), oldName, newName) + u'\n' + left.join(u'\n');
}

// The meter must already have its new name when this is called, since MeterFilesOf takes the
// target paths from it. At most one message comes back, because a refusal empties the list of
// files left.
QStringList MeterFilesFollowName(CUSM& meter, const QString& oldName, bool* followed)
{
    // A file of the new name stays as it is, and is the one the meter reads.
    const sMeterFilesRename renamed = RenameMeterFiles(MeterFilesOf(meter), oldName);
    if (followed)
        *followed = renamed.refusal.isEmpty();
    QStringList told;
    if (!renamed.refusal.isEmpty())
        told << renamed.refusal;
    if (!renamed.left.isEmpty())
        told << MeterFilesLeftText(oldName, meter.GetName(), renamed.left);
    // A refusal counts like reference values left behind, because the way back returns those
    // already moved to the old name.
    meter.GetRefValues()->Renamed(!renamed.refusal.isEmpty() || renamed.refValuesLeft);
    return told;
}
