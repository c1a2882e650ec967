#pragma once
// A file system without second names (FAT, exFAT) for any user: a library linked into a test
// program that stands in front of the C library's link calls (every caller's, Qt's included),
// so that a new name for a file below one folder is refused with EPERM, as such a file system
// refuses it; and, as there, a file without a name (O_TMPFILE, which only a link names) is
// refused with EOPNOTSUPP. Unarmed, every call goes straight through.

extern "C" {

// From now on, link and linkat refuse new names below folder (an existing folder), and open
// refuses unnamed files there.
void QvRefuseHardLinks(const char* folder);
// Links are made again.
void QvAllowHardLinks(void);
}
