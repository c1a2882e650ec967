// A helper whose parameter is called as the meter files' key is, made into the key in braces.
// refused with: sMeterFilesOf::sMeterFilesOf\(QString, (std::)?uint32_t\)' is private within this context|could not convert
#include "core/meter/usm/MeterFiles.h"

namespace {

sMeterFilesOf FilesOf(const QString& name)
{
    return {name, 0};
}

} // namespace

sMeterFile ReadParameters(const QString& name)
{
    return ReadMeterFile(FilesOf(name), EMeterFile::ParameterSet);
}
