#pragma once
// The identity of this build of the running program: the GNU build id the linker writes
// into the executable. It changes with every link that changes the program, so whatever a
// build leaves behind for itself (the catalogue cache) is not taken by the next build.
#include <QByteArray>

// Lower-case hexadecimal digits; empty when the executable carries no build id.
QByteArray ExecutableBuildId();
