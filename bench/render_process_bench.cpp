// Whole processes side by side: `quorvane-cli render3d` of a 500 x 500 surface against
// gnuplot's pm3d of the same function on the same 501 x 501 samples, into a 1280 x 800
// picture, each started afresh per iteration and timed from the start to its exit. The
// benchmark's time is render3d's; the counters give the medians of all three and the
// ratios within one run.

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

// The gnuplot script of the pm3d picture through `terminal` into `png`.
bool write_pm3d_script(const std::string& script, const char* terminal, const std::string& png) {
    FILE* f = std::fopen(script.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(f,
                 "set terminal %s size 1280,800\n"
                 "set output '%s'\n"
                 "set samples 501\n"
                 "set isosamples 501\n"
                 "unset surface\n"
                 "set pm3d\n"
                 "splot [-3:3][-3:3] sin(x)*cos(y) with pm3d\n",
                 terminal, png.c_str());
    return std::fclose(f) == 0;
}

// gnuplot's two PNG terminals: png (libgd, aliased like our picture) and pngcairo
// (antialiased, the slower one).
void render3d_against_gnuplot_pm3d(benchmark::State& state) {
    const std::string base = "/tmp/quorvane-bench-" + std::to_string(getpid());
    const std::string bmp = base + "-render3d.bmp", png = base + "-pm3d.png";
    const std::string gd_script = base + "-png.gp", cairo_script = base + "-pngcairo.gp";
    if (!write_pm3d_script(gd_script, "png", png) || !write_pm3d_script(cairo_script, "pngcairo", png))
        return state.SkipWithError("cannot write the gnuplot scripts");
    const std::vector<std::string> quorvane = {
        QUORVANE_CLI_PATH, "render3d", "sin(x)*cos(y)", "-3",     "3",        "-3",    "3",
        "--points",        "500",      "500",           "--size", "1280x800", "--out", bmp};
    std::vector<double> ours, gd, cairo;
    for (auto _ : state) {
        const double a = run_process(quorvane);
        const double b = run_process({GNUPLOT_PATH, gd_script});
        const double c = run_process({GNUPLOT_PATH, cairo_script});
        if (a < 0 || b < 0 || c < 0) {
            state.SkipWithError(a < 0 ? "quorvane-cli render3d failed" : "gnuplot failed (Debian gnuplot-nox)");
            break;
        }
        ours.push_back(a);
        gd.push_back(b);
        cairo.push_back(c);
        state.SetIterationTime(a);
    }
    for (const std::string& file : {bmp, png, gd_script, cairo_script}) std::remove(file.c_str());
    if (ours.empty()) return;
    state.counters["render3d_ms"] = 1000 * median(ours);
    state.counters["png_ms"] = 1000 * median(gd);
    state.counters["pngcairo_ms"] = 1000 * median(cairo);
    state.counters["ratio_png"] = median(ours) / median(gd);
    state.counters["ratio_pngcairo"] = median(ours) / median(cairo);
}
BENCHMARK(render3d_against_gnuplot_pm3d)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
