// Quorvane, the graphing calculator.

#include <cstdio>

#include "history/entries_folder.h"
#include "platform/application.h"
#include "shell/command_line.h"
#include "shell/guard.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    // --help and --version are answered before the toolkit starts, so they work without a
    // display too.
    ProgramOptions options = read_command_line(argc, argv);
    if (options.help || options.version) {
        std::fputs((options.help ? help_text(options) : version_text()).c_str(), stdout);
        return 0;
    }
    create_application(argc, argv);
    options = read_command_line(argc, argv);  // what the toolkit's own options left
    if (!options.unknown.empty()) {
        std::fputs(unknown_option_text(options.unknown).c_str(), stderr);
        return 2;
    }
    set_entries_folder(entries_folder_for(options));
    // A fresh copy after a fault, and the copy the session manager starts when it restores
    // the session, keep the entries folder.
    if (options.user_data) {
        set_restart_arguments({kUserDataOption});
        set_session_restart_options({kUserDataOption});
    }
    return run_program(argc, argv);
}
