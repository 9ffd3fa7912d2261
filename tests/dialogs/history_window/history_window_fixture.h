#ifndef TESTS_HISTORY_WINDOW_HISTORY_WINDOW_FIXTURE_H
#define TESTS_HISTORY_WINDOW_HISTORY_WINDOW_FIXTURE_H

// The History window opened offscreen by a stand-in for an entry dialog, in a directory of
// its own (the entries file is read from the current directory), with every message box,
// context menu and modal dialog answered by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/history_window.h"
#include "history/entry_history.h"
#include "platform/message_box.h"
#include "platform/window.h"

// The requesting dialog's edit boxes (the numbers of the equation / 3D dialog).
namespace Requesting {
inline constexpr int dialog = 9201;
inline constexpr int x_begin = 1117;
inline constexpr int x_end = 1119;
inline constexpr int y_begin = 1120;
inline constexpr int y_end = 1121;
inline constexpr int formula = 1122;
inline constexpr int history = 1136;
}  // namespace Requesting

class HistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Graph.dat and reads it as the start-up does.
    void load(const std::string& entries);
    void write_entries_file(const std::string& entries);

    // Opens the requesting dialog for a kind (the formula box holding `formula`) and
    // presses its History button. Fails the test when no window opens.
    Window& open(EntryKind mode, bool second_function = false, const std::string& formula = "");
    // Presses the requesting dialog's History button again.
    void press_history();

    // The texts of one column of the list, and the header's titles.
    std::vector<std::string> column(Window& w, int column = 0) const;
    std::vector<std::string> headers(Window& w) const;
    // The formulas of the whole history, in list order.
    std::vector<std::string> history_formulas() const;

    // Answers the next modal dialog (the Text Find dialog) with `drive`.
    void on_dialog(std::function<void(Window&)> drive);

    Window* requester = nullptr;
    EntryKind requester_mode = EntryKind::two_d;
    bool requester_second_function = false;
    // What the requesting dialog was told, one line a message: "1124", "1125 0", "1027".
    std::vector<std::string> messages;
    std::unique_ptr<RecordingResponder> boxes;
    std::vector<int> dialogs_seen;  // template numbers of the modal dialogs that opened

    std::filesystem::path directory;
    std::filesystem::path previous_directory;
};

#endif
