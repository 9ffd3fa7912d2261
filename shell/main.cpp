// Quorvane, the graphing calculator.

#include <cstdio>

#include "platform/application.h"
#include "shell/command_line.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    // An answer to the arguments is printed and ends the program before the application object or
    // a window is created.
    if (auto answer = command_line_answer(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    create_application(argc, argv);
    return run_program(argc, argv);
}
