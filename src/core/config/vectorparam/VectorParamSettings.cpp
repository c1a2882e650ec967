/*
 * Keeps a few settings in an XML file that other programs may write too, by comparing against a
 * baseline. Load fills the fields and records them in m_read; Follow and Save find what changed
 * here by comparing the current fields with that record. WriteXml gives the one form in which
 * fields are compared, for the baseline as for the changes.
 */
#include "core/config/vectorparam/VectorParamSettings.h"

#include "core/app/AppCore.h"
#include "core/util/FileUtils.h"
#include "core/util/SharedXmlElements.h"
#include "core/util/Xml.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const ROOT = "BodyDataSettings";
const char* const BASE_DIR = "BodyData_baseDir";
const char* const DEPTH = "BodyData_baseDirDepth";
const char* const BODY_DATA_DIR = "BodyData_dir";
const char* const DOCU_DIR = "Docu_baseDir";
const char* const PARAM_DIR = "Param_baseDir";

QString UserDataDir()
{
    return AppCore() ? AppCore()->GetUserDataDir() : QString();
}

void ReadFolder(const xmlNode* root, const char* name, QString& folder)
{
    QString text;
    folder = XmlGetChildText(root, name, text) && !text.isEmpty() ? text : UserDataDir();
}

} // namespace

// m_read and the damaged flag stay this object's own, so values taken over from an edited copy
// count as changes at the next Save.
void CVectorParamSettings::Assign(const CVectorParamSettings& other)
{
    baseDir = other.baseDir;
    depth = other.depth;
    lastBodyDataDir = other.lastBodyDataDir;
    docuDir = other.docuDir;
    paramDir = other.paramDir;
}

QString CVectorParamSettings::GetFilePath(const QString& path)
{
    if (!path.isEmpty())
        return path;
    return AppCore() ? QDir(AppCore()->GetSettingsDir()).filePath(FILE_NAME) : QString();
}

void CVectorParamSettings::Load(const QString& path)
{
    const QString file = GetFilePath(path);
    XmlNodeOwner root(file.isEmpty() ? nullptr : XmlLoadFile(file, BODY_DATA_SETTINGS_XML_LIMITS, nullptr, false));
    const bool loaded = root && XmlCompareName(root.get(), ROOT) == 0;
    m_fileDamaged = !loaded && QFileInfo::exists(file);
    if (loaded) {
        ReadXml(root.get());
    } else {
        baseDir = lastBodyDataDir = docuDir = paramDir = UserDataDir();
        depth = DEFAULT_DEPTH;
    }
    // The baseline is taken from the fields, not from the file's text, so a folder filled in by
    // default does not look like a change made here.
    m_read = CSharedXmlElements::ElementsOf(XmlNodeOwner(WriteXml()).get());
}

void CVectorParamSettings::Follow(const QString& path)
{
    const XmlNodeOwner own(WriteXml());
    // Load replaces m_read, so the old baseline is copied first; it tells this program's changes
    // from the file's. With baseline depth 3, own depth 5 and 4 now in the file, depth ends as 5
    // and m_read holds 4, so the next Save still sees a change.
    const CSharedXmlElements::Elements read = m_read;
    Load(path);
    const XmlNodeOwner merged(WriteXml());
    if (CSharedXmlElements::PutChanges(merged.get(), own.get(), read))
        ReadXml(merged.get());
}

void CVectorParamSettings::ReadXml(const xmlNode* root)
{
    ReadFolder(root, BASE_DIR, baseDir);
    XmlGetChildInt(root, DEPTH, depth);
    ReadFolder(root, BODY_DATA_DIR, lastBodyDataDir);
    ReadFolder(root, DOCU_DIR, docuDir);
    ReadFolder(root, PARAM_DIR, paramDir);
}

bool CVectorParamSettings::Save(const QString& path, QString* aside)
{
    const QString file = GetFilePath(path);
    if (file.isEmpty())
        return false;
    XmlNodeOwner current(WriteXml());
    CSharedXmlElements::Elements now = CSharedXmlElements::ElementsOf(current.get());
    // A window that changed nothing leaves the file as it is: what the load judged damaged
    // another program may have written whole since.
    if (now == m_read && QFileInfo::exists(file))
        return true;
    // Whether the file is damaged is judged under its lock, as the disk holds it then
    // (WriteSharedFile), never by what the load found.
    CSharedXmlElements changes(ROOT, BODY_DATA_SETTINGS_XML_LIMITS, m_read, std::move(current));
    // Told by the caller, who may have no window left to show a box over.
    const bool saved = WriteSharedFile(file, changes);
    // Reported before the result is checked, so the caller learns of the copy even when the write
    // then failed.
    if (aside && !changes.KeptAside().isEmpty())
        *aside = changes.KeptAside();
    if (!saved)
        return false;
    m_read = std::move(now);
    return true;
}

// The caller owns the returned tree. A field left out here would neither be saved nor be noticed
// as changed.
xmlNode* CVectorParamSettings::WriteXml() const
{
    xmlNode* root = XmlNewElement(ROOT);
    XmlAddChildText(root, BASE_DIR, baseDir);
    XmlAddChildInt(root, DEPTH, depth);
    XmlAddChildText(root, BODY_DATA_DIR, lastBodyDataDir);
    XmlAddChildText(root, DOCU_DIR, docuDir);
    XmlAddChildText(root, PARAM_DIR, paramDir);
    return root;
}
