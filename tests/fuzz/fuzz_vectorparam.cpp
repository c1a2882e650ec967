// Fuzzes what the vector parametrisation takes from outside: the fields of
// BodyDataSettings.xml, and whatever a plug-in gives (counts, its revision, sensor type
// names and the texts of its rows, filling its buffers with or without a terminator, as many
// as it said). Nothing is read or written beyond a buffer; a count beyond the program's
// bounds refuses the plug-in, which is never called again;
// the file names made for a body file keep their extension; the values of the rows are
// parsed for the meter's macros; the documentation file's digest covers what comes before it.
#include "core/config/parsets/ParProtCore.h"
#include "core/config/vectorparam/VectorFileNames.h"
#include "core/config/vectorparam/VectorParamCalculator.h"
#include "core/config/vectorparam/VectorParamFiles.h"
#include "core/config/vectorparam/VectorParamSettings.h"
#include "core/meter/catalogue/Usewert.h"
#include "core/util/CodePage.h"
#include "core/util/Md5.h"
#include "FuzzMeter.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

namespace {

// A plug-in whose every answer comes from the fuzz data. It writes as many names as it said
// it has, and fills exactly the rows it is given; once destroyed it must never be called.
class CFuzzPlugin final : public CVectorParamPlugin
{
public:
    explicit CFuzzPlugin(FuzzedDataProvider& data) : m_data(data) {}

    bool destroyed = false;

    int GetSensorTypeCount() override
    {
        Alive();
        return m_sensorTypes = Count();
    }
    void GetSensorTypeNames(int, int length, char16_t** names) override
    {
        Alive();
        for (int i = 0; i < m_sensorTypes; ++i)
            Fill(names[i], length);
    }
    int GetStatisticalRowCount(const char16_t* file) override
    {
        Alive();
        Check(file);
        return Count();
    }
    int GetWriteRowCount(const char16_t* file) override
    {
        Alive();
        Check(file);
        return Count();
    }
    int Calculate(int, const char16_t* device, const char16_t* sensor, const char16_t* body, const char16_t* file,
                  int length, int statisticalCount, sVectorParamRow* statistical, int writeCount,
                  sVectorParamRow* write) override
    {
        Alive();
        for (const char16_t* text : {device, sensor, body, file})
            Check(text);
        if (statisticalCount < 0 || writeCount < 0 || (statisticalCount > 0 && !statistical) || (writeCount > 0 && !write))
            std::abort();
        for (int r = 0; r < statisticalCount; ++r)
            for (char16_t* field : statistical[r].field)
                Fill(field, length);
        for (int r = 0; r < writeCount; ++r)
            for (char16_t* field : write[r].field)
                Fill(field, length);
        return m_data.ConsumeIntegral<int>();
    }
    int Recalculate(int language, const char16_t* device, const char16_t* sensor, const char16_t* body,
                    const char16_t* file, int length, int statisticalCount, sVectorParamRow* statistical,
                    int writeCount, sVectorParamRow* write) override
    {
        return Calculate(language, device, sensor, body, file, length, statisticalCount, statistical, writeCount, write);
    }

private:
    void Alive() const
    {
        if (destroyed)
            std::abort();
    }
    // Mostly small counts, now and then any number at all.
    int Count()
    {
        return m_data.ConsumeBool() ? m_data.ConsumeIntegral<int>() : m_data.ConsumeIntegralInRange(-2, 12);
    }
    // Up to length characters of any value, the terminator only when the data gives one.
    void Fill(char16_t* buffer, int length)
    {
        if (length != VP_TEXT_LENGTH)
            std::abort();
        const int n = m_data.ConsumeIntegralInRange(0, length);
        for (int i = 0; i < n; ++i)
            buffer[i] = m_data.ConsumeIntegral<char16_t>();
    }
    // Every text handed to a plug-in ends with its terminator.
    static void Check(const char16_t* text)
    {
        if (!text)
            std::abort();
        while (*text)
            ++text;
    }

    FuzzedDataProvider& m_data;
    int m_sensorTypes = 0;
};

QString Text(FuzzedDataProvider& data)
{
    return QString::fromUtf8(data.ConsumeRandomLengthString(64));
}

// The settings file of these bytes, read as the program reads it.
CVectorParamSettings LoadSettings(const std::string& bytes)
{
    static const QString path =
        QDir::tempPath() + QStringLiteral("/fuzz_vectorparam_%1_BodyDataSettings.xml").arg(getpid());
    static const bool cleanUp = std::atexit([] { QFile::remove(path); }) == 0;
    (void)cleanUp;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    CVectorParamSettings settings;
    settings.Load(path);
    return settings;
}

// A name is made exactly for a body file, and ends with the extension.
void CheckFileName(const QString& name, const QString& bodyFile, const QString& extension)
{
    if (name.isEmpty() != bodyFile.isEmpty() || (!name.isEmpty() && !name.endsWith(extension)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    CUSM& meter = FuzzMeter();
    FuzzedDataProvider data(bytes, size);
    const CVectorParamSettings settings = LoadSettings(data.ConsumeRandomLengthString(512));

    sVectorParamInputs inputs;
    inputs.language = data.ConsumeIntegralInRange(0, 4);
    inputs.deviceNumber = Text(data);
    inputs.bodyNumber = Text(data);
    inputs.bodyFile = Text(data);
    const QDate date(2024, 3, 5);
    CheckFileName(MakeDocuFileName(inputs.bodyFile, settings.baseDir, settings.docuDir, date).Path(), inputs.bodyFile,
                  QStringLiteral(".LOG"));
    CheckFileName(MakeParamFileName(inputs.bodyFile, settings.baseDir, settings.paramDir, date).Path(), inputs.bodyFile,
                  QStringLiteral(".CSV"));

    const std::string revision = data.ConsumeBytesAsString(VP_REVISION_LENGTH - 1);
    CodePageToWide(QByteArrayView(revision.data(), static_cast<qsizetype>(revision.size())), CP_THREAD_ACP);

    CFuzzPlugin plugin(data);
    CVectorParamCalculator calculator(&plugin, [](CVectorParamPlugin* p) { static_cast<CFuzzPlugin*>(p)->destroyed = true; });
    const QStringList names = calculator.GetSensorTypeNames(inputs.language);
    if (names.size() > VP_MAX_SENSOR_TYPES || calculator.HasObject() == !calculator.GetRefusal().isEmpty())
        std::abort();
    for (const QString& name : names)
        if (name.size() >= VP_TEXT_LENGTH)
            std::abort();
    inputs.sensorType = names.isEmpty() ? QString() : names.first();

    CVectorRows statistical, write;
    calculator.Calculate(inputs, statistical, write);
    if (statistical.Count() > VP_MAX_ROWS || write.Count() > VP_MAX_ROWS
        || calculator.HasObject() == !calculator.GetRefusal().isEmpty())
        std::abort();
    // The user edits some values and has the rows calculated again.
    CVectorRows edited(write.Count());
    for (int row = 0; row < write.Count(); ++row)
        edited.SetText(row, VP_FIELD_VALUE, data.ConsumeBool() ? Text(data) : write.Text(row, VP_FIELD_VALUE));
    FlagModifiedRows(write, edited);
    calculator.Recalculate(inputs, statistical, edited);

    std::vector<sVectorWriteItem> items;
    CParProtCore::ParList list;
    for (int row = 0; row < write.Count(); ++row) {
        VectorRowStatusOf(write.Text(row, VP_FIELD_STATUS));
        const QString macro = write.Text(row, VP_FIELD_NAME);
        const QString value = edited.Text(row, VP_FIELD_VALUE);
        const std::size_t before = list.size();
        if (CParProtCore::AddParameter(list, &meter, macro, value)) {
            if (list.size() != before + 1 || !list.back().def)
                std::abort();
            items.push_back({list.back().def, value, write.Text(row, VP_FIELD_UNIT)});
        }
    }

    const sVectorDocuHeader header{Text(data), Text(data), inputs.deviceNumber, inputs.sensorType, inputs.bodyNumber,
                                   inputs.bodyFile};
    const QString text = DocumentationText(&meter, statistical, write, items, header, u';');
    const qsizetype md5 = text.lastIndexOf(QStringLiteral("\r\n") + VP_MD5_PREFIX);
    if (md5 < 0)
        std::abort();
    const QByteArray covered = "\xEF\xBB\xBF" + text.first(md5).toUtf8();
    if (text.sliced(md5 + 2 + VP_MD5_PREFIX.size()).trimmed() != CMd5::CMd5FromData(covered.constData(), covered.size()).GetDigest())
        std::abort();
    ParameterLogText(&meter, items, u';');
    return 0;
}
