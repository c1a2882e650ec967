#pragma once
// A settings file of plain child elements under one root as a shared file
// (core/util/SharedXmlFile.h): the inspection settings, the vector parametrisation's folders.
// Two programs may each change and save it. A save puts in only the elements this program
// changed since it read the file, element by element; every other element keeps what the
// file holds, also what the other program saved meanwhile. Where there is no file yet, every
// element is written.
#include "core/util/SharedXmlFile.h"
#include "core/util/Xml.h"

#include <QByteArray>
#include <QMap>

class CSharedXmlElements : public CSharedXmlChanges
{
public:
    // Each element of a settings root, by name, as its text.
    using Elements = QMap<QByteArray, QByteArray>;
    static Elements ElementsOf(const xmlNode* root);
    // Puts into root each element of current whose text differs from what read holds for it
    // (every element of current when all); whether any went in.
    static bool PutChanges(xmlNode* root, const xmlNode* current, const Elements& read, bool all = false);

    // The root's name and what the program takes of the file; the elements as this program
    // read them (its defaults where the file had none), and the settings' root as it is now.
    CSharedXmlElements(const char* rootName, const sXmlLimits& limits, Elements read, XmlNodeOwner current)
        : m_rootName(rootName), m_limits(limits), m_read(std::move(read)), m_current(std::move(current))
    {
    }

    // Whether the disk wants a write is known only under the lock (Apply).
    bool HasChanges() const override { return true; }
    void Written() override {}

protected:
    const char* RootName() const override { return m_rootName; }
    const sXmlLimits& Limits() const override { return m_limits; }
    bool TakesRoot(const xmlNode* root) const override;
    bool Apply(xmlNode* root) override;

private:
    const char* m_rootName;
    const sXmlLimits& m_limits;
    Elements m_read;
    XmlNodeOwner m_current;
};
