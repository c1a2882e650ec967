#pragma once
// The user's file of value lists or of plot definitions as a shared file
// (core/util/SharedXmlFile.h). This program's changes are the definitions, by title, that it
// added, changed or removed since it read the file or last wrote it; they replace the file's
// definitions of those titles where the file still holds them as this program read them.
// Every other definition stays as the file holds it, also one another program added, changed
// or removed meanwhile: a change of a title that the other program changed or removed is left
// out (TakeLeftOut), and a new definition whose title the other program added meanwhile goes
// in beside the other's under the next free title ("... 2").
#include "core/util/SharedXmlFile.h"
#include "core/util/Xml.h"

#include <QByteArrayList>
#include <QMap>
#include <QStringList>
#include <QString>
#include <optional>

// The predefined and the user's file of lists or plots hold what a site file's lists hold,
// without the meters: they take the site file's room.
inline constexpr sXmlLimits DEFINITION_FILE_XML_LIMITS{8 * 1024 * 1024, 400'000};
// Their older text files ("usrlist.ini", "usrplot.ini") hold the same definitions in fewer
// bytes: the same room is far more than they need.
inline constexpr qint64 DEFINITION_INI_FILE_MAX_BYTES = DEFINITION_FILE_XML_LIMITS.maxBytes;

class CDefinitionChanges : public CSharedXmlChanges
{
public:
    // The title of one of the file's definition elements; nothing for any other node.
    using TitleOf = std::optional<QString> (*)(const xmlNode* node);
    // The definitions below a root as this program would write them (its reader, then its
    // writer): what the file holds is compared with what this program read in that form.
    using Canonical = XmlNodeOwner (*)(const xmlNode* root);

    // titleAttribute: the attribute of a definition element that holds its title.
    CDefinitionChanges(const char* rootName, const char* titleAttribute, TitleOf titleOf, Canonical canonical)
        : m_rootName(rootName), m_titleAttribute(titleAttribute), m_titleOf(titleOf), m_canonical(canonical)
    {
    }

    // The definitions as this program read them from the file, as a root its writer built
    // from them (null: none, as without a file).
    void SetRead(XmlNodeOwner built);
    // The definitions as they are now, the same way; compared with what was read or last
    // written, they make the changes.
    void SetCurrent(XmlNodeOwner built);

    // After a save: the titles under which new definitions went into the file, by the title
    // they had, where another program had added a definition of that title meanwhile.
    const QMap<QString, QString>& Retitled() const { return m_retitled; }
    // After a save: the file's definitions (as this program writes them, below a root) of
    // the titles whose changes were left out, which take the place of this program's.
    XmlNodeOwner TakeFileVersions() { return std::move(m_fileVersions); }

    bool HasChanges() const override;
    void Written() override;

protected:
    const char* RootName() const override { return m_rootName; }
    const sXmlLimits& Limits() const override { return DEFINITION_FILE_XML_LIMITS; }
    bool Apply(xmlNode* root) override;

private:
    using Definitions = QMap<QString, QByteArrayList>;

    Definitions Read(const xmlNode* root) const;
    QStringList ChangedTitles() const;
    // Gives this program's definitions of the title the new one.
    void Retitle(const QString& title, const QString& newTitle);

    const char* m_rootName;
    const char* m_titleAttribute;
    TitleOf m_titleOf;
    Canonical m_canonical;
    // Each title's elements (in their order) as this program read or last wrote them.
    Definitions m_known;
    XmlNodeOwner m_current;
    QMap<QString, QString> m_retitled;
    // Of the titles whose changes the save under way left out, what the file holds.
    QMap<QString, std::optional<QByteArrayList>> m_leftOutNow;
    XmlNodeOwner m_fileVersions;
};
