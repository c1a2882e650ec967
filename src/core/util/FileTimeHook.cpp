/*
 * Holds one hook for the program: SetFileTimeHook swaps it, AtFileTimeSet calls it.
 */
#include "core/util/FileTimeHook.h"

namespace {

CTestHook<const QString&> g_hook;

} // namespace

FileTimeHook SetFileTimeHook(FileTimeHook hook)
{
    return g_hook.Set(std::move(hook));
}

void AtFileTimeSet(const QString& path)
{
    g_hook(path);
}
