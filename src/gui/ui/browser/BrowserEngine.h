#pragma once
// The browser engine as this program starts it. The program chooses the engine's flags
// itself, so that no user needs to know them: as root, or where the system lets no
// unprivileged process make a user namespace, the engine's sandbox cannot work and the
// engine would end the whole program, so it runs without it (the pages are local and their
// scripts are off) and the log says so.
#include <QByteArray>
#include <QList>

// Chooses the flags once and registers the schemes whose links the pages' owners handle.
// Called before the first browser exists: the engine reads both when it starts.
void PrepareBrowserEngine(const QList<QByteArray>& schemes);

// Whether a child of this process may make a user namespace, as the engine's sandbox does.
bool UserNamespacesAvailable();
