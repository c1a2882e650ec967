/*
 * Holds one CRaw per path for the life of the set and derives from them what the chart shows. Data
 * comes in as single records through Arrive, or as a file through LoadFile, which reads it and
 * passes it to Load. Legend rows, markers and the list of shown paths are computed afresh on each
 * call, so they need no updating when a path changes.
 */
#include "core/widgets/rawsignal/RawSignalSet.h"

#include "core/meter/raw/RawDataFile.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/MeterTextIds.h"
#include "core/util/textids/WidgetsRawsignalTextIds.h"

CRawSignalSet::CRawSignalSet()
{
    for (int path = 0; path < RAW_PATHS; ++path)
        m_paths[static_cast<size_t>(path)] = std::make_unique<CRaw>(path);
}

bool CRawSignalSet::GrowCommonLength(int sampleCount)
{
    // An equal count is no growth: from the initial 4, a count of 4 returns false and 5 returns
    // true.
    if (sampleCount <= m_commonLength)
        return false;
    m_commonLength = sampleCount;
    return true;
}

bool CRawSignalSet::Arrive(int path, const std::uint8_t* record, std::int64_t now, QString& result)
{
    CRaw& raw = Path(path);
    result = raw.TakeRecord(record, now);
    // hasData is asked first, so a record that leaves the path without data cannot stretch the
    // common length.
    return raw.hasData && GrowCommonLength(raw.sampleCount);
}

bool CRawSignalSet::Load(const sRawDataFile& file, std::array<bool, RAW_PATHS>& loaded)
{
    ClearAll();
    loaded.fill(false);
    bool grew = false;
    for (const sRawFilePath& p : file.paths) {
        // Path does no range check, so an index outside the set must be skipped here.
        if (p.index < 0 || p.index >= RAW_PATHS)
            continue;
        CRaw& raw = Path(p.index);
        raw.TakeFilePath(p);
        // The call stands left of the || so that it runs for every path; behind grew, the short
        // circuit would skip it after the first growth and miss a longer path.
        grew = GrowCommonLength(raw.sampleCount) || grew;
        loaded[static_cast<size_t>(p.index)] = true;
    }
    return grew;
}

bool CRawSignalSet::LoadFile(const QString& path, int pathCount, std::array<bool, RAW_PATHS>& loaded)
{
    ClearAll();
    loaded.fill(false);
    sRawDataFile file;
    if (!LoadRawDataFile(path, pathCount, file))
        return false;
    Load(file, loaded);
    // Set after Load, whose ClearAll would wipe both strings.
    m_fileName = path;
    m_fileComment = file.comment;
    return true;
}

void CRawSignalSet::ClearAll()
{
    for (auto& raw : m_paths) {
        raw->DropData();
        raw->shown[0] = raw->shown[1] = false;
    }
    m_fileName.clear();
    m_fileComment.clear();
}

bool CRawSignalSet::HasShownData() const
{
    for (const auto& raw : m_paths)
        if (raw->hasData && (raw->shown[0] || raw->shown[1]))
            return true;
    return false;
}

std::vector<sRawFilePath> CRawSignalSet::ShownPaths() const
{
    std::vector<sRawFilePath> paths;
    for (const auto& raw : m_paths)
        if (raw->shown[0] || raw->shown[1])
            paths.push_back(raw->ToFilePath());
    return paths;
}

void RawLegendCursorCells(const CRaw& raw, int direction, double cursor, QString& x, QString& y)
{
    // On the double, before truncation: -0.5 lies left of the first sample.
    if (!(cursor >= 0 && cursor < raw.sampleCount)) {
        x.clear();
        y.clear();
        return;
    }
    // Truncates, so 2.9 names sample 2. The check above keeps the index below sampleCount and also
    // turns away a NaN, for which both comparisons are false.
    const int index = static_cast<int>(cursor);
    x = Sprintf(u"x: %d", index);
    y = Sprintf(u"y: %.0f", raw.samples[static_cast<size_t>(direction)][static_cast<size_t>(index)]);
}

std::vector<sRawLegendRow> CRawSignalSet::LegendRows(double cursor) const
{
    std::vector<sRawLegendRow> rows;
    const QString word = LoadLangString(IDS_PATH);
    for (const auto& raw : m_paths) {
        for (int d = 0; d < RAW_DIRECTIONS; ++d) {
            if (!raw->shown[d])
                continue;
            sRawLegendRow row;
            row.path = raw->GetPath();
            row.direction = d;
            row.colour = raw->colour[d];
            // Paths and directions count from 0 but are shown from 1: path 2, direction 0 reads
            // 3.1.
            row.cells[0] = Sprintf(u"%s %d.%d", word, row.path + 1, d + 1);
            RawLegendCursorCells(*raw, d, cursor, row.cells[1], row.cells[2]);
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<sRawTriggerMarker> CRawSignalSet::TriggerMarkers() const
{
    std::vector<sRawTriggerMarker> markers;
    for (const auto& raw : m_paths) {
        for (int d = 0; d < RAW_DIRECTIONS; ++d) {
            int sample = 0;
            // A curve whose GetTrigger returns false gets no marker, so there can be fewer markers
            // than legend rows.
            if (raw->shown[d] && raw->hasData && raw->GetTrigger(d, sample))
                markers.push_back({sample, raw->colour[d]});
        }
    }
    return markers;
}
