#include "gui/widgets/chart/ChartPixelMap.h"

#include <cmath>

CChartPixelMap::CChartPixelMap(const QCPAxis& axis)
    : m_axis(axis), m_linear(axis.scaleType() == QCPAxis::stLinear), m_reversed(axis.rangeReversed()),
      m_vertical(axis.orientation() == Qt::Vertical), m_lower(axis.range().lower), m_upper(axis.range().upper),
      m_size(axis.range().size())
{
    const QCPAxisRect& rect = *axis.axisRect();
    m_length = m_vertical ? rect.height() : rect.width();
    m_origin = m_vertical ? rect.bottom() : rect.left();
    if (!m_linear)
        return;
    // share = (coordinate − lower) / size, or (upper − coordinate) / size reversed; pixel =
    // share · length + origin, or origin − share · length on a vertical axis. The difference
    // comes first, as in the axis's own arithmetic: a date of some ten thousand days over a
    // range of hours keeps its digits.
    m_base = m_reversed ? m_upper : m_lower;
    m_scale = m_length / m_size * ((m_reversed != m_vertical) ? -1 : 1);
    m_fast = std::isfinite(m_scale);
}

