// The files of a meter given another name: the copy of the meter's name that a reader keeps
// (made of the meter when it was given it) put into the meter's files' key.
// refused with: 'QString sMeterFilesOf::m_name' is private within this context
#include "core/meter/usm/MeterFiles.h"
#include "core/meter/usm/Usm.h"

sMeterFileWrite WriteUnder(const CUSM& meter, const QString& copiedName, CSharedFileChanges& changes)
{
    sMeterFilesOf of = MeterFilesOf(meter);
    of.m_name = copiedName;
    return WriteMeterFile(of, EMeterFile::ParameterSet, changes);
}
