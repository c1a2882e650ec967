#pragma once
// The inspection settings file "<meter>_isp.xml" as a shared file (core/util/SharedXmlFile.h).
// Meters of the same name on two sites share it, and two programs may each run an
// inspection. A save puts in only the settings this program changed since it read the file,
// element by element; every other element keeps what the file holds, also what the other
// program saved meanwhile. Where there is no file yet, every element is written.
#include "core/util/SharedXmlFile.h"
#include "core/util/Xml.h"

#include <QByteArray>
#include <QMap>

class CIspFileChanges : public CSharedXmlChanges
{
public:
    // Each element of a settings root, by name, as its text.
    using Elements = QMap<QByteArray, QByteArray>;
    static Elements ElementsOf(const xmlNode* root);

    // The elements as this program read them (its defaults where the file had none), and the
    // settings' root as it is now.
    CIspFileChanges(Elements read, XmlNodeOwner current) : m_read(std::move(read)), m_current(std::move(current)) {}

    // Whether the disk wants a write is known only under the lock (Apply).
    bool HasChanges() const override { return true; }
    void Written() override {}

protected:
    const char* RootName() const override;
    const sXmlLimits& Limits() const override;
    bool TakesRoot(const xmlNode* root) const override;
    bool Apply(xmlNode* root) override;

private:
    Elements m_read;
    XmlNodeOwner m_current;
};
