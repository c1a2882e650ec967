#include "core/inspection/CalibrationTable.h"
#include "core/platform/Format.h"
#include "core/util/Xml.h"

namespace {

QByteArray CellName(int row, int column)
{
    return SprintfC(u"r%d_c%d", row, column).toLatin1();
}

} // namespace

void sCalibrationTable::ReadXml(const xmlNode* parent, const char* name)
{
    const xmlNode* element = XmlFindChild(parent, name);
    if (!element)
        return;
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column)
            XmlGetChildText(element, CellName(row, column).constData(), cell[row][column]);
    }
}

void sCalibrationTable::WriteXml(xmlNode* parent, const char* name) const
{
    xmlNode* element = XmlAddChild(parent, name);
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column)
            XmlAddChildText(element, CellName(row, column).constData(), cell[row][column]);
    }
}
