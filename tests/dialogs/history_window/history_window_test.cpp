// The History window "Previous Entries": its list and columns, Select, the deletions, Move
// To Top, Highlight Selected Item, Load Original List, the popup, the keys and the drag
// scrolling, with the messages the requesting dialog gets.

#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <string>
#include <vector>

#include "formula/formula_store.h"
#include "history/entries_file.h"
#include "history_window_fixture.h"
#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/mouse_hook.h"

namespace {

namespace Cmd = HistoryCommand;

// Three 2D entries, two 3D functions and two equations, in this list order.
constexpr const char* kEntries =
    "-10 10 $ $ sin(x) 0 5 $ $ x^2 -1 1 $ $ x^3 -5 5 -5 5 x^2+y^2 -2 2 -2 2 x*y "
    "&-3 3 -3 3 x^2+y^2-4 -1 1 -1 1 x^2-y @ sin ";

// Joins the cells of a row with single spaces, so one string checks text and column order: "x^2 0
// 5" for a first function, "x^2" alone for a second one.
std::vector<std::string> rows_of(Window& w) {
    std::vector<std::string> rows;
    for (int row = 0; row < w.row_count(kHistoryListView); ++row) {
        std::string text;
        for (int column = 0; column < w.column_count(kHistoryListView); ++column) {
            if (column > 0) text += ' ';
            text += w.cell(kHistoryListView, row, column);
        }
        rows.push_back(text);
    }
    return rows;
}

// This and the next helper are not opposites: when only some of the three commands are enabled,
// both return false, so a mixed state fails either check.
bool row_commands_enabled(Window& w) {
    return menu_enabled(w, Cmd::select) && menu_enabled(w, Cmd::delete_item) && menu_enabled(w, Cmd::move_to_top);
}

bool row_commands_grayed(Window& w) {
    return !menu_enabled(w, Cmd::select) && !menu_enabled(w, Cmd::delete_item) && !menu_enabled(w, Cmd::move_to_top);
}

// Needs an open window; the native widget is used without a check.
QTreeWidget* list_widget(Window& w) { return static_cast<QWidget*>(w.native_widget())->findChild<QTreeWidget*>(); }

// The centre of a row in the list widget's viewport.
QPoint row_centre(Window& w, int row) {
    // The rectangle is in the viewport's coordinates, so clicks at this point go to the viewport,
    // or are mapped from it first. The row must exist.
    QTreeWidget* list = list_widget(w);
    return list->visualItemRect(list->topLevelItem(row)).center();
}

TEST_F(HistoryWindowTest, ListsTheEntriesOfItsKindWithTheirColumns) {
    struct Case {
        EntryKind mode;
        bool second_function;
        const char* formula;  // in the dialog's formula box
        bool unsaved;
        std::vector<std::string> headers;
        std::vector<std::string> rows;
        std::vector<int> column_percent;  // of the client width
        bool highlight;
    };
    // The highlight column follows the formula box: enabled for "sin(x)" and "x", grayed for the
    // two empty boxes. The unsaved column decides whether "Load Original List" is enabled.
    const Case cases[] = {
        {EntryKind::two_d,
         false,
         "sin(x)",
         false,
         {"Formula", "From", "To"},
         {"sin(x) -10 10", "x^2 0 5", "x^3 -1 1"},
         {50, 25, 25},
         true},
        {EntryKind::two_d, true, "", false, {"Formula"}, {"sin(x)", "x^2", "x^3"}, {100}, false},
        {EntryKind::three_d,
         false,
         "",
         true,
         {"Formula", "X Beg", "X End", "Y Beg", "Y End"},
         {"x^2+y^2 -5 5 -5 5", "x*y -2 2 -2 2"},
         {40, 15, 15, 15, 15},
         false},
        {EntryKind::equation,
         false,
         "x",
         false,
         {"Formula", "X Beg", "X End", "Y Beg", "Y End"},
         {"x^2+y^2-4 -3 3 -3 3", "x^2-y -1 1 -1 1"},
         {40, 15, 15, 15, 15},
         true},
    };
    for (const Case& c : cases) {
        // The mode times ten plus the flag, so that the two 2D cases have different numbers in a
        // failure message.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.second_function);
        load(kEntries);
        // Set after the load and before the window opens, so the menu is built with the case's
        // value and not with what loading left.
        g_history.set_unsaved_changes(c.unsaved);
        Window& w = open(c.mode, c.second_function, c.formula);
        EXPECT_EQ(w.title(), "Previous Entries");
        EXPECT_EQ(headers(w), c.headers);
        EXPECT_EQ(rows_of(w), c.rows);

        // The columns share the client width, also after a change of size.
        w.move_window(50, 50, 517, 300);
        // Lets the change of size reach the list before its columns are measured.
        process_events(20);
        // The shares are whole-number divisions of the actual client width. At a width of 517, 50
        // percent gives 258 and 25 percent gives 129, so the three columns take 516 and one pixel
        // is left over.
        int width = w.client_width();
        EXPECT_EQ(w.control_rect(kHistoryListView).width, width);
        EXPECT_EQ(w.control_rect(kHistoryListView).height, w.client_height());
        for (std::size_t column = 0; column < c.column_percent.size(); ++column)
            EXPECT_EQ(w.column_width(kHistoryListView, static_cast<int>(column)),
                      width * c.column_percent[column] / 100);

        EXPECT_TRUE(row_commands_grayed(w));
        EXPECT_FALSE(menu_enabled(w, Cmd::find_next));
        EXPECT_EQ(menu_enabled(w, Cmd::highlight_selected_item), c.highlight);
        EXPECT_EQ(menu_enabled(w, Cmd::load_original_list), c.unsaved);
        EXPECT_TRUE(menu_enabled(w, Cmd::find));
        EXPECT_TRUE(menu_enabled(w, Cmd::delete_list));

        // A second press of History brings the same window forward.
        WindowHandle first = w.handle();
        // Comparing handles shows that no second window took the place of the first.
        press_history();
        ASSERT_NE(history_window(), nullptr);
        EXPECT_EQ(history_window()->handle(), first);

        close_history_window();
        EXPECT_FALSE(history_window_open());
        EXPECT_EQ(g_history.size(), 7);  // closing never changes the history
        // The next case creates a requester of its own, and the fixture would then lose track of
        // this one.
        requester->destroy();
        requester = nullptr;
        process_events(5);
    }
}

// The window is opened from inside a modal dialog, the situation in which the toolkit blocks input
// to unrelated windows. The other tests use a requester that isn't run modally.
TEST_F(HistoryWindowTest, TakesTheMouseWhileTheRequestingDialogRunsModally) {
    load(kEntries);
    // Neither a row nor -1 for "no selection", so a window that never opened can be told from a
    // click that was ignored.
    int selected = -2;
    set_dialog_driver([&](Window& d) {
        HistoryTargets targets;
        targets.dialog = d.handle();
        targets.x_begin = Requesting::x_begin;
        targets.x_end = Requesting::x_end;
        targets.formula = Requesting::formula;
        open_history_window(targets);
        if (Window* w = history_window()) {
            QWidget* top = static_cast<QWidget*>(w->native_widget());
            // A click sent through the window system needs a window that is already on the screen.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(top));
            // Through the window system, where a modal dialog blocks the windows outside it.
            QPoint at = list_widget(*w)->viewport()->mapTo(top, row_centre(*w, 1));
            // The click goes to the top-level window's handle, so its position is first mapped
            // from the viewport to that window.
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
            // Read before the window closes, since the list goes with it.
            selected = w->selected_row(kHistoryListView);
        }
        close_history_window();
        // Ends the modal loop. Without it run_dialog below would not return and the check after it
        // would never be reached.
        d.end_dialog(0);
    });
    run_dialog(
        Requesting::dialog, [](Window&, const Event&) -> std::intptr_t { return 0; }, "Requesting Dialog Procedure");
    EXPECT_EQ(selected, 1);
}

// Four ways of choosing a row must end alike: one message, the boxes filled, the window closed and
// the history unchanged.
TEST_F(HistoryWindowTest, SelectHandsTheEntryToTheDialogAndCloses) {
    enum class How { menu, double_click, popup, enter };
    struct Case {
        How how;
        EntryKind mode;
        bool second_function;
        int row;
        std::vector<std::string> boxes;  // x begin, x end, y begin, y end, formula afterwards
    };
    // The fourth case is a second function: its range boxes must stay empty although the entry x^3
    // has the range -1 to 1.
    const Case cases[] = {
        {How::menu, EntryKind::two_d, false, 1, {"0", "5", "", "", "x^2"}},
        {How::double_click, EntryKind::three_d, false, 1, {"-2", "2", "-2", "2", "x*y"}},
        {How::popup, EntryKind::equation, false, 0, {"-3", "3", "-3", "3", "x^2+y^2-4"}},
        {How::menu, EntryKind::two_d, true, 2, {"", "", "", "", "x^3"}},  // the formula only
        {How::enter, EntryKind::two_d, false, 0, {"-10", "10", "", "", "sin(x)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how) * 10 + static_cast<int>(c.mode));
        load(kEntries);
        messages.clear();
        Window& w = open(c.mode, c.second_function);
        // Selects the row first, as the menu and Enter act on the selected row.
        w.click_row(kHistoryListView, c.row);
        EXPECT_TRUE(row_commands_enabled(w));
        switch (c.how) {
            case How::menu: EXPECT_TRUE(menu_choose(w, Cmd::select)); break;
            case How::double_click: w.click_row(kHistoryListView, c.row, true); break;
            case How::popup:
                // Set before the right click, because the menu is answered while the click is
                // being handled.
                set_popup_menu_responder([](int, int, const std::vector<int>&) { return Cmd::select; });
                QTest::mouseClick(list_widget(w)->viewport(), Qt::RightButton, {}, row_centre(w, c.row));
                break;
            case How::enter: QTest::keyClick(list_widget(w), Qt::Key_Return); break;
        }
        process_events(5);
        EXPECT_FALSE(history_window_open());
        // The whole vector is compared, so a second message or one of another kind fails as well.
        EXPECT_EQ(messages, std::vector<std::string>{"1124"});
        std::vector<std::string> texts;
        for (int box :
             {Requesting::x_begin, Requesting::x_end, Requesting::y_begin, Requesting::y_end, Requesting::formula})
            texts.push_back(requester->text(box));
        EXPECT_EQ(texts, c.boxes);
        // The entry must still be available after the window has closed.
        ASSERT_NE(history_current_entry(), nullptr);
        EXPECT_EQ(history_current_entry()->formula, c.boxes[4]);
        EXPECT_FALSE(g_history.unsaved_changes());
        // Puts back the answer "no command", so the popup case doesn't affect the cases after it.
        set_popup_menu_responder([](int, int, const std::vector<int>&) { return 0; });
        requester->destroy();
        requester = nullptr;
        process_events(5);
    }
}

TEST_F(HistoryWindowTest, RowCommandsNeedASelectedRow) {
    load(kEntries);
    Window& w = open(EntryKind::two_d);
    std::vector<int> popups;
    // Notes which menu table was asked for and checks the commands with their order. Returning 0
    // chooses nothing, so the history stays as it was.
    set_popup_menu_responder([&](int table, int popup, const std::vector<int>& commands) {
        popups.push_back(table);
        EXPECT_EQ(popup, 0);
        EXPECT_EQ(commands, (std::vector<int>{Cmd::select, Cmd::move_to_top, Cmd::delete_item}));
        return 0;
    });
    QTest::mouseClick(list_widget(w)->viewport(), Qt::RightButton, {}, row_centre(w, 1));
    EXPECT_EQ(popups, std::vector<int>{kHistoryPopupMenu});
    // The right click has also selected the row under the mouse, so the popup's commands have a
    // row to act on.
    EXPECT_EQ(w.selected_row(kHistoryListView), 1);

    // A click below the rows leaves no row selected: the commands gray, the popup stays away.
    QPoint below = row_centre(w, 2) + QPoint(0, 200);
    // The 2D view has three rows, so a point 200 pixels under row 2 lies below the last one.
    QTest::mouseClick(list_widget(w)->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(w.selected_row(kHistoryListView), -1);
    EXPECT_TRUE(row_commands_grayed(w));
    QTest::mouseClick(list_widget(w)->viewport(), Qt::RightButton, {}, below);
    // Still the one popup from the click on row 1.
    EXPECT_EQ(popups.size(), 1u);
    for (int command : {Cmd::select, Cmd::delete_item, Cmd::move_to_top}) EXPECT_FALSE(menu_choose(w, command));
    // The key counts as handled although its command is grayed. That nothing was deleted shows
    // only in the size of the history below.
    EXPECT_TRUE(press_accelerator(w, "Del"));
    EXPECT_EQ(g_history.size(), 7);
    EXPECT_FALSE(g_history.unsaved_changes());
    EXPECT_TRUE(history_window_open());
}

// Deletes the two 3D entries one after the other. Only the deletion that empties the view may send
// a message to the requesting dialog.
TEST_F(HistoryWindowTest, DeleteItemRemovesTheEntryAndReportsTheLastOfItsKind) {
    load(kEntries);
    Window& w = open(EntryKind::three_d);
    w.click_row(kHistoryListView, 0);
    EXPECT_TRUE(press_accelerator(w, "Del"));  // the key of "Delete Item"
    EXPECT_EQ(column(w), std::vector<std::string>{"x*y"});
    // The next row doesn't inherit the selection, so a second deletion needs a click of its own.
    EXPECT_EQ(w.selected_row(kHistoryListView), -1);
    EXPECT_TRUE(row_commands_grayed(w));
    EXPECT_TRUE(menu_enabled(w, Cmd::load_original_list));
    EXPECT_TRUE(g_history.unsaved_changes());
    EXPECT_TRUE(messages.empty());

    w.click_row(kHistoryListView, 0);
    EXPECT_TRUE(menu_choose(w, Cmd::delete_item));
    EXPECT_EQ(w.row_count(kHistoryListView), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"1027"});  // the 3D dialog disables History
    EXPECT_EQ(g_history.count(EntryKind::three_d), 0);
    // The entries of the other kinds keep their places around the gap.
    EXPECT_EQ(history_formulas(), (std::vector<std::string>{"sin(x)", "x^2", "x^3", "x^2+y^2-4", "x^2-y"}));
}

TEST_F(HistoryWindowTest, DeleteListRemovesOnlyTheEntriesOfTheView) {
    load(kEntries);
    Window& w = open(EntryKind::three_d);
    // Answers the next box only. The second question further down gets the default answer.
    boxes->answer(BoxResult::cancel);
    EXPECT_TRUE(menu_choose(w, Cmd::delete_list));
    ASSERT_EQ(boxes->boxes().size(), 1u);
    const MessageBoxRequest& question = boxes->boxes()[0];
    EXPECT_EQ(question.text, "ARE YOU SURE YOU WANT TO DELETE ENTIRE LIST?");
    EXPECT_EQ(question.caption, "");
    EXPECT_EQ(question.icon, BoxIcon::warning);
    EXPECT_EQ(question.buttons, BoxButtons::ok_cancel);
    // After Cancel the view, the history and the requesting dialog are all as before.
    EXPECT_EQ(w.row_count(kHistoryListView), 2);
    EXPECT_EQ(g_history.size(), 7);
    EXPECT_TRUE(messages.empty());

    EXPECT_TRUE(menu_choose(w, Cmd::delete_list));  // answered OK
    // The order counts: first the button message with 0, then the message that an emptied 3D view
    // sends.
    EXPECT_EQ(messages, (std::vector<std::string>{"1125 0", "1027"}));
    EXPECT_EQ(w.row_count(kHistoryListView), 0);
    // The whole history is checked besides the view, since the list on screen shows one kind only
    // and couldn't reveal a loss among the others.
    EXPECT_EQ(history_formulas(), (std::vector<std::string>{"sin(x)", "x^2", "x^3", "x^2+y^2-4", "x^2-y"}));
    EXPECT_EQ(g_history.count(EntryKind::two_d), 3);
    EXPECT_EQ(g_history.count(EntryKind::equation), 2);
    EXPECT_TRUE(g_history.unsaved_changes());
    EXPECT_TRUE(menu_enabled(w, Cmd::load_original_list));
}

// A view shows one kind but the move acts on the list of all kinds, so both orders are checked.
TEST_F(HistoryWindowTest, MoveToTopMakesTheEntryTheHeadOfTheWholeList) {
    load(kEntries);
    {
        // The last entry of the whole list goes to the top; a new formula afterwards keeps
        // every entry.
        Window& w = open(EntryKind::equation);
        // Row 1 of the equation view is x^2-y, the seventh and last entry of the whole list.
        w.click_row(kHistoryListView, 1);
        EXPECT_TRUE(menu_choose(w, Cmd::move_to_top));
        EXPECT_EQ(column(w), (std::vector<std::string>{"x^2-y", "x^2+y^2-4"}));
        EXPECT_TRUE(row_commands_grayed(w));
        EXPECT_TRUE(g_history.unsaved_changes());
        EXPECT_EQ(history_formulas(),
                  (std::vector<std::string>{"x^2-y", "sin(x)", "x^2", "x^3", "x^2+y^2", "x*y", "x^2+y^2-4"}));
        close_history_window();
        // The new entry goes in front of the moved one, which makes eight. A damaged end of the
        // list after the move would show as a lost entry here.
        EXPECT_EQ(g_history.add_entry("-1", "1", "$", "$", "cos(x)", 'y'), AddOutcome::added);
        EXPECT_EQ(history_formulas(),
                  (std::vector<std::string>{"cos(x)", "x^2-y", "sin(x)", "x^2", "x^3", "x^2+y^2", "x*y", "x^2+y^2-4"}));
        requester->destroy();
        requester = nullptr;
    }
    {
        // The first function's list keeps its range columns after the refill, whatever the
        // second-function flag of the drawing says.
        g_second_function_flag = 1;
        Window& w = open(EntryKind::two_d);
        // With cos(x) added, the 2D view reads cos(x), sin(x), x^2, x^3, so row 3 is x^3.
        w.click_row(kHistoryListView, 3);
        EXPECT_TRUE(menu_choose(w, Cmd::move_to_top));
        EXPECT_EQ(rows_of(w), (std::vector<std::string>{"x^3 -1 1", "cos(x) -1 1", "sin(x) -10 10", "x^2 0 5"}));
        // The flag is global and the fixture doesn't reset it, so it is put back here for the
        // tests that follow.
        g_second_function_flag = 0;

        // The first row stays where it is.
        g_history.set_unsaved_changes(false);
        w.click_row(kHistoryListView, 0);
        EXPECT_TRUE(menu_choose(w, Cmd::move_to_top));
        EXPECT_EQ(column(w).front(), "x^3");
        EXPECT_EQ(history_formulas().front(), "x^3");
        EXPECT_TRUE(g_history.unsaved_changes());
    }
}

// The row expected is a row of the view. The equation x^2+y^2-4 is the sixth entry of the history
// but row 0 among the equations.
TEST_F(HistoryWindowTest, HighlightSelectedItemFindsTheRowOfTheDialogsEntry) {
    struct Case {
        EntryKind mode;
        std::vector<std::string> boxes;  // x begin, x end, y begin, y end, formula
        int row;                         // -1: "THIS ENTRY IS NOT INCLUDED IN THE LIST"
    };
    // One differing bound is enough for a miss: 0 to 6 in place of 0 to 5, or a y end of 3 in
    // place of 2. Spaces typed in the boxes don't count.
    const Case cases[] = {
        {EntryKind::two_d, {"0", "5", "", "", "x^2"}, 1},
        {EntryKind::two_d, {" 0", "5 ", "", "", "x ^ 2"}, 1},  // typed with spaces
        {EntryKind::two_d, {"0", "6", "", "", "x^2"}, -1},
        {EntryKind::three_d, {"-2", "2", "-2", "2", "x*y"}, 1},
        {EntryKind::three_d, {"-2", "2", "-2", "3", "x*y"}, -1},
        // The equation with the same texts is passed over in the 3D view.
        {EntryKind::three_d, {"-3", "3", "-3", "3", "x^2+y^2-4"}, -1},
        {EntryKind::equation, {"-3", "3", "-3", "3", "x^2+y^2-4"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxes[4] + " " + c.boxes[1]);
        load(kEntries);
        // Emptied for each case, so a count of one means a message from this case.
        boxes->clear();
        // The formula is passed when opening, since with an empty box the command would be grayed
        // and couldn't be chosen.
        Window& w = open(c.mode, false, c.boxes[4]);
        int ids[] = {Requesting::x_begin, Requesting::x_end, Requesting::y_begin, Requesting::y_end};
        // Fills the four range boxes only, as the formula is already in its box. In the 2D cases
        // the y boxes get empty texts.
        for (int i = 0; i < 4; ++i) requester->set_text(ids[i], c.boxes[i]);
        ASSERT_TRUE(menu_choose(w, Cmd::highlight_selected_item));
        if (c.row < 0) {
            ASSERT_EQ(boxes->boxes().size(), 1u);
            EXPECT_EQ(boxes->boxes()[0].text, "THIS ENTRY IS NOT INCLUDED IN THE LIST");
            EXPECT_EQ(boxes->boxes()[0].caption, " ");
            EXPECT_EQ(boxes->boxes()[0].buttons, BoxButtons::ok);
            // A failed search leaves no row selected, so no command can act on a row the user
            // didn't ask for.
            EXPECT_EQ(w.selected_row(kHistoryListView), -1);
        } else {
            EXPECT_TRUE(boxes->boxes().empty());
            EXPECT_EQ(w.selected_row(kHistoryListView), c.row);
            EXPECT_TRUE(row_commands_enabled(w));
        }
        close_history_window();
        requester->destroy();
        requester = nullptr;
        process_events(5);
    }
}

TEST_F(HistoryWindowTest, LoadOriginalListRestoresTheFilesListButNotItsSearchHistory) {
    load(kEntries);
    // Taken before the changes, as the list the file must give back.
    std::vector<std::string> original = history_formulas();
    // This addition alone makes the history differ from its file, which is why the command is
    // enabled as soon as the window opens.
    g_history.add_entry("-1", "1", "$", "$", "cos(x)", 'y');
    g_history.search_history.remember("co");
    Window& w = open(EntryKind::two_d);
    EXPECT_TRUE(menu_enabled(w, Cmd::load_original_list));
    // cos(x) is now row 0, so this is sin(x). One entry has then been added and one deleted, and
    // the reload must undo both.
    w.click_row(kHistoryListView, 1);
    EXPECT_TRUE(menu_choose(w, Cmd::delete_item));
    // Leaves a row selected on purpose. The check for grayed commands after the reload then shows
    // that refilling the list drops the selection.
    w.click_row(kHistoryListView, 0);

    EXPECT_TRUE(menu_choose(w, Cmd::load_original_list));
    EXPECT_EQ(history_formulas(), original);
    // Cutting six characters removes "@ sin " from the end of kEntries. The text put there instead
    // has the file's term and the one remembered since, so the search history was kept and not
    // read back.
    EXPECT_EQ(format_entries(g_history),
              std::string(kEntries).substr(0, std::string(kEntries).size() - 6) + "@ sin co ");
    EXPECT_EQ(column(w), (std::vector<std::string>{"sin(x)", "x^2", "x^3"}));
    EXPECT_FALSE(g_history.unsaved_changes());
    EXPECT_FALSE(menu_enabled(w, Cmd::load_original_list));
    EXPECT_TRUE(row_commands_grayed(w));
    // The parameter is 1 here because the reloaded list has entries for this view; the next test
    // gets 0.
    EXPECT_EQ(messages, std::vector<std::string>{"1125 1"});
    EXPECT_EQ(g_history.search_history.count, 2);

    // Without an entries file the list in memory stays as it is.
    std::filesystem::permissions(directory / "Graph.dat", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove(directory / "Graph.dat");
    // The reload cleared the mark for unsaved changes, so another deletion is needed to enable the
    // command again.
    w.click_row(kHistoryListView, 0);
    EXPECT_TRUE(menu_choose(w, Cmd::delete_item));
    ASSERT_TRUE(menu_enabled(w, Cmd::load_original_list));
    EXPECT_TRUE(menu_choose(w, Cmd::load_original_list));
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "UNABLE TO FIND A FILE CONTAINING ENTRIES TO THE PROGRAM");
    // Seven entries came from the file and one was deleted since. A failed load that emptied the
    // list first would leave 0.
    EXPECT_EQ(g_history.size(), 6);
    EXPECT_EQ(column(w), (std::vector<std::string>{"x^2", "x^3"}));
    EXPECT_TRUE(g_history.unsaved_changes());
}

// The file holds one 2D entry and nothing else, while the only 3D entry exists in memory. Loading
// the file therefore empties the 3D view.
TEST_F(HistoryWindowTest, LoadOriginalListWithoutEntriesOfTheViewDisablesHistory) {
    load("-10 10 $ $ sin(x) &@ ");
    g_history.add_entry("-1", "1", "-1", "1", "x*y", 'y');
    Window& w = open(EntryKind::three_d);
    EXPECT_EQ(w.row_count(kHistoryListView), 1);
    EXPECT_TRUE(menu_choose(w, Cmd::load_original_list));
    // Only the button message with 0 is sent. The "1027" that follows a deletion of the last 3D
    // entry doesn't come here.
    EXPECT_EQ(messages, std::vector<std::string>{"1125 0"});
    EXPECT_EQ(w.row_count(kHistoryListView), 0);
}

// The keys are sent to the list widget itself, unlike press_accelerator, so this also checks that
// the list doesn't keep them from the window's commands.
TEST_F(HistoryWindowTest, KeysInTheListReachTheirCommands) {
    load(kEntries);
    Window& w = open(EntryKind::two_d);
    w.bring_to_front();
    // Keyboard focus is settled once the window is active, so the focus check below has to wait
    // for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(static_cast<QWidget*>(w.native_widget())));
    QTreeWidget* list = list_widget(w);
    EXPECT_EQ(w.focused_control(), kHistoryListView);  // the window hands its focus to the list

    // F3 does nothing while "Find Next" is grayed; Ctrl+F opens the Text Find dialog.
    QTest::keyClick(list, Qt::Key_F3);
    EXPECT_TRUE(boxes->boxes().empty());
    // Must be in place before Ctrl+F: the dialog is modal, so it has to be answered while the key
    // is still being handled.
    on_dialog([](Window& d) { d.click(kCancel); });
    QTest::keyClick(list, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialogs_seen, std::vector<int>{115});

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row_centre(w, 0));
    EXPECT_TRUE(row_commands_enabled(w));
    // Row 0 was selected by a real click, so this removes sin(x) and leaves the other two.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(column(w), (std::vector<std::string>{"x^2", "x^3"}));
    QTest::keyClick(list, Qt::Key_Delete);  // no row is selected now
    EXPECT_EQ(w.row_count(kHistoryListView), 2);

    // Enter without a selected row takes nothing; Esc closes the window and hands nothing over.
    messages.clear();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(history_window_open());
    QTest::keyClick(list, Qt::Key_Escape);
    process_events(5);
    EXPECT_FALSE(history_window_open());
    EXPECT_TRUE(messages.empty());
}

// The requester is destroyed without close_history_window being called, so the window has to
// notice on its own. The events processed afterwards give it the chance.
TEST_F(HistoryWindowTest, ADialogThatGoesWithoutClosingTheWindowTakesItAlong) {
    load(kEntries);
    open(EntryKind::two_d);
    requester->destroy();
    requester = nullptr;
    process_events(10);
    EXPECT_FALSE(history_window_open());
    // The three rows show that the new window is filled afresh and that nothing still points to
    // the requester that went.
    Window& w = open(EntryKind::two_d);  // the next History makes a new window
    EXPECT_EQ(w.row_count(kHistoryListView), 3);
}

// Mouse events are handed straight to the hooks with chosen positions, so each distance in pixels
// is exact. The entries are made in memory and no file is read.
TEST_F(HistoryWindowTest, DraggingOverTheListScrollsOneLinePerStepOfMoreThanTenPixels) {
    for (int i = 0; i < 60; ++i) {
        char formula[16];
        std::snprintf(formula, sizeof formula, "x+%d", i);
        g_history.add_entry("-1", "1", "$", "$", formula, 'y');
    }
    Window& w = open(EntryKind::two_d);
    w.move_window(40, 40, 400, 300);
    process_events(20);
    w.scroll_rows(kHistoryListView, 30);
    int top = w.top_row(kHistoryListView);
    // The steps below scroll up to three rows back, so the list must start far enough down for its
    // upper end not to interfere.
    ASSERT_GT(top, 5);

    Rect list = w.control_rect(kHistoryListView);
    MouseHookEvent e;
    e.window = w.handle();
    e.control = kHistoryListView;
    e.x = list.x + 40;
    int y0 = list.y + 100;
    // Uses the shared event by reference, so the changes to its window and control further down
    // apply to the calls after them.
    auto at = [&](EventKind kind, int y) {
        e.kind = kind;
        e.y = y;
        run_mouse_hooks(e);
    };
    at(EventKind::left_down, y0);
    // The hand cursor is the visible sign of a running drag; the later checks use the arrow as the
    // sign that it ended.
    EXPECT_EQ(current_cursor(), CursorShape::hand);
    struct Step {
        int y;
        int top;
    };
    // Distances count from the last position that scrolled. From y0, 12 scrolls and becomes the
    // new base, 24 scrolls again, 32 is only 8 further, and 35 is 11 past 24. Going back, 25 is
    // exactly 10 and does nothing, while 24 is 11 and scrolls the other way.
    const Step steps[] = {
        {y0 + 12, top - 1}, {y0 + 24, top - 2}, {y0 + 32, top - 2},  // 8 pixels: nothing
        {y0 + 35, top - 3},                                          // 11 below the last step
        {y0 + 25, top - 3}, {y0 + 24, top - 2},                      // pushed up: later rows
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.y - y0);
        at(EventKind::mouse_move, step.y);
        EXPECT_EQ(w.top_row(kHistoryListView), step.top);
    }

    // Over another window the drag ends; moves over the list then scroll nothing.
    e.window = requester->handle();
    e.control = 0;
    at(EventKind::mouse_move, y0);
    EXPECT_EQ(current_cursor(), CursorShape::arrow);
    e.window = w.handle();
    e.control = kHistoryListView;
    at(EventKind::mouse_move, y0 + 80);
    // A move of 80 pixels would scroll if the drag were still on. The row is the one the last step
    // left.
    EXPECT_EQ(w.top_row(kHistoryListView), top - 2);

    // A release ends a drag as well.
    at(EventKind::left_down, y0);
    at(EventKind::left_up, y0);
    EXPECT_EQ(current_cursor(), CursorShape::arrow);
    at(EventKind::mouse_move, y0 + 40);
    EXPECT_EQ(w.top_row(kHistoryListView), top - 2);

    // The hook goes with the window.
    at(EventKind::left_down, y0);
    // Closed in the middle of a drag, so the cursor has to be put back by the closing itself,
    // without a release.
    close_history_window();
    EXPECT_EQ(current_cursor(), CursorShape::arrow);
    // The window is gone and `w` must not be used any more. The event still carries the handle
    // taken earlier, and the call has only to pass without harm.
    at(EventKind::mouse_move, y0 + 40);
}

}  // namespace
