/*
 * Exercises the registry-style helpers on QSettings INI stores in a temporary folder. One test
 * reads, writes and deletes values in a writable store, with key paths given in backslashes or
 * slashes. The other checks that a store whose file is write-protected refuses both writing and
 * deleting.
 */
#include "core/util/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Registry, ValuesOnASettingsStore)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath("store.ini"), QSettings::IniFormat);
    store.setValue("SOFTWARE/Xov/Quorval/settings/Sprache", 3);
    store.setValue("SOFTWARE/Xov/Quorval/settings/Text", "abc");
    store.sync();

    std::uint32_t value = 99;
    EXPECT_TRUE(ReadRegistryDword(store, "SOFTWARE\\Xov\\Quorval\\settings", "Sprache", value));
    EXPECT_EQ(value, 3u);
    // Both failing reads below must leave the 99 in place: "abc" is no number, and "Missing" does
    // not exist.
    value = 99;
    EXPECT_FALSE(ReadRegistryDword(store, "SOFTWARE\\Xov\\Quorval\\settings", "Text", value));
    EXPECT_FALSE(ReadRegistryDword(store, "SOFTWARE\\Xov\\Quorval\\settings", "Missing", value));
    EXPECT_EQ(value, 99u);

    // Read back from the file, numbers are texts of digits.
    QSettings reread(dir.filePath("store.ini"), QSettings::IniFormat);
    EXPECT_TRUE(ReadRegistryDword(reread, "SOFTWARE/Xov/Quorval/settings", "Sprache", value));
    EXPECT_EQ(value, 3u);
    EXPECT_FALSE(ReadRegistryDword(reread, "SOFTWARE/Xov/Quorval/settings", "Text", value));

    // A value name that holds separators stays one value.
    const QString name = "/opt/quorvalent/lib/quorvalent";
    EXPECT_TRUE(WriteRegistryString(store, "Compat\\Layers", name, "~ HIGHDPIAWARE"));
    EXPECT_EQ(store.childGroups(), QStringList({"Compat", "SOFTWARE"}));
    store.beginGroup("Compat/Layers");
    // Had the slashes in the name split it, the value would sit in subgroups and childKeys() would
    // be empty here.
    EXPECT_EQ(store.childKeys().size(), 1);
    store.endGroup();

    EXPECT_TRUE(DeleteRegistryValue(store, "Compat\\Layers", name));
    EXPECT_TRUE(DeleteRegistryValue(store, "SOFTWARE\\Xov\\Quorval\\settings", "Missing"));
    // A value missing from an existing key counts as deleted, but a missing key is a failure.
    EXPECT_FALSE(DeleteRegistryValue(store, "SOFTWARE\\Nowhere", "Sprache"));
}

TEST(Registry, ReadOnlyStoreRefusesWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ro.ini");
    {
        // The inner store writes its file when it is destroyed, so the scope has to end before the
        // permissions change.
        QSettings store(path, QSettings::IniFormat);
        store.setValue("k/v", "1");
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    QSettings store(path, QSettings::IniFormat);
    if (store.isWritable())
        GTEST_SKIP() << "root may write anything";
    EXPECT_FALSE(WriteRegistryString(store, "k", "w", "x"));
    EXPECT_FALSE(DeleteRegistryValue(store, "k", "v"));
}
