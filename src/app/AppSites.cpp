// The site, its single-instance lock and the list of meters.
#include "app/QuorvalentApp.h"
#include "app/core/LangStrings.h"
#include "app/core/StringIds.h"
#include "meter/usm/Usm.h"
#include "platform/AppEvent.h"
#include "platform/MessageBox.h"

namespace {

// Programs that share a settings folder must use the same prefix, or they would not see each
// other's lock.
const QString LOCK_PREFIX = QStringLiteral("Quorvalent-{8836a6f6-7665-4f2e-807a-e48394d500b3}_");

} // namespace

QString CQuorvalentApp::GetSiteFilePath(const QString& name) const
{
    QString site = name;
    // An empty name means the current one: for a command-line meter the first meter's name,
    // otherwise the loaded site's name.
    if (site.isEmpty())
        site = IsCommandLineMeter() ? (m_meters.empty() ? QString() : m_meters.front()->GetName()) : m_siteName;
    return m_settingsDir + u'/' + FileNameOfName(site) + QStringLiteral(".xml");
}

QString CQuorvalentApp::GetSitesXmlPath() const
{
    return m_settingsDir + QStringLiteral("/sites.xml");
}

bool CQuorvalentApp::CreateSiteMutex(const QString& name)
{
    // The lock follows the site's file name, so two spellings of one file share one lock.
    m_siteLock = std::make_unique<QLockFile>(m_settingsDir + u'/' + LOCK_PREFIX + FileNameOfName(name)
                                             + QStringLiteral(".lock"));
    // With a timeout of zero a lock held elsewhere fails at once instead of delaying the start. A
    // lock from an earlier call was already released by the assignment above, so asking again for
    // the same site does not collide with itself.
    if (m_siteLock->tryLock(0))
        return true;
    m_siteLock.reset();
    QString text = LoadLangString(IDS_ALREADY_RUNNING);
    if (!name.isEmpty())
        text += Sprintf(u"\n(%s: %s)", LoadLangString(IsCommandLineMeter() ? IDS_USM : IDS_SITE), name);
    ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", text);
    return false;
}

void CQuorvalentApp::LoadSiteFile(const QString&, bool)
{
    // Reading site files comes with the site subsystem; until then a site starts empty.
}

CUSM* CQuorvalentApp::AddUsm(const sUsmSettings& settings, const QString& name, unsigned serialNumber,
                             int serialState, bool announce)
{
    auto* meter = new CUSM(name, serialNumber, serialState);
    // The settings go in before the meter joins the list and before the broadcast, so a window
    // that reads the list on the message finds a configured meter.
    meter->ApplySettings(settings);
    m_meters.push_back(meter);
    if (announce)
        SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, 0);
    return meter;
}

void CQuorvalentApp::UpdateUsm(CUSM* meter, const sUsmSettings& settings)
{
    meter->ApplySettings(settings);
    SendMessageToAllFrames(WM_APP_METER_LIST_CHANGED, 0, 0);
}

CUSM* CQuorvalentApp::FindUsm(const QString& name) const
{
    // Names are compared exactly, upper and lower case included, and the first match in list order
    // wins.
    for (CUSM* meter : m_meters) {
        if (meter->GetName() == name)
            return meter;
    }
    return nullptr;
}
