// The site, its single-instance lock and the list of meters.
#include "core/app/MeterRemoval.h"
#include "core/app/OwnFiles.h"
#include "core/app/ReservedSiteNames.h"
#include "core/app/SiteFileLimits.h"
#include "core/app/sites/SiteListChanges.h"
#include "core/config/ParCheck.h"
#include "core/config/usmsettings/ConnectionEntries.h"
#include "core/inspection/AgaPresets.h"
#include "core/meter/dde/DDEServer.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/RefValues.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/tables/SiteLists.h"
#include "core/util/CommLog.h"
#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/LangStrings.h"
#include "core/util/LockFile.h"
#include "core/util/PathUtils.h"
#include "core/util/ReadableFile.h"
#include "core/util/SaveFile.h"
#include "core/util/Xml.h"
#include "core/util/textids/AppTextIds.h"
#include "core/util/textids/FileSafetyTextIds.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/SitesTextIds.h"
#include "core/util/textids/ValuesTextIds.h"
#include "gui/app/QuorvalentApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QString LOCK_PREFIX = QStringLiteral("Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_");
constexpr int SERIAL_STATES = 3;

QString LockPath(const QString& settingsDir, const QString& name)
{
    return settingsDir + u'/' + LOCK_PREFIX + FileNameOfName(name) + QStringLiteral(".lock");
}

} // namespace

QString CQuorvalentApp::GetSiteFilePath(const QString& name) const
{
    QString site = name;
    // A command-line meter's site file is named after the meter, also before it exists.
    if (site.isEmpty() && IsCommandLineMeter())
        site = m_meters.IsEmpty() ? m_commandLine.meterName : m_meters.At(0)->GetName();
    else if (site.isEmpty())
        site = m_siteName;
    return m_settingsDir + u'/' + FileNameOfName(site) + QStringLiteral(".xml");
}

bool CQuorvalentApp::IsSiteInUse(const QString& name) const
{
    CLockFile probe(LockPath(m_settingsDir, name));
    // Only a lock that another process holds means another instance: one that cannot be made
    // (a full disk, a name that leads to no lock file) shows that no instance has made it either.
    return !probe.TryLock(0) && probe.IsHeldElsewhere();
}

QString CQuorvalentApp::GetSitesXmlPath() const
{
    return m_settingsDir + u'/' + QString::fromUtf16(SITE_LIST_FILE);
}

bool CQuorvalentApp::CreateSiteMutex(const QString& name)
{
    // The lock follows the site's file name, so two spellings of one file share one lock.
    const QString path = LockPath(m_settingsDir, name);
    m_siteLock = std::make_unique<CLockFile>(path);
    if (m_siteLock->TryLock(0))
        return true;
    const std::unique_ptr<CLockFile> lock = std::move(m_siteLock);
    // Only a lock that another process holds means another instance; a name that leads to no
    // lock file is said as such, and a lock that cannot be made at all is a folder problem.
    if (lock->IsRefused()) {
        ShowMessageBox(MB_OK | MB_ICONWARNING, LoadLangString(IDS_SITE_LOCK_NOT_TAKEN), path, lock->Reason());
        return false;
    }
    if (!lock->IsHeldElsewhere()) {
        ShowMessageBox(MB_OK | MB_ICONWARNING, LoadLangString(IDS_CANNOT_LOCK), path, lock->Reason(), m_settingsDir);
        return false;
    }
    QString text = LoadLangString(IDS_ALREADY_RUNNING);
    if (!name.isEmpty())
        text += Sprintf(u"\n(%s: %s)", LoadLangString(IsCommandLineMeter() ? IDS_USM : IDS_SITE), name);
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", text);
    return false;
}

bool CQuorvalentApp::ReadSiteFile(const QString& path, bool announce)
{
    // The current site's own file, or another one imported into the site.
    const bool ownFile = QFileInfo(path) == QFileInfo(GetSiteFilePath());
    QString refusal;
    sReadRefusal unread;
    XmlNodeOwner root(XmlLoadFile(path, SITE_FILE_XML_LIMITS, nullptr, false, &refusal, &unread));
    if (!root || XmlCompareName(root.get(), "site") != 0) {
        ReportUnreadableSiteFile(path, ownFile, refusal, unread);
        return false;
    }
    m_client = XmlGetAttr(root.get(), "client");
    m_location = XmlGetAttr(root.get(), "location");
    m_country = XmlGetAttr(root.get(), "country");
    m_reportImage = XmlGetAttr(root.get(), "image_for_reports");
    std::size_t n = 0;
    bool skipped = false;
    // What the user must hear of, in one box: values, meters and lists that were left out.
    QStringList problems;
    QSet<QString> named, namedTwice;
    std::vector<sOtherConnection> connections;
    bool tooMany = false;
    for (xmlNode* child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        // Entries that could not be read make the file one that did not load whole.
        bool entriesRead = true;
        if (XmlCompareName(child, "usrlist") == 0)
            entriesRead = ReadSiteValueLists(child, path);
        else if (XmlCompareName(child, "usrplot") == 0)
            entriesRead = ReadSitePlotLists(child, path);
        else if (XmlCompareName(child, "aga10presets") == 0)
            entriesRead = ReadAgaPresetsXml(child);
        if (!entriesRead) {
            problems << Sprintf(LoadLangString(IDS_SITE_FILE_ENTRIES_LEFT_OUT), path,
                                QString::fromUtf8(reinterpret_cast<const char*>(child->name)));
            skipped = true;
        } else if (XmlCompareName(child, "usms") == 0) {
            for (xmlNode* usm = child->children; usm; usm = usm->next) {
                if (usm->type != XML_ELEMENT_NODE || XmlCompareName(usm, "usm") != 0)
                    continue;
                sUsmSettings settings;
                QString name;
                std::uint32_t serial = 0;
                int state = 0;
                std::vector<sRefusedValue> refused;
                settings.ReadXml(usm, &name, &serial, &state, &refused);
                if (m_commandLineConnection && n == 0)
                    settings.TakeConnection(*m_commandLineConnection);
                if (state < 0 || state >= SERIAL_STATES)
                    state = 0;
                // A name that could reach outside the settings folder is not taken.
                if (!IsValidMeterName(name)) {
                    CommLog(name, u"%s: %s", path, LoadLangString(IDS_METER_NAME_INVALID));
                    problems << Sprintf(LoadLangString(IDS_SITE_FILE_METER_NAME_INVALID), path, name);
                    skipped = true;
                    continue;
                }
                // Two meters of one name would share every file named after it; beyond
                // the limit a site would take memory and threads without end.
                if (named.contains(name)) {
                    if (!namedTwice.contains(name))
                        problems << Sprintf(LoadLangString(IDS_SITE_FILE_METER_TWICE), path, name);
                    namedTwice.insert(name);
                    skipped = true;
                    continue;
                }
                if (n >= MAX_USMS_PER_SITE) {
                    if (!std::exchange(tooMany, true))
                        problems << Sprintf(LoadLangString(IDS_SITE_FILE_TOO_MANY_METERS), path,
                                            static_cast<int>(MAX_USMS_PER_SITE), name);
                    skipped = true;
                    continue;
                }
                // Two meters behind one connection would read each other's values: the
                // meter settings would refuse the second, so the file does too.
                if (const sOtherConnection* other = SharedConnection(connections, settings)) {
                    problems << Sprintf(LoadLangString(IDS_SITE_FILE_SAME_CONNECTION), path, name, other->name);
                    skipped = true;
                    continue;
                }
                named.insert(name);
                for (const sRefusedValue& value : refused) {
                    problems << Sprintf(LoadLangString(IDS_SITE_FILE_VALUE_REFUSED), path, name, value.element,
                                        value.text);
                    skipped = true;
                }
                if (n < m_meters.Size()) {
                    CUSM* meter = m_meters.At(n);
                    const QString oldName = meter->GetName();
                    // The file puts another meter in this one's place: the windows bound to
                    // it and the value server's items of it let go of it first, as if it had
                    // been removed.
                    if (oldName != name) {
                        sMeterRemoval replaced{meter, oldName, {}, {}};
                        LetGoOfMeter(replaced);
                        if (const QString text = replaced.Text(); !text.isEmpty())
                            problems << text;
                    }
                    meter->SetName(name);
                    meter->SetSerialNumber(serial);
                    meter->SetSerialState(state);
                    UpdateSiteUsm(meter, settings);
                    problems << MeterFilesFollowName(*meter, oldName);
                } else if (QString refusal; !AddSiteUsm(settings, name, serial, state, announce, &refusal)) {
                    problems << refusal;
                    skipped = true;
                    continue;
                }
                connections.push_back(OtherConnectionOf(name, settings));
                ++n;
            }
        }
    }
    while (m_meters.Size() > n)
        RemoveSiteUsm(m_meters.At(m_meters.Size() - 1));
    // A site file that did not load whole is kept as it was, and the site file is written
    // anew with what could be read.
    QString aside;
    if (skipped && ownFile) {
        // The file was read: the lines above say what was left out of it.
        aside = KeepDamagedFile(path);
        if (!aside.isEmpty())
            problems << Sprintf(LoadLangString(IDS_SITE_FILE_KEPT_AS_READ), aside);
    }
    if (!problems.isEmpty())
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", problems.join(QStringLiteral("\n\n")));
    if (!aside.isEmpty()) {
        SaveSiteFile(path);
    } else if (skipped && ownFile) {
        return true;
    } else if (announce) {
        // The lists, plots and presets read after the meters reach the site file too.
        SaveSiteFile();
    }
    return true;
}

void CQuorvalentApp::ReportUnreadableSiteFile(const QString& path, bool ownFile, const QString& refusal,
                                              const sReadRefusal& unread)
{
    if (!QFileInfo::exists(path))
        return;
    if (ownFile && unread.kind == EReadRefusal::Unreadable) {
        // It may well be whole: it is not kept aside as damaged, and its saves are refused.
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", UnreadFileMessage(path, unread));
        return;
    }
    if (!ownFile) {
        if (refusal.isEmpty())
            ShowMessageBox(MB_OK | MB_ICONWARNING, LoadLangString(IDS_NOT_A_SITE_FILE), path);
        else
            ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", refusal);
        return;
    }
    // The site's own file: it goes aside, so nothing is written over it, and the site
    // starts without meters.
    const QString aside = KeepDamagedFile(path);
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s",
                   aside.isEmpty() ? Sprintf(LoadLangString(IDS_NOT_A_SITE_FILE), path)
                                   : DamagedFileMessage(path, aside, refusal));
}

bool CQuorvalentApp::SiteFileReadable(const QString& path) const
{
    const sReadRefusal unread = CheckFileToRead(path, SITE_FILE_XML_LIMITS.maxBytes);
    if (unread.kind != EReadRefusal::Unreadable)
        return true;
    ShowMessageBox(MB_OK | MB_ICONWARNING, LoadLangString(IDS_SITE_FILE_UNREAD), path, unread.reason);
    return false;
}

bool CQuorvalentApp::SaveSiteFile(const QString& path)
{
    xmlNode* root = XmlNewElement("site");
    XmlAddAttr(root, "client", m_client);
    XmlAddAttr(root, "location", m_location);
    XmlAddAttr(root, "country", m_country);
    XmlAddAttr(root, "image_for_reports", m_reportImage);
    xmlNode* usms = XmlAddChild(root, "usms");
    for (CUSM* meter : m_meters.View())
        meter->GetSettings().WriteXml(usms, meter->GetName(), meter->GetSerialNumber(), meter->GetSerialState());
    xmlAddChild(root, BuildSiteValueListsXml());
    xmlAddChild(root, BuildSitePlotListsXml());
    xmlAddChild(root, WriteAgaPresetsXml());
    const QString target = path.isEmpty() ? GetSiteFilePath() : path;
    QString error;
    if (XmlSaveFile(target, root, &error))
        return true;
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", SaveFailedMessage(target, error));
    return false;
}

CUSM* CQuorvalentApp::CreateUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber,
                                int serialState, bool announce)
{
    CUSM* meter = m_meters.Append(std::make_unique<CUSM>(name, serialNumber, serialState));
    m_parChecks[meter] = std::make_unique<CParCheck>(meter);
    meter->ApplySettings(settings, false);
    meter->GetMaster()->Start();
    meter->GetValueStore()->Restart();
    meter->GetRefValues()->Load();
    if (announce) {
        SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, 0);
        SaveSiteFile();
    }
    return meter;
}

void CQuorvalentApp::UpdateSiteUsm(CUSM* meter, const sUsmSettings& settings)
{
    meter->ApplySettings(settings, true);
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, 0);
    SaveSiteFile();
}

void CQuorvalentApp::MoveSiteUsm(int from, int to)
{
    if (from < 0 || from >= static_cast<int>(m_meters.Size()))
        return;
    m_meters.Move(from, to);
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, 0);
    SaveSiteFile();
}

void CQuorvalentApp::RemoveSiteUsm(CUSM* meter)
{
    std::unique_ptr<CUSM> removed = m_meters.Take(meter);
    if (!removed)
        return;
    RemoveUsmFromValueLists(meter);
    RemoveUsmFromPlotLists(meter);
    sMeterRemoval removal{meter, meter->GetName(), {}, {}};
    LetGoOfMeter(removal);
    StopMeter(meter);
    m_parChecks.erase(meter);
    removed.reset();
    SaveSiteFile();
    // The windows that worked with the meter are told of once it is gone.
    if (const QString text = removal.Text(); !text.isEmpty())
        ShowMessageBox(MB_OK | MB_ICONINFORMATION, u"%s", text);
}

void CQuorvalentApp::LetGoOfMeter(sMeterRemoval& removal)
{
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, removal.AsParam());
    if (m_ddeServer)
        m_ddeServer->DropMeter(removal.meter);
}

bool CQuorvalentApp::RenameSiteUsm(CUSM* meter, const QString& name)
{
    if (!IsValidMeterName(name))
        return false;
    const QString oldName = meter->GetName();
    meter->SetName(name);
    // The meter's own files follow it, the other meters' stay. A file of the new name is
    // never replaced: the meter then keeps its old name and every file where it was.
    const sMeterFilesRename renamed = RenameMeterFiles(MeterFilesOf(*meter), oldName);
    if (!renamed.refusal.isEmpty()) {
        meter->SetName(oldName);
        ShowMessageBox(MB_OK | MB_ICONWARNING, LoadLangString(IDS_METER_KEEPS_NAME), oldName, name, renamed.refusal);
        return false;
    }
    meter->GetRefValues()->Renamed(renamed.refValuesLeft);
    meter->ApplySettings(meter->GetSettings(), false);
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, 0);
    SaveSiteFile();
    if (!renamed.left.isEmpty())
        ShowMessageBox(MB_OK | MB_ICONINFORMATION, u"%s", MeterFilesLeftText(oldName, name, renamed.left));
    return true;
}

void CQuorvalentApp::MeterIdentifiedAgain(CUSM* meter)
{
    if (CParCheck* check = GetParCheck(meter))
        check->CheckAgainAfterReconnect();
}

CParCheck* CQuorvalentApp::GetParCheck(const CUSM* meter) const
{
    const auto it = m_parChecks.find(meter);
    return it == m_parChecks.end() ? nullptr : it->second.get();
}

bool CQuorvalentApp::CheckNewSiteName(QWidget* parent, const QString& name, bool takesFile)
{
    if (name.isEmpty()) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", LoadLangString(IDS_SITE_NAME_MISSING));
        return false;
    }
    if (!IsValidFileName(name) || name.contains(QStringLiteral(".."))) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", LoadLangString(IDS_SITE_NAME_INVALID));
        return false;
    }
    if (IsNameTooLongForFiles(name)) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", LoadLangString(IDS_NAME_TOO_LONG));
        return false;
    }
    if (IsReservedSiteName(name)) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, LoadLangString(IDS_SITE_NAME_RESERVED), name);
        return false;
    }
    if ((!takesFile && QFileInfo::exists(GetSiteFilePath(name))) || IsSiteNameTakenInAnyCase(name, takesFile)) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, LoadLangString(IDS_SITE_EXISTS), name);
        return false;
    }
    return true;
}

bool CQuorvalentApp::IsSiteNameTakenInAnyCase(const QString& name, bool takesFile) const
{
    // On a file system without case (FAT, exFAT) both spellings name one site file: removing
    // one site would delete the other's meters. Sites of the list that have no file yet count.
    // A site that takes the file of its name meets that file itself.
    const QString file = QFileInfo(GetSiteFilePath(name)).fileName();
    const QStringList siteFiles = QDir(m_settingsDir).entryList({QStringLiteral("*.xml")}, QDir::Files);
    if (std::any_of(siteFiles.cbegin(), siteFiles.cend(), [&file, takesFile](const QString& other) {
            return other.compare(file, Qt::CaseInsensitive) == 0 && !(takesFile && other == file);
        }))
        return true;
    const XmlNodeOwner root(XmlLoadFile(GetSitesXmlPath(), SITE_LIST_XML_LIMITS, nullptr, false));
    return root && XmlCompareName(root.get(), SITE_LIST_ROOT) == 0
           && SiteListHolds(ReadSiteList(root.get()), name, Qt::CaseInsensitive);
}

bool CQuorvalentApp::RenameSite(const QString& name)
{
    const QString from = GetSiteFilePath();
    const QString to = GetSiteFilePath(name);
    if (!RenameFile(from, to)) {
        ShowLastErrorMessage(name, IDS_SITE_RENAME_FAILED);
        return false;
    }
    // The list names the site by its file: a rename it cannot take is undone, or the site
    // would open empty under its old name and its file be offered nowhere.
    bool found = false;
    QString error;
    if (!RenameSiteInSitesXml(m_siteName, name, &found, &error)) {
        RenameFile(to, from);
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s\n\n%s", SaveFailedMessage(GetSitesXmlPath(), error),
                       Sprintf(LoadLangString(IDS_SITE_KEEPS_NAME), m_siteName));
        return false;
    }
    // The lock moves with the name, so a second instance of the new name is refused too.
    auto lock = std::make_unique<CLockFile>(LockPath(m_settingsDir, name));
    if (lock->TryLock(0))
        m_siteLock = std::move(lock);
    m_siteName = name;
    if (m_ini) {
        m_ini->WriteString(SETTINGS_SECTION, QStringLiteral("LastSelectedSite"), name);
        FlushSettings();
    }
    WriteCrashReportIni();
    return true;
}

bool CQuorvalentApp::RenameSiteInSitesXml(const QString& oldName, const QString& newName, bool* found, QString* error)
{
    // Into the list as the file holds it: another program may have added sites meanwhile.
    CSiteRename rename(oldName, newName);
    const bool saved = rename.Save(GetSitesXmlPath(), error);
    *found = rename.Found();
    return saved;
}
