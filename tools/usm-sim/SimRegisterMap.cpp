/*
 * Loads the description of a meter's registers from a text file and computes the register contents
 * from it. LoadSimRegisterMap fills the lists of values, holes and files and finally marks the
 * values that follow the flow, which Encode relies on when it scales them. Encode evaluates each
 * value's model at a given time and writes it in its type's word order, passing over values a
 * client has written. The remaining methods answer whether a range of registers may be read or
 * written.
 */
#include "SimRegisterMap.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <cstring>
#include <random>

namespace {

void PutWords(std::uint16_t* regs, int address, const std::uint16_t* words, int n)
{
    // Stops at the end of the 65536 registers instead of running past the image.
    for (int i = 0; i < n && address + i < 65536; ++i)
        regs[address + i] = words[i];
}

double ValueAt(const sSimValue& v, double t)
{
    switch (v.model) {
    case ESimModel::Wave: {
        // A slow wave plus a little jitter looks like a live measurement.
        static thread_local std::mt19937 random(7);
        // The jitter is a share of the amplitude: base 50, amplitude 10 and period 60 give 60 at t
        // = 15, plus or minus 0.2.
        std::uniform_real_distribution<double> jitter(-0.02, 0.02);
        return v.base + v.amplitude * (std::sin(2 * M_PI * t / v.period) + jitter(random));
    }
    case ESimModel::Counter:
        // For a counter, period holds the increase per second: base 100 and period 0.5 read 105
        // after 10 seconds.
        return v.base + v.period * t;
    case ESimModel::Clock:
        // Real time in seconds since 1970, independent of t.
        return static_cast<double>(QDateTime::currentSecsSinceEpoch());
    default:
        return v.base;
    }
}

// Leaves type untouched when the name is unknown; the comparison is case-sensitive.
bool ParseType(const QString& s, ESimType& type)
{
    static const struct { const char* name; ESimType type; } types[] = {
        {"u16", ESimType::U16}, {"i16", ESimType::I16}, {"u32", ESimType::U32},
        {"f32", ESimType::F32}, {"f64", ESimType::F64}, {"text", ESimType::Text}};
    for (const auto& t : types)
        if (s == QLatin1String(t.name)) {
            type = t.type;
            return true;
        }
    return false;
}

} // namespace

// True when the range touches a hole or leaves the address space. A hole's last register belongs
// to it: with a hole from 100 to 109, a read of 2 registers at 98 is clear of it, one of 3 isn't.
bool CSimRegisterMap::InHole(int first, int count) const
{
    for (const sSimHole& h : holes)
        if (first <= h.last && first + count - 1 >= h.first)
            return true;
    return first < 0 || first + count > 65536;
}

// One shared register is enough; the range needn't be covered in full. A value at 10 with 2
// registers meets a range starting at 11, but not one starting at 12.
bool CSimRegisterMap::Covers(int first, int count) const
{
    for (const sSimValue& v : values)
        if (first < v.address + v.count && first + count > v.address)
            return true;
    return false;
}

// A single read-only value anywhere in the range makes the whole range read-only.
bool CSimRegisterMap::IsReadOnly(int first, int count) const
{
    for (const sSimValue& v : values)
        if (v.readOnly && first < v.address + v.count && first + count > v.address)
            return true;
    return false;
}

bool CSimRegisterMap::IsCalibrationProtected(int first, int count) const
{
    for (const sSimValue& v : values)
        if (v.calibration && first < v.address + v.count && first + count > v.address)
            return true;
    return false;
}

// Returns the first entry with that number, or null. The pointer refers into the list and is lost
// when the list grows.
const sSimFile* CSimRegisterMap::File(int number) const
{
    for (const sSimFile& f : files)
        if (f.number == number)
            return &f;
    return nullptr;
}

void CSimRegisterMap::MarkFlowValues()
{
    // The pattern is anchored at both ends, so VK1 follows the flow and VK10 doesn't. Values added
    // after this call need another one.
    static const QRegularExpression flow(QStringLiteral("^(VolumenStrom|Vw|Vwk|VK[0-9]|VKMittel[0-9]|Vez[0-9]|Vex[0-9]|Reynolds)$"));
    for (sSimValue& v : values)
        v.followsFlow = flow.match(v.name).hasMatch();
}

void CSimRegisterMap::Encode(double t, std::uint16_t* regs, const std::vector<bool>& written, double flowFactor) const
{
    for (const sSimValue& v : values) {
        if (written[static_cast<size_t>(v.address)])
            continue;
        // Scales the finished value, jitter included, so a flow value falls in proportion during
        // the low-flow phase.
        const double x = ValueAt(v, t) * (v.followsFlow ? flowFactor : 1.0);
        // The buffer limits a text to 64 registers, or 128 characters. Numbers set n from their
        // type, whatever count the map gives.
        std::uint16_t words[64] = {};
        int n = v.count;
        switch (v.type) {
        case ESimType::U16: words[0] = static_cast<std::uint16_t>(std::lround(x)); n = 1; break;
        // The step through int16 keeps the two's complement: -2 becomes 0xFFFE.
        case ESimType::I16: words[0] = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(x))); n = 1; break;
        case ESimType::U32: {
            // Rounds to 64 bits first, so a counter that passes 2^32 wraps around to 0 as a 32-bit
            // register pair would.
            const auto u = static_cast<std::uint32_t>(std::llround(x));
            words[0] = u & 0xFFFF; // low word first
            words[1] = u >> 16;
            n = 2;
            break;
        }
        case ESimType::F32: {
            const float f = static_cast<float>(x);
            std::uint32_t u;
            std::memcpy(&u, &f, 4);
            words[0] = u & 0xFFFF;
            words[1] = u >> 16;
            n = 2;
            break;
        }
        case ESimType::F64: {
            std::uint64_t u;
            std::memcpy(&u, &x, 8);
            // Four words, the lowest first, like the two-word types.
            for (int i = 0; i < 4; ++i)
                words[i] = static_cast<std::uint16_t>(u >> (16 * i));
            n = 4;
            break;
        }
        case ESimType::Text: {
            // Two characters a register, the first in the low byte.
            const QByteArray bytes = v.text.toLatin1();
            n = std::min(v.count, 64);
            // "AB" becomes 0x4241. A shorter text leaves the rest of its registers zero, which
            // overwrites any longer text there before.
            for (int i = 0; i < 2 * n && i < bytes.size(); ++i)
                words[i / 2] |= static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) << (i % 2 ? 8 : 0));
            break;
        }
        }
        PutWords(regs, v.address, words, n);
    }
}

// Adds to the map line by line and stops at the first bad line with a message; error must not be
// null. After a failure the map keeps the entries read so far, and the flow values aren't marked.
bool LoadSimRegisterMap(const QString& path, CSimRegisterMap& map, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QTextStream in(&file);
    int lineNo = 0;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    while (!in.atEnd()) {
        ++lineNo;
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(blanks);
        auto bad = [&] {
            *error = QStringLiteral("%1:%2: bad line").arg(path).arg(lineNo);
            return false;
        };
        bool ok1 = false, ok2 = false;
        // A keyword line with the wrong number of fields falls through to the value parser, which
        // refuses it for having too few fields or no numeric address.
        if (f[0] == QLatin1String("hole") && f.size() == 3) {
            const sSimHole h{f[1].toInt(&ok1), f[2].toInt(&ok2)};
            if (!ok1 || !ok2 || h.first > h.last)
                return bad();
            map.holes.push_back(h);
            continue;
        }
        if (f[0] == QLatin1String("logbooks") && f.size() == 1) {
            map.logbooks = true;
            continue;
        }
        if (f[0] == QLatin1String("meterstate") && f.size() == 1) {
            map.meterState = true;
            continue;
        }
        if (f[0] == QLatin1String("rawsignals") && f.size() == 1) {
            map.rawSignals = true;
            continue;
        }
        if (f[0] == QLatin1String("file") && f.size() == 3) {
            const sSimFile fl{f[1].toInt(&ok1), f[2].toInt(&ok2)};
            if (!ok1 || !ok2 || fl.length < 1)
                return bad();
            map.files.push_back(fl);
            continue;
        }
        // address count type name model parameters... [ro]
        if (f.size() < 6)
            return bad();
        sSimValue v;
        v.address = f[0].toInt(&ok1);
        v.count = f[1].toInt(&ok2);
        // Keeping every value inside the 65536 registers here lets Encode index written and the
        // register image by address without checking.
        if (!ok1 || !ok2 || v.address < 0 || v.count < 1 || v.address + v.count > 65536 || !ParseType(f[2], v.type))
            return bad();
        v.name = f[3];
        QStringList p = f.mid(5);
        // Taken off before the parameters are counted, since the models demand an exact number. A
        // text's last word "ro" is read as this mark too.
        if (!p.isEmpty() && p.last() == QLatin1String("ro")) {
            v.readOnly = true;
            p.removeLast();
        }
        const QString& model = f[4];
        bool ok = !p.isEmpty();
        // Comes before the numeric const, which would otherwise try to read a one-word text as a
        // number. The words are joined by single blanks, so wider gaps in the file shrink to one.
        if (v.type == ESimType::Text && model == QLatin1String("const")) {
            v.text = p.join(QLatin1Char(' '));
        } else if (model == QLatin1String("const") && p.size() == 1) {
            v.base = p[0].toDouble(&ok);
        } else if (model == QLatin1String("wave") && p.size() == 3) {
            bool a, b;
            v.model = ESimModel::Wave;
            v.base = p[0].toDouble(&ok);
            v.amplitude = p[1].toDouble(&a);
            v.period = p[2].toDouble(&b);
            // The wave divides by its period, so 0 is refused; a counter's rate may be 0 or
            // negative.
            ok = ok && a && b && v.period > 0;
        } else if (model == QLatin1String("counter") && p.size() == 2) {
            bool a;
            v.model = ESimModel::Counter;
            v.base = p[0].toDouble(&ok);
            v.period = p[1].toDouble(&a);
            ok = ok && a;
        } else {
            ok = false;
        }
        if (!ok)
            return bad();
        map.values.push_back(v);
    }
    // Needs the complete list, as it goes by the names of the values.
    map.MarkFlowValues();
    return true;
}
