// Shared by the benchmarks: a console reporter that remembers each benchmark's time per
// iteration, and runBenchmarksWithRatios() that runs them and prints "ratio A / B = x"
// lines for the pairs (ours, baseline) measured in the same run. The ratio is of the
// benchmark thread's CPU time: on a shared machine the wall clock also counts the time other
// work held the processor. The wall-clock ratio follows in brackets (the one to read where
// other threads do the work, as the graphics driver's do in the render benchmark).
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace dd::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the mean wins over the single runs.
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            const std::string& fn = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean") {
                perIteration[fn] = r.GetAdjustedCPUTime();
                wallPerIteration[fn] = r.GetAdjustedRealTime();
                fromMean.insert(fn);
            } else if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !fromMean.count(fn)) {
                perIteration[fn] = r.GetAdjustedCPUTime();
                wallPerIteration[fn] = r.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> perIteration;      // CPU time
    std::map<std::string, double> wallPerIteration;  // wall-clock time
    std::set<std::string> fromMean;
};

/// Runs the registered benchmarks, then prints one ratio line per (ours, baseline) pair.
inline int runBenchmarksWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto& [ours, raw] : pairs) {
        auto a = reporter.perIteration.find(ours);
        auto b = reporter.perIteration.find(raw);
        if (a == reporter.perIteration.end() || b == reporter.perIteration.end() || b->second <= 0) continue;
        const double wa = reporter.wallPerIteration[ours], wb = reporter.wallPerIteration[raw];
        std::printf("ratio %s / %s = %.2f (wall clock %.2f)\n", ours.c_str(), raw.c_str(), a->second / b->second,
                    wb > 0 ? wa / wb : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace dd::bench
