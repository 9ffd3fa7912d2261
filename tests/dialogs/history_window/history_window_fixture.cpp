/*
 * Runs the History window against a small requesting dialog, in a temporary directory that is
 * current for the length of one test. Opening creates that dialog and clicks its button; its
 * procedure registers the boxes and opens the window, and later receives the window's messages,
 * records them and copies the chosen entry into its boxes. The history is global, so it is reset
 * both before and after each test. Only the latest requesting dialog is remembered, so a test that
 * opens a second one destroys the first itself.
 */
#include "history_window_fixture.h"

#include <QTreeWidget>
#include <QWidget>

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "history/entries_file.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/menu.h"

namespace {

// Each change flag is set after the list it belongs to is cleared, so its final value doesn't
// depend on what clearing does to it.
void reset_history() {
    g_history.clear();
    g_history.set_unsaved_changes(false);
    g_history.search_history.clear();
    g_history.search_history.changed = false;
    g_history.search_text.clear();
    g_history.damaged_file.clear();
    g_history_view_mode = EntryKind::two_d;
}

// Null when the window has no native widget or no tree widget anywhere below it.
QTreeWidget* list_of(Window& w) {
    auto* top = static_cast<QWidget*>(w.native_widget());
    return top ? top->findChild<QTreeWidget*>() : nullptr;
}

}  // namespace

void HistoryWindowTest::SetUp() {
    reset_history();
    previous_directory = std::filesystem::current_path();
    // The process number and the test's name keep tests running at the same time out of each
    // other's Graph.dat. Leftovers under the same name are removed first.
    directory =
        std::filesystem::temp_directory_path() / ("quorvane_history_window_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    boxes = std::make_unique<RecordingResponder>();
    // Answers a context menu with 0, no command, so a right click in a test doesn't wait for a
    // user.
    set_popup_menu_responder([](int, int, const std::vector<int>&) { return 0; });
}

// The window closes before its requester goes, and pending events run while the responders are
// still in place. The old directory becomes current again before the temporary one is removed.
void HistoryWindowTest::TearDown() {
    close_history_window();
    if (requester) requester->destroy();
    requester = nullptr;
    process_events(5);
    set_dialog_driver({});
    set_popup_menu_responder({});
    boxes.reset();
    std::filesystem::current_path(previous_directory);
    std::error_code ignored;
    // Gives the file back its write permission in case it was lost. The error code absorbs a
    // missing file, which would otherwise throw in the middle of the clean-up.
    std::filesystem::permissions(directory / "Graph.dat", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(directory, ignored);
    reset_history();
}

// Replaces the whole file, also when an earlier load in the same test has left one that can't be
// written.
void HistoryWindowTest::write_entries_file(const std::string& entries) {
    std::error_code ignored;
    std::filesystem::permissions(directory / "Graph.dat", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ignored);
    std::ofstream(directory / "Graph.dat", std::ios::binary | std::ios::trunc) << entries;
}

void HistoryWindowTest::load(const std::string& entries) {
    write_entries_file(entries);
    ASSERT_TRUE(load_entries(g_history, true));
}

// The mode and the flag are kept in members because the dialog's procedure reads them later,
// whenever a message arrives.
Window& HistoryWindowTest::open(EntryKind mode, bool second_function, const std::string& formula) {
    requester_mode = mode;
    requester_second_function = second_function;
    g_history_view_mode = mode;
    // The stand-in for the 2D and the equation / 3D dialog: its History button registers
    // its boxes and opens the window; the three messages are recorded, and "copy the
    // current entry" fills the boxes as the entry dialogs do.
    requester = create_dialog(
        Requesting::dialog,
        [this](Window& w, const Event& e) -> std::intptr_t {
            if (e.kind == EventKind::command && e.id == Requesting::history) {
                HistoryTargets targets;
                targets.dialog = w.handle();
                targets.x_begin = Requesting::x_begin;
                targets.x_end = Requesting::x_end;
                if (requester_mode != EntryKind::two_d) {
                    targets.y_begin = Requesting::y_begin;
                    targets.y_end = Requesting::y_end;
                }
                // For a second function no formula box is registered, yet the procedure below
                // still fills that box when an entry is selected.
                targets.formula = requester_second_function ? 0 : Requesting::formula;
                targets.second_function = requester_second_function;
                open_history_window(targets);
                return 1;
            }
            if (e.kind != EventKind::user) return 0;
            // Only the button message is recorded with its parameter, as in "1125 0"; the others
            // are recorded by number alone.
            messages.push_back(e.id == kHistoryButtonMessage ? std::to_string(e.id) + " " + std::to_string(e.wparam)
                                                             : std::to_string(e.id));
            if (e.id == kHistorySelectedMessage) {
                const HistoryEntry* entry = history_current_entry();
                // Without a current entry the message is still recorded, but the boxes keep their
                // texts.
                if (!entry) return 1;
                if (!requester_second_function) {
                    w.set_text(Requesting::x_begin, entry->x_begin);
                    w.set_text(Requesting::x_end, entry->x_end);
                }
                if (requester_mode != EntryKind::two_d) {
                    w.set_text(Requesting::y_begin, entry->y_begin);
                    w.set_text(Requesting::y_end, entry->y_end);
                }
                w.set_text(Requesting::formula, entry->formula);
            }
            return 1;
        },
        "Requesting Dialog Procedure");
    EXPECT_NE(requester, nullptr);
    // Filled before the button is pressed, because the state of "Highlight Selected Item" is
    // checked against this text right after opening.
    requester->set_text(Requesting::formula, formula);
    press_history();
    process_events(5);
    Window* w = history_window();
    EXPECT_NE(w, nullptr);
    // A reference has to be returned, so a missing window ends the test by an exception.
    if (!w) throw std::runtime_error("the History window did not open");
    return *w;
}

void HistoryWindowTest::press_history() { requester->click(Requesting::history); }

std::vector<std::string> HistoryWindowTest::column(Window& w, int column) const {
    std::vector<std::string> texts;
    for (int row = 0; row < w.row_count(kHistoryListView); ++row)
        texts.push_back(w.cell(kHistoryListView, row, column));
    return texts;
}

std::vector<std::string> HistoryWindowTest::headers(Window& w) const {
    std::vector<std::string> titles;
    QTreeWidget* list = list_of(w);
    if (!list) return titles;
    for (int column = 0; column < w.column_count(kHistoryListView); ++column)
        titles.push_back(list->headerItem()->text(column).toStdString());
    return titles;
}

std::vector<std::string> HistoryWindowTest::history_formulas() const {
    std::vector<std::string> formulas;
    for (const HistoryEntry& entry : g_history.entries()) formulas.push_back(entry.formula);
    return formulas;
}

// The lambda keeps its own copy of `drive`, since it is called after this method returns. The
// number is recorded first, so it is there even when `drive` closes the dialog.
void HistoryWindowTest::on_dialog(std::function<void(Window&)> drive) {
    set_dialog_driver([this, drive](Window& w) {
        dialogs_seen.push_back(w.template_number());
        drive(w);
    });
}
