#ifndef TESTS_TWO_D_DIALOGS_DIALOG_FIXTURE_H
#define TESTS_TWO_D_DIALOGS_DIALOG_FIXTURE_H

// The program started offscreen and past its title page, with every message box and help
// request recorded, and helpers that drive the modal dialogs it opens.

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/window.h"

using DialogDriver = std::function<void(Window&)>;

class EntryDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The drivers of the modal dialogs by template number; each is called once its dialog
    // runs (the Log Base dialog opened from inside the Function dialog gets its own).
    void drive(std::map<int, DialogDriver> drivers);

    // Draws a first function through the Function dialog; `points` in ten thousands.
    // Returns the dialog's result (a refused entry is cancelled: 0).
    std::intptr_t draw_function(const char* x_begin, const char* x_end, const char* formula, int points = 1);

    // The help pages asked for, and the message boxes shown.
    std::vector<std::string> help_pages;
    std::unique_ptr<RecordingResponder> boxes;

private:
    std::filesystem::path directory_;
    std::filesystem::path previous_directory_;
};

// Handles events until `condition` holds; false after `timeout_ms`.
bool wait_until(const std::function<bool()>& condition, int timeout_ms = 60000);

// The toolkit's edit box behind a control number, for what the platform does not tell:
// the selected text.
QLineEdit* line_edit(Window& w, int id);
std::string selected_text(Window& w, int id);

// The control that has (or, while the dialog is not the active window, would have) the
// keyboard focus.
int focused_box(Window& w);
// Makes the dialog the active window, as it is when the user works in it.
void activate(Window& w);

// A right click on a control, as the user asks for its help.
void right_click(Window& w, int id);

#endif
