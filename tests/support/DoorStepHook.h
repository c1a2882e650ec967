#pragma once
// A door step hook (core/util/ReadableFile.h) installed for as long as the object lives: a
// test makes another program's act happen at a given step of a door's open or read.
#include "core/util/ReadableFile.h"

#include <utility>

class CDoorStepHook
{
public:
    explicit CDoorStepHook(DoorStepHook hook) : m_before(SetDoorStepHook(std::move(hook))) {}
    ~CDoorStepHook() { SetDoorStepHook(m_before); }
    CDoorStepHook(const CDoorStepHook&) = delete;
    CDoorStepHook& operator=(const CDoorStepHook&) = delete;

private:
    DoorStepHook m_before;
};
