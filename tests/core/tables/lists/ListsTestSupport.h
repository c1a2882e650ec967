/*
 * Gives the list tests one fixture in which a test may open list windows and stop without closing
 * them. Setup clears the remembered list title, and teardown undoes whatever the test left in the
 * store.
 */
#pragma once
// Value-list tests: the definitions fixture with the value-list store emptied after every test.
#include "core/app/SiteFileLimits.h"
#include "core/tables/lists/ValueListStore.h"
#include "support/DefinitionsTestSupport.h"

using CListMessages =
    TStoreMessages<WM_APP_VALUE_LIST_REPLACED, WM_APP_VALUE_LISTS_CHANGED, ValueListArray, GetValueLists>;

class ListsTest : public DefinitionsTest
{
protected:
    void SetUp() override
    {
        DefinitionsTest::SetUp();
        theApp.Settings().defaultList.clear();
    }

    void TearDown() override
    {
        // The lists are counted by window, so one release per open window is needed. The site's
        // lists outlive the last release and are cleared separately.
        while (GetValueListWindowCount() > 0)
            ReleaseValueLists();
        ClearSiteValueLists();
        DefinitionsTest::TearDown();
    }

    // The site's lists as the site file holds them.
    void ReadSite(const QByteArray& usrlist, bool expectComplete = true)
    {
        Write("site.xml", "<site>" + usrlist + "</site>");
        XmlNodeOwner root(XmlLoadFile(Path("site.xml"), SITE_FILE_XML_LIMITS, nullptr, false));
        ASSERT_TRUE(root);
        EXPECT_EQ(ReadSiteValueLists(XmlFindChild(root.get(), "usrlist"), Path("site.xml")), expectComplete);
    }

    static QStringList Describe(const sValueList& list) { return DefinitionsTest::Describe(list.entries); }
};
