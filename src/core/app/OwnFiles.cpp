/*
 * Decides whether a path the user named would reach a file the program keeps for itself, and words
 * the refusal. FindOwnFile resolves the path and classifies it by folder and name; when that gives
 * nothing and the file has several hard links, it searches the program's folders for the same
 * inode under a known name. OwnFileText turns the kind into words, OwnFileRefusal puts the path
 * before them, and MayWriteNamedFile shows the result. The checks keep no state and read the file
 * system afresh on each call.
 */
#include "core/app/OwnFiles.h"

#include "core/app/AppCore.h"
#include "core/app/crash/CrashFolder.h"
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/platform/Format.h"
#include "core/platform/MessageBox.h"
#include "core/util/LangStrings.h"
#include "core/util/PathUtils.h"
#include "core/util/textids/OwnFilesTextIds.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace {

// The texts that say what each kind is; those with "%s" name the site or the meter.
struct sOwnFileText
{
    EOwnFile kind;
    unsigned text;
};

// A new kind needs a row here; without one OwnFileText falls back to the bare file name.
constexpr sOwnFileText OWN_FILE_TEXTS[] = {
    {EOwnFile::Settings, IDS_OWN_SETTINGS},
    {EOwnFile::SiteList, IDS_OWN_SITE_LIST},
    {EOwnFile::SiteFile, IDS_OWN_SITE_FILE},
    {EOwnFile::RefValues, IDS_OWN_REF_VALUES},
    {EOwnFile::ParameterSet, IDS_OWN_PARAMETER_SET},
    {EOwnFile::InspectionSettings, IDS_OWN_INSPECTION_SETTINGS},
    {EOwnFile::History, IDS_OWN_HISTORY},
    {EOwnFile::HistoryJournal, IDS_OWN_HISTORY_JOURNAL},
    {EOwnFile::ValueLists, IDS_OWN_VALUE_LISTS},
    {EOwnFile::Plots, IDS_OWN_PLOTS},
    {EOwnFile::VectorParamSettings, IDS_OWN_VECTOR_PARAM_SETTINGS},
    {EOwnFile::CatalogueCache, IDS_OWN_CATALOGUE_CACHE},
    {EOwnFile::WorkflowCopy, IDS_OWN_WORKFLOW_COPY},
    {EOwnFile::CrashFolder, IDS_OWN_CRASH_FOLDER},
    {EOwnFile::Lock, IDS_OWN_LOCK},
    {EOwnFile::KeptAside, IDS_OWN_KEPT_ASIDE},
    {EOwnFile::WrittenNow, IDS_OWN_WRITTEN_NOW},
};

// The files of fixed names in the settings folder.
struct sNamedOwnFile
{
    const char16_t* name;
    EOwnFile kind;
};

// These names are compared exactly and before the general ".xml" rule, which would otherwise take
// "sites.xml" for a site file.
constexpr sNamedOwnFile NAMED_OWN_FILES[] = {
    {SITE_LIST_FILE, EOwnFile::SiteList},
    {HISTORY_FILE, EOwnFile::History},
    {VALUE_LISTS_FILE, EOwnFile::ValueLists},
    {VALUE_LISTS_OLD_FILE, EOwnFile::ValueLists},
    {PLOTS_FILE, EOwnFile::Plots},
    {PLOTS_OLD_FILE, EOwnFile::Plots},
    {VECTOR_PARAM_SETTINGS_FILE, EOwnFile::VectorParamSettings},
};

// The history's write journals: "wynhist.csv.writing<pid>-<n>" (core/app/WriteJournal.cpp).
const QString JOURNAL_PREFIX = QString::fromUtf16(HISTORY_FILE) + QStringLiteral(".writing");

struct sFileId
{
    dev_t device;
    ino_t inode;
    // The number of hard links: below two the file has no other name, which spares FindOwnFile the
    // folder search.
    nlink_t links;
};

std::optional<sFileId> FileIdOf(const QString& path)
{
    // stat follows symbolic links, so the id is that of the file a write would reach. A missing
    // file has no id.
    struct stat status{};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return sFileId{status.st_dev, status.st_ino, status.st_nlink};
}

// Whether the two names lead to one folder or file: by device and inode where both are there.
bool SameFile(const QString& a, const QString& b)
{
    // A place that is not set must match nothing, not even another empty name.
    if (a.isEmpty() || b.isEmpty())
        return false;
    const std::optional<sFileId> first = FileIdOf(a), second = FileIdOf(b);
    if (first && second)
        return first->device == second->device && first->inode == second->inode;
    // A target that does not exist yet has no inode, so only the resolved paths can be compared.
    return CanonicalFilePath(a) == CanonicalFilePath(b);
}

// A file of the settings folder by its name alone: one that the program made of its own
// names, or that lies beside one of them under a longer name.
std::optional<EOwnFile> KindInSettingsFolder(const QString& name, const QString& cacheName)
{
    // Locks go first: "sites.xml.lock" is a lock, whatever file it guards.
    if (name.endsWith(QStringLiteral(".lock")) || name.endsWith(QStringLiteral(".lock.rmlock")))
        return EOwnFile::Lock;
    if (name.startsWith(JOURNAL_PREFIX))
        return EOwnFile::HistoryJournal;
    if (name == cacheName)
        return EOwnFile::CatalogueCache;
    for (const sNamedOwnFile& named : NAMED_OWN_FILES) {
        if (name == QStringView(named.name))
            return named.kind;
    }
    if (const std::optional<EMeterFile> meterFile = MeterFileKindOfName(name)) {
        switch (*meterFile) {
        case EMeterFile::RefValues: return EOwnFile::RefValues;
        case EMeterFile::ParameterSet: return EOwnFile::ParameterSet;
        case EMeterFile::InspectionSettings: return EOwnFile::InspectionSettings;
        }
    }
    // By now the fixed names and the meters' files are ruled out, so an ".xml" left over counts as
    // a site file, in upper or lower case.
    if (name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        return EOwnFile::SiteFile;
    // "<file>.damaged", "<file>.damaged.2", another meter's "<file>.<number>": kept aside;
    // a save's or a read's side name (core/util/SideNames.h), Qt's new file beside it:
    // written for a moment.
    static const QRegularExpression keptAside(QStringLiteral("^(damaged(\\.[0-9]+)?|[0-9]+)$"));
    static const QRegularExpression writtenNow(
        QStringLiteral("^((saving|check|probe|previous)[0-9]+-[0-9]+(\\..*)?|[A-Za-z0-9]{6})$"));
    // The search starts at the second dot because the first belongs to the file's own ending. In
    // "sites.xml.damaged.2" that is position 9: the rest, "damaged.2", matches keptAside and
    // "sites.xml" is a known name, so the kind is KeptAside. A name with fewer than two dots gives
    // -1 and skips the loop.
    const qsizetype second = name.indexOf(u'.', name.indexOf(u'.') + 1);
    for (qsizetype at = second; at > 0; at = name.indexOf(u'.', at + 1)) {
        const QString rest = name.mid(at + 1);
        const bool aside = keptAside.match(rest).hasMatch();
        // The part before the dot must itself be an own file, so "notes.txt.damaged" is not
        // claimed. The recursion also resolves stacked endings such as "sites.xml.12.damaged". Six
        // digits fit both patterns and count as kept aside.
        if ((aside || writtenNow.match(rest).hasMatch()) && KindInSettingsFolder(name.left(at), cacheName))
            return aside ? EOwnFile::KeptAside : EOwnFile::WrittenNow;
    }
    return std::nullopt;
}

// The own file at the path by the place it lies in and its name.
std::optional<EOwnFile> KindByPlace(const QString& path, const sOwnPlaces& places)
{
    const QString folder = GetFolderOfPath(path);
    const QString name = GetFileNameOfPath(path);
    // For a file directly in the settings folder this answer is final, even when it is none; the
    // places below are tried only for files elsewhere.
    if (SameFile(folder, places.settingsDir))
        return KindInSettingsFolder(name, GetFileNameOfPath(CMatrixCatalogue::CachePath(places.settingsDir)));
    if (!places.settingsFile.isEmpty()) {
        // The settings file, its lock and side files, and the organisation's file that Qt's
        // store reads beside it.
        const QString settingsFolder = GetFolderOfPath(places.settingsFile);
        if (SameFile(folder, settingsFolder) && name.startsWith(GetFileNameOfPath(places.settingsFile)))
            return EOwnFile::Settings;
        // With a settings file "a/b/c.conf" this finds "a/b.conf" and names that continue it, one
        // folder higher.
        if (SameFile(folder, GetFolderOfPath(settingsFolder))
            && name.startsWith(GetFileNameOfPath(settingsFolder) + QStringLiteral(".conf")))
            return EOwnFile::Settings;
    }
    if (SameFile(folder, places.userDataDir) && name == QStringView(HISTORY_FILE))
        return EOwnFile::History;
    // Anything below a workflow copy's or a crash's folder.
    QString child = GetFileNameOfPath(folder);
    // Climbs from the file's folder towards the root, with child always the folder just below
    // above. For "Workflows_x/y/z.txt" in the settings folder, child is first "y", then
    // "Workflows_x", whose parent is the settings folder, so its prefix decides. At the root child
    // becomes empty and the loop ends.
    for (QString above = GetFolderOfPath(folder); !child.isEmpty();
         child = GetFileNameOfPath(above), above = GetFolderOfPath(above)) {
        if (SameFile(above, places.settingsDir)) {
            if (child.startsWith(QStringView(WORKFLOWS_FOLDER_PREFIX)))
                return EOwnFile::WorkflowCopy;
            if (child.startsWith(QLatin1String(CRASH_FOLDER_PREFIX)))
                return EOwnFile::CrashFolder;
            break;
        }
    }
    return std::nullopt;
}

// The own file that is the file at the path under another name: a hard link into the places.
QString OwnNameOfLinkedFile(const sFileId& target, const sOwnPlaces& places)
{
    QStringList folders{places.settingsDir, GetFolderOfPath(places.settingsFile),
                        GetFolderOfPath(GetFolderOfPath(places.settingsFile)), places.userDataDir};
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        // Only the settings folder is searched in depth, since the workflow copies and crash
        // folders lie below it; the other folders hold own files at their top level only.
        const bool below = folder == places.settingsDir;
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                           below ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (files.hasNext()) {
            const QString path = files.next();
            const std::optional<sFileId> id = FileIdOf(path);
            // The same inode is not enough: the folders can also hold files that are not the
            // program's, so the name found must be classified too.
            if (id && id->device == target.device && id->inode == target.inode && KindByPlace(path, places))
                return path;
        }
    }
    return {};
}

} // namespace

sOwnPlaces ProgramOwnPlaces()
{
    const CAppCore* core = AppCore();
    // Without a core all places stay empty, and as SameFile matches no empty name, no file then
    // counts as own.
    if (!core)
        return {};
    return {core->GetSettingsDir(), core->GetIni() ? core->GetIni()->FileName() : QString(), core->GetUserDataDir()};
}

std::optional<sOwnFile> FindOwnFile(const QString& path, const sOwnPlaces& places)
{
    if (path.isEmpty())
        return std::nullopt;
    QString written = CanonicalFilePath(path);
    std::optional<EOwnFile> kind = KindByPlace(written, places);
    if (!kind) {
        const std::optional<sFileId> id = FileIdOf(written);
        // A file that does not exist, or has a single name, cannot be an own file under another
        // name.
        if (!id || id->links < 2)
            return std::nullopt;
        written = OwnNameOfLinkedFile(*id, places);
        if (written.isEmpty())
            return std::nullopt;
        // The search returns only a path that KindByPlace accepted, which the dereference of kind
        // below relies on.
        kind = KindByPlace(written, places);
    }
    // For a hard link this is the name in the program's folder, not the one the user gave, so the
    // text names the right site or meter.
    return sOwnFile{*kind, GetFileNameOfPath(written)};
}

QString OwnFileText(const sOwnFile& file)
{
    for (const sOwnFileText& text : OWN_FILE_TEXTS) {
        if (text.kind != file.kind)
            continue;
        QString owner = file.name;
        // The ending is cut off so that the text names the meter alone; a site file likewise loses
        // its folder and extension.
        if (const std::optional<EMeterFile> meterFile = MeterFileKindOfName(owner))
            owner.chop(MeterFileEnding(*meterFile).size());
        else if (file.kind == EOwnFile::SiteFile)
            owner = GetFileTitleOfPath(owner);
        return Sprintf(LoadLangString(text.text), owner);
    }
    return file.name;
}

QString OwnFileRefusal(const QString& path, const sOwnPlaces& places)
{
    const std::optional<sOwnFile> own = FindOwnFile(path, places);
    return own ? Sprintf(LoadLangString(IDS_OWN_FILE_REFUSED), path, OwnFileText(*own)) : QString();
}

bool MayWriteNamedFile(const QString& path, QObject* owner)
{
    const QString refusal = OwnFileRefusal(path);
    if (refusal.isEmpty())
        return true;
    // The refusal contains the user's path, so it is passed as an argument: a percent sign in a
    // file name must not be read as a format.
    ShowMessageBoxFor(owner, MB_OK | MB_ICONWARNING, u"%s", refusal);
    return false;
}
