// Benchmark (not a test): the time of a full catalogue load from the version files against
// a load from the cache, side by side. Run it from the build folder:
//   ./bench_catalogue_load [rounds | --once]
#include "core/meter/catalogue/MatrixCatalogue.h"
#include "core/platform/MessageBox.h"
#include "support/BenchOnce.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    bench::TakeOnce(argc, argv);
    QCoreApplication application(argc, argv);
    SetMessageBoxPresenter([](QObject*, unsigned, const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return IDOK;
    });
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : bench::Setting(20, 1);
    const QString programDir = QCoreApplication::applicationDirPath();
    QTemporaryDir settings;
    qint64 fullNs = 0;
    qint64 cacheNs = 0;
    for (int i = 0; i < rounds; ++i) {
        QFile::remove(CMatrixCatalogue::CachePath(settings.path()));
        QElapsedTimer timer;
        timer.start();
        {
            CMatrixCatalogue full;
            if (!full.Load(programDir, settings.path()) || full.LoadedFromCache())
                return 1;
        }
        fullNs += timer.nsecsElapsed();
        timer.restart();
        {
            CMatrixCatalogue cached;
            if (!cached.Load(programDir, settings.path()) || !cached.LoadedFromCache())
                return 1;
        }
        cacheNs += timer.nsecsElapsed();
    }
    const double full = fullNs / 1e6 / rounds;
    const double cache = cacheNs / 1e6 / rounds;
    std::printf("catalogue load over %d rounds: full %.2f ms, cache %.2f ms, cache %.1fx faster\n", rounds, full, cache, full / cache);
    return 0;
}
