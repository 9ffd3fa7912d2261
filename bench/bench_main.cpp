// The benchmark runner: Google Benchmark's console output, then a table of the formula
// benchmarks with the ratio of the program's evaluation to muParser's per formula.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace {

// BENCHMARK_CAPTURE registers names as function/case, such as "formula_quorvane/circle"; these
// prefixes must match the benchmark functions' names or the table stays empty.
constexpr const char* kQuorvane = "formula_quorvane/";
constexpr const char* kMuparser = "formula_muparser/";
constexpr const char* kNative = "formula_native/";

// Remembers the time of every run (the median when repetitions give one).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            // Aggregates come only with repetitions; the median goes into its own map, and the
            // other aggregates are dropped. run_name carries no aggregate suffix, so both maps
            // share the same keys.
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedRealTime();
            } else if (times_.count(name) == 0 || run.GetAdjustedRealTime() < times_[name]) {
                times_[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratios() const {
        const std::map<std::string, double> all = times();
        bool header = false;
        for (const auto& [name, quorvane] : all) {
            if (name.rfind(kQuorvane, 0) != 0) continue;
            const std::string formula = name.substr(std::char_traits<char>::length(kQuorvane));
            const auto mu = all.find(kMuparser + formula);
            const auto native = all.find(kNative + formula);
            // A row needs all three times, so a formula whose run failed or was filtered out is
            // skipped.
            if (mu == all.end() || native == all.end()) continue;
            // The header waits for the first complete row, so a run without formula benchmarks
            // prints no empty table.
            if (!header) {
                std::printf("\nEvaluation per formula in ns, %u cores:\n", std::thread::hardware_concurrency());
                std::printf("%-14s %9s %9s %9s %18s %16s\n", "formula", "Quorvane", "muParser", "native",
                            "Quorvane/muParser", "Quorvane/native");
                header = true;
            }
            // The times are in each benchmark's own unit, nanoseconds by default; setting another
            // unit on the formula benchmarks would make the heading wrong.
            std::printf("%-14s %9.2f %9.2f %9.2f %18.2f %16.2f\n", formula.c_str(), quorvane, mu->second,
                        native->second, quorvane / mu->second, quorvane / native->second);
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
