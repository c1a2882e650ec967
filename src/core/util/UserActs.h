#pragma once
// Every act a user level guards, in one table: the act, the least level it needs and what it
// changes. Each is asked with MayAct where it is done (its menu command, the OK or Save of its
// dialog, its button, each value written into a meter), of the user as the user list holds
// her at that moment, never of the level a window saw when it opened: a named user another
// program removed, lowered or gave a new password, or a level password another program
// changed, has lost the level then, not at her next login. A window may show, hide or lock
// what it offers by ActLevel; only the pass MayAct gives lets the act happen.
#include "core/util/UserLevel.h"

#include <QString>
#include <array>
#include <cstddef>
#include <optional>

class QObject;

enum class EAct
{
    WriteValue,
    ParametriseUsm,
    CurveCorrection,
    VectorParametrisation,
    ArchiveDelete,
    HistoryDelete,
    ManagePasswords,
    ReportEditor,
    SiteMeters,
    MeterLimits,
    ReferenceReset,
    NewParameterFile,
    RawHeader,
};

struct sActRow
{
    EAct act;
    int level;
    bool writesMeter;    // its change goes into the meter through the write gate
    const char* name;    // as the menu or the button calls it
    const char* changes; // what it changes
};

inline constexpr std::array<sActRow, 13> ACTS = {{
    {EAct::WriteValue, USER_LEVEL_CONFIGURATOR, true, "a value in the values grid, on a workflow page or the raw-data screen",
     "one parameter of the meter"},
    {EAct::ParametriseUsm, USER_LEVEL_CONFIGURATOR, true, "Tools > Parametrise USM",
     "the meter's parameters named in a parameter file"},
    {EAct::CurveCorrection, USER_LEVEL_EXPERT, true, "Tools > Curve correction, and its windows of a window configuration",
     "the meter's calibration curve of one flow direction"},
    {EAct::VectorParametrisation, USER_LEVEL_EXPERT, true, "Tools > Vector parametrisation",
     "the meter's path parameters, and the parameter and documentation files of the write"},
    {EAct::ArchiveDelete, USER_LEVEL_CONFIGURATOR, true, "Logs: delete of the period, day or month archive",
     "the meter's archive: every record of it"},
    {EAct::HistoryDelete, USER_LEVEL_EXPERT, false, "Logs: Delete USM history",
     "the meter history wynhist.csv, the record of every write into the meters"},
    {EAct::ManagePasswords, USER_LEVEL_EXPERT, false, "Settings > Manage passwords, and its OK",
     "the user list: named users, their levels and passwords"},
    {EAct::ReportEditor, USER_LEVEL_EXPERT, false, "Reports > User-defined reports > Report editor, and its Save",
     "a report template file"},
    {EAct::SiteMeters, USER_LEVEL_CONFIGURATOR, false,
     "USM settings: Add (beside the site's first meter), Delete, Rename, the moves, Import",
     "the site's meters and the site file"},
    {EAct::MeterLimits, USER_LEVEL_CONFIGURATOR, false, "USM settings: the limits page applied",
     "the meter's diagnosis limits in the site file"},
    {EAct::ReferenceReset, USER_LEVEL_CONFIGURATOR, false, "USM settings > Advanced: Reset reference database",
     "the meter's reference values and their file"},
    {EAct::NewParameterFile, USER_LEVEL_CONFIGURATOR, false, "parameter check: create new cfg file",
     "the meter's stored parameter file"},
    {EAct::RawHeader, USER_LEVEL_EXPERT, false, "Raw data: Show header",
     "nothing: shows the raw-signal record's header data"},
}};

// The table holds one row per act, in the order of the acts.
constexpr bool ActsInOrder()
{
    for (std::size_t i = 0; i < ACTS.size(); ++i) {
        if (ACTS[i].act != static_cast<EAct>(i))
            return false;
    }
    return ACTS.size() == static_cast<std::size_t>(EAct::RawHeader) + 1;
}
static_assert(ActsInOrder(), "one row per act, in the order of EAct");

constexpr const sActRow& ActRow(EAct act) { return ACTS[static_cast<std::size_t>(act)]; }
// The least level of the act: what a window shows, hides or locks.
constexpr int ActLevel(EAct act) { return ActRow(act).level; }

// Whether the user's level now (CUserLevelSource) is the act's; false, with the window's
// sentence in reason when given: what changed in the user list, when it did, and the level the
// act needs beside the level now, in the text sentence (two %s: the levels; 0: the act's own).
// It unlocks nothing by itself: only the pass of MayAct does.
bool ActAllowedNow(EAct act, QString* reason, unsigned sentence);
// ActAllowedNow; when not, the reason in a box over owner.
bool ActAllowedNowOrTell(EAct act, QObject* owner);

template<EAct A> class CActPass;
template<EAct A> std::optional<CActPass<A>> MayAct(QString* reason = nullptr, unsigned sentence = 0);
template<EAct A> std::optional<CActPass<A>> MayActOrTell(QObject* owner);

// The pass for one act at one moment: only MayAct makes it, when the user may do the act then,
// and the function that does the act takes it, so a level compared anywhere else has nothing
// to unlock. It cannot be copied; handed to its act, it is used up. It lives in the function that
// asked it: not on the heap, nor as another class that keeps it (what the types cannot refuse,
// a field, a static or a capture, tests/structure/check_passes.py finds).
template<EAct A>
class CActPass final
{
public:
    CActPass(CActPass&&) = default;
    // Not trivially copyable: no copy of bytes makes a pass.
    ~CActPass() {}
    CActPass(const CActPass&) = delete;
    CActPass& operator=(const CActPass&) = delete;
    CActPass& operator=(CActPass&&) = delete;
    static void* operator new(std::size_t) = delete;
    static void* operator new[](std::size_t) = delete;

    // What MayAct asks the pass's makers with; it makes nothing by itself.
    struct sAsk
    {
    };

private:
    CActPass() = default;
    // The makers are functions of this class, not templates: no code can specialise or write
    // another of its own (one of the same name would be a second definition of the same one).
    friend std::optional<CActPass> PassIfAllowed(sAsk, QString* reason, unsigned sentence)
    {
        if (!ActAllowedNow(A, reason, sentence))
            return std::nullopt;
        return CActPass();
    }
    friend std::optional<CActPass> PassIfAllowedOrTell(sAsk, QObject* owner)
    {
        if (!ActAllowedNowOrTell(A, owner))
            return std::nullopt;
        return CActPass();
    }
};

// The pass when the user may do the act now: her level as the user list holds it at this
// moment against the act's row; none, with the reason as ActAllowedNow gives it, when not.
template<EAct A>
std::optional<CActPass<A>> MayAct(QString* reason, unsigned sentence)
{
    return PassIfAllowed(typename CActPass<A>::sAsk(), reason, sentence);
}

// MayAct; when not, the reason in a box over owner.
template<EAct A>
std::optional<CActPass<A>> MayActOrTell(QObject* owner)
{
    return PassIfAllowedOrTell(typename CActPass<A>::sAsk(), owner);
}

// Where MayAct learns the level of the user logged in now; the application registers itself.
class CUserLevelSource
{
public:
    virtual ~CUserLevelSource() = default;
    // The level she has as the user list holds her now. When that is less than she logged in
    // with, the program falls back to it, and change gets the sentence that says so.
    virtual int UserLevelNow(QString* change) = 0;
};

// Null before and after the application: every act is then refused, as at Monitor.
CUserLevelSource* UserLevelSource();
void SetUserLevelSource(CUserLevelSource* source);
