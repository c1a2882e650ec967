#include "core/util/SharedXmlFile.h"

#include "core/platform/MessageBox.h"
#include "core/util/ErrorText.h"
#include "core/util/FileUtils.h"
#include "core/util/Xml.h"

#include <QFileInfo>
#include <cerrno>

bool CSharedXmlChanges::Save(const QString& path, QString* error)
{
    const bool saved = WriteSharedFile(path, *this, error);
    TellKeptAside(path);
    return saved;
}

void CSharedXmlChanges::TellKeptAside(const QString& path)
{
    // Told once the lock is given back: the other program's save need not wait for the box.
    if (!m_keptAside.isEmpty())
        ShowMessageBox(MB_OK | MB_ICONWARNING, u"%s", DamagedFileMessage(path, m_keptAside, m_refusal));
    m_keptAside.clear();
    m_refusal.clear();
}

bool CSharedXmlChanges::TakesRoot(const xmlNode*) const
{
    return true;
}

bool CSharedXmlChanges::WriteInto(const QString& path, QString* error)
{
    m_keptAside.clear();
    m_refusal.clear();
    sReadRefusal unread;
    XmlNodeOwner root(XmlLoadFile(path, Limits(), nullptr, false, &m_refusal, &unread));
    // What is there but cannot be read may well be whole: it is neither kept aside as
    // damaged nor written over.
    if (unread.kind == EReadRefusal::Unreadable) {
        m_refusal.clear();
        if (error)
            *error = unread.reason;
        return false;
    }
    if (root && !TakesRoot(root.get()))
        root.reset();
    if (!root && QFileInfo::exists(path)) {
        // What another program or a hand left there is kept, never written over.
        m_keptAside = KeepDamagedFile(path);
        if (m_keptAside.isEmpty()) {
            const int reason = errno;
            if (error)
                *error = FileErrorText(reason != 0 ? reason : EIO);
            return false;
        }
    }
    m_readFromFile = root != nullptr;
    if (!root)
        root.reset(XmlNewElement(RootName()));
    return !Apply(root.get()) || XmlSaveFile(path, root.release(), error);
}
