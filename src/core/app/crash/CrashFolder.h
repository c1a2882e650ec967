#pragma once
// The folder of one crash: made anew in the settings folder at the crash, so that no two
// crashes (of this program or of another one on the account) share a file, and the crash
// files in it are made as new. Nothing already there is opened, written or followed: a name
// that is taken (a pipe, a link, an earlier crash's folder) is passed over. Async-signal-safe.
#include <cstddef>

inline constexpr char CRASH_FOLDER_PREFIX[] = "crash-";
inline constexpr char CRASH_LOG_NAME[] = "ERRORLOG.TXT";
inline constexpr char CRASH_DUMP_NAME[] = "CRASH.DMP";

// Makes "crash-<yyyymmdd>-<hhmmss>-<process id>" (local time) in the settings folder, or the
// first of "...-2", "...-3", ... that is free, and writes its path into out. The folder's
// open handle, -1 when none could be made.
int MakeCrashFolder(char* out, std::size_t size);

// Creates the file of that name in the crash folder as new, without following a link and
// without waiting; -1 when that is not possible.
int CreateCrashFile(int folder, const char* name);
