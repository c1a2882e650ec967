// The site, its single-instance lock and the list of meters.
#include "core/config/ParCfgPath.h"
#include "core/inspection/AgaPresets.h"
#include "core/inspection/IspFilePath.h"
#include "core/meter/modbus/ModbusMaster.h"
#include "core/meter/usm/Usm.h"
#include "core/meter/values/RefValues.h"
#include "core/meter/values/UsmValueStore.h"
#include "core/platform/AppEvent.h"
#include "core/platform/MessageBox.h"
#include "core/util/CommLog.h"
#include "core/util/LangStrings.h"
#include "core/util/PathUtils.h"
#include "core/util/StringIds.h"
#include "core/util/StringUtils.h"
#include "core/util/Xml.h"
#include "gui/app/QuorvalentApp.h"

#include <QFile>
#include <QFileInfo>
#include <deque>

namespace {

const QString LOCK_PREFIX = QStringLiteral("Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_");
constexpr int SERIAL_STATES = 3;

QString LockPath(const QString& settingsDir, const QString& name)
{
    return settingsDir + u'/' + LOCK_PREFIX + FileNameOfName(name) + QStringLiteral(".lock");
}

} // namespace

bool IsReservedSiteName(const QString& name)
{
    const QString lower = name.toLower();
    return lower == u"site" || lower == u"usrlist" || lower == u"usrplot" || EndsWithNoCase(name, u"_isp");
}

QString CQuorvalentApp::GetSiteFilePath(const QString& name) const
{
    QString site = name;
    if (site.isEmpty())
        site = IsCommandLineMeter() ? (m_meters.empty() ? QString() : m_meters.front()->GetName()) : m_siteName;
    return m_settingsDir + u'/' + FileNameOfName(site) + QStringLiteral(".xml");
}

bool CQuorvalentApp::IsSiteInUse(const QString& name) const
{
    QLockFile probe(LockPath(m_settingsDir, name));
    probe.setStaleLockTime(0);
    if (!probe.tryLock(0))
        return true;
    probe.unlock();
    return false;
}

QString CQuorvalentApp::GetSitesXmlPath() const
{
    return m_settingsDir + QStringLiteral("/sites.xml");
}

bool CQuorvalentApp::CreateSiteMutex(const QString& name)
{
    // The lock follows the site's file name, so two spellings of one file share one lock.
    m_siteLock = std::make_unique<QLockFile>(LockPath(m_settingsDir, name));
    m_siteLock->setStaleLockTime(0);
    if (m_siteLock->tryLock(0))
        return true;
    m_siteLock.reset();
    QString text = LoadLangString(IDS_ALREADY_RUNNING);
    if (!name.isEmpty())
        text += Sprintf(u"\n(%s: %s)", LoadLangString(IsCommandLineMeter() ? IDS_USM : IDS_SITE), name);
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", text);
    return false;
}

void CQuorvalentApp::LoadSiteFile(const QString& path, bool announce)
{
    XmlNodeOwner root(XmlLoadFile(path, nullptr, false));
    if (!root || XmlCompareName(root.get(), "site") != 0) {
        m_siteFileDamaged = QFileInfo::exists(path);
        return;
    }
    m_client = XmlGetAttr(root.get(), "client");
    m_location = XmlGetAttr(root.get(), "location");
    m_country = XmlGetAttr(root.get(), "country");
    m_reportImage = XmlGetAttr(root.get(), "image_for_reports");
    std::size_t n = 0;
    m_siteExtras.clear();
    for (xmlNode* child = root->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (XmlCompareName(child, "usrlist") == 0 || XmlCompareName(child, "usrplot") == 0) {
            m_siteExtras.emplace_back(xmlCopyNode(child, 1));
            continue;
        }
        if (XmlCompareName(child, "usms") != 0)
            continue;
        for (xmlNode* usm = child->children; usm; usm = usm->next) {
            if (usm->type != XML_ELEMENT_NODE || XmlCompareName(usm, "usm") != 0)
                continue;
            sUsmSettings settings;
            QString name;
            std::uint32_t serial = 0;
            int state = 0;
            settings.ReadXml(usm, &name, &serial, &state);
            if (state < 0 || state >= SERIAL_STATES)
                state = 0;
            // A name that could reach outside the settings folder is not taken; the file
            // is then kept aside before the next save.
            if (!IsValidMeterName(name)) {
                CommLog(name, u"%s: %s", path, LoadLangString(IDS_METER_NAME_INVALID));
                m_siteFileDamaged = true;
                continue;
            }
            if (n < m_meters.size()) {
                CUSM* meter = m_meters[n];
                meter->SetName(name);
                meter->SetSerialNumber(serial);
                meter->SetSerialState(state);
                UpdateUsm(meter, settings);
                meter->GetRefValues()->Rename();
            } else {
                AddUsm(settings, name, serial, state, announce);
            }
            ++n;
        }
    }
    while (m_meters.size() > n)
        RemoveUsm(m_meters.back());
    ReadAgaPresetsXml(XmlFindChild(root.get(), "aga10presets"));
}

void CQuorvalentApp::SaveSiteFile(const QString& path)
{
    xmlNode* root = XmlNewElement("site");
    XmlAddAttr(root, "client", m_client);
    XmlAddAttr(root, "location", m_location);
    XmlAddAttr(root, "country", m_country);
    XmlAddAttr(root, "image_for_reports", m_reportImage);
    xmlNode* usms = XmlAddChild(root, "usms");
    for (CUSM* meter : m_meters)
        meter->GetSettings().WriteXml(usms, meter->GetName(), meter->GetSerialNumber(), meter->GetSerialState());
    for (const XmlNodeOwner& extra : m_siteExtras)
        xmlAddChild(root, xmlCopyNode(extra.get(), 1));
    xmlAddChild(root, WriteAgaPresetsXml());
    const QString target = path.isEmpty() ? GetSiteFilePath() : path;
    // A site file that did not load whole is kept aside rather than replaced by less.
    if (m_siteFileDamaged && QFileInfo::exists(target)) {
        const QString aside = target + QStringLiteral(".damaged");
        QFile::remove(aside);
        QFile::rename(target, aside);
    }
    m_siteFileDamaged = false;
    XmlSaveFile(target, root);
}

CUSM* CQuorvalentApp::AddUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber,
                             int serialState, bool announce)
{
    auto* meter = new CUSM(name, serialNumber, serialState);
    m_meters.push_back(meter);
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

void CQuorvalentApp::UpdateUsm(CUSM* meter, const sUsmSettings& settings)
{
    meter->ApplySettings(settings, true);
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, 0);
    SaveSiteFile();
}

void CQuorvalentApp::MoveUsm(int from, int to)
{
    if (from < 0 || from >= static_cast<int>(m_meters.size()))
        return;
    CUSM* meter = m_meters[static_cast<std::size_t>(from)];
    m_meters.erase(m_meters.begin() + from);
    to = std::clamp(to, 0, static_cast<int>(m_meters.size()));
    m_meters.insert(m_meters.begin() + to, meter);
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, 0);
    SaveSiteFile();
}

void CQuorvalentApp::RemoveUsm(CUSM* meter)
{
    const auto it = std::find(m_meters.begin(), m_meters.end(), meter);
    if (it == m_meters.end())
        return;
    m_meters.erase(it);
    // Windows drop their references while the meter still exists.
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, 0);
    StopMeter(meter);
    delete meter;
    SaveSiteFile();
}

void CQuorvalentApp::RenameUsm(CUSM* meter, const QString& name)
{
    if (!IsValidMeterName(name))
        return;
    const QString oldIsp = GetIspFilePath(meter);
    const QString oldParCfg = GetParCfgPath(meter);
    meter->SetName(name);
    for (const auto& [from, to] : {std::pair{oldIsp, GetIspFilePath(meter)}, std::pair{oldParCfg, GetParCfgPath(meter)}}) {
        if (from != to && QFileInfo::exists(from))
            QFile::rename(from, to);
    }
    meter->GetRefValues()->Rename();
    meter->ApplySettings(meter->GetSettings(), false);
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, 0);
    SaveSiteFile();
}

CUSM* CQuorvalentApp::FindUsm(const QString& name) const
{
    for (CUSM* meter : m_meters) {
        if (meter->GetName() == name)
            return meter;
    }
    return nullptr;
}

bool CQuorvalentApp::IsValidMeterName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && IsValidFileName(trimmed) && !trimmed.contains(QStringLiteral(".."));
}

bool CQuorvalentApp::CheckNewSiteName(QWidget* parent, const QString& name)
{
    if (name.isEmpty()) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", LoadLangString(IDS_SITE_NAME_MISSING));
        return false;
    }
    if (!IsValidFileName(name) || name.contains(QStringLiteral(".."))) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, u"%s", LoadLangString(IDS_SITE_NAME_INVALID));
        return false;
    }
    if (IsReservedSiteName(name)) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, LoadLangString(IDS_SITE_NAME_RESERVED), name);
        return false;
    }
    if (QFileInfo::exists(GetSiteFilePath(name))) {
        ShowMessageBoxFor(parent, MB_OK | MB_ICONWARNING, LoadLangString(IDS_SITE_EXISTS), name);
        return false;
    }
    return true;
}

bool CQuorvalentApp::RenameSite(const QString& name)
{
    const QString from = GetSiteFilePath();
    const QString to = GetSiteFilePath(name);
    if (QFileInfo::exists(to) || !QFile::rename(from, to))
        return false;
    bool found = false;
    RenameSiteInSitesXml(m_siteName, name, &found);
    // The lock moves with the name, so a second instance of the new name is refused too.
    auto lock = std::make_unique<QLockFile>(LockPath(m_settingsDir, name));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        m_siteLock = std::move(lock);
    m_siteName = name;
    if (m_ini) {
        m_ini->WriteString(SETTINGS_SECTION, QStringLiteral("LastSelectedSite"), name);
        m_ini->Flush();
    }
    WriteCrashReportIni();
    return true;
}

void CQuorvalentApp::RenameSiteInSitesXml(const QString& oldName, const QString& newName, bool* found)
{
    *found = false;
    const QString path = GetSitesXmlPath();
    XmlNodeOwner root(XmlLoadFile(path, nullptr, true));
    if (!root)
        return;
    xmlNode* remembered = nullptr;
    std::deque<xmlNode*> queue{root.get()};
    while (!queue.empty() && !*found) {
        xmlNode* node = queue.front();
        queue.pop_front();
        for (xmlNode* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            if (XmlCompareName(child, "site") == 0) {
                const QString name = XmlGetAttr(child, "name");
                if (name == newName) {
                    *found = true;
                    break;
                }
                if (name == oldName)
                    remembered = child;
            } else if (XmlCompareName(child, "folder") == 0) {
                queue.push_back(child);
            }
        }
    }
    if (*found || !remembered)
        return;
    XmlSetAttr(remembered, "name", newName);
    XmlSaveFile(path, root.release());
}
