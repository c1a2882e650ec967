/*
 * Holds CMd5 against two outside references, the RFC 1321 strings and the md5sum program. Digests
 * come from memory and from files, and for the same bytes both must agree. A file that cannot be
 * digested must leave the digest already held as it was.
 */
#include "core/util/Md5.h"
#include "support/ToolRun.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Md5, Rfc1321Vectors)
{
    struct sCase
    {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const sCase& c : cases) {
        CMd5 md5;
        // The length leaves out the terminating zero, so the first case digests no bytes. The 62
        // characters of the sixth leave no room for the padding in one 64-byte block, and the 80
        // of the last run past one.
        EXPECT_EQ(md5.DigestData(c.input, qstrlen(c.input)), c.digest) << c.input;
        EXPECT_EQ(md5.GetDigest(), c.digest);
        EXPECT_EQ(CMd5::CMd5FromData(c.input, qstrlen(c.input)).GetDigest(), c.digest);
    }
}

TEST(Md5, FilesAgainstMd5sum)
{
    QTemporaryDir dir;
    for (int size : {0, 9999, 10000, 20000, 20001}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& b : bytes)
            b = static_cast<char>(QRandomGenerator::global()->generate());
        const QString path = dir.filePath(QString::number(size));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // md5sum opens the file by its path, so the buffered bytes must have left this process
        // before it runs.
        file.close();

        const sRunResult md5sum = RunProgram("md5sum", {path});
        ASSERT_EQ(md5sum.exitCode, 0) << md5sum.Transcript();
        const QString expected = md5sum.Text().section(u' ', 0, 0);

        CMd5 md5;
        EXPECT_TRUE(md5.DigestFile(path));
        EXPECT_EQ(md5.GetDigest(), expected) << size;
        EXPECT_EQ(CMd5::CMd5FromData(bytes.constData(), bytes.size()).GetDigest(), expected) << size;
        EXPECT_EQ(expected.size(), 32);
    }
}

TEST(Md5, MissingFileKeepsTheDigest)
{
    CMd5 fresh;
    EXPECT_FALSE(fresh.DigestFile("/nonexistent/file"));
    EXPECT_EQ(fresh.GetDigest(), "");
    CMd5 used;
    used.DigestData("abc", 3);
    EXPECT_FALSE(used.DigestFile("/nonexistent/file"));
    // This device never ends, so it has to be refused, not read to its end.
    EXPECT_FALSE(used.DigestFile("/dev/zero"));
    EXPECT_FALSE(used.DigestFile("/tmp"));
    EXPECT_EQ(used.GetDigest(), "900150983cd24fb0d6963f7d28e17f72");
}
