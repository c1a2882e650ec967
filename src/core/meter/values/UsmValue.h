#pragma once
// One slot of a meter's value table: its definition, its ring of samples and its texts.
#include "core/meter/values/ValueSlots.h"

#include <QString>
#include <memory>
#include <vector>

// An allocator that leaves new elements as the memory holds them: a sampled value's ring is
// only read within what was pushed, so its megabytes need neither filling nor touching.
template <typename T>
struct sUninitialisedAllocator : std::allocator<T>
{
    template <typename U>
    struct rebind
    {
        using other = sUninitialisedAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

class Cusewert;
class CValuesMeter;

struct sUsmValue
{
    int slot = 0;
    const Cusewert* definition = nullptr;
    CValuesMeter* meter = nullptr;
    QString name;
    bool computed = false;
    bool inUse = false;
    bool registered = false;
    int depth = 0;
    // The samples, a ring: newest at history[newest], count of them valid. A sampled
    // (cyclic) slot's positions beyond count hold nothing yet; other slots start filled with
    // NO_VALUE and are read by position.
    std::vector<double, sUninitialisedAllocator<double>> history;
    int newest = 0;
    int count = 0;
    QString text;
    QString firstText;
    QString unit;
    QString baseUnit;
    int unitSlot = USM_NO_SLOT;
    unsigned labelText = 0;
    int pathIndex = 0;
    int kind = SLOT_KIND_CYCLIC;
    double mean = NO_VALUE;

    // A meter value: its definition is looked up by name for the meter.
    void InitRegister(int index, const QString& valueName, int valueKind, CValuesMeter* owner, int historyDepth);
    // A value the program computes, unless lookUp finds a catalogue value of that name.
    // unitSlotOrNone up to 136 names the slot whose unit this one shows; else unitText holds.
    void InitComputed(int index, const QString& valueName, unsigned label, int path, int unitSlotOrNone,
                      const QString& unitText, CValuesMeter* owner, int historyDepth, bool lookUp);
    void Push(double value);
    void PushText(const QString& valueText, bool forFiles);
    double GetAt(int age) const;
    QString GetText(int age, bool forFiles) const;
    QString GetLabel() const;
    void SetText(const QString& valueText, bool forFiles);
    void SetFirstLast(const QString& first, const QString& last, bool forFiles);
    void ComputeMean();
    // "-" for a missing value, "%g" for computed slots, else the definition's format; for
    // files with '.' as the decimal point and times in the ISO form.
    QString Format(double value, bool forFiles) const;

private:
    void Allocate(int samples);
    double Parse(const QString& valueText, bool forFiles) const;
};
