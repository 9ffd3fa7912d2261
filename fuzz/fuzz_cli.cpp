// quorvane-cli in-process: its own entry point with a command line made of the input, and
// the batch protocol with the input as standard input. Checks: nothing outside a buffer,
// nothing undefined, every run ends with one of the tool's statuses (0, 1 or 2).
//
// Input: one argument a line ('\n'), the verb first. For `batch` the rest of the input
// after the first line is standard input. The picture verbs (render2d, render3d, export)
// are left out: they write picture files and take seconds a run. The entries verbs work
// on Graph.dat in a private temporary folder, which holds a small entries file before
// each run; their FILE argument is always that file (`entries` alone gets it too).
// Sample counts and grids are kept small (a missing --points is given a small one, a
// large one skips the input) and the solvers run on one thread, so that a run costs
// milliseconds: larger counts only cost time.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int quorvane_cli_main(int argc, char** argv);  // cli/main.cpp, renamed by fuzz/CMakeLists.txt

namespace {

constexpr const char* kSeedEntries = "-10 10 $ $ sin(x) -5 5 -5 5 x^2-y^2 &-3 3 -3 3 x^2+y^2-4 @ sin x^2 ";

// The positional arguments of each counted verb, its options with the number of values
// each takes, the largest --points value taken, and the --points added when none is given.
struct Option {
    const char* name;
    std::size_t values;
};
struct CountedVerb {
    const char* name;
    std::size_t positional;
    std::vector<Option> options;
    long most_points;
    std::vector<std::string> default_points;
};

const CountedVerb kCountedVerbs[] = {
    {"sample", 3, {{"--points", 1}, {"--curve", 1}, {"--integral", 2}}, 2000, {"--points", "500"}},
    {"integral", 5, {{"--points", 1}}, 2000, {"--points", "500"}},
    {"solve", 5, {{"--points", 2}, {"--precision", 1}, {"--threads", 1}}, 60, {"--points", "30", "30"}},
    {"surface", 5, {{"--points", 2}, {"--threads", 1}}, 60, {"--points", "20", "20"}},
};

bool parse_number(const std::string& text, long& value) {
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end;
}

// Keeps the run cheap; false when the arguments ask for more work than a fuzzing run
// affords. The options are walked as the verbs walk them, each taking its values, so that
// a "--points" in the place of a text or a value is not taken for the option.
bool bound_the_work(std::vector<std::string>& args) {
    for (const CountedVerb& verb : kCountedVerbs) {
        if (args[0] != verb.name) continue;
        if (args.size() < verb.positional + 1) return true;  // a usage error
        bool has_points = false, has_threads = false;
        for (std::size_t i = verb.positional + 1; i < args.size();) {
            const Option* option = nullptr;
            for (const Option& candidate : verb.options) {
                if (args[i] == candidate.name) option = &candidate;
            }
            if (option == nullptr || i + option->values >= args.size()) return true;  // a usage error
            const std::string name = option->name;
            for (std::size_t k = i + 1; k <= i + option->values; ++k) {
                long value = 0;
                if (!parse_number(args[k], value)) continue;
                if ((name == "--points" && value > verb.most_points) || (name == "--threads" && value > 2))
                    return false;
            }
            has_points = has_points || name == "--points";
            has_threads = has_threads || name == "--threads";
            i += option->values + 1;
        }
        if (!has_points) args.insert(args.end(), verb.default_points.begin(), verb.default_points.end());
        if (!has_threads && (args[0] == "solve" || args[0] == "surface")) {
            args.push_back("--threads");
            args.push_back("1");
        }
    }
    return true;
}

bool is_picture_verb(const std::string& verb) { return verb == "render2d" || verb == "render3d" || verb == "export"; }

std::string g_entries_file;  // Graph.dat in the private folder

void write_seed_entries() {
    std::filesystem::remove(g_entries_file);
    std::FILE* file = std::fopen(g_entries_file.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fputs(kSeedEntries, file);
    std::fclose(file);
}

// Discards what the batch verb writes to std::cout.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/quorvane-fuzz-cli-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    g_entries_file = std::string(folder) + "/Graph.dat";
    static const std::string kFolder = folder;
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(kFolder, error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    std::string standard_input;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t line_end = std::min(input.find('\n', start), input.size());
        // A NUL ends an argument, as it does for exec.
        std::string arg = input.substr(start, line_end - start);
        args.push_back(arg.substr(0, arg.find('\0')));
        start = line_end + 1;
        if (args.size() == 1 && args[0] == "batch") {
            if (start < input.size()) standard_input = input.substr(start);
            break;
        }
        if (args.size() > 64) return 0;
    }
    if (is_picture_verb(args[0]) || !bound_the_work(args)) return 0;
    if (args[0] == "entries" || args[0] == "entries-add") {
        if (args.size() > 1) args[1] = g_entries_file;
        else args.push_back(g_entries_file);
        write_seed_entries();
    }

    std::vector<char*> argv;
    std::string program = "quorvane-cli";
    argv.push_back(program.data());
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::istringstream in(standard_input);
    NullBuffer null;
    std::streambuf* old_in = std::cin.rdbuf(in.rdbuf());
    std::streambuf* old_out = std::cout.rdbuf(&null);
    std::cin.clear();
    const int status = quorvane_cli_main(static_cast<int>(argv.size()) - 1, argv.data());
    std::cin.rdbuf(old_in);
    std::cout.rdbuf(old_out);
    std::fflush(stdout);
    if (status < 0 || status > 2) {
        std::fprintf(stderr, "status %d\n", status);
        std::abort();
    }
    return 0;
}
