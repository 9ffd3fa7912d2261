// The program's command line: its own options, the entries folder they choose (the
// current directory from a terminal, the user's data folder with the launcher entry's
// option), what --help names, and the refusal of an argument that is none of ours, also
// from the program itself behind the toolkit's own options.

#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/guard.h"

namespace {

ProgramOptions read(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quorvane");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return read_command_line(static_cast<int>(arguments.size()), argv.data());
}

TEST(CommandLineTest, ReadsItsOptionsAndNamesTheFirstUnknownArgument) {
    struct Case {
        std::vector<std::string> arguments;
        bool version, help, user_data;
        const char* unknown;
    } cases[] = {
        {{}, false, false, false, ""},
        {{"--version"}, true, false, false, ""},
        {{"--user-data", "--help"}, false, true, true, ""},
        {{"--user-data"}, false, false, true, ""},
        {{"--frobnicate", "--user-data", "Graph.dat"}, false, false, true, "--frobnicate"},
        {{"Graph.dat"}, false, false, false, "Graph.dat"},
        {{"-user-data"}, false, false, false, "-user-data"},
        // A copy started after a fault: the report's arguments, then the options again.
        {{kErrorReportArgument, "Main Window Procedure", "E0000B01", "--user-data"}, false, false, true, ""},
        {{"--user-data", kErrorReportArgument, "x", "1"}, false, false, true, kErrorReportArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        ProgramOptions options = read(c.arguments);
        EXPECT_EQ(options.version, c.version);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.user_data, c.user_data);
        EXPECT_EQ(options.unknown, c.unknown);
    }
}

class EntriesFolderChoice : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        home = std::filesystem::canonical(testing::TempDir()) / ("quorvane_home_" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
        std::filesystem::permissions(home, std::filesystem::perms::owner_all);
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        const char* names[] = {"XDG_DATA_HOME", "HOME"};
        for (int i = 0; i < 2; ++i) {
            if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
            else unsetenv(names[i]);
        }
        std::filesystem::remove_all(home);
    }

    std::vector<std::optional<std::string>> saved;
    std::filesystem::path home;
};

TEST_F(EntriesFolderChoice, TheTerminalKeepsTheCurrentDirectoryAndTheLauncherTheDataFolder) {
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(entries_folder_for(read({})), std::filesystem::path());
    EXPECT_EQ(entries_folder_for(read({"--user-data"})), home / ".local/share/quorvane");
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    EXPECT_EQ(entries_folder_for(read({"--user-data"})), home / "data/quorvane");

    // --help names the entries file in use, as a real path.
    const std::string current = std::filesystem::canonical(std::filesystem::current_path()).string();
    EXPECT_NE(help_text(read({"--help"})).find("\nentries file: " + current + "/Graph.dat\n"), std::string::npos);
    EXPECT_NE(help_text(read({"--help", "--user-data"}))
                  .find("\nentries file: " + home.string() + "/data/quorvane/Graph.dat\n"),
              std::string::npos);
}

struct ProgramRun {
    int status;
    std::string out, err;
};

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program built beside the tests, offscreen, with `arguments` (plain words).
// Its runtime folder is `runtime`, so that the toolkit has nothing to say about that.
ProgramRun run_program(const std::string& arguments, const std::filesystem::path& runtime,
                       const std::string& environment = "") {
    const std::filesystem::path out = testing::TempDir() + "quorvane_run_" + std::to_string(getpid());
    const std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + runtime.string() + " " + environment +
                                " timeout 20 " QUORVANE_PROGRAM_PATH " " + arguments + " >" + out.string() + ".out 2>" +
                                out.string() + ".err </dev/null";
    const int status = std::system(command.c_str());
    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(out.string() + ".out"),
                   read_text(out.string() + ".err")};
    std::filesystem::remove(out.string() + ".out");
    std::filesystem::remove(out.string() + ".err");
    return run;
}

TEST_F(EntriesFolderChoice, TheProgramRefusesAnUnknownOptionWithTheUsage) {
    // The toolkit's options before it are taken by the toolkit, and the window never opens.
    ProgramRun run = run_program("-platform offscreen -reverse --frobnicate --user-data", home);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvane: unknown option '--frobnicate'\nusage: quorvane [--user-data] [--version | --help]\n");
    EXPECT_EQ(unknown_option_text("--frobnicate"), run.err);

    run = run_program("Graph.dat", home);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, unknown_option_text("Graph.dat"));

    run = run_program("--user-data --help", home, "XDG_DATA_HOME=" + (home / "data").string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: quorvane [--user-data] [--version | --help]\n", 0), 0u);
    EXPECT_NE(run.out.find("\nentries file: " + home.string() + "/data/quorvane/Graph.dat\n"), std::string::npos);
}

}  // namespace
