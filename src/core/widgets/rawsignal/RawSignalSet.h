#pragma once
// The data of the raw-signal chart apart from any window: the eight paths, the common
// curve length every curve is drawn over (it only grows), and what the legend table and
// the trigger markers show.
#include "core/widgets/rawsignal/Raw.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

constexpr int RAW_INITIAL_LENGTH = 4;     // points per curve before any record
constexpr int RAW_LEGEND_COLUMNS = 3;

// One row of the legend table: a shown curve.
struct sRawLegendRow
{
    int path = 0;
    int direction = 0;
    COLORREF colour = 0;
    QString cells[RAW_LEGEND_COLUMNS];    // "Pfad n.d", "x: i", "y: v"
};

// A trigger marker: a vertical line at the trigger sample in the curve's colour.
struct sRawTriggerMarker
{
    int sample = 0;
    COLORREF colour = 0;
};

class CRawSignalSet
{
public:
    CRawSignalSet();

    CRaw& Path(int path) { return *m_paths[static_cast<size_t>(path)]; }
    const CRaw& Path(int path) const { return *m_paths[static_cast<size_t>(path)]; }

    int GetCommonLength() const { return m_commonLength; }
    // Takes a path's new sample count; true when the common length grew to it, so that
    // every curve must be drawn again over the new length.
    bool GrowCommonLength(int sampleCount);

    // A received record of a path. result: empty, or the error text of an unusable record.
    // Returns whether the common length grew.
    bool Arrive(int path, const std::uint8_t* record, std::int64_t now, QString& result);
    // The paths of a file, all directions shown; the others lose their data and are not
    // shown. loaded gets the file's paths. Returns whether the common length grew.
    bool Load(const sRawDataFile& file, std::array<bool, RAW_PATHS>& loaded);
    // Reads the raw-data file of a meter with pathCount paths and shows it (Load); the set
    // then comes from that file. A file that cannot be read is refused with the reason in a
    // message box and leaves the set cleared. loaded gets the file's paths.
    bool LoadFile(const QString& path, int pathCount, std::array<bool, RAW_PATHS>& loaded);
    // Every path without data and not shown; the set no longer comes from a file.
    void ClearAll();

    // The file the shown data came from and the comment it carries; empty for live data.
    bool IsFromFile() const { return !m_fileName.isEmpty(); }
    QString GetFileName() const { return m_fileName; }
    QString GetFileComment() const { return m_fileComment; }

    // Some path holds data and shows a direction.
    bool HasShownData() const;
    // The paths that show a direction, in ascending order, as a file holds them.
    std::vector<sRawFilePath> ShownPaths() const;
    // One row per shown curve, paths ascending, upstream before downstream; the x and y
    // cells name the sample under the cursor (a sample index as a double) when it lies on
    // the curve, else they are empty.
    std::vector<sRawLegendRow> LegendRows(double cursor) const;
    // One marker per shown curve of a path with data, in the order of the legend.
    std::vector<sRawTriggerMarker> TriggerMarkers() const;

private:
    std::array<std::unique_ptr<CRaw>, RAW_PATHS> m_paths;
    int m_commonLength = RAW_INITIAL_LENGTH;
    QString m_fileName;
    QString m_fileComment;
};

// The text of a legend row's x and y cells for a cursor on a path's direction.
void RawLegendCursorCells(const CRaw& raw, int direction, double cursor, QString& x, QString& y);
