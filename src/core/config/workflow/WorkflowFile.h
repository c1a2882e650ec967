#pragma once
// A workflow file: a guided service procedure for one meter as XML (root "tqo"), a sequence
// of screens, each with a title, an optional grid of live values, an optional help page
// (a file, a URL or inline HTML) and its navigation. Read once, when a workflow window opens.
#include "core/tables/lists/ValueList.h"
#include "core/util/Xml.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class CUSM;
class Cusewert;
class QObject;

// The value definition of a macro for the window's meter; null when there is none.
using WorkflowMacroLookup = std::function<const Cusewert*(const QString& macro)>;

// Workflows are written by hand: the shipped ones take 4 KB, and a hundred screens with
// help pages of 20 KB each take 2 MB.
inline constexpr sXmlLimits WORKFLOW_XML_LIMITS{4 * 1024 * 1024, 200'000};

// Control ids of the two free buttons, in the order of their elements.
constexpr int IDC_WORKFLOW_BUTTON1 = 1398;
constexpr int IDC_WORKFLOW_BUTTON2 = 1396;

struct sWorkflowButton
{
    QString gotoId;
    QString caption; // empty: the button is hidden
    int ctrlId = 0;
};

struct sScreen
{
    QString id;
    QString title;
    // The inline help page in UTF-8, headed by a base element that points into the file's
    // folder; empty when the page comes from src.
    QByteArray inlineHelp;
    // The page's URL when src names one; empty otherwise.
    QString helpUrl;
    bool hideNext = false;
    bool hideBack = false;
    bool final = false;
    QString nextScreen;
    int gridHeight = 0;
    // The grid's values for the window's meter (site list, chosen meters, no titles).
    sValueList valueList;
    std::array<sWorkflowButton, 2> buttons;

    bool HasHelp() const { return !helpUrl.isEmpty() || !inlineHelp.isEmpty(); }
};

struct sWorkflow
{
    QString title;
    int width = -1;  // client size the file asks for; -1: not given
    int height = -1;
    int gridHeight = 0;
    std::vector<sScreen> screens;

    // The first screen whose id equals the text exactly, -1 when none does.
    int FindScreen(const QString& id) const;
};

// Fills the workflow from the root element of a file at filePath (its folder anchors
// relative pages). defaultGridHeight stands for an absent root "gridheight". False, with
// no screens, when the root is not "tqo". Entries whose macro the lookup does not know are
// left out; the entries that remain refer to meter.
bool ParseWorkflow(const xmlNode* root, const QString& filePath, CUSM* meter, const WorkflowMacroLookup& lookup,
                   int defaultGridHeight, sWorkflow& workflow);
// What loading a workflow file came to.
enum class EWorkflowLoad
{
    Loaded,
    Unreadable,  // missing, unreadable or not well formed: the XML loader said why
    NotWorkflow, // well formed, but its root is not "tqo": no screens
};
// Loads and parses the file; a file that cannot be read or is not well formed is reported
// by the XML loader to owner (its path, line and the parser's message). Without screens
// unless it is Loaded.
EWorkflowLoad LoadWorkflow(const QString& filePath, QObject* owner, CUSM* meter, const WorkflowMacroLookup& lookup,
                           int defaultGridHeight, sWorkflow& workflow);
