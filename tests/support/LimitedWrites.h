#pragma once
// A full disk without the right to mount one: a library linked into a test program that
// stands in front of the C library's write calls (every caller's, Qt's included), so that
// writes to the files below one folder can take only so many more bytes before they fail
// with ENOSPC. Unarmed, every call goes straight through.

extern "C" {

// From now on, files below folder (an existing folder) take at most room more bytes in all.
// lateNotice false: the write that meets the end takes what fits and the next fails with
// ENOSPC, as a file system that allocates at once does. lateNotice true: as one that
// allocates late, every write seems to succeed but the bytes beyond the room are lost, and
// only a sync of the file (fsync, fdatasync) fails with ENOSPC.
void QvLimitWrites(const char* folder, long long room, int lateNotice);
// Writes go through unlimited again.
void QvUnlimitWrites(void);
}
