/*
 * Turns the process arguments into a ProgramOptions value and builds the texts that answer
 * --version, --help and an unknown argument. The options come first: entries_folder_for picks the
 * entries folder from them, and help_text asks it again so that the path it names follows the same
 * choice. The functions only return values; printing and ending are left to the caller.
 */
#include "shell/command_line.h"

#include <QFileInfo>

#include <cstring>

#include "history/entries_file.h"
#include "history/entries_folder.h"
#include "packaging/program_identity.h"
#include "platform/help.h"
#include "platform/process.h"
#include "shell/guard.h"

namespace {

constexpr const char* kUsage = "usage: quorvane [--user-data] [--version | --help]\n";

// Where the help file was found, or both places it was looked for.
std::string help_file_line() {
    const std::string found = help_file_path();
    // Readability is tested here because help_file_path returns a plain string, which alone does
    // not show that the file can be opened.
    if (QFileInfo(QString::fromStdString(found)).isReadable()) return "help file: " + found + "\n";
    const auto places = help_file_places();
    return "help file: not found; looked for " + places.at(0) + " and " + places.at(1) + "\n";
}

}  // namespace

ProgramOptions read_command_line(int argc, char** argv) {
    ProgramOptions options;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // The report marker counts only as the first argument and with both its values present.
        // From i = 1 the skip gives 3 and the loop's step 4, so options handed on to the restarted
        // copy, such as --user-data, are still read.
        if (i == 1 && std::strcmp(argument, kErrorReportArgument) == 0 && argc >= 4) {
            i += 2;  // the procedure's name and the fault code
        } else if (std::strcmp(argument, "--version") == 0) {
            options.version = true;
        } else if (std::strcmp(argument, "--help") == 0) {
            options.help = true;
        } else if (std::strcmp(argument, kUserDataOption) == 0) {
            options.user_data = true;
        } else if (options.unknown.empty()) {
            // The first stray argument is kept for the message; scanning goes on, so options after
            // it still count.
            options.unknown = argument;
        }
    }
    return options;
}

std::filesystem::path entries_folder_for(const ProgramOptions& options) {
    if (!options.user_data) return {};
    const std::string data = user_data_directory();
    // Without a data directory the result is the empty path, the same as without --user-data, and
    // not a relative "quorvane".
    return data.empty() ? std::filesystem::path() : std::filesystem::path(data) / "quorvane";
}

std::string version_text() { return std::string("quorvane ") + kProgramVersion + "\n"; }

std::string help_text(const ProgramOptions& options) {
    const std::filesystem::path entries = std::filesystem::path(real_folder_path(entries_folder_for(options)));
    return std::string(kUsage) +
           "\n"
           "Quorvane, a graphing calculator: 2D curves y = f(x), equations 0 = F(x, y) and\n"
           "3D surfaces Z = F(x, y). Without an option it opens its main window at the title\n"
           "page. The entry history is read from and written to Graph.dat in the current\n"
           "directory, or with --user-data (the launcher entry's way) in the user's data\n"
           "folder, $XDG_DATA_HOME/quorvane, which the first save creates.\n"
           "\n"
           "  --user-data  keep the entries in the user's data folder\n"
           "  --version    print the version and end\n"
           "  --help       print this text and end\n"
           "\n"
           "entries file: " +
           (entries / kEntriesFileName).string() + "\n" + help_file_line();
}

std::string unknown_option_text(const std::string& argument) {
    return "quorvane: unknown option '" + argument + "'\n" + kUsage;
}
