/*
 * Answers --version and --help with text to print, so the caller can finish without a window; any
 * other first argument yields nothing and is left to the caller.
 */
#include "shell/command_line.h"

#include <QFileInfo>

#include <cstring>

#include "packaging/program_identity.h"
#include "platform/help.h"

namespace {

// Where the help file was found, or both places it was looked for.
std::string help_file_line() {
    const std::string found = help_file_path();
    // Readability is tested, not mere existence, so a file the user may not open is reported as
    // not found.
    if (QFileInfo(QString::fromStdString(found)).isReadable()) return "help file: " + found + "\n";
    const auto places = help_file_places();
    return "help file: not found; looked for " + places.at(0) + " and " + places.at(1) + "\n";
}

}  // namespace

std::optional<std::string> command_line_answer(int argc, char** argv) {
    // With no argument there is no argv[1] to compare.
    if (argc < 2) return std::nullopt;
    if (std::strcmp(argv[1], "--version") == 0) return std::string("quorvane ") + kProgramVersion + "\n";
    // Only argv[1] is examined: "-platform x --help" yields nothing.
    if (std::strcmp(argv[1], "--help") != 0) return std::nullopt;
    return "usage: quorvane [--version | --help]\n"
           "\n"
           "Quorvane, a graphing calculator: 2D curves y = f(x), equations 0 = F(x, y) and\n"
           "3D surfaces Z = F(x, y). Without an option it opens its main window at the title\n"
           "page. The entry history is read from and written to Graph.dat in the current\n"
           "directory.\n"
           "\n"
           "  --version   print the version and end\n"
           "  --help      print this text and end\n"
           "\n" +
           help_file_line();
}
