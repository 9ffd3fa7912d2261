#ifndef TESTS_GUI_PROGRAM_FIXTURE_H
#define TESTS_GUI_PROGRAM_FIXTURE_H

// The program started offscreen in a directory of its own, with every box, help request,
// web page and program start recorded instead of shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QWidget;

#include "platform/message_box.h"
#include "platform/process.h"

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program as run_program does, up to its message loop. `entries` is the
    // content of Graph.dat (none is written when it is null).
    void start(const char* entries = "-10 10 $ $ sin(x) &@ ");

    // The graph values of each mode, set directly (the computations come with their dialogs).
    void show_two_d_function();
    void show_second_function();
    void show_equation();
    void show_three_d();

    bool file_exists(const char* name) const;

    // The widget of a control of the main window (a title-page button, say).
    static QWidget* main_window_control(int id);

    std::unique_ptr<RecordingResponder> boxes;
    std::vector<std::string> help_pages;
    std::vector<std::string> started;
    std::vector<std::string> web_pages;
    std::filesystem::path directory;
    std::filesystem::path previous_directory;
};

#endif
