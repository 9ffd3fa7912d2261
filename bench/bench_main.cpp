// The benchmark runner: Google Benchmark's console output, then two tables of ratios in
// the same run: per formula, the program's evaluation point by point and a block at a time
// against muParser and native C++; per grid formula, the equation and surface grids on one
// thread against native C++ at the same points.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "analysis/parallel_rows.h"

namespace {

// Remembers the time of every run per point (the median when repetitions give one): a run
// with a "points" counter did that many points per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            const auto points = run.counters.find("points");
            const double count = points != run.counters.end() ? points->second.value : 0;
            const double per_point = run.GetAdjustedRealTime() / (count > 0 ? count : 1);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = per_point;
            } else if (times_.count(name) == 0 || per_point < times_[name]) {
                times_[name] = per_point;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratios() const {
        const std::map<std::string, double> all = times();
        // The time of `kind` for the formula, or -1 when it did not run.
        auto time_of = [&](const char* kind, const std::string& formula) {
            const auto found = all.find(std::string(kind) + "/" + formula);
            return found == all.end() ? -1.0 : found->second;
        };
        bool header = false;
        for (const auto& [name, point] : all) {
            if (name.rfind("formula_quorvane/", 0) != 0) continue;
            const std::string formula = name.substr(name.find('/') + 1);
            const double block = time_of("formula_block", formula);
            const double mu = time_of("formula_muparser", formula);
            const double native = time_of("formula_native", formula);
            if (block < 0 || mu < 0 || native < 0) continue;
            if (!header) {
                std::printf("\nEvaluation per point in ns, %d CPUs for this process:\n", process_cpu_count());
                std::printf("%-14s %8s %8s %8s %8s %10s %10s %10s %10s\n", "formula", "point", "block", "muParser",
                            "native", "point/mu", "block/mu", "point/nat", "block/nat");
                header = true;
            }
            std::printf("%-14s %8.2f %8.2f %8.2f %8.2f %10.2f %10.2f %10.2f %10.2f\n", formula.c_str(), point, block,
                        mu, native, point / mu, block / mu, point / native, block / native);
        }
        header = false;
        for (const auto& [name, native] : all) {
            if (name.rfind("grid_native/", 0) != 0) continue;
            const std::string formula = name.substr(name.find('/') + 1);
            const double equation = time_of("grid_equation", formula);
            const double surface = time_of("grid_surface", formula);
            if (equation < 0 || surface < 0) continue;
            if (!header) {
                std::printf("\nGrids on one thread, ns per point:\n");
                std::printf("%-14s %9s %9s %8s %16s %15s\n", "formula", "equation", "surface", "native",
                            "equation/native", "surface/native");
                header = true;
            }
            std::printf("%-14s %9.2f %9.2f %8.2f %16.2f %15.2f\n", formula.c_str(), equation, surface, native,
                        equation / native, surface / native);
        }
    }

private:
    std::map<std::string, double> times() const {
        std::map<std::string, double> merged = times_;
        // Medians are written last and so replace the fastest single run of the same name.
        for (const auto& [name, median] : medians_) merged[name] = median;
        return merged;
    }

    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so whatever is left is a mistyped
    // argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(isatty(STDOUT_FILENO) ? RatioReporter::OO_ColorTabular : RatioReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, since ReportRuns fills the maps during it.
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
