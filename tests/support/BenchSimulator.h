#pragma once
// The start of a benchmark against the simulator: the build's catalogue and error tables in
// the program's application object, with a settings folder of the benchmark's own, and the
// simulator on a free TCP port with its fixed values and version 150's catalogue.
#include "PeerProcess.h"
#include "gui/app/QuorvalentApp.h"
#include "support/ProgramData.h"

#include <cstdio>

// Says on standard error what is missing and returns false.
inline bool StartBenchSimulator(const QString& settingsDir, CSimPeer& sim)
{
    theApp.SetSettingsDir(settingsDir);
    if (!theApp.GetCatalogue().Load(QV_PROGRAM_DATA, settingsDir)) {
        std::fprintf(stderr, "no catalogue in %s\n", QV_PROGRAM_DATA);
        return false;
    }
    LoadErrorTablesFrom(QStringLiteral(QV_PROGRAM_DATA));
    if (!sim.Start({"--map", QV_PROGRAM_DATA "/usm-sim-fixed.txt", "--catalogue", QV_SOURCE_DIR "/data/catalogue/USM_150.txt",
                    "--tcp", "0", "--reply-ms", "0"})) {
        std::fprintf(stderr, "simulator did not start\n");
        return false;
    }
    return true;
}
