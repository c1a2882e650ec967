// Benchmark, not a test: the body data search over 10,000 files in a tree three levels deep
// (10 x 10 x 10 folders of 10 files), as a site's archive of body data may hold, for a
// number that matches one file, beside a plain scandir walk that lists, sorts and matches
// the same tree. Rounds alternate; the figures are medians. Goals: at most the walk's
// time, and under 200 ms.
#include "core/config/vectorparam/BodyDataSearch.h"
#include "support/SideBySide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <string>

namespace {

constexpr int ROUNDS = 21;
constexpr int DEPTH = 3;
constexpr double RATIO_GOAL = 1.0;
constexpr double TARGET_MS = 200;

// The peer: every folder read with scandir in name order, folders below descended into,
// names matched with fnmatch.
int ScandirWalk(const std::string& folder, int depth, const char* pattern)
{
    dirent** entries = nullptr;
    const int n = scandir(folder.c_str(), &entries, nullptr, alphasort);
    if (n < 0)
        return 0;
    int matches = 0;
    for (int i = 0; i < n; ++i) {
        const char* name = entries[i]->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
            if (depth > 0 && entries[i]->d_type == DT_DIR)
                matches += ScandirWalk(folder + '/' + name, depth - 1, pattern);
            if (fnmatch(pattern, name, 0) == 0)
                ++matches;
        }
        std::free(entries[i]);
    }
    std::free(entries);
    return matches;
}

} // namespace

int main(int argc, char** argv)
{
    bench::TakeOnce(argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    int number = 0;
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            for (int c = 0; c < 10; ++c) {
                const QString folder = QStringLiteral("%1/L%2/L%3/L%4").arg(dir.path()).arg(a).arg(b).arg(c);
                QDir().mkpath(folder);
                for (int f = 0; f < 10; ++f) {
                    QFile file(QStringLiteral("%1/Body_%2.txt").arg(folder).arg(100000 + number++));
                    if (!file.open(QIODevice::WriteOnly))
                        return 1;
                }
            }
        }
    }
    const QString bodyNumber = QStringLiteral("104711");
    const std::string root = QFile::encodeName(dir.path()).toStdString();
    const QByteArray pattern = QFile::encodeName(BodyDataPattern(bodyNumber));
    sBodyDataSearch search;
    int walked = 0;
    const bench::sFigure figure = bench::SideBySide(
        ROUNDS, [&] { search = FindBodyDataFile(dir.path(), DEPTH, bodyNumber); },
        [&] { walked = ScandirWalk(root, DEPTH, pattern.constData()); });
    std::printf("body data search: %d files, %d hit (the walk %d); medians of %d rounds\n", number, search.count,
                walked, bench::Setting(ROUNDS, 1));
    bench::PrintHeader("walk ms");
    bench::Print("search beside a scandir walk", figure, RATIO_GOAL);
    bench::Print("search", figure, TARGET_MS, true);
    return search.count == 1 && walked == 1 ? 0 : 1;
}
