#pragma once
// What a workflow window does with a navigation of its help pane: a link to another screen
// ("goto:" and the screen's id), a posted form, an outside address (opened by the desktop,
// never in the pane) or a page the pane may show.
#include <QString>
#include <QUrl>

// The scheme of links to screens, and the one through which the page's submit hook hands a
// WriteToUSM form's data over ("qvpost:" + the URL-encoded form data, encoded once more);
// both are registered with the browser engine at start.
inline constexpr char WORKFLOW_GOTO_SCHEME[] = "goto";
inline constexpr char WORKFLOW_POST_SCHEME[] = "qvpost";
// The action of the forms whose fields are bound to meter values.
inline constexpr char WORKFLOW_WRITE_ACTION[] = "WriteToUSM";

enum class EWorkflowNavigation {
    Proceed,      // the pane shows it
    OpenOutside,  // the desktop opens the address; the pane stays
    Refuse,       // the pane stays, nothing else happens
    Write,        // posted form data to write; the pane stays
    Goto,         // another screen of the workflow; the pane stays
};

struct sWorkflowNavigation
{
    EWorkflowNavigation action = EWorkflowNavigation::Proceed;
    QString data; // Write: the form data; Goto: the screen id; OpenOutside: the address
};

// ownLoad: the window itself asked for the page (its help URL, inline page or about:blank),
// which passes whatever its address. A frame inside a page may show local content only.
sWorkflowNavigation ClassifyNavigation(const QUrl& url, bool ownLoad, bool mainFrame);
// The desktop opens only web addresses, mail and local files.
bool MayOpenOutside(const QUrl& url);
// Pages whose content may bind meter values: local files and the window's inline pages.
bool IsLocalPage(const QUrl& url);
