#include "core/config/ParCheck.h"

#include "core/config/ParCfgPath.h"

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
