#include "core/inspection/IspFileChanges.h"

#include "core/inspection/InspectionSettings.h"

namespace {

const char* const ISP_ROOT = "isp";

} // namespace

CIspFileChanges::CIspFileChanges(Elements read, XmlNodeOwner current)
    : CSharedXmlElements(ISP_ROOT, ISP_FILE_XML_LIMITS, std::move(read), std::move(current))
{
}
