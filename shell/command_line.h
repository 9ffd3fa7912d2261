#ifndef SHELL_COMMAND_LINE_H
#define SHELL_COMMAND_LINE_H

// The program's own options, answered before any window opens: --version and --help.
// Everything else on the command line is left to the toolkit (-platform, -display) and to
// the restart after a fault.

#include <optional>
#include <string>

// The text to print for an option of ours in argv[1], or nothing when there is none.
std::optional<std::string> command_line_answer(int argc, char** argv);

#endif
