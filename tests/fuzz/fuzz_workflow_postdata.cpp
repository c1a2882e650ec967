// Feeds arbitrary text to what a help page hands the program: posted form data, a
// ReadFromUSM attribute, the address of a navigation and a page scan's result. Nothing
// may crash, and the calls back into the page must stay well-formed JSON.
#include "core/config/workflow/WorkflowBindings.h"
#include "core/config/workflow/WorkflowNavigation.h"
#include "core/config/workflow/WorkflowPageScript.h"
#include "core/meter/catalogue/Usewert.h"

#include <QJsonDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Cusewert known;
    known.macro = QStringLiteral("Cm");
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto lookup = [](const QString& macro) { return macro == known.macro ? &known : nullptr; };

    for (const auto& [name, value] : ParsePostData(text))
        (void)lookup(name), (void)value.size();
    const sReadFromUsm parsed = ParseReadFromUsm(text, lookup);
    const QUrl url(text);
    for (bool own : {false, true})
        for (bool main : {false, true})
            (void)ClassifyNavigation(url, own, main);
    (void)MayOpenOutside(url);

    sPageUpdate update;
    update.element = static_cast<int>(size);
    update.text = parsed.fault.isEmpty() ? text : parsed.fault;
    sPageUpdate options;
    options.what = sPageUpdate::OPTIONS;
    options.options = text.split(u'|');
    const QString call = WorkflowApplyCall({update, options});
    const qsizetype open = call.indexOf(u'(', call.indexOf(QLatin1String("__qvApply(")));
    QJsonParseError error;
    QJsonDocument::fromJson(call.mid(open + 1, call.size() - open - 3).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        std::abort();
    return 0;
}
