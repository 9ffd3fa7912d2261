// Whole processes side by side: `quorvane-cli render3d` of a 500 x 500 surface against
// gnuplot's pm3d of the same function on the same 501 x 501 samples, into a 1280 x 800
// picture, each started afresh per iteration and timed from the start to its exit. The
// counters give the medians of both and their ratio within one run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs argv with its output thrown away; the seconds until it ended, or -1 when it could not
// be started or failed.
double run_process(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void render3d_against_gnuplot_pm3d(benchmark::State& state) {
    const std::string folder = "/tmp/quorvane-bench-" + std::to_string(getpid());
    const std::string script = folder + "-pm3d.gp";
    const std::string bmp = folder + "-render3d.bmp";
    const std::string png = folder + "-pm3d.png";
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fprintf(f,
                     "set terminal png size 1280,800\n"
                     "set output '%s'\n"
                     "set samples 501\n"
                     "set isosamples 501\n"
                     "unset surface\n"
                     "set pm3d\n"
                     "splot [-3:3][-3:3] sin(x)*cos(y) with pm3d\n",
                     png.c_str());
        std::fclose(f);
    } else {
        return state.SkipWithError("cannot write the gnuplot script");
    }
    const std::vector<std::string> quorvane = {
        QUORVANE_CLI_PATH, "render3d", "sin(x)*cos(y)", "-3",     "3",        "-3",    "3",
        "--points",        "500",      "500",           "--size", "1280x800", "--out", bmp};
    const std::vector<std::string> gnuplot = {GNUPLOT_PATH, script};
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        const double a = run_process(quorvane);
        const double b = run_process(gnuplot);
        if (a < 0 || b < 0) {
            state.SkipWithError(a < 0 ? "quorvane-cli render3d failed" : "gnuplot failed (Debian gnuplot-nox)");
            break;
        }
        ours.push_back(a);
        theirs.push_back(b);
        state.SetIterationTime(a + b);
    }
    std::remove(script.c_str());
    std::remove(bmp.c_str());
    std::remove(png.c_str());
    if (ours.empty()) return;
    state.counters["render3d_ms"] = 1000 * median(ours);
    state.counters["gnuplot_pm3d_ms"] = 1000 * median(theirs);
    state.counters["ratio"] = median(ours) / median(theirs);
}
BENCHMARK(render3d_against_gnuplot_pm3d)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
