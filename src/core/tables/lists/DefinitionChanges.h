#pragma once
// The user's file of value lists or of plot definitions as a shared file
// (core/util/SharedXmlFile.h). This program's changes are the definitions, by title, that it
// added, changed or removed since it read the file or last wrote it; they replace the file's
// definitions of those titles. Every other definition stays as the file holds it, also one
// another program added, changed or removed meanwhile.
#include "core/util/SharedXmlFile.h"
#include "core/util/Xml.h"

#include <QByteArrayList>
#include <QMap>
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

    CDefinitionChanges(const char* rootName, TitleOf titleOf) : m_rootName(rootName), m_titleOf(titleOf) {}

    // The definitions as this program read them from the file, as a root its writer built
    // from them (null: none, as without a file).
    void SetRead(XmlNodeOwner built);
    // The definitions as they are now, the same way; compared with what was read or last
    // written, they make the changes.
    void SetCurrent(XmlNodeOwner built);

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

    const char* m_rootName;
    TitleOf m_titleOf;
    // Each title's elements (in their order) as this program read or last wrote them.
    Definitions m_known;
    XmlNodeOwner m_current;
};
