#pragma once
// A shared XML file (core/util/SharedFile.h): this program's changes go into the root
// element as the file on the disk holds it, and the file is written whole again.
#include "core/util/SharedFile.h"
#include "core/util/Xml.h"

#include <QString>
#include <libxml/tree.h>

class CSharedXmlChanges : public CSharedFileChanges
{
public:
    // Writes the changes into the file (WriteSharedFile). A file on the disk that does not
    // read as one of its kind is kept aside (KeepDamagedFile) and the user told, as at
    // loading, before the new one takes its place; one that cannot be read at all (no
    // permission, no regular file) is left as it is and the save fails with that reason.
    bool Save(const QString& path, QString* error = nullptr);
    // For a save made through a wrapper of WriteSharedFile (core/meter/usm/MeterFiles.h):
    // tells the user of a file the save kept aside, once the lock is given back.
    void TellKeptAside(const QString& path);
    // The copy the last write kept of a file it found damaged; empty when it kept none.
    const QString& KeptAside() const { return m_keptAside; }

protected:
    // The root element of a new file.
    virtual const char* RootName() const = 0;
    // What the program takes of a file of this kind (XmlLoadFile).
    virtual const sXmlLimits& Limits() const = 0;
    // Whether a root read from the file is one of this kind of file.
    virtual bool TakesRoot(const xmlNode* root) const;
    // Puts this program's changes into the root as the disk holds it (a new empty root
    // where there is no file); false when they change nothing there, and the file is then
    // not written.
    virtual bool Apply(xmlNode* root) = 0;
    // While Apply runs: whether its root was read from the file; false for a new root, where
    // there was no file or it was kept aside as damaged.
    bool ReadFromFile() const { return m_readFromFile; }

private:
    bool WriteInto(const QString& path, QString* error) final;

    bool m_readFromFile = false;
    QString m_keptAside;
    // Why the file on the disk was not read, where it said (XmlLoadFile).
    QString m_refusal;
};
