/*
 * Lets the base class put in the changed settings first, then writes the meter's number to the
 * root where it differs; a number of 0 is never written, and either step counts as a change.
 */
#include "core/inspection/IspFileChanges.h"

namespace {

const char* const ISP_ROOT = "isp";

} // namespace

CIspFileChanges::CIspFileChanges(Elements read, XmlNodeOwner current, sMeterFilesOf of)
    : CSharedXmlElements(ISP_ROOT, ISP_FILE_XML_LIMITS, std::move(read), std::move(current)), m_of(std::move(of))
{
}

bool CIspFileChanges::Apply(xmlNode* root)
{
    bool changed = CSharedXmlElements::Apply(root);
    // A file from before without a number gets the meter's.
    if (m_of.number != 0 && XmlMeterNumber(root) != m_of.number) {
        SetXmlMeterNumber(root, m_of);
        changed = true;
    }
    return changed;
}
