// Reads arbitrary bytes as a workflow file and walks what it gave: screens, their value
// lists, pages and buttons, the navigation between them. Nothing may crash or leak.
#include "core/config/workflow/WorkflowFile.h"
#include "core/config/workflow/WorkflowHistory.h"
#include "core/meter/catalogue/Usewert.h"

#include <cstddef>
#include <cstdint>
#include <libxml/parser.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Cusewert known;
    known.macro = QStringLiteral("Cm");
    xmlDoc* doc = xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(size), "flow.xml", nullptr,
                                XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return 0;
    sWorkflow workflow;
    ParseWorkflow(xmlDocGetRootElement(doc), QStringLiteral("/wf/flow.xml"), nullptr,
                  [](const QString& macro) { return macro == known.macro ? &known : nullptr; }, 200, workflow);
    xmlFreeDoc(doc);
    CWorkflowHistory history;
    for (std::size_t i = 0; i < workflow.screens.size() && i < 64; ++i) {
        const sScreen& screen = workflow.screens[i];
        history.Push(WorkflowNextScreen(workflow, static_cast<int>(i)));
        for (const sWorkflowButton& button : screen.buttons)
            history.Push(workflow.FindScreen(button.gotoId));
        (void)screen.HasHelp();
    }
    while (history.CanGoBack())
        history.Back();
    return 0;
}
