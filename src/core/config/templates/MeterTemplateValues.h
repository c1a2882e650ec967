#pragma once
// The values a template shows, from the meter of a parameter set whose registrations hold
// every value of the meter. A value is drawn only while the meter's data are valid: after a
// lost link the registrations keep what was read but no longer vouch for it.
#include "core/config/templates/TemplateInterfaces.h"

class CParProtCore;
class CRegisterSet;
class Cusewert;

class CMeterTemplateValues : public CTemplateValues
{
public:
    explicit CMeterTemplateValues(CParProtCore& set) : m_set(set) {}

    ETemplateValue Text(ETemplateMacro kind, const QString& macro, QString& text) override;
    ETemplateValue StandardLine(const QString& macro, std::array<QString, 4>& texts) override;

private:
    const Cusewert* Find(const QString& macro) const;
    // Whether the value's unit is known: a unit that another value of the meter chooses
    // needs that value's data.
    bool HasUnit(const Cusewert* def, const CRegisterSet& set) const;

    CParProtCore& m_set;
};
