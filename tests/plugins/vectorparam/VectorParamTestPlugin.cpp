// The test plug-in: three sensor types in every language, statistical rows of a body's
// paths with every status kind, and rows to write naming values of the program's catalogue
// (path lengths in the file's unit, path weights of the sensor type, the nominal diameter)
// and one macro no catalogue knows. Recalculate works from the edited values.
#include "BodyData.h"
#include "core/config/vectorparam/VectorParamPlugin.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

constexpr int LANGUAGES = 5;
constexpr int SENSOR_TYPES = 3;
const char16_t* const SENSOR_NAMES[LANGUAGES][SENSOR_TYPES] = {
    {u"QV-S Standard", u"QV-E Erweitert", u"QV-K Kompakt"},
    {u"QV-S standard", u"QV-E extended", u"QV-K compact"},
    {u"QV-S стандарт", u"QV-E расширенный", u"QV-K компактный"},
    {u"QV-S standardowy", u"QV-E rozszerzony", u"QV-K kompaktowy"},
    {u"QV-S estándar", u"QV-E ampliado", u"QV-K compacto"},
};
// Path weights of the sensor types, by the first four characters of the name.
const double WEIGHTS[SENSOR_TYPES][BODY_MAX_PATHS] = {
    {0.1382, 0.3618, 0.3618, 0.1382, 0, 0},
    {0.0857, 0.1714, 0.2429, 0.2429, 0.1714, 0.0857},
    {0.25, 0.5, 0.25, 0, 0, 0},
};
const char16_t* const UNKNOWN_MACRO = u"VektorKorrektur";

// Texts of the rows: German first, English for every other language.
struct sTexts
{
    const char16_t* body;
    const char16_t* diameter;
    const char16_t* path;
    const char16_t* mean;
    const char16_t* warning;
    const char16_t* error;
    const char16_t* errorComment;
    const char16_t* notANumber;
};
const sTexts GERMAN = {u"Gehäusenummer", u"Innendurchmesser", u"Pfadlänge Pfad ", u"Mittlere Pfadlänge",
                       u"Toleranz überschritten", u"FEHLER", u"außerhalb der Grenzen", u"kein Zahlenwert"};
const sTexts ENGLISH = {u"Body number", u"Inner diameter", u"Path length path ", u"Mean path length",
                        u"Tolerance exceeded", u"ERROR", u"beyond the limits", u"not a number"};

const sTexts& TextsOf(int language)
{
    return language == 0 ? GERMAN : ENGLISH;
}

std::u16string Number(double value, int decimals)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << value;
    return FromAscii(out.str());
}

bool ParseNumber(const char16_t* text, double& value)
{
    std::string narrow;
    for (const char16_t* c = text; *c; ++c)
        narrow += *c == u',' ? '.' : static_cast<char>(*c < 0x80 ? *c : '?');
    std::istringstream in(narrow);
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && (in >> std::ws).eof();
}

void Put(char16_t* buffer, int length, const std::u16string& text)
{
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(0, length - 1)));
    std::copy_n(text.data(), n, buffer);
    buffer[n] = u'\0';
}

int SensorIndex(const char16_t* name)
{
    const std::u16string prefix = name ? std::u16string(name).substr(0, 4) : std::u16string();
    for (int type = 0; type < SENSOR_TYPES; ++type) {
        if (std::u16string(SENSOR_NAMES[0][type]).substr(0, 4) == prefix)
            return type;
    }
    return 0;
}

// One row: everything but name and value, and the value checked against its target.
struct sRow
{
    std::u16string name, value, unit, target, difference, plus, minus, status, comment;

    void Judge(double measured, double nominal, double tolerance, int decimals, const sTexts& texts)
    {
        const double difference_ = measured - nominal;
        target = Number(nominal, decimals);
        difference = Number(difference_, decimals);
        plus = Number(tolerance, decimals);
        minus = Number(0.0 - tolerance, decimals);
        if (std::fabs(difference_) <= tolerance + 1e-9) {
            status = u"OK";
            comment.clear();
        } else if (std::fabs(difference_) <= 2 * tolerance + 1e-9) {
            status = u"WARNING";
            comment = texts.warning;
        } else {
            status = texts.error;
            comment = texts.errorComment;
        }
    }

    void Store(sVectorParamRow& row, int length) const
    {
        const std::u16string* fields[VP_FIELD_COUNT] = {&name, &value, &unit, &target, &difference,
                                                        &plus, &minus, &status, &comment};
        for (int field = 0; field < VP_FIELD_COUNT; ++field)
            Put(row.field[field], length, *fields[field]);
    }
};

class CTestPlugin final : public CVectorParamPlugin
{
public:
    int GetSensorTypeCount() override { return SENSOR_TYPES; }

    void GetSensorTypeNames(int language, int bufferLength, char16_t** names) override
    {
        const int l = language >= 0 && language < LANGUAGES ? language : 1;
        for (int type = 0; type < SENSOR_TYPES; ++type)
            Put(names[type], bufferLength, SENSOR_NAMES[l][type]);
    }

    int GetStatisticalRowCount(const char16_t* bodyFile) override
    {
        sBodyData data;
        return ReadBodyData(bodyFile, data) ? static_cast<int>(data.paths.size()) + 3 : 0;
    }

    int GetWriteRowCount(const char16_t* bodyFile) override
    {
        sBodyData data;
        return ReadBodyData(bodyFile, data) ? 2 * static_cast<int>(data.paths.size()) + 2 : 0;
    }

    int Calculate(int language, const char16_t*, const char16_t* sensorType, const char16_t* bodyNumber,
                  const char16_t* bodyFile, int bufferLength, int statisticalCount, sVectorParamRow* statistical,
                  int writeCount, sVectorParamRow* write) override
    {
        return Fill(false, language, sensorType, bodyNumber, bodyFile, bufferLength, statisticalCount, statistical,
                    writeCount, write);
    }

    int Recalculate(int language, const char16_t*, const char16_t* sensorType, const char16_t* bodyNumber,
                    const char16_t* bodyFile, int bufferLength, int statisticalCount, sVectorParamRow* statistical,
                    int writeCount, sVectorParamRow* write) override
    {
        return Fill(true, language, sensorType, bodyNumber, bodyFile, bufferLength, statisticalCount, statistical,
                    writeCount, write);
    }

private:
    // edited: the values come from field 1 of the rows, the rest from the file.
    int Fill(bool edited, int language, const char16_t* sensorType, const char16_t* bodyNumber,
             const char16_t* bodyFile, int length, int statisticalCount, sVectorParamRow* statistical,
             int writeCount, sVectorParamRow* write)
    {
        sBodyData data;
        if (!ReadBodyData(bodyFile, data))
            return 0;
        const sTexts& texts = TextsOf(language);
        const std::size_t paths = data.paths.size();
        const double* weights = WEIGHTS[SensorIndex(sensorType)];
        std::vector<sRow> stat(paths + 3), rows(2 * paths + 2);

        // Rows to write first: the mean of the statistical rows follows their path lengths.
        double sum = 0, nominalSum = 0;
        for (std::size_t i = 0; i < paths; ++i) {
            const sBodyPath& p = data.paths[i];
            sRow& r = rows[i];
            r.name = u"PfadLaenge" + FromAscii(std::to_string(i));
            r.unit = data.unit;
            double measured = p.measured;
            if (ValueOf(edited, write, writeCount, i, r, measured, 2, texts))
                r.Judge(measured, p.nominal, p.tolerance, 2, texts);
            sum += measured;
            nominalSum += p.nominal;

            sRow& w = rows[paths + i];
            w.name = u"W" + FromAscii(std::to_string(i));
            double weight = weights[i];
            if (ValueOf(edited, write, writeCount, paths + i, w, weight, 4, texts))
                w.Judge(weight, weights[i], 0.0001, 4, texts);
        }
        sRow& diameter = rows[2 * paths];
        diameter.name = u"Nennweite";
        diameter.unit = u"mm";
        double nominalDiameter = data.diameter;
        if (ValueOf(edited, write, writeCount, 2 * paths, diameter, nominalDiameter, 0, texts))
            diameter.Judge(nominalDiameter, data.diameter, 0, 0, texts);
        sRow& unknown = rows[2 * paths + 1];
        unknown.name = UNKNOWN_MACRO;
        double correction = 1;
        if (ValueOf(edited, write, writeCount, 2 * paths + 1, unknown, correction, 0, texts))
            unknown.status = u"OK";

        stat[0].name = texts.body;
        stat[0].value = FromAscii(data.body);
        stat[0].target = bodyNumber ? bodyNumber : u"";
        stat[1].name = texts.diameter;
        stat[1].unit = u"mm";
        stat[1].value = FromAscii(std::to_string(data.diameter));
        for (std::size_t i = 0; i < paths; ++i) {
            const sBodyPath& p = data.paths[i];
            sRow& r = stat[2 + i];
            r.name = texts.path + FromAscii(std::to_string(i + 1));
            r.unit = data.unit;
            double measured = p.measured;
            if (ValueOf(edited, statistical, statisticalCount, 2 + i, r, measured, 2, texts))
                r.Judge(measured, p.nominal, p.tolerance, 2, texts);
        }
        sRow& mean = stat[paths + 2];
        mean.name = texts.mean;
        mean.unit = data.unit;
        mean.value = Number(sum / paths, 2);
        mean.Judge(sum / paths, nominalSum / paths, 1.0, 2, texts);

        Store(stat, statisticalCount, statistical, length);
        Store(rows, writeCount, write, length);
        return 1;
    }

    // The row's value: calculated, or the edited text when there is one. An edited text
    // that is no number stays as typed and makes the row an error: false then.
    static bool ValueOf(bool edited, sVectorParamRow* rows, int count, std::size_t index, sRow& row, double& value,
                        int decimals, const sTexts& texts)
    {
        if (edited && static_cast<int>(index) < count && rows[index].field[VP_FIELD_VALUE][0]) {
            const char16_t* text = rows[index].field[VP_FIELD_VALUE];
            if (!ParseNumber(text, value)) {
                row.value = text;
                row.status = texts.error;
                row.comment = texts.notANumber;
                return false;
            }
            // An edited value stays as typed, so that an unchanged one compares equal.
            row.value = text;
            return true;
        }
        row.value = Number(value, decimals);
        return true;
    }

    static void Store(const std::vector<sRow>& rows, int count, sVectorParamRow* target, int length)
    {
        for (std::size_t i = 0; i < rows.size() && static_cast<int>(i) < count; ++i)
            rows[i].Store(target[i], length);
    }
};

} // namespace

VECTORPARAM_EXPORT CVectorParamPlugin* Create_VectorParam()
{
    return new CTestPlugin;
}

VECTORPARAM_EXPORT void Destroy_VectorParam(CVectorParamPlugin* object)
{
    delete static_cast<CTestPlugin*>(object);
}

VECTORPARAM_EXPORT void Get_SvnRevision(char* buffer, int length)
{
    const char revision[] = "QV-test-1";
    if (buffer && length > 0) {
        const int n = std::min(length - 1, static_cast<int>(sizeof revision) - 1);
        std::copy_n(revision, n, buffer);
        buffer[n] = '\0';
    }
}
