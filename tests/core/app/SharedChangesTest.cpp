// Two programs on one account change the same entry of a file they share: the other program
// changed, removed, renamed or added it after this one had read the file, and this one then
// changes it (or adds one of that name). Whatever the kind of file, this program's change goes
// in only where the file still holds the entry as this program read it; otherwise the other
// program's save stays, the change is named with what the other did, and this program shows
// the entry as the file holds it. A new entry never replaces one this program did not read.
// One table over every kind of shared file; each kind says how the two programs read, change
// and save it.
#include "core/app/sites/SiteListChanges.h"
#include "core/app/users/PasswordHash.h"
#include "core/app/users/Passwords.h"
#include "core/app/users/UserLevels.h"
#include "core/tables/lists/DefinitionChanges.h"
#include "core/tables/lists/ValueListStore.h"
#include "core/tables/plots/PlotListStore.h"
#include "core/util/Ini.h"
#include "core/util/SharedFile.h"
#include "core/util/Xml.h"
#include "support/DefinitionsTestSupport.h"
#include "support/IsolatedSettings.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The entry both programs change, and the name another program gives it.
const QString ENTRY = QStringLiteral("Eintrag 1");
const QString RENAMED = QStringLiteral("Anders");

// What the other program did to the entry after this one read the file.
enum class EOther
{
    Changed,
    Removed,
    Renamed,
    Added, // both programs add an entry of that name: this one had read the file without it
};

const char* OtherName(EOther other)
{
    switch (other) {
    case EOther::Changed: return "the other program changed it";
    case EOther::Removed: return "the other program removed it";
    case EOther::Renamed: return "the other program renamed it";
    case EOther::Added: return "the other program added one of that name";
    }
    return "";
}

// One kind of shared file as the two programs change the entry. Contents are named by whose
// they are: "first" (as both read it), "other" (the other program's), "mine" (this one's).
class CSharedKind
{
public:
    virtual ~CSharedKind() = default;
    // The file, with the entry at "first" unless withEntry is false, read by this program.
    virtual void Start(bool withEntry) = 0;
    // The other program's save.
    virtual void Other(EOther what) = 0;
    // This program's change of the entry to "mine" (for Added: a new entry of that name),
    // saved; what the save left out.
    virtual QList<sLeftOutChange> Mine(EOther what) = 0;
    // The file's entries, and the entries this program shows now, each "name=content".
    virtual QStringList File() = 0;
    virtual QStringList Shown() = 0;
};

// The users of the settings file; the other program is a store of its own on the same file.
class CUsersKind : public CSharedKind
{
public:
    explicit CUsersKind(const QString& folder) : m_folder(folder)
    {
        SetPasswordHashIterations(8);
        QDir().mkpath(folder);
        QFile::link(folder, folder + "-other");
        IsolateSettings(folder + "-other");
        m_other = std::make_unique<CIni>("test");
        IsolateSettings(folder);
        m_mine = std::make_unique<CIni>("test");
    }
    void Start(bool withEntry) override
    {
        if (withEntry) {
            m_mine->WriteString(PASSWORDS_SECTION, ENTRY, 'O' + HashPassword("first"));
            ASSERT_TRUE(m_mine->Flush());
        }
        ReadPasswords(*m_mine, m_read);
    }
    void Other(EOther what) override
    {
        std::vector<sJbPw> read;
        ReadPasswords(*m_other, read);
        std::vector<sJbPw> list = read;
        switch (what) {
        case EOther::Changed: list[0].passwordHash = HashPassword("other"); break;
        case EOther::Removed: list.clear(); break;
        case EOther::Renamed: list[0].userName = RENAMED; break;
        case EOther::Added: list.push_back({ENTRY, HashPassword("other"), USER_LEVEL_OPERATOR}); break;
        }
        ASSERT_TRUE(SavePasswords(*m_other, read, list));
    }
    QList<sLeftOutChange> Mine(EOther what) override
    {
        // A level changed in the list opened before (or a new user of that name).
        std::vector<sJbPw> list = m_read;
        if (what == EOther::Added)
            list.push_back({ENTRY, HashPassword("mine"), USER_LEVEL_OPERATOR});
        else
            list[0].level = USER_LEVEL_CONFIGURATOR;
        QList<sLeftOutChange> leftOut;
        QString error;
        EXPECT_TRUE(SavePasswords(*m_mine, m_read, list, &leftOut, &error)) << error.toStdString();
        return leftOut;
    }
    QStringList File() override
    {
        CIni fresh("test");
        std::vector<sJbPw> users;
        ReadPasswords(fresh, users);
        return Describe(users);
    }
    QStringList Shown() override
    {
        std::vector<sJbPw> users;
        ReadPasswords(*m_mine, users);
        return Describe(users);
    }

private:
    // Each user as level letter and the password that opens it.
    static QStringList Describe(const std::vector<sJbPw>& users)
    {
        QStringList out;
        for (const sJbPw& user : users) {
            QString password = "?";
            for (const char* candidate : {"first", "other", "mine"}) {
                if (VerifyPassword(candidate, user.passwordHash))
                    password = candidate;
            }
            out << user.userName + u'=' + PasswordLetterOfLevel(user.level) + u':' + password;
        }
        out.sort();
        return out;
    }

    QString m_folder;
    std::unique_ptr<CIni> m_mine;
    std::unique_ptr<CIni> m_other;
    std::vector<sJbPw> m_read;
};

// The value lists or the plot definitions of the user's file: this program is the store, the
// other program's save is its file as that save leaves it. An entry's content is its value.
template <class Array, class List>
class TDefinitionsKind : public CSharedKind
{
public:
    struct sStore
    {
        const Array& (*all)();
        void (*release)();
        bool (*replace)(List* old, std::unique_ptr<List> replacement);
        QString (*path)();
        const char* root;
        const char* element;
        const char* title;
        // An entry of the element for the value, as the file holds it.
        QByteArray (*entry)(const char* macro);
        // A definition of the user's file with one entry of the value.
        std::unique_ptr<List> (*make)(const QString& title, const char* macro);
        QString (*value)(const List& list);
        std::function<void()> acquire;
    };

    TDefinitionsKind(sStore store, CMessageBoxCapture& boxes) : m_store(std::move(store)), m_boxes(boxes) {}
    ~TDefinitionsKind() override
    {
        while (m_acquired-- > 0)
            m_store.release();
    }

    void Start(bool withEntry) override
    {
        Write(withEntry ? QList<std::pair<QString, const char*>>{{ENTRY, FIRST}} : QList<std::pair<QString, const char*>>{});
        m_store.acquire();
        ++m_acquired;
    }
    void Other(EOther what) override
    {
        switch (what) {
        case EOther::Changed: Write({{ENTRY, OTHER}}); break;
        case EOther::Removed: Write({}); break;
        case EOther::Renamed: Write({{RENAMED, FIRST}}); break;
        case EOther::Added: Write({{ENTRY, OTHER}}); break;
        }
    }
    QList<sLeftOutChange> Mine(EOther what) override
    {
        m_boxes.texts.clear();
        List* old = what == EOther::Added ? nullptr : Find(ENTRY);
        EXPECT_TRUE(what == EOther::Added || old);
        EXPECT_TRUE(m_store.replace(old, m_store.make(ENTRY, MINE)));
        // The store names what it left out in a box; the box's first sentences are LeftOutText's.
        QList<sLeftOutChange> leftOut;
        for (const QString& text : m_boxes.texts) {
            for (const EMeanwhile meanwhile : {EMeanwhile::Changed, EMeanwhile::Removed, EMeanwhile::Added}) {
                if (text.startsWith(LeftOutText({{ENTRY, meanwhile}})))
                    leftOut << sLeftOutChange{ENTRY, meanwhile};
            }
        }
        EXPECT_EQ(m_boxes.texts.size(), leftOut.size()) << m_boxes.texts.join(u'\n').toStdString();
        return leftOut;
    }
    QStringList File() override
    {
        QStringList out;
        const XmlNodeOwner root(XmlLoadFile(m_store.path(), DEFINITION_FILE_XML_LIMITS, nullptr, false));
        for (const xmlNode* child = root ? root->children : nullptr; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            const xmlNode* entry = XmlFindChild(child, "entry");
            out << XmlGetAttr(child, m_store.title) + u'=' + ValueName(entry ? XmlGetAttr(entry, "macro") : QString());
        }
        out.sort();
        return out;
    }
    QStringList Shown() override
    {
        QStringList out;
        for (const auto& list : m_store.all()) {
            if (list->kind == LIST_USER)
                out << list->title + u'=' + ValueName(m_store.value(*list));
        }
        out.sort();
        return out;
    }

private:
    static constexpr const char* FIRST = "Cm";
    static constexpr const char* OTHER = "Vwk";
    static constexpr const char* MINE = "VolumenStrom";

    static QString ValueName(const QString& macro)
    {
        return macro == FIRST ? "first" : macro == OTHER ? "other" : macro == MINE ? "mine" : macro;
    }

    void Write(const QList<std::pair<QString, const char*>>& definitions) const
    {
        QByteArray xml = QByteArray("<") + m_store.root + ">";
        for (const auto& [title, macro] : definitions) {
            xml += QByteArray("<") + m_store.element + ' ' + m_store.title + "=\"" + title.toUtf8() + "\">"
                   + m_store.entry(macro) + "</" + m_store.element + '>';
        }
        xml += QByteArray("</") + m_store.root + ">";
        QFile file(m_store.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }

    List* Find(const QString& title) const
    {
        for (const auto& list : m_store.all()) {
            if (list->kind == LIST_USER && list->title == title)
                return list.get();
        }
        return nullptr;
    }

    sStore m_store;
    CMessageBoxCapture& m_boxes;
    int m_acquired = 0;
};

// The site list: this program is the site selector's list (its rename of the site); the other
// program's save is the list as that save leaves it. A site's content is where it stands.
class CSitesKind : public CSharedKind
{
public:
    explicit CSitesKind(const QString& path) : m_path(path) {}

    void Start(bool withEntry) override
    {
        Write(withEntry ? "Eintrag 1,Ordner[]" : "Ordner[]");
        const XmlNodeOwner root(XmlLoadFile(m_path, SITE_LIST_XML_LIMITS, nullptr, false));
        m_list.SetRead(root.get());
    }
    void Other(EOther what) override
    {
        switch (what) {
        case EOther::Changed: Write("Ordner[Eintrag 1]"); break;
        case EOther::Removed: Write("Ordner[]"); break;
        case EOther::Renamed: Write("Anders,Ordner[]"); break;
        case EOther::Added: Write("Eintrag 1,Ordner[]"); break;
        }
    }
    QList<sLeftOutChange> Mine(EOther what) override
    {
        // The site renamed in the selector opened before (or a new site of that name).
        sSiteNode mine = m_list.Read();
        if (what == EOther::Added)
            mine.children.push_back({false, ENTRY, {}, {}});
        else
            mine.children[0].name = "Meins";
        m_list.SetMine(mine);
        QString error;
        EXPECT_TRUE(m_list.Save(m_path, &error)) << error.toStdString();
        return m_list.TakeLeftOut();
    }
    QStringList File() override
    {
        const XmlNodeOwner root(XmlLoadFile(m_path, SITE_LIST_XML_LIMITS, nullptr, false));
        QStringList out;
        Describe(ReadSiteList(root.get()), "/", out);
        out.sort();
        return out;
    }
    // The selector shows the list as it reads it anew.
    QStringList Shown() override { return File(); }

private:
    static void Describe(const sSiteNode& folder, const QString& where, QStringList& out)
    {
        for (const sSiteNode& node : folder.children) {
            if (node.folder)
                Describe(node, where + node.name + u'/', out);
            else
                out << node.name + u'=' + where;
        }
    }

    // "a,F[b]": sites by name, folders with their items in brackets.
    void Write(const QString& text) const
    {
        XmlNodeOwner root(XmlNewElement(SITE_LIST_ROOT));
        std::vector<xmlNode*> folders{root.get()};
        QString name;
        const auto flush = [&](bool folder) {
            if (name.isEmpty() && !folder)
                return;
            xmlNode* element = XmlAddChild(folders.back(), folder ? "folder" : "site");
            XmlAddAttr(element, "name", name);
            name.clear();
            if (folder)
                folders.push_back(element);
        };
        for (const QChar c : text) {
            if (c == u'[') {
                flush(true);
            } else if (c == u']') {
                flush(false);
                folders.pop_back();
            } else if (c == u',') {
                flush(false);
            } else {
                name += c;
            }
        }
        flush(false);
        ASSERT_TRUE(XmlSaveFile(m_path, root.release()));
    }

    QString m_path;
    CSiteListChanges m_list;
};

class SharedChanges : public DefinitionsTest
{
protected:
    std::unique_ptr<CSharedKind> Kind(const QString& kind)
    {
        const QString folder = Path(kind + QString::number(m_made++));
        if (kind == "users")
            return std::make_unique<CUsersKind>(folder);
        if (kind == "sites")
            return std::make_unique<CSitesKind>(Path("sites.xml"));
        if (kind == "lists") {
            return std::make_unique<TDefinitionsKind<ValueListArray, sValueList>>(
                TDefinitionsKind<ValueListArray, sValueList>::sStore{
                    GetValueLists, ReleaseValueLists, ReplaceValueList, GetUsrListPath, "usrlist", "vlist", "title",
                    [](const char* macro) {
                        return QByteArray("<entry macro=\"") + macro + "\" usm=\"SELECTED_USM\"/>";
                    },
                    [](const QString& title, const char* macro) {
                        auto list = std::make_unique<sValueList>();
                        list->kind = LIST_USER;
                        list->title = title;
                        list->entries = {CListEntry(SELECTED_USM, Def(macro))};
                        return list;
                    },
                    [](const sValueList& list) {
                        return list.entries.empty() ? QString() : list.entries.front().definition->macro;
                    },
                    [] { AcquireValueLists(); }},
                m_boxes);
        }
        return std::make_unique<TDefinitionsKind<PlotListArray, sPlotList>>(
            TDefinitionsKind<PlotListArray, sPlotList>::sStore{
                GetPlotLists, ReleasePlotLists, ReplacePlotList, GetUsrPlotPath, "usrplot", "plist", "name",
                [](const char* macro) {
                    return QByteArray("<entry macro=\"") + macro
                           + "\" usm=\"SELECTED_USM\" color=\"#84bd00\" wmin=\"0\" wmax=\"1\" linetype=\"1\"/>";
                },
                [](const QString& title, const char* macro) {
                    auto plot = std::make_unique<sPlotList>();
                    plot->kind = PLOT_USER;
                    plot->title = title;
                    plot->curves = {CPlotEntry(SELECTED_USM, Def(macro))};
                    return plot;
                },
                [](const sPlotList& plot) {
                    return plot.curves.empty() ? QString() : plot.curves.front().definition->macro;
                },
                [] { AcquirePlotLists(); }},
            m_boxes);
    }

    int m_made = 0;
};

TEST_F(SharedChanges, AChangeGoesInOnlyWhereTheFileStillHoldsTheEntryAsItWasRead)
{
    const QString entry = ENTRY;
    const struct
    {
        const char* kind;
        EOther other;
        QStringList file;                // as the file holds the entries afterwards
        QList<sLeftOutChange> leftOut;   // what this program's save named
        QStringList shown;               // what this program shows afterwards
    } cases[] = {
        // A password another program replaced is never put back by a level changed in a list
        // opened before, nor kept under a name that list gave the user.
        {"users", EOther::Changed, {entry + "=O:other"}, {{entry, EMeanwhile::Changed}}, {entry + "=O:other"}},
        {"users", EOther::Removed, {}, {{entry, EMeanwhile::Removed}}, {}},
        {"users", EOther::Renamed, {"Anders=O:first"}, {{entry, EMeanwhile::Removed}}, {"Anders=O:first"}},
        {"users", EOther::Added, {entry + "=O:other"}, {{entry, EMeanwhile::Added}}, {entry + "=O:other"}},
        // A list (plot) another program changed or removed comes back as the file holds it; the
        // other's renamed one shows at the next start. A new one of a title the other program
        // added goes in beside it under the next title, and both stay.
        {"lists", EOther::Changed, {entry + "=other"}, {{entry, EMeanwhile::Changed}}, {entry + "=other"}},
        {"lists", EOther::Removed, {}, {{entry, EMeanwhile::Removed}}, {}},
        {"lists", EOther::Renamed, {"Anders=first"}, {{entry, EMeanwhile::Removed}}, {}},
        {"lists", EOther::Added, {entry + "=other", "Eintrag 2=mine"}, {}, {"Eintrag 2=mine"}},
        {"plots", EOther::Changed, {entry + "=other"}, {{entry, EMeanwhile::Changed}}, {entry + "=other"}},
        {"plots", EOther::Removed, {}, {{entry, EMeanwhile::Removed}}, {}},
        {"plots", EOther::Renamed, {"Anders=first"}, {{entry, EMeanwhile::Removed}}, {}},
        {"plots", EOther::Added, {entry + "=other", "Eintrag 2=mine"}, {}, {"Eintrag 2=mine"}},
        // A site renamed in a selector opened before, where the other program moved ("changed"),
        // removed or renamed it: the rename is refused and named. Both adding one site name
        // one site: its file is the same.
        {"sites", EOther::Changed, {entry + "=/Ordner/"}, {{entry, EMeanwhile::Removed}}, {entry + "=/Ordner/"}},
        {"sites", EOther::Removed, {}, {{entry, EMeanwhile::Removed}}, {}},
        {"sites", EOther::Renamed, {"Anders=/"}, {{entry, EMeanwhile::Removed}}, {"Anders=/"}},
        {"sites", EOther::Added, {entry + "=/"}, {}, {entry + "=/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + OtherName(c.other));
        const std::unique_ptr<CSharedKind> kind = Kind(c.kind);
        kind->Start(c.other != EOther::Added);
        kind->Other(c.other);
        EXPECT_EQ(kind->Mine(c.other), c.leftOut);
        EXPECT_EQ(kind->File(), c.file);
        EXPECT_EQ(kind->Shown(), c.shown);
    }
}

} // namespace
