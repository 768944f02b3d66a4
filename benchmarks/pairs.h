#pragma once
// Figures measured against their floor in the same run, for the benchmark table (scripts/bench).
//
//   const gv::bench::Pair p = gv::bench::MeasurePairs(200, [&] { Operation(); }, [&] { Floor(); });
//   gv::bench::PrintRow("one answer", p, "floor name", "<= 1.3x floor");
//
// The operation and its floor run in turn, A B A B ..., so both see the same machine while its
// speed drifts (the machines are shared): the figures are the medians of each and the median of
// the ratios pair by pair. A row is printed as one line
//   TABLE|<figure>|<median ms>|<floor>|<floor median ms>|<ratio>|<target>
// which scripts/bench collects; the same line is readable as it is.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace gv::bench {

struct Pair {
    double ms = 0.0;      // median of the operation
    double floorMs = 0.0; // median of the floor
    double ratio = 0.0;   // median of operation / floor, pair by pair
    double worstMs = 0.0;
    int samples = 0;
};

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

template <class F>
double TimeMs(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

template <class A, class B>
Pair MeasurePairs(int samples, A&& operation, B&& floor, int warmup = 3)
{
    for (int i = 0; i < warmup; ++i) {
        operation();
        floor();
    }
    std::vector<double> a, b, r;
    for (int i = 0; i < samples; ++i) {
        // Alternate which one goes first, so neither always finds the caches warmed by the other.
        double ta, tb;
        if (i % 2 == 0) {
            ta = TimeMs(operation);
            tb = TimeMs(floor);
        } else {
            tb = TimeMs(floor);
            ta = TimeMs(operation);
        }
        a.push_back(ta);
        b.push_back(tb);
        r.push_back(tb > 0.0 ? ta / tb : 0.0);
    }
    Pair p;
    p.ms = Median(a);
    p.floorMs = Median(b);
    p.ratio = Median(r);
    p.worstMs = *std::max_element(a.begin(), a.end());
    p.samples = samples;
    return p;
}

inline void PrintRow(const std::string& figure, const Pair& p, const std::string& floorName, const std::string& target)
{
    std::printf("TABLE|%s|%.3f|%s|%.3f|%.2f|%s\n", figure.c_str(), p.ms, floorName.c_str(), p.floorMs, p.ratio,
                target.c_str());
    std::fflush(stdout);
}

} // namespace gv::bench
