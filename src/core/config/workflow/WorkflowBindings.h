#pragma once
// The binding language of workflow help pages, apart from the browser: an element whose
// attribute ReadFromUSM names a value ("macro:letter") shows it, and the inputs and selects
// of a form whose action is "WriteToUSM" are bound to the values their names give. The
// page's scan hands its candidates here by their place in its list; what the page must
// show comes back as updates for the same places.
#include "core/config/workflow/WorkflowFile.h"
#include "core/meter/modbus/MbId.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CRegisterSet;
class CUSM;
class QObject;

enum EWorkflowBindKind {
    BIND_DISPLAY = 1, // ReadFromUSM: the element's text
    BIND_INPUT = 2,   // the input's "value" attribute, filled once
    BIND_SELECT = 3,  // the select's options and selection, chosen once
};

// One element the page's scan found: a ReadFromUSM element with its attribute, or an input
// or select of a WriteToUSM form with its name.
struct sPageCandidate
{
    int kind = BIND_DISPLAY;
    QString text;
};

// What the page should change at one element (the candidate's place in the scan).
struct sPageUpdate
{
    enum EWhat { TEXT, VALUE, SELECTED, OPTIONS, DISABLED };
    int element = -1;
    EWhat what = TEXT;
    QString text;        // TEXT, VALUE
    int number = 0;      // SELECTED: the index, -1 for none; DISABLED: 1 disabled, 0 enabled
    QStringList options; // OPTIONS
};

// A ReadFromUSM attribute taken apart: a definition and its letter, or the text that marks
// the fault ("Temp???" for "Temp", "Foo???" for an unknown macro, "X???" for a bad letter).
struct sReadFromUsm
{
    const Cusewert* def = nullptr;
    QString macro;
    QChar letter; // upper case: K, N, W or E
    bool live = false;
    QString fault;
};
sReadFromUsm ParseReadFromUsm(const QString& attribute, const WorkflowMacroLookup& lookup);

// The text a binding shows: "K" coordinate, "N" name, "W" value ("???" while unread), "E" unit.
// A value of a path the meter does not use shows no value and no unit, only its name.
QString BindingText(const Cusewert* def, QChar letter, CUSM* meter, const CRegisterSet* set);

struct sWorkflowBinding
{
    const Cusewert* def = nullptr;
    QString macro;
    QChar letter = u'W';
    bool live = false; // refreshed every second (an upper-case letter)
    bool done = false; // a value other than "???" was shown once
    int kind = BIND_DISPLAY;
    int element = -1;  // the candidate's place in its page's scan; -1 once that page is gone
    // An input's or select's meter value as the page was last given it: a posted value equal
    // to it is one the user left alone. Null while unknown (never given, or written since).
    QString shown;
};

// The bound values of the page a workflow window shows, with the registrations they read.
class CWorkflowBindings
{
public:
    explicit CWorkflowBindings(CUSM* meter) : m_meter(meter) {}
    ~CWorkflowBindings() { Release(); }
    CWorkflowBindings(const CWorkflowBindings&) = delete;
    CWorkflowBindings& operator=(const CWorkflowBindings&) = delete;

    // The binding pass over a newly completed page: bindings of an earlier page stay (their
    // elements are gone). Returns what the page shows at once, the inputs' access included.
    std::vector<sPageUpdate> Bind(const std::vector<sPageCandidate>& candidates, const WorkflowMacroLookup& lookup);
    // The binding pass again over the page last bound, after the meter's catalogue version
    // changed: every definition looked up anew and registered, the old registrations gone.
    // A field bound before whose macro the version no longer holds is disabled: nothing
    // would be written from it.
    std::vector<sPageUpdate> Rebind(const WorkflowMacroLookup& lookup);
    // Every second: the texts of the live bindings and of those not yet done, and the meter's
    // value of an input or select wherever it differs from what the page was given (the page
    // shows it where the user left the field alone); nothing while there are none or the
    // registrations have not all been read.
    std::vector<sPageUpdate> Refresh();
    // Bound inputs and selects disabled where the user may not write their value.
    std::vector<sPageUpdate> InputAccess() const;
    // Removes every registration and binding, and forgets the page last bound.
    void Release();
    // Writes the posted pairs of the page's form to the meter in order, each through the
    // registrations, when its macro is known, the user may write it, the user changed it since
    // the page showed it (a form posts its untouched fields too, whose meter value may have
    // changed meanwhile) and the meter does not hold it already; a refused value is not written
    // and the others still are. The writes are heard together (CValueWrites): each history line
    // follows the meter's answer, answered (when given) is called once every answer is in, and
    // one box over owner names the values that were not written. Returns the number of writes
    // sent on their way.
    int WritePosted(const QString& data, const WorkflowMacroLookup& lookup, QObject* owner,
                    std::function<void()> answered = {});

    const std::vector<sWorkflowBinding>& Bindings() const { return m_bindings; }
    CMbId& Registrations() { return m_registrations; }

private:
    CUSM* m_meter;
    std::vector<sWorkflowBinding> m_bindings;
    // The page last bound, for a pass over it again.
    std::vector<sPageCandidate> m_candidates;
    CMbId m_registrations;
};

// The pairs of a posted form ("a=1%2C5+x&b=2"): items trimmed, only items of exactly one
// "=", values decoded (percent escapes as UTF-8, "+" a blank); in the order posted.
std::vector<std::pair<QString, QString>> ParsePostData(const QString& data);
