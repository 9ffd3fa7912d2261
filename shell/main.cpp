// Quorvane, the graphing calculator.

#include "platform/application.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    create_application(argc, argv);
    return run_program(argc, argv);
}
