#pragma once
// Everything the crash handler needs, prepared when it is installed: a handler may not
// allocate, lock or call most library functions, so texts and paths wait here as C strings.
#include <climits>
#include <cstddef>

struct sCrashSetup
{
    char folder[PATH_MAX];
    char errorLogPath[PATH_MAX];
    char dumpPath[PATH_MAX];
    char programPath[PATH_MAX];
    char reportProgram[PATH_MAX];
    char md5[40];               // 32 hex digits, or "(unknown)"
    char userName[256];         // "Unknown" when it could not be read
    char systemText[512];       // distribution, kernel and machine
    char machine[64];
    long processors = 0;
    long utcOffset = 0;         // seconds east of UTC at installation
    // Version texts of our own program, for its entry of the module list.
    char company[128];
    char product[128];
    char description[128];
    int fileVersion[4] = {};
    int productVersion[4] = {};
    char* reportArgv[4] = {};   // report program, program file name, crash folder, null
};

// The one setup of the process; filled by InstallCrashHandler.
extern sCrashSetup g_crashSetup;
