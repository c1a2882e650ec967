// The rules of the help pages without a browser: the ReadFromUSM attribute, posted form
// data, where a navigation goes, and the data that travels to the page's script.
#include "core/config/workflow/WorkflowBindings.h"
#include "core/config/workflow/WorkflowNavigation.h"
#include "core/config/workflow/WorkflowPageScript.h"
#include "core/meter/catalogue/Usewert.h"
#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the functions between a help page and the program on tables of inputs and expected results,
// without a page or a meter. Attribute texts go through ParseReadFromUsm with KnownTemp as the
// lookup, which knows a single macro and gives null for the rest. Posted data becomes pairs and a
// URL becomes an action with its data. In the other direction, updates become a script call whose
// argument must parse as JSON, and what a scan returns becomes candidates or nothing. The one
// object the tests share is the Cusewert that KnownTemp keeps.
const Cusewert* KnownTemp(const QString& macro)
{
    // Built at the first call and kept until the program ends, so the raw pointer handed out stays
    // valid for as long as a parse result holds it.
    static const std::unique_ptr<Cusewert> temp = [] {
        auto def = std::make_unique<Cusewert>();
        def->macro = QStringLiteral("Temp");
        return def;
    }();
    return macro == QLatin1String("Temp") ? temp.get() : nullptr;
}

TEST(WorkflowPageRules, ReadFromUsmAttribute)
{
    const struct
    {
        const char* attribute;
        const char* fault; // empty: bound
        // 0 marks a row that must not bind: def is then expected to be null, and letter, live and
        // macro are not compared.
        char letter;
        // The case of the typed letter decides it: "W" and "N" are live, "w", "k" and "e" are not,
        // while the letter itself comes back in upper case.
        bool live;
    } cases[] = {
        {"Temp", "Temp???", 0, false},            // no ':'
        {"Temp:W:x", "Temp:W:x???", 0, false},    // three items
        {"Foo:W", "Foo???", 0, false},            // unknown macro
        {" Foo :W", "Foo???", 0, false},          // the macro as trimmed
        {"Temp:X", "X???", 0, false},             // no such letter
        {"Temp:WW", "WW???", 0, false},           // more than one letter
        {"Temp:", "???", 0, false},               // no letter
        {"Temp:W", "", 'W', true},
        {" Temp : w ", "", 'W', false},
        {"Temp:k", "", 'K', false},
        {"Temp:N", "", 'N', true},
        {"Temp:e", "", 'E', false},
    };
    for (const auto& c : cases) {
        const sReadFromUsm parsed = ParseReadFromUsm(QString::fromLatin1(c.attribute), &KnownTemp);
        EXPECT_EQ(parsed.fault, QString::fromLatin1(c.fault)) << c.attribute;
        EXPECT_EQ(parsed.def != nullptr, c.letter != 0) << c.attribute;
        if (c.letter) {
            EXPECT_EQ(parsed.letter, QChar::fromLatin1(c.letter)) << c.attribute;
            EXPECT_EQ(parsed.live, c.live) << c.attribute;
            EXPECT_EQ(parsed.macro, "Temp");
        }
    }
}

// A '+' becomes a blank and %2C a comma, so "a=1%2C5+x" gives "1,5 x". Parts without '=' ("d") or
// with two ("b==2") are dropped, but a lone "=" is a pair of empty strings. An incomplete escape
// such as "50%" or "%4" stays as typed.
TEST(WorkflowPageRules, PostedDataIsSplitTrimmedAndDecoded)
{
    using Pairs = std::vector<std::pair<QString, QString>>;
    const struct
    {
        const char* data;
        Pairs pairs;
    } cases[] = {
        {"a=1%2C5+x&b==2", {{"a", "1,5 x"}}},
        {" a = 1 & c=%C3%A4%E2%82%AC&=&d", {{"a", "1"}, {"c", "ä€"}, {"", ""}}},
        {"x=50%&y=%4", {{"x", "50%"}, {"y", "%4"}}},
        {"", {}},
        {"&&", {}},
    };
    // The data is plain ASCII; other characters arrive as UTF-8 escapes, %C3%A4 for ä and
    // %E2%82%AC for €.
    for (const auto& c : cases)
        EXPECT_EQ(ParsePostData(QString::fromLatin1(c.data)), c.pairs) << c.data;
}

// The qvpost data is encoded twice and decoded once here: %252C becomes %2C, which ParsePostData
// decodes later. Decoding it fully at this point would let an encoded '&' or '=' inside a value
// split the pairs.
TEST(WorkflowPageRules, NavigationRules)
{
    using E = EWorkflowNavigation;
    const struct
    {
        const char* url;
        // The window's own request goes ahead even for https; without own, the same scheme is
        // opened outside from the main frame and refused in an inner frame.
        bool own, main;
        E action;
        const char* data;
    } cases[] = {
        {"goto:check", false, true, E::Goto, "check"},
        {"goto:nowhere", false, true, E::Goto, "nowhere"},
        {"qvpost:a%3D1%252C5%2Bx%26b%3D%3D2", false, true, E::Write, "a=1%2C5+x&b==2"},
        {"https://www.xov.example/a?b=c", false, true, E::OpenOutside, "https://www.xov.example/a?b=c"},
        {"http://localhost:8080/", false, true, E::OpenOutside, "http://localhost:8080/"},
        {"file:///home/u/Bericht.pdf", false, true, E::OpenOutside, "file:///home/u/Bericht.pdf"},
        {"mailto:service@xov.example", false, true, E::OpenOutside, "mailto:service@xov.example"},
        // Only the web, mail and local files leave the program.
        {"ftp://host/file", false, true, E::Refuse, "ftp://host/file"},
        {"file://server/share/x.exe", false, true, E::Refuse, "file://server/share/x.exe"},
        {"smb://server/share", false, true, E::Refuse, "smb://server/share"},
        // A form sent past the submit hook has no data and stays.
        {"file:///wf/WriteToUSM", false, true, E::Refuse, ""},
        {"about:blank", false, true, E::Proceed, ""},
        // The window's own request passes whatever it is.
        {"https://www.xov.example/hilfe.html", true, true, E::Proceed, ""},
        {"file:///wf/seite.html", true, true, E::Proceed, ""},
        // Frames inside a page show local content only.
        {"https://www.xov.example/frame.html", false, false, E::Refuse, ""},
        {"file:///wf/frame.html", false, false, E::Proceed, ""},
    };
    for (const auto& c : cases) {
        const sWorkflowNavigation n = ClassifyNavigation(QUrl(QString::fromUtf8(c.url)), c.own, c.main);
        EXPECT_EQ(n.action, c.action) << c.url;
        // Data counts only for actions that use it, so the texts in the Refuse and Proceed rows
        // are not compared.
        if (c.action != E::Proceed && c.action != E::Refuse) {
            EXPECT_EQ(n.data, QString::fromUtf8(c.data)) << c.url;
        }
    }
    // Local means a file URL. A page served over http does not count, even from the loopback
    // address.
    EXPECT_TRUE(IsLocalPage(QUrl("file:///wf/")));
    EXPECT_FALSE(IsLocalPage(QUrl("http://127.0.0.1:8080/seite.html")));
}

TEST(WorkflowPageRules, MeterTextsReachThePageAsJsonData)
{
    // A text that would end the call and run code if it were pasted into the script.
    const QString hostile = QStringLiteral("\"]); alert('x'); //</script>\u2028\\");
    // what keeps its default here, which is a text update: the value is read back under "t", where
    // the options come under "o" and the disabled state under "d".
    sPageUpdate text;
    text.element = 4;
    text.text = hostile;
    sPageUpdate options;
    options.element = 7;
    options.what = sPageUpdate::OPTIONS;
    options.options = {"m3/h", hostile};
    sPageUpdate disabled;
    disabled.element = 9;
    disabled.what = sPageUpdate::DISABLED;
    disabled.number = 1;
    const QString call = WorkflowApplyCall({text, options, disabled});
    // The && makes the call do nothing in a document whose script has not defined __qvApply.
    const QString prefix = QStringLiteral("window.__qvApply && window.__qvApply(");
    ASSERT_TRUE(call.startsWith(prefix) && call.endsWith(");")) << call.toStdString();
    // Takes off the prefix and the two characters ");", which leaves the bare JSON array.
    const QString argument = call.mid(prefix.size(), call.size() - prefix.size() - 2);
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(argument.toUtf8(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << argument.toStdString();
    ASSERT_EQ(array.size(), 3);
    EXPECT_EQ(array[0].toObject()["e"].toInt(), 4);
    EXPECT_EQ(array[0].toObject()["t"].toString(), hostile);
    EXPECT_EQ(array[1].toObject()["o"].toArray().last().toString(), hostile);
    // toBool gives false for everything but a JSON boolean, so number = 1 has to be sent as true
    // and not as 1.
    EXPECT_TRUE(array[2].toObject()["d"].toBool());
}

// The number in each item selects the kind: 1 gives BIND_DISPLAY and 3 BIND_SELECT, in the order
// of the scan. An empty text is accepted, but the unknown number 7 yields no candidate, as do a
// null and a plain string.
TEST(WorkflowPageRules, ScanResultsBecomeCandidatesOrNothing)
{
    const QVariantList good{QVariantList{1, "Cm:W"}, QVariantList{2, "TempC"}, QVariantList{3, ""}};
    const std::vector<sPageCandidate> candidates = CandidatesFromScan(good);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].kind, BIND_DISPLAY);
    EXPECT_EQ(candidates[0].text, "Cm:W");
    EXPECT_EQ(candidates[2].kind, BIND_SELECT);
    EXPECT_TRUE(CandidatesFromScan(QVariantList{QVariantList{7, "x"}}).empty());
    EXPECT_TRUE(CandidatesFromScan(QVariant()).empty());
    EXPECT_TRUE(CandidatesFromScan(QVariant("text")).empty());
}

// The length of the result tells the cases apart: one item is a known document, two are a name
// with its candidates, and three are rejected. The name must be a non-empty string, so "" and 7
// give no document.
TEST(WorkflowPageRules, AScanNamesItsDocumentAndADocumentScannedBeforeOnlyItsName)
{
    // The names travel as a JSON array, so the apostrophe needs no escape. Without the script the
    // call yields null, which PageScanFromResult takes as no document.
    const QString call = WorkflowScanCall({"a1-x", "it's"}, 3);
    EXPECT_EQ(call, QStringLiteral("window.__qvScan ? window.__qvScan([\"a1-x\",\"it's\"], 3) : null"));

    const QVariantList found{QVariantList{1, "Cm:W"}};
    const sPageScan scan = PageScanFromResult(QVariantList{"a1-x", found});
    EXPECT_EQ(scan.page, "a1-x");
    ASSERT_EQ(scan.candidates.size(), 1u);
    EXPECT_EQ(scan.candidates[0].text, "Cm:W");
    EXPECT_FALSE(scan.known);
    // A document scanned before names itself only.
    const sPageScan known = PageScanFromResult(QVariantList{"a1-x"});
    EXPECT_EQ(known.page, "a1-x");
    EXPECT_TRUE(known.known);
    EXPECT_TRUE(known.candidates.empty());
    // Not scanned now (null), no script in the document, or not a scan's result: no document.
    for (const QVariant& result : {QVariant(), QVariant(QVariantList{}), QVariant(found), QVariant(QVariantList{""}),
                                   QVariant(QVariantList{"", found}), QVariant(QVariantList{7, found}),
                                   QVariant(QVariantList{"a1-x", found, found})})
        EXPECT_TRUE(PageScanFromResult(result).page.isEmpty()) << result.toString().toStdString();
}

} // namespace
