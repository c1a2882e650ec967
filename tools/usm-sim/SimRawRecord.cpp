/*
 * Synthesizes one path's raw record from the time, the path and a few inputs. SimRawRecord works
 * out arrival and amplitude for both directions; MakeSignal turns them into samples, Detect
 * measures trigger and peaks on those samples, and FillHeader writes the findings into the header
 * before the samples are packed behind it. That order matters, as each step reads what the one
 * before left in sDirection. Nothing is kept between calls, and the noise is seeded from the
 * arguments, so equal arguments give an equal record.
 */
#include "SimRawRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSamplesPerPeriod = 8;      // 1.6 MHz sampling of a 200 kHz carrier
// One sample at 1.6 MHz; eight of them make the 5 microseconds of a carrier period.
constexpr double kMicrosPerSample = 0.625;
constexpr double kBlankingDelayUs = 500;     // the window opens this long after the pulse
constexpr double kRiseSamples = 24;          // the burst's envelope peaks three periods in
constexpr double kNoise = 12;                // counts, about one standard deviation
constexpr double kCrosstalk = 300;           // the transmitter's echo at the window's start
constexpr double kCrosstalkDecay = 15;
// After 120 samples the echo has decayed to 300 * exp(-8), about 0.1 counts, far below the noise,
// so it can't set off the trigger.
constexpr int kSkipCrosstalk = 120;          // the trigger search starts behind it
constexpr int kCorrelationBefore = 64, kCorrelationWindow = 256;
constexpr int kPeaks = 10;
// The range of a signed 12-bit sample, which the packing relies on.
constexpr int kMaxSample = 2047, kMinSample = -2048;

// Arrival sample of the burst per path: the chords of an eight-path meter (a six-path meter
// uses the first six) and of a three-path meter differ in length.
constexpr double kArrivalEightPath[SIM_RAW_MAX_PATHS] = {720, 860, 980, 1050, 1040, 970, 850, 730};
constexpr double kArrivalThreePath[3] = {830, 1130, 840};
constexpr double kAmplitude[SIM_RAW_MAX_PATHS] = {1250, 1500, 1650, 1700, 1680, 1600, 1450, 1300};

// Header offsets (docs/raw-data-files.md); pairs: upstream first, downstream 4 (float) or
// 2 (int16) bytes later.
enum : int {
    // Byte offsets. The peak tables hold ten floats per direction, hence the steps of 80 from 42
    // to 122 to 202. The 15 floats at H_RESERVE end at byte 420 of the 440.
    H_VERSION = 0, H_PATHNO = 2, H_TYPE = 4, H_FIFOSIZE = 6, H_PATHERROR = 8, H_PATHSTATUS = 10,
    H_AGC = 14, H_AMPLITUDE = 22, H_ADCOVERFLOW = 30, H_SIGNALNOISE = 34, H_PEAKX = 42, H_PEAKY = 122,
    H_POLYA = 202, H_POLYB = 210, H_POLYC = 218, H_POLYD = 226, H_SEE = 234, H_RSQ = 242,
    H_WENDEX = 250, H_WENDEY = 258, H_WENDEM = 266, H_TRIGGER = 274, H_KORRSTART = 282, H_KORRSTOP = 286,
    H_KORRWINLEN = 290, H_MAXKORRIDX = 292, H_DELTAT = 296, H_T = 300, H_BLANKING = 308, H_F1 = 312,
    H_FAMP1 = 336, H_RESERVE = 360
};

// Writes fields byte by byte, low byte first, so the layout depends neither on the host's byte
// order nor on alignment; the floats at offset 42, for one, aren't aligned to four. It borrows the
// buffer and checks no bounds: offsets have to stay within the header.
class CHeader
{
public:
    explicit CHeader(std::uint8_t* bytes) : m_bytes(bytes) {}
    void I16(int offset, int value)
    {
        // Goes through int16 so that a negative value keeps its two's complement: -5 is stored as
        // FB FF.
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
        m_bytes[offset] = static_cast<std::uint8_t>(u & 0xFF);
        m_bytes[offset + 1] = static_cast<std::uint8_t>(u >> 8);
    }
    void F32(int offset, double value)
    {
        const float f = static_cast<float>(value);
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
    void Pair(int offset, double up, double down)
    {
        F32(offset, up);
        F32(offset + 4, down);
    }

private:
    std::uint8_t* m_bytes;
};

// A small reproducible noise source per path, direction and tenth of a second.
class CNoise
{
public:
    // The arithmetic wraps modulo 2^32 by design; the + 1 gives seed 0 a non-zero start.
    explicit CNoise(std::uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    double Next()
    {
        // Sum of three uniform values: roughly normal, within +-3 standard deviations.
        double sum = 0;
        for (int i = 0; i < 3; ++i) {
            m_state = m_state * 1664525u + 1013904223u;
            // Uses the upper 24 bits, since the low bits of such a linear congruential generator
            // repeat after short periods. Dividing by 2^24 gives 0 up to 1, which is then centred
            // on 0.
            sum += (m_state >> 8) / 16777216.0 - 0.5;
        }
        // Three uniform values of variance 1/12 add up to a standard deviation of 0.5; doubling
        // makes it 1, so kNoise scales the result directly in counts.
        return sum * 2;
    }

private:
    std::uint32_t m_state;
};

// Rises from 0 at the arrival to exactly 1 at x = kRiseSamples and then dies away: 0.68 at x = 12,
// 1 at 24, 0.54 at 48. The burst's amplitude is therefore its envelope's peak.
double Envelope(double x)
{
    if (x <= 0)
        return 0;
    const double r = x / kRiseSamples;
    return r * r * std::exp(2 * (1 - r));
}

// What is known of one direction's signal. MakeSignal reads arrival and amplitude and fills
// samples and overflow; Detect fills the rest. Peak slots that find no peak stay 0.
struct sDirection
{
    std::vector<int> samples = std::vector<int>(SIM_RAW_SAMPLES);
    double arrival = 0;
    double amplitude = 0;
    int overflow = 0;
    double trigger = 0;
    double peakX[kPeaks] = {};
    double peakY[kPeaks] = {};
};

void MakeSignal(sDirection& d, bool burst, std::uint32_t seed)
{
    CNoise noise(seed);
    for (int k = 0; k < SIM_RAW_SAMPLES; ++k) {
        double v = kNoise * noise.Next();
        v += kCrosstalk * std::exp(-k / kCrosstalkDecay) * std::sin(2 * kPi * k / kSamplesPerPeriod);
        // Without a burst the signal holds just noise and crosstalk, and arrival and amplitude
        // have no influence on it.
        if (burst) {
            // The carrier's phase counts from the arrival, so both directions carry the same
            // waveform, merely shifted, even by fractions of a sample.
            const double x = k - d.arrival;
            v += d.amplitude * Envelope(x) * std::sin(2 * kPi * x / kSamplesPerPeriod);
        }
        const long s = std::lround(v);
        // Has to be counted before the clamp hides it. With the present constants it stays 0: the
        // largest burst is 1700 + 250 counts and the noise adds at most 36.
        if (s > kMaxSample || s < kMinSample)
            ++d.overflow;
        d.samples[static_cast<size_t>(k)] = static_cast<int>(std::clamp<long>(s, kMinSample, kMaxSample));
    }
}

// The detector's trigger: the first zero crossing after the signal first reaches a quarter
// of its peak, interpolated between the samples; the positive peaks that follow it.
void Detect(sDirection& d)
{
    const auto& s = d.samples;
    int peak = 0;
    // On a path without a burst this is the highest noise value, so a trigger is reported there
    // too.
    for (int k = kSkipCrosstalk; k < SIM_RAW_SAMPLES; ++k)
        peak = std::max(peak, std::abs(s[static_cast<size_t>(k)]));
    int k = kSkipCrosstalk;
    // Compares in integers: with a peak of 1600 the search stops at the first sample of 400 or
    // more in size.
    while (k < SIM_RAW_SAMPLES - 1 && std::abs(s[static_cast<size_t>(k)]) * 4 < peak)
        ++k;
    // Moves on to the last sample before the sign changes, counting 0 as positive. The bound keeps
    // k + 1 inside the signal.
    while (k < SIM_RAW_SAMPLES - 1 && (s[static_cast<size_t>(k)] < 0) == (s[static_cast<size_t>(k + 1)] < 0))
        ++k;
    const double a = s[static_cast<size_t>(k)], b = s[static_cast<size_t>(std::min(k + 1, SIM_RAW_SAMPLES - 1))];
    // Where the straight line from a to b crosses zero: a = 300 and b = -100 give k + 0.75. Equal
    // values, as when the search ran to the last sample, would divide by zero and yield k itself.
    d.trigger = k + (a != b ? a / (a - b) : 0.0);
    int found = 0;
    // Starts one carrier period ahead of the crossing, so a positive peak just before the trigger
    // is listed as well.
    for (int i = std::max(k - 8, 1); i < SIM_RAW_SAMPLES - 1 && found < kPeaks; ++i) {
        const int y = s[static_cast<size_t>(i)];
        // The unequal comparisons make a flat top count once, at its last sample: 5, 9, 9, 4 gives
        // the second 9.
        if (y > 0 && y >= s[static_cast<size_t>(i - 1)] && y > s[static_cast<size_t>(i + 1)]) {
            d.peakX[found] = i;
            d.peakY[found] = y;
            ++found;
        }
    }
}

// Writes every header field from the measured directions and the inputs; delta is the upstream
// burst's lag in samples. The header object is passed by value but still writes to the caller's
// buffer.
void FillHeader(CHeader h, int path, const sSimRawInputs& in, const sDirection (&dir)[2], double delta)
{
    h.I16(H_VERSION, 2);
    h.I16(H_PATHNO, path + 1);
    h.I16(H_TYPE, in.type);
    h.I16(H_FIFOSIZE, SIM_RAW_SAMPLES);
    h.I16(H_PATHERROR, in.active ? 0 : 1);
    h.I16(H_PATHSTATUS, in.active ? 0 : 4);
    h.Pair(H_AGC, in.agc[0], in.agc[1]);
    double peak[2];
    for (int i = 0; i < 2; ++i)
        peak[i] = *std::max_element(dir[i].peakY, dir[i].peakY + kPeaks);
    h.Pair(H_AMPLITUDE, peak[0], peak[1]);
    h.I16(H_ADCOVERFLOW, dir[0].overflow);
    h.I16(H_ADCOVERFLOW + 2, dir[1].overflow);
    h.Pair(H_SIGNALNOISE, in.snr[0], in.snr[1]);
    for (int i = 0; i < kPeaks; ++i) {
        for (int j = 0; j < 2; ++j) {
            // 40 bytes are one direction's ten floats, so all upstream peaks come before the
            // downstream ones.
            h.F32(H_PEAKX + 40 * j + 4 * i, dir[j].peakX[i]);
            h.F32(H_PEAKY + 40 * j + 4 * i, dir[j].peakY[i]);
        }
    }
    // The envelope's first inflection point and the tangent there, per direction.
    constexpr double kInflection = 1 - 0.70710678118654752; // of the rise time
    // The second derivative of r * r * exp(2 * (1 - r)) is zero at r = 1 - sqrt(0.5), about 7
    // samples after the arrival. The slope is the difference across one sample around that point,
    // in counts per sample.
    double wx[2], wy[2], wm[2];
    for (int i = 0; i < 2; ++i) {
        const double x = kInflection * kRiseSamples;
        wx[i] = dir[i].arrival + x;
        wy[i] = dir[i].amplitude * Envelope(x);
        wm[i] = dir[i].amplitude * (Envelope(x + 0.5) - Envelope(x - 0.5));
    }
    // The tangent as a polynomial in the sample number: its value at sample 0 here, its slope in
    // the next pair.
    h.Pair(H_POLYA, wy[0] - wm[0] * wx[0], wy[1] - wm[1] * wx[1]);
    h.Pair(H_POLYB, wm[0], wm[1]);
    h.Pair(H_POLYC, -0.0021, -0.0019);
    h.Pair(H_POLYD, 0, 0);
    h.Pair(H_SEE, kNoise, kNoise);
    h.Pair(H_RSQ, 0.9962, 0.9958);
    h.Pair(H_WENDEX, wx[0], wx[1]);
    h.Pair(H_WENDEY, wy[0], wy[1]);
    h.Pair(H_WENDEM, wm[0], wm[1]);
    h.Pair(H_TRIGGER, dir[0].trigger, dir[1].trigger);
    for (int i = 0; i < 2; ++i) {
        // An arrival at 720.8 gives a window from 656 to 912.
        const int start = static_cast<int>(dir[i].arrival) - kCorrelationBefore;
        h.I16(H_KORRSTART + 2 * i, start);
        h.I16(H_KORRSTART + 4 + 2 * i, start + kCorrelationWindow);
    }
    h.I16(H_KORRWINLEN, kCorrelationWindow);
    // The offset the bursts were built with, not the difference of the detected triggers, which
    // noise can shift. In time, 6 samples are 3.75 microseconds.
    h.F32(H_MAXKORRIDX, delta);
    h.F32(H_DELTAT, delta * kMicrosPerSample);
    // Counted from the pulse: a trigger at sample 800 means 500 + 800 * 0.625 = 1000 microseconds.
    h.Pair(H_T, kBlankingDelayUs + dir[0].trigger * kMicrosPerSample,
           kBlankingDelayUs + dir[1].trigger * kMicrosPerSample);
    h.F32(H_BLANKING, kBlankingDelayUs);
    for (int f = 0; f < 3; ++f) {
        h.Pair(H_F1 + 8 * f, 200.0 * (f + 1) + 0.4 * path, 200.0 * (f + 1) - 0.3 * path);
        // The first entry is set apart because f is 0 there and can't be a divisor; the others
        // fall to 0.12 and 0.06 upstream.
        h.Pair(H_FAMP1 + 8 * f, f == 0 ? 1.0 : 0.12 / f, f == 0 ? 1.0 : 0.11 / f);
    }
    // Date and time survive as floats because six-digit numbers lie below 2^24, up to which a
    // float holds integers exactly.
    const double reserve[15] = {static_cast<double>(in.date), static_cast<double>(in.time), 12.0, 100.0,
                                static_cast<double>(0x10 + in.type), 0.25, -0.25, kBlankingDelayUs, 16, 4,
                                static_cast<double>(0x0103), 20, 60, 20, 60};
    for (int i = 0; i < 15; ++i)
        h.F32(H_RESERVE + 4 * i, reserve[i]);
}

} // namespace

// The caller provides six bytes for each four samples, 3072 for a full signal. A remainder of
// fewer than four samples isn't written.
void SimPack12BitSamples(const std::vector<int>& samples, std::uint8_t* out)
{
    for (size_t k = 0; k + 3 < samples.size(); k += 4) {
        std::uint32_t s[4];
        // Keeps the low 12 bits, so -1 becomes 0xFFF. Two samples share three bytes: 0xABC and
        // 0x123 become BC 3A 12.
        for (int i = 0; i < 4; ++i)
            s[i] = static_cast<std::uint32_t>(samples[k + static_cast<size_t>(i)]) & 0xFFF;
        std::uint8_t* b = out + k / 4 * 6;
        b[0] = static_cast<std::uint8_t>(s[0] & 0xFF);
        b[1] = static_cast<std::uint8_t>((s[0] >> 8) | (s[1] & 0x0F) << 4);
        b[2] = static_cast<std::uint8_t>(s[1] >> 4);
        b[3] = static_cast<std::uint8_t>(s[2] & 0xFF);
        b[4] = static_cast<std::uint8_t>((s[2] >> 8) | (s[3] & 0x0F) << 4);
        b[5] = static_cast<std::uint8_t>(s[3] >> 4);
    }
}

std::vector<std::uint8_t> SimRawRecord(int path, double t, const sSimRawInputs& in)
{
    path = std::clamp(path, 0, SIM_RAW_MAX_PATHS - 1);
    const double base = in.threePath ? kArrivalThreePath[path % 3] : kArrivalEightPath[path];
    // The speed of sound drifts slowly, turbulence moves each path a little, and the flow
    // makes the upstream signal later than the downstream one.
    const double arrival = base * (1 + 0.004 * std::sin(2 * kPi * t / 300)) + 1.5 * std::sin(2 * kPi * t / 7 + path);
    // Paths near the middle see more flow: 0.825 for path 0, 0.975 for path 3. The swing of 3 to 9
    // samples is scaled by it, so delta stays positive.
    const double profile = 1.0 - 0.05 * std::abs(path - 3.5);
    const double delta = (6 + 3 * std::sin(2 * kPi * t / 61 + path)) * profile;
    sDirection dir[2];
    // t must not be negative, as it is converted to an unsigned number.
    const auto tenth = static_cast<std::uint32_t>(t * 10);
    for (int i = 0; i < 2; ++i) {
        // Half the difference goes to each direction, so their mean stays at the path's arrival.
        dir[i].arrival = arrival + (i == 0 ? delta / 2 : -delta / 2);
        dir[i].amplitude = kAmplitude[path] + 250 * std::sin(2 * kPi * t / 37 + path + 2 * i);
        // path * 2 + i runs from 0 to 15, so the factor 16 keeps the seeds of neighbouring tenths
        // of a second apart.
        MakeSignal(dir[i], in.active, tenth * 16 + static_cast<std::uint32_t>(path * 2 + i));
        Detect(dir[i]);
    }
    // Starts zeroed, so header bytes that no field covers read 0.
    std::vector<std::uint8_t> record(SIM_RAW_RECORD_BYTES, 0);
    FillHeader(CHeader(record.data()), path, in, dir, delta);
    SimPack12BitSamples(dir[0].samples, record.data() + SIM_RAW_HEADER_BYTES);
    SimPack12BitSamples(dir[1].samples, record.data() + SIM_RAW_HEADER_BYTES + SIM_RAW_SAMPLES * 12 / 8);
    return record;
}
