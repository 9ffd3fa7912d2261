// The shell's tests run offscreen with an application object. A copy of this runner that
// the fault handler started (see guard_test.cpp) writes the report it was given to the
// file named by QUORVANE_REPORT_FILE instead of running tests, and the program's own
// options it was started with again, one a line, to that name with ".arguments".

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/application.h"
#include "shell/guard.h"
#include "tests/support/paint_warnings.h"

int main(int argc, char** argv) {
    std::string name;
    std::uint32_t code = 0;
    if (parse_error_report_arguments(argc, argv, name, code)) {
        const char* path = std::getenv("QUORVANE_REPORT_FILE");
        if (!path) return 3;
        FILE* file = std::fopen(path, "w");
        if (!file) return 4;
        std::fputs(error_report_text(name.c_str(), code).c_str(), file);
        std::fclose(file);
        FILE* arguments = std::fopen((std::string(path) + ".arguments").c_str(), "w");
        if (!arguments) return 4;
        for (int i = 4; i < argc; ++i) std::fprintf(arguments, "%s\n", argv[i]);
        std::fclose(arguments);
        return 0;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    init_platform();
    ::testing::InitGoogleTest(&argc, argv);
    fail_tests_on_paint_warnings();
    return RUN_ALL_TESTS();
}
