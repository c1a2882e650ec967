#include "SimCatalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <iterator>

namespace {

constexpr int COLUMNS = 19;
constexpr int NO_REGISTER = 65535; // header lines
const QString DISPLAY_ONLY = QStringLiteral("A"); // protection of values no client writes
// Protections under the calibration switch: alone, and with the code word.
const QString CALIBRATION_SWITCH = QStringLiteral("E");
const QString CALIBRATION_AND_CODEWORD = QStringLiteral("Z");

// How a value moves, by its name: mean, amplitude and period (s) of a wave, or the start
// and the increase per second (in period) of a counter.
struct sLiveRule
{
    const char* pattern;
    ESimModel model;
    double base, amplitude, period;
};

const sLiveRule LIVE_RULES[] = {
    {"^VolumenStrom$", ESimModel::Wave, 1250, 40, 97},
    {"^(Vw|Vwk)$", ESimModel::Wave, 8.2, 0.3, 61},
    {"^VK[0-9]$", ESimModel::Wave, 8.1, 0.3, 53},
    {"^VKMittel[0-9]$", ESimModel::Wave, 8.1, 0.1, 89},
    {"^(Cm|C[0-9])$", ESimModel::Wave, 402.5, 0.5, 251},
    {"^G[0-9]$", ESimModel::Wave, 99.5, 0.5, 29},
    {"^Agc(Up|Down)[0-9]$", ESimModel::Wave, 43, 1, 71},
    {"^SNR(Up|Down)[0-9]$", ESimModel::Wave, 39, 2, 47},
    {"^Vez[0-9]$", ESimModel::Wave, 8.1, 0.3, 67},
    {"^Vex[0-9]$", ESimModel::Wave, 0.1, 0.05, 73},
    {"^DrallWinkel[0-9]$", ESimModel::Wave, 1.5, 0.5, 113},
    {"^ProfilFaktor$", ESimModel::Wave, 0.93, 0.005, 101},
    {"^Symmetrie$", ESimModel::Wave, 1.0, 0.01, 103},
    {"^Reynolds$", ESimModel::Wave, 2.1e6, 5e4, 97},
    {"^VB_R1$", ESimModel::Counter, 123456, 0, 0.347}, // m3, growing by 0.347 m3 a second
    // The gas: pressure and temperature of the line and of the meter's own AGA 10
    // calculation, held steady, and its result for the composition below at 40 bar, 13 °C.
    {"^(Druck|AGA10Druck)$", ESimModel::Const, 40, 0, 0},
    {"^(TempC|AGA10Temperatur)$", ESimModel::Const, 13, 0, 0},
    {"^AGA10VOS$", ESimModel::Const, 403.73, 0, 0},
    {"^AGA10Source$", ESimModel::Const, 2, 0, 0}, // the composition comes over Modbus
};

// The meter's AGA 10 composition (AGA10Komp0..20, mol %, in the AGA 8 order: methane,
// nitrogen, carbon dioxide, ethane, propane, water, hydrogen sulphide, hydrogen, carbon
// monoxide, oxygen, i-butane, n-butane, i-pentane, n-pentane, hexane to decane, helium,
// argon): the Amarillo gas of AGA Report No. 8.
constexpr double AGA10_COMPOSITION[] = {90.6724, 3.1284, 0.4676, 4.5279, 0.828, 0, 0, 0, 0, 0, 0.1037,
                                        0.1563,  0.0321, 0.0443, 0.0393, 0,     0, 0, 0, 0, 0};

bool TypeOf(const QString& name, ESimType& type, int& count)
{
    if (name == QLatin1String("Float")) {
        type = ESimType::F32;
        count = 2;
    } else if (name == QLatin1String("Double")) {
        type = ESimType::F64;
        count = 4;
    } else if (name == QLatin1String("Long") || name == QLatin1String("Unixtime")) {
        type = ESimType::U32;
        count = 2;
    } else if (name == QLatin1String("Integer") || name == QLatin1String("Menue")) {
        type = ESimType::U16;
        count = 1;
    } else if (name == QLatin1String("Text") || name == QLatin1String("Code")) {
        type = ESimType::Text;
    } else {
        return false;
    }
    return true;
}

// The default text of a definition as a number; integer formats in hex read it as hex.
double DefaultNumber(const QString& text, const QString& format)
{
    bool ok = false;
    const bool hex = format.endsWith(QLatin1Char('X')) || format.endsWith(QLatin1Char('x'));
    const double value = hex ? static_cast<double>(text.toUInt(&ok, 16)) : text.toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

bool LoadSimCatalogue(const QString& path, CSimRegisterMap& map, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QTextStream in(&file);
    if (in.readLine().trimmed() != QLatin1String("CTSv1")) {
        *error = QStringLiteral("%1: not a catalogue source").arg(path);
        return false;
    }
    static const QRegularExpression versionOfName(QStringLiteral("^USM_(\\d+)"));
    const auto version = versionOfName.match(QFileInfo(path).fileName());
    int lineNo = 1;
    while (!in.atEnd()) {
        ++lineNo;
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList c = line.split(QLatin1Char(';'));
        if (c.size() != COLUMNS) {
            *error = QStringLiteral("%1:%2: not %3 columns").arg(path).arg(lineNo).arg(COLUMNS);
            return false;
        }
        for (QString& column : c)
            column = column.trimmed();
        sSimValue v;
        bool ok1 = false, ok2 = false;
        v.address = c[0].toInt(&ok1);
        const int count = c[4].toInt(&ok2);
        if (!ok1 || !ok2 || v.address == NO_REGISTER || count == 0)
            continue;
        if (!TypeOf(c[5], v.type, v.count))
            continue;
        if (v.type == ESimType::Text)
            v.count = count;
        const bool calibration = c[7] == CALIBRATION_SWITCH || c[7] == CALIBRATION_AND_CODEWORD;
        if (v.address + v.count > 65536 || map.Covers(v.address, v.count)) {
            // A fixed point of the map keeps its value but takes the catalogue's switch.
            for (sSimValue& fixed : map.values)
                if (fixed.address == v.address && fixed.name == c[3])
                    fixed.calibration = calibration;
            continue;
        }
        v.name = c[3];
        v.readOnly = c[7] == DISPLAY_ONLY;
        v.calibration = calibration;
        v.text = c[13];
        v.base = DefaultNumber(c[13], c[9]);
        if (c[5] == QLatin1String("Unixtime"))
            v.model = ESimModel::Clock;
        if (v.name == QLatin1String("MatrixVersion") && version.hasMatch())
            v.base = version.captured(1).toInt();
        static const QRegularExpression component(QStringLiteral("^AGA10Komp(\\d+)$"));
        if (const auto m = component.match(v.name); m.hasMatch() && m.captured(1).toUInt() < std::size(AGA10_COMPOSITION))
            v.base = AGA10_COMPOSITION[m.captured(1).toUInt()];
        for (const sLiveRule& rule : LIVE_RULES) {
            if (QRegularExpression(QString::fromLatin1(rule.pattern)).match(v.name).hasMatch()) {
                v.model = rule.model;
                v.base = rule.base;
                v.amplitude = rule.amplitude;
                v.period = rule.period;
                break;
            }
        }
        map.values.push_back(v);
    }
    map.MarkFlowValues();
    return true;
}
