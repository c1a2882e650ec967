/*
 * Runs one plug-in object through its life: it asks the object for counts, allocates buffers of
 * that size, lets it fill them and reads them back. m_object is the state the methods share, and a
 * null pointer there turns each later call into a no-op. Accept stands between a count and its
 * use; a refusal destroys the object and leaves the reason in m_refusal. Calculate must run before
 * Recalculate, which works on the rows it is given.
 */
#include "core/config/vectorparam/VectorParamCalculator.h"

#include "core/config/vectorparam/VectorParamLibrary.h"
#include "core/platform/Format.h"
#include "core/util/LangStrings.h"
#include "core/util/textids/VectorparamTextIds.h"

#include <memory>
#include <vector>

namespace {

const char16_t* Utf16(const QString& text)
{
    // The pointer leads into the text's own buffer, so the QString must outlive the plug-in call
    // and stay unchanged during it.
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

// The destroy function holds a reference to the library, which therefore has to outlive this
// calculator.
CVectorParamCalculator::CVectorParamCalculator(const CVectorParamLibrary& library)
    : m_object(library.CreateObject())
    , m_destroy([&library](CVectorParamPlugin* object) { library.DestroyObject(object); })
    , m_name(library.FileName())
{
}

CVectorParamCalculator::CVectorParamCalculator(CVectorParamPlugin* object,
                                               std::function<void(CVectorParamPlugin*)> destroy, QString name)
    : m_object(object)
    , m_destroy(std::move(destroy))
    , m_name(std::move(name))
{
}

CVectorParamCalculator::~CVectorParamCalculator()
{
    DestroyObject();
}

void CVectorParamCalculator::DestroyObject()
{
    // An empty destroy function is allowed: the object is then just let go.
    if (m_object && m_destroy)
        m_destroy(m_object);
    // Keeps the destructor from destroying an object a second time after a refusal.
    m_object = nullptr;
}

bool CVectorParamCalculator::Accept(int count, int limit, unsigned whatId)
{
    // The limit itself is accepted: 256 sensor types pass, while 257 or -1 refuse the plug-in.
    if (count >= 0 && count <= limit)
        return true;
    m_refusal = Sprintf(LoadLangString(IDS_VP_PLUGIN_REFUSED), m_name, count, LoadLangString(whatId), limit);
    DestroyObject();
    return false;
}

QStringList CVectorParamCalculator::GetSensorTypeNames(int language)
{
    if (!m_object)
        return {};
    // The call carries no count: the plug-in fills as many names as it said it has.
    const int count = m_object->GetSensorTypeCount();
    // Zero is a valid count: the list is empty, but the plug-in stays in use.
    if (!Accept(count, VP_MAX_SENSOR_TYPES, IDS_VP_SENSOR_TYPES) || count == 0)
        return {};
    // buffers owns the arrays and names holds the raw pointers the plug-in gets. The arrays do not
    // move when the vector grows, so the pointers stay valid.
    std::vector<std::unique_ptr<char16_t[]>> buffers;
    std::vector<char16_t*> names;
    for (int i = 0; i < count; ++i) {
        buffers.push_back(std::make_unique<char16_t[]>(VP_TEXT_LENGTH));
        names.push_back(buffers.back().get());
    }
    m_object->GetSensorTypeNames(language, VP_TEXT_LENGTH, names.data());
    QStringList result;
    for (const auto& buffer : buffers) {
        // Ends the text even if the plug-in filled the buffer to its last character.
        buffer[VP_TEXT_LENGTH - 1] = u'\0';
        result << VectorBufferText(buffer.get());
    }
    return result;
}

void CVectorParamCalculator::Calculate(const sVectorParamInputs& inputs, CVectorRows& statistical, CVectorRows& write)
{
    // Emptied first, so the early returns below leave no rows of an earlier calculation.
    statistical = CVectorRows();
    write = CVectorRows();
    if (!m_object)
        return;
    // The rows' counts travel with the call, so a plug-in never fills more than it is given;
    // a count beyond reason is still the plug-in's fault, and refuses it.
    const char16_t* file = Utf16(inputs.bodyFile);
    const int statisticalCount = m_object->GetStatisticalRowCount(file);
    if (!Accept(statisticalCount, VP_MAX_ROWS, IDS_VP_STATISTICAL_ROWS))
        return;
    const int writeCount = m_object->GetWriteRowCount(file);
    if (!Accept(writeCount, VP_MAX_ROWS, IDS_VP_WRITE_ROWS))
        return;
    // Allocated only once both counts are accepted, so a refused write count leaves the
    // statistical rows empty too.
    statistical = CVectorRows(statisticalCount);
    write = CVectorRows(writeCount);
    Call(false, inputs, statistical, write);
}

void CVectorParamCalculator::Recalculate(const sVectorParamInputs& inputs, CVectorRows& statistical,
                                         CVectorRows& write)
{
    // Without an object the rows keep their content, unlike in Calculate, which empties them.
    if (m_object)
        Call(true, inputs, statistical, write);
}

void CVectorParamCalculator::Call(bool again, const sVectorParamInputs& inputs, CVectorRows& statistical,
                                  CVectorRows& write)
{
    // Both operations take the same arguments, so one call through a member pointer serves for
    // both.
    const auto operation = again ? &CVectorParamPlugin::Recalculate : &CVectorParamPlugin::Calculate;
    (m_object->*operation)(inputs.language, Utf16(inputs.deviceNumber), Utf16(inputs.sensorType),
                           Utf16(inputs.bodyNumber), Utf16(inputs.bodyFile), VP_TEXT_LENGTH, statistical.Count(),
                           statistical.Data(), write.Count(), write.Data());
    statistical.Terminate();
    write.Terminate();
}
