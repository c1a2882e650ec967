#include "core/config/vectorparam/VectorParamCalculator.h"

#include "core/config/vectorparam/VectorParamLibrary.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char16_t* Utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

int BoundedCount(int count, int limit)
{
    return std::clamp(count, 0, limit);
}

CVectorParamCalculator::CVectorParamCalculator(const CVectorParamLibrary& library)
    : m_object(library.CreateObject())
    , m_destroy([&library](CVectorParamPlugin* object) { library.DestroyObject(object); })
{
}

CVectorParamCalculator::CVectorParamCalculator(CVectorParamPlugin* object,
                                               std::function<void(CVectorParamPlugin*)> destroy)
    : m_object(object)
    , m_destroy(std::move(destroy))
{
}

CVectorParamCalculator::~CVectorParamCalculator()
{
    if (m_object && m_destroy)
        m_destroy(m_object);
}

QStringList CVectorParamCalculator::GetSensorTypeNames(int language)
{
    if (!m_object)
        return {};
    const int count = BoundedCount(m_object->GetSensorTypeCount(), VP_MAX_SENSOR_TYPES);
    if (count == 0)
        return {};
    std::vector<std::unique_ptr<char16_t[]>> buffers;
    std::vector<char16_t*> names;
    for (int i = 0; i < count; ++i) {
        buffers.push_back(std::make_unique<char16_t[]>(VP_TEXT_LENGTH));
        names.push_back(buffers.back().get());
    }
    m_object->GetSensorTypeNames(language, VP_TEXT_LENGTH, names.data());
    QStringList result;
    for (const auto& buffer : buffers) {
        buffer[VP_TEXT_LENGTH - 1] = u'\0';
        result << VectorBufferText(buffer.get());
    }
    return result;
}

void CVectorParamCalculator::Calculate(const sVectorParamInputs& inputs, CVectorRows& statistical, CVectorRows& write)
{
    if (!m_object) {
        statistical = CVectorRows();
        write = CVectorRows();
        return;
    }
    const QString file = inputs.bodyFile;
    statistical = CVectorRows(BoundedCount(m_object->GetStatisticalRowCount(Utf16(file)), VP_MAX_ROWS));
    write = CVectorRows(BoundedCount(m_object->GetWriteRowCount(Utf16(file)), VP_MAX_ROWS));
    Call(false, inputs, statistical, write);
}

void CVectorParamCalculator::Recalculate(const sVectorParamInputs& inputs, CVectorRows& statistical,
                                         CVectorRows& write)
{
    if (m_object)
        Call(true, inputs, statistical, write);
}

void CVectorParamCalculator::Call(bool again, const sVectorParamInputs& inputs, CVectorRows& statistical,
                                  CVectorRows& write)
{
    const auto operation = again ? &CVectorParamPlugin::Recalculate : &CVectorParamPlugin::Calculate;
    (m_object->*operation)(inputs.language, Utf16(inputs.deviceNumber), Utf16(inputs.sensorType),
                           Utf16(inputs.bodyNumber), Utf16(inputs.bodyFile), VP_TEXT_LENGTH, statistical.Count(),
                           statistical.Data(), write.Count(), write.Data());
    statistical.Terminate();
    write.Terminate();
}
