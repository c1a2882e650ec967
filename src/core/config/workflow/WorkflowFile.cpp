/*
 * Turns the XML tree of a workflow into an sWorkflow. LoadWorkflow reads the file and hands its
 * root to ParseWorkflow, which takes the root's attributes first and then builds the screens in
 * file order through ParseScreen. The root's grid height must be known before the screens, since
 * each of them starts from it. Macros are looked up during the parse.
 */
#include "core/config/workflow/WorkflowFile.h"

#include "core/platform/Format.h"
#include "core/util/StringUtils.h"
#include "core/util/Xml.h"

#include <QFileInfo>

namespace {

const char ROOT[] = "tqo";
const char SCREEN[] = "screen";
const char VALUELIST[] = "valuelist";
const char HELP[] = "help";
const char* const BUTTON_ELEMENTS[2] = {"button1", "button2"};
const int BUTTON_IDS[2] = {IDC_WORKFLOW_BUTTON1, IDC_WORKFLOW_BUTTON2};

// True only when the attribute was read and holds true; a failed read gives false.
bool AttrTrue(const xmlNode* element, const char* name)
{
    bool value = false;
    return XmlGetAttrBool(element, name, value) && value;
}

bool IsElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && XmlCompareName(node, name) == 0;
}

// The element names of the children don't matter, only their macro attribute; file order and
// duplicates are kept.
void ReadValueList(const xmlNode* element, CUSM* meter, const WorkflowMacroLookup& lookup, sValueList& list)
{
    for (const xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const QString macro = XmlGetAttr(child, "macro");
        // Calling an empty std::function throws, so the lookup itself is tested as well as the
        // macro.
        const Cusewert* def = macro.isEmpty() || !lookup ? nullptr : lookup(macro);
        if (def)
            list.entries.emplace_back(FIXED_USM, def, meter);
    }
}

// The head of every inline page: its base lets relative links and the form action resolve
// in the file's folder.
QByteArray InlineHead(const QString& folder)
{
    // Relative links resolve against the part up to the last slash, so without the one added here
    // they would land in the parent folder.
    return Sprintf(u"<head>\r\n<base href=\"%s\"/>\r\n</head>\r\n", PathToUrl(folder + u'/')).toUtf8();
}

// A src wins over inline content, and only one of the two help fields is filled. With folder
// "C:/wf", the src "pages/a.html" becomes the URL of "C:/wf/pages/a.html".
void ReadHelp(const xmlNode* help, const QString& folder, sScreen& screen)
{
    const QString src = XmlGetAttr(help, "src");
    if (src.isEmpty())
        screen.inlineHelp = InlineHead(folder) + XmlNodeToString(help);
    else
        screen.helpUrl = src.contains(QLatin1String("://")) ? src : PathToUrl(folder + u'/' + src);
}

sScreen ParseScreen(const xmlNode* element, const QString& folder, CUSM* meter, const WorkflowMacroLookup& lookup,
                    int gridHeight)
{
    sScreen screen;
    screen.id = XmlGetAttr(element, "id");
    screen.title = XmlGetAttr(element, "title");
    screen.hideBack = AttrTrue(element, "hideback");
    screen.hideNext = AttrTrue(element, "hidenext");
    screen.final = AttrTrue(element, "final");
    screen.nextScreen = XmlGetAttr(element, "nextscreen");
    // The inherited height goes in first, so a screen without its own gridheight keeps it.
    screen.gridHeight = gridHeight;
    XmlGetAttrInt(element, "gridheight", screen.gridHeight);
    screen.valueList.kind = LIST_SITE;
    screen.valueList.scope = SCOPE_CHOSEN;
    if (const xmlNode* help = XmlFindChild(element, HELP))
        ReadHelp(help, folder, screen);
    if (const xmlNode* list = XmlFindChild(element, VALUELIST))
        ReadValueList(list, meter, lookup, screen.valueList);
    for (int i = 0; i < 2; ++i) {
        sWorkflowButton& button = screen.buttons[static_cast<std::size_t>(i)];
        // The id is set even without a button element; the caption then stays empty, which hides
        // the button.
        button.ctrlId = BUTTON_IDS[i];
        if (const xmlNode* b = XmlFindChild(element, BUTTON_ELEMENTS[i])) {
            button.gotoId = XmlGetAttr(b, "goto");
            XmlGetChildText(b, nullptr, button.caption);
        }
    }
    return screen;
}

} // namespace

int sWorkflow::FindScreen(const QString& id) const
{
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (screens[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

bool ParseWorkflow(const xmlNode* root, const QString& filePath, CUSM* meter, const WorkflowMacroLookup& lookup,
                   int defaultGridHeight, sWorkflow& workflow)
{
    // Clears what the caller passed in before the first test, so a failed parse leaves no old
    // screens behind.
    workflow = sWorkflow();
    workflow.gridHeight = defaultGridHeight;
    if (!root || !IsElement(root, ROOT))
        return false;
    workflow.title = XmlGetAttr(root, "title");
    XmlGetAttrInt(root, "width", workflow.width);
    XmlGetAttrInt(root, "height", workflow.height);
    XmlGetAttrInt(root, "gridheight", workflow.gridHeight);
    const QString folder = QFileInfo(filePath).absolutePath();
    for (const xmlNode* child = root->children; child; child = child->next) {
        if (IsElement(child, SCREEN))
            workflow.screens.push_back(ParseScreen(child, folder, meter, lookup, workflow.gridHeight));
    }
    // The last screen is final whatever its attribute says; WorkflowNextScreen relies on this when
    // it answers current + 1.
    if (!workflow.screens.empty())
        workflow.screens.back().final = true;
    return true;
}

EWorkflowLoad LoadWorkflow(const QString& filePath, QObject* owner, CUSM* meter, const WorkflowMacroLookup& lookup,
                           int defaultGridHeight, sWorkflow& workflow)
{
    const XmlNodeOwner root(XmlLoadFile(filePath, WORKFLOW_XML_LIMITS, owner, true));
    if (ParseWorkflow(root.get(), filePath, meter, lookup, defaultGridHeight, workflow))
        return EWorkflowLoad::Loaded;
    // ParseWorkflow also returns false for a null root, so the root itself tells the two failures
    // apart.
    return root ? EWorkflowLoad::NotWorkflow : EWorkflowLoad::Unreadable;
}
