#pragma once
// Benchmarks that time our code beside a plain peer doing the same work: the two run in
// alternating rounds, so that a busy machine stretches both alike, and the figures are the
// medians of the rounds and of the per-round ratios ours / peer. Run once (BenchOnce.h), each
// case is one round.
#include "support/BenchOnce.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

struct sFigure
{
    double oursMs = 0;
    double peerMs = 0;
    double ratio = 0;    // median of the rounds' ratios
    double ratioMin = 0;
    double ratioMax = 0;
};

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Milliseconds one call of work takes.
inline double TimeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The figure of rounds already timed: the medians of each side's times and of the ratios.
inline sFigure Summarise(const std::vector<double>& oursMs, const std::vector<double>& peerMs,
                         const std::vector<double>& ratios)
{
    sFigure f;
    f.oursMs = Median(oursMs);
    f.peerMs = Median(peerMs);
    f.ratio = Median(ratios);
    if (!ratios.empty()) {
        f.ratioMin = *std::min_element(ratios.begin(), ratios.end());
        f.ratioMax = *std::max_element(ratios.begin(), ratios.end());
    }
    return f;
}

// rounds alternations of ours and peer (the order flips each round); an empty peer gives
// only our own figure.
inline sFigure SideBySide(int rounds, const std::function<void()>& ours, const std::function<void()>& peer)
{
    std::vector<double> oursMs, peerMs, ratios;
    for (int round = 0; round < Setting(rounds, 1); ++round) {
        double o = 0, p = 0;
        if (round % 2 == 0 || !peer) {
            o = TimeMs(ours);
            p = peer ? TimeMs(peer) : 0;
        } else {
            p = TimeMs(peer);
            o = TimeMs(ours);
        }
        oursMs.push_back(o);
        peerMs.push_back(p);
        if (p > 0)
            ratios.push_back(o / p);
    }
    return Summarise(oursMs, peerMs, ratios);
}

inline void PrintHeader(const char* peerName)
{
    std::printf("%-44s %10s %10s  %-22s %s\n", "case", "ours ms", peerName, "ratio median (min-max)", "goal");
}

// A case shown for comparison only.
constexpr double NO_GOAL = 0;

// goal: the highest ratio wanted, or with absolute set the highest time in ms.
inline void Print(const char* what, const sFigure& f, double goal, bool absolute = false)
{
    const bool met = absolute ? f.oursMs <= goal : f.ratio <= goal;
    if (goal == NO_GOAL)
        std::printf("%-44s %10.2f %10.2f  %5.2f (%4.2f-%4.2f)        -\n", what, f.oursMs, f.peerMs, f.ratio, f.ratioMin,
                    f.ratioMax);
    else if (f.peerMs > 0)
        std::printf("%-44s %10.2f %10.2f  %5.2f (%4.2f-%4.2f)        %s %.2f%s: %s\n", what, f.oursMs, f.peerMs, f.ratio,
                    f.ratioMin, f.ratioMax, absolute ? "<=" : "ratio <=", goal, absolute ? " ms" : "",
                    met ? "met" : "MISSED");
    else
        std::printf("%-44s %10.2f %10s  %-22s %s %.2f ms: %s\n", what, f.oursMs, "-", "-", "<=", goal,
                    met ? "met" : "MISSED");
}

} // namespace bench
