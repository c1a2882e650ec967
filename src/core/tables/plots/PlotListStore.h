#pragma once
// The application's plot definitions in one array that owns them: the site's definitions
// (read with the site file, kept as long as the site), the predefined and the user's (loaded
// by the first plot window, freed by the last), and definitions added later. Definitions
// change only through these functions, on the user-interface thread; every change of the
// set is announced with WM_APP_PLOT_REPLACED (old, new) before the old definition goes and
// WM_APP_PLOTS_CHANGED after.
#include "core/tables/plots/PlotListXml.h"

#include <QString>
#include <functional>
#include <memory>

const PlotListArray& GetPlotLists();

// The plot windows: the first loads "defplot.xml" and "usrplot.xml" (converting
// "usrplot.ini" once when the latter holds no definition) and returns the conversion's
// problem report for the window to show (empty when there is none); the last frees those
// definitions again.
QString AcquirePlotLists();
void ReleasePlotLists();
int GetPlotListWindowCount();

// The site file's "usrplot" element: its definitions join the site's. A definition named
// like one the site already has is not added again (an import of the same definitions).
// False when an entry had to be skipped, so that the caller keeps the file before writing
// it with less.
bool ReadSitePlotLists(const xmlNode* element, const QString& path);
// A new "usrplot" element, owned by the caller, with the definitions of that kind.
xmlNode* BuildPlotListsXml(int kind);
xmlNode* BuildSitePlotListsXml();
// The site's definitions leave with the site.
void ClearSitePlotLists();

// Writes the store of that kind: the user's definitions to "usrplot.xml", the site's with
// the site file; then the pane widths are computed anew. A failed write is shown, leaving
// the old file.
void SavePlotLists(int kind);
// Replaces old by replacement, deletes old (no replacement) or adds replacement (no old),
// keeps the remembered definition, saves the store and tells every window. A save that
// failed is shown and changes nothing (false).
bool ReplacePlotList(sPlotList* old, std::unique_ptr<sPlotList> replacement);
// The meter's curves leave the definitions of chosen meters; one left without curves goes
// too. Nothing is saved: the caller saves the site file.
void RemoveUsmFromPlotLists(const CUSM* meter);

// The definition the user made the default (by its name, kept in the settings as
// "DefaultPlot").
void SetRememberedPlotTitle(const sPlotList* plot);
// The first definition with the remembered name; without one the first definition when
// fallback is set.
sPlotList* FindRememberedPlotList(bool fallback);

// The plot panes' widths depend on the definitions: the pane code sets what to call after
// every load and save.
void SetPlotListsSavedHook(std::function<void()> hook);

QString GetDefPlotPath();
QString GetUsrPlotPath();
QString GetUsrPlotIniPath();
