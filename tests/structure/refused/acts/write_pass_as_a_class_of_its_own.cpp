// A write pass kept under a class of its own, which no check of the pass types would know.
// refused with: cannot derive from 'final' base 'CWritePass' in derived type 'sKept'
#include "core/meter/values/WriteGate.h"

struct sKept : CWritePass
{
    using CWritePass::CWritePass;
};
