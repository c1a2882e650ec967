#include "core/config/ParCheck.h"

#include "core/config/ParCfgPath.h"
#include "core/ui/images/PngIds.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/WidgetsDiagnosisTextIds.h"

CParCheck::CParCheck(CUSM* meter) : m_meter(meter)
{
}

CParCheck::~CParCheck()
{
    WaitStop();
}

void CParCheck::Start()
{
    if (m_thread.joinable())
        return;
    m_cancel = false;
    m_parCfgPath = GetParCfgPath(m_meter);
}

void CParCheck::WaitStop()
{
    if (!m_thread.joinable())
        return;
    m_cancel = true;
    m_thread.join();
}

int CParCheck::GetStatusIcon() const
{
    return IDP_STATE_NODATA;
}

QString CParCheck::GetSummary() const
{
    return LoadLangString(IDS_PARCHECK_NOT_CHECKED);
}
