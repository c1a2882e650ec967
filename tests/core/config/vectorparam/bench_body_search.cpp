// The body data search over 10,000 files in a tree three levels deep (10 x 10 x 10 folders
// of 10 files), as a site's archive of body data may hold: the time of one search for a
// number that matches one file, best of five runs. Target: under 200 ms.
#include "core/config/vectorparam/BodyDataSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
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
    qint64 best = -1;
    sBodyDataSearch search;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        search = FindBodyDataFile(dir.path(), 3, QStringLiteral("104711"));
        const qint64 elapsed = timer.elapsed();
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    std::printf("body data search: %d files, %d hit, %lld ms (target < 200 ms)\n", number, search.count,
                static_cast<long long>(best));
    return search.count == 1 ? 0 : 1;
}
