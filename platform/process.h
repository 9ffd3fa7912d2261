#ifndef PLATFORM_PROCESS_H
#define PLATFORM_PROCESS_H

// Starting other programs (the calculator, a fresh copy of this program) and the paths of
// this one and of the user's folders. Programs are started with an argument list, never
// through a shell, so no text of the program's can change what is run.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class StartResult {
    started,
    not_found,  // no such program file (or it cannot be executed)
    failed,     // it exists but did not start
};

// Starts `program` (a path, or a name looked up on PATH) with `arguments`, detached: it
// runs on by itself after this program ends.
StartResult start_program(const std::string& program, const std::vector<std::string>& arguments);

// The full path of an executable of that name on PATH (QStandardPaths' search), "" when
// there is none. A name with a slash is taken as a path and returned when it is executable.
std::string find_on_path(std::string_view name);

// The running program's own file, resolved when the program started (so that it still
// names the file after the build replaced it).
std::string program_file_path();
// The directory of the program's file.
std::string program_directory();
std::string current_directory();
// The user's data folder ($XDG_DATA_HOME, by default ~/.local/share), "" when there is no
// home to put it in.
std::string user_data_directory();

// Tests: the starter takes every start_program instead of the system; an empty function
// removes it.
using ProgramStarter =
    std::function<StartResult(const std::string& program, const std::vector<std::string>& arguments)>;
void set_program_starter(ProgramStarter starter);

#endif
