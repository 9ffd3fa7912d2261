#ifndef SHELL_COMMAND_LINE_H
#define SHELL_COMMAND_LINE_H

// The program's own options: --version and --help, answered before any window opens, and
// --user-data, which keeps the entries file in the user's data folder (the launcher entry
// starts the program with it). The toolkit's options (-platform, -display) are taken out
// of the command line by the application object; an argument that is left over and is
// none of ours is refused with the usage and status 2, as quorvane-cli refuses a verb it
// does not know. The arguments of a copy started after a fault come first and pass.

#include <filesystem>
#include <string>

inline constexpr const char* kUserDataOption = "--user-data";

struct ProgramOptions {
    bool version = false;
    bool help = false;
    bool user_data = false;
    std::string unknown;  // the first argument that is none of ours, "" when there is none
};

ProgramOptions read_command_line(int argc, char** argv);

// The folder the options choose for the entries file: the user's data folder
// ($XDG_DATA_HOME/quorvane) with --user-data, else the current directory (the empty path).
std::filesystem::path entries_folder_for(const ProgramOptions& options);

// What --version and --help print; the help names the entries file the other options
// choose and the help file found.
std::string version_text();
std::string help_text(const ProgramOptions& options);

// What an unknown argument prints on standard error before the program ends with 2.
std::string unknown_option_text(const std::string& argument);

#endif
