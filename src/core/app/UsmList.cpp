#include "core/app/UsmList.h"

#include "core/meter/usm/Usm.h"

#include <algorithm>

CUsmList::CUsmList() = default;
CUsmList::~CUsmList() = default;

CUSM* CUsmList::Append(std::unique_ptr<CUSM> meter)
{
    m_view.push_back(meter.get());
    m_meters.push_back(std::move(meter));
    return m_view.back();
}

std::unique_ptr<CUSM> CUsmList::Take(const CUSM* meter)
{
    const auto it = std::find(m_view.begin(), m_view.end(), meter);
    if (it == m_view.end())
        return nullptr;
    const auto index = it - m_view.begin();
    std::unique_ptr<CUSM> taken = std::move(m_meters[static_cast<std::size_t>(index)]);
    m_meters.erase(m_meters.begin() + index);
    m_view.erase(it);
    return taken;
}

void CUsmList::Move(int from, int to)
{
    if (from < 0 || from >= static_cast<int>(m_view.size()))
        return;
    std::unique_ptr<CUSM> meter = std::move(m_meters[static_cast<std::size_t>(from)]);
    m_meters.erase(m_meters.begin() + from);
    to = std::clamp(to, 0, static_cast<int>(m_meters.size()));
    m_meters.insert(m_meters.begin() + to, std::move(meter));
    m_view.clear();
    for (const auto& m : m_meters)
        m_view.push_back(m.get());
}

void CUsmList::Clear()
{
    m_view.clear();
    m_meters.clear();
}
