#pragma once
// The script a workflow help page runs in the browser's isolated world, apart from the
// page's own scripts, and the calls into it. The page's scan returns its candidates as
// [kind, text] pairs; updates travel as one JSON array, never as text pasted into script.
#include "core/config/workflow/WorkflowBindings.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Installed at every document's creation: the scan, the updates and the submit hook that
// hands a WriteToUSM form's data over as a navigation to the post scheme.
QString WorkflowPageScriptSource();
// The scan of the current document once it is parsed, unless it is one of the scanned ones
// (named as their scans named them) or was scanned for this generation (the window's count of
// pages shown) already: empties the selects of WriteToUSM forms and returns the document's
// name with the candidates in document order. One of the scanned ones returns its name only.
QString WorkflowScanCall(const QStringList& scanned = {}, int generation = 0);

struct sPageScan
{
    // Empty: nothing scanned (a document still parsed or scanned for this page count, or not
    // the window's).
    QString page;
    // The document is one of the scanned ones, named only.
    bool known = false;
    std::vector<sPageCandidate> candidates;
};
// The document and candidates of a scan's result.
sPageScan PageScanFromResult(const QVariant& result);
// The candidates of a scan's list; an unexpected list gives none.
std::vector<sPageCandidate> CandidatesFromScan(const QVariant& result);
// The call that applies the updates.
QString WorkflowApplyCall(const std::vector<sPageUpdate>& updates);
// The call that shows that a form's values are being written (the note beside the WriteToUSM
// forms' submit buttons, which are disabled meanwhile and whose submits post nothing), or
// that they are not (writing false: the note goes, the buttons come back).
QString WorkflowWritingCall(bool writing, const QString& note);
