#pragma once
// The folders and the search depth of the vector parametrisation, kept in
// "BodyDataSettings.xml" in the settings folder, one file for every meter and site. Missing
// or empty folders are the user-data folder; a file that does not load leaves the defaults,
// silently, and is kept aside as a damaged copy when the settings are saved over it. Two
// programs may each change it: a save puts in only the fields this program changed since it
// read the file (core/util/SharedXmlElements.h).
#include "core/app/OwnFiles.h"
#include "core/util/Xml.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// The file holds five folders and a depth: a few kilobytes even with the longest paths.
inline constexpr sXmlLimits BODY_DATA_SETTINGS_XML_LIMITS{64 * 1024, 1'000};

class CVectorParamSettings
{
public:
    static constexpr int DEFAULT_DEPTH = 3;
    static inline const QString FILE_NAME = QString::fromUtf16(VECTOR_PARAM_SETTINGS_FILE);

    CVectorParamSettings() = default;

    QString baseDir;             // root of the body data search
    int depth = DEFAULT_DEPTH;   // subfolder levels searched below baseDir (0: baseDir only)
    QString lastBodyDataDir;     // where the body data file dialog starts
    QString docuDir;             // documentation files
    QString paramDir;            // parameter files

    // Copies every member.
    void Assign(const CVectorParamSettings& other);

    // The file's path: the given one, else the settings folder's file.
    static QString GetFilePath(const QString& path = {});
    // Reads the file; every folder it does not give is the user-data folder.
    void Load(const QString& path = {});
    // Reads the file again as it holds the fields now (another program or window may have
    // saved it since): a field this program changed since its last load or save keeps its
    // change, which a later Save puts in.
    void Follow(const QString& path = {});
    // Reads the child elements of a root "BodyDataSettings".
    void ReadXml(const xmlNode* root);
    // Writes this program's changes into the file as the disk holds it (atomically, under the
    // file's lock); with no change since the load, a file that is there is left as it is. A file
    // that does not read at the save is moved aside first; *aside (when given) is then the
    // copy's path. False when it could not be written or the damaged file could not be moved
    // aside (it is then left as it was).
    bool Save(const QString& path = {}, QString* aside = nullptr);
    // Whether the last load found a file there that did not read.
    bool WasFileDamaged() const { return m_fileDamaged; }

private:
    // The root of a file with every field as it is now.
    xmlNode* WriteXml() const;

    bool m_fileDamaged = false;
    // Each field as the file gave it (the default where it had none), or as last saved.
    QMap<QByteArray, QByteArray> m_read;
};
