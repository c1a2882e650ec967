#pragma once
// One plug-in object in use: its sensor types and the two calculations over rows the
// program allocates. A count a plug-in gives beyond what the program takes refuses the
// plug-in before anything is allocated or filled for it: its object is destroyed and never
// called again, as if it had not loaded. Every buffer is terminated after each call, and
// nothing is ever called without an object.
#include "core/config/vectorparam/VectorRows.h"

#include <QString>
#include <QStringList>
#include <functional>

class CVectorParamLibrary;

// Far beyond any real body: a count above it is a plug-in's fault, not a table.
constexpr int VP_MAX_SENSOR_TYPES = 256;
constexpr int VP_MAX_ROWS = 4096;

// What the user entered that the plug-in calculates from.
struct sVectorParamInputs
{
    int language = 0;
    QString deviceNumber;
    QString sensorType;
    QString bodyNumber;
    QString bodyFile;
};

class CVectorParamCalculator
{
public:
    // An object of the library; none when the library makes none.
    explicit CVectorParamCalculator(const CVectorParamLibrary& library);
    // Takes an object with the function that destroys it and the name the user knows the
    // plug-in by (tests pass their own).
    CVectorParamCalculator(CVectorParamPlugin* object, std::function<void(CVectorParamPlugin*)> destroy,
                           QString name = {});
    ~CVectorParamCalculator();
    CVectorParamCalculator(const CVectorParamCalculator&) = delete;
    CVectorParamCalculator& operator=(const CVectorParamCalculator&) = delete;

    bool HasObject() const { return m_object != nullptr; }
    // Why the plug-in was refused, naming it and what it said; empty while it is in use.
    const QString& GetRefusal() const { return m_refusal; }
    // The sensor type names in the language; none without an object.
    QStringList GetSensorTypeNames(int language);
    // New rows for the file, in the numbers the plug-in gives, filled by it. Without an
    // object, or when a count refuses the plug-in, both are empty.
    void Calculate(const sVectorParamInputs& inputs, CVectorRows& statistical, CVectorRows& write);
    // Fills the rows again from their edited values (field 1).
    void Recalculate(const sVectorParamInputs& inputs, CVectorRows& statistical, CVectorRows& write);

private:
    void Call(bool again, const sVectorParamInputs& inputs, CVectorRows& statistical, CVectorRows& write);
    // True when 0 <= count <= limit; otherwise the plug-in is refused for it.
    bool Accept(int count, int limit, unsigned whatId);
    void DestroyObject();

    CVectorParamPlugin* m_object;
    std::function<void(CVectorParamPlugin*)> m_destroy;
    QString m_name;
    QString m_refusal;
};
