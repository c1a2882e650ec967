#pragma once
// The values a template shows, from the meter of a parameter set whose registrations hold
// every value of the meter.
#include "core/config/templates/TemplateInterfaces.h"

class CParProtCore;
class Cusewert;

class CMeterTemplateValues : public CTemplateValues
{
public:
    explicit CMeterTemplateValues(CParProtCore& set) : m_set(set) {}

    bool Text(ETemplateMacro kind, const QString& macro, QString& text) override;
    bool StandardLine(const QString& macro, std::array<QString, 4>& texts) override;

private:
    const Cusewert* Find(const QString& macro) const;

    CParProtCore& m_set;
};
