// The states of the menus and the toolbar in each mode, the selection rule before
// commands, the zoom states, and the commands that change the mode or the curves.

#include "shell/mode_states.h"

#include <string>
#include <vector>

#include "analysis/curve_data.h"
#include "formula/formula_store.h"
#include "platform/menu.h"
#include "platform/toolbar.h"
#include "program_fixture.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"

namespace {

// The values index the strings in the tables below and kModeNames, so their order must match the
// order of the characters there: column 1 of "GEGG" is the 2D state.
// EveryModeSetsTheMenusAndToolbarOfItsTable also walks the modes in this order.
enum ModeColumn { kEntry, kTwoD, kEquation, kThreeD };

// One row of the item table: per mode 'E' enabled, 'G' grayed, '-' not set; and 'c'
// checked, 'u' unchecked, '-' not set.
struct ItemRow {
    int command;
    const char* enabled;  // entry, 2D, equation, 3D
    const char* checked;
};

// A '-' skips the check for that mode instead of expecting a value. For add_function, "GEGG"
// expects the item enabled in 2D and grayed in the three other modes, while "----" leaves its
// check mark untested. The first three rows form a radio group: in each graph mode one of them
// expects 'c' and the other two 'u'.
constexpr ItemRow kItems[] = {
    {Command::two_d_graph, "-E-E", "-cuu"},
    {Command::equation, "---E", "-ucu"},
    {Command::three_d_graph, "---E", "-uuc"},
    {Command::add_function, "GEGG", "----"},
    {Command::switch_functions, "G-GG", "----"},
    {Command::save_as_file, "GEEE", "----"},
    {Command::print, "GEEE", "----"},
    {Command::return_to_title, "EEEE", "----"},
    {Command::exit, "---E", "----"},
    {Command::math_dialog, "-EEG", "----"},
    {Command::erase_integral, "-GGG", "----"},
    {Command::erase_derivative, "-GGG", "----"},
    {Command::unmark_indefinite, "-GGG", "----"},
    {Command::two_d_customization, "-E-G", "----"},
    {Command::grid_properties, "-EEE", "----"},
    {Command::three_d_customization, "-GGE", "----"},
    {Command::drawing_process, "GGGE", "----"},
    {Command::restore, "-GG-", "----"},
};

// Top-level entries: File, Selection, Zoom, Grid, Math, Customization, ThreeD Rotation, Help.
constexpr const char* kEntries[] = {"10000001", "10111101", "10111101", "10011111"};

// Toolbar buttons enabled per mode.
struct ButtonRow {
    int command;
    const char* enabled;  // entry, 2D, equation, 3D
};

// Unlike kItems this table has no '-', so each button is checked in each mode. Switch Functions,
// Copy and Restore are "0000" because the test adds no second function, makes no selection and
// does not zoom; other tests below cover them enabled or disabled by those actions.
constexpr ButtonRow kButtons[] = {
    {Command::two_d_graph, "1111"},   {Command::equation, "1111"},
    {Command::three_d_graph, "1111"}, {Command::return_to_title_button, "1111"},
    {Command::add_function, "0100"},  {Command::switch_functions, "0000"},
    {Command::copy, "0000"},          {Command::restore, "0000"},
    {Command::save_as_file, "0111"},  {Command::print, "0111"},
    {Command::mouse_move, "0111"},    {Command::mouse_select, "0111"},
    {Command::grid, "0111"},          {Command::calculator, "0111"},
    {Command::math_dialog, "0110"},   {Command::zoom_in_both, "0111"},
    {Command::zoom_out_both, "0111"}, {Command::rotate_right, "0001"},
    {Command::rotate_left, "0001"},   {Command::drawing_process, "0001"},
};

// Indexed by ModeColumn; the text only labels a failure with the mode it came from.
const char* kModeNames[] = {"no graph yet", "2D", "equation", "3D"};

// Goes through the modes in one running program, so a state that a mode forgets to set shows up as
// a leftover of the mode before it. Each pass clears the old graph values, enters the mode, then
// compares the menu bar, the items, the buttons and the captions with the tables.
TEST_F(ProgramTest, EveryModeSetsTheMenusAndToolbarOfItsTable) {
    start();
    Window& w = *g_main.window;
    // kEntry has to come first: start() ends on the title page, and the title-page button is what
    // leaves it without a graph.
    for (ModeColumn mode : {kEntry, kTwoD, kEquation, kThreeD}) {
        SCOPED_TRACE(kModeNames[mode]);
        // Each mode replaces the graph of the one before, as a new computation does.
        g_curves.function_count = 0;
        // -1 stands for no equation, the same value that reset_program_state and the return to the
        // title page leave; the function count uses 0 for that.
        g_curves.solution_count = -1;
        g_screen_view.three_d_graph = 0;
        switch (mode) {
            case kEntry: on_command(Command::two_d_button); break;  // the dialog is cancelled: no graph yet
            case kTwoD: show_two_d_function(); break;
            case kEquation: show_equation(); break;
            case kThreeD: show_three_d(); break;
        }
        // Checked before the tables, so a wrong mode is reported as such and not only as a series
        // of wrong menu states.
        EXPECT_EQ(current_mode(), mode == kEntry      ? Mode::no_graph
                                  : mode == kTwoD     ? Mode::two_d
                                  : mode == kEquation ? Mode::equation
                                                      : Mode::three_d);
        // The position in the menu bar is also the index of the character in kEntries. With
        // "10000001" for kEntry, only position 0 (File) and position 7 (Help) may be enabled.
        for (int position = 0; position < 8; ++position) {
            SCOPED_TRACE(menu_top_caption(w, position));
            EXPECT_EQ(menu_top_enabled(w, position), kEntries[mode][position] == '1');
        }
        for (const ItemRow& row : kItems) {
            SCOPED_TRACE(row.command);
            if (row.enabled[mode] != '-') {
                EXPECT_EQ(menu_enabled(w, row.command), row.enabled[mode] == 'E');
            }
            if (row.checked[mode] != '-') {
                EXPECT_EQ(menu_checked(w, row.command), row.checked[mode] == 'c');
            }
        }
        for (const ButtonRow& row : kButtons) {
            SCOPED_TRACE(row.command);
            EXPECT_EQ(toolbar_enabled(w, row.command), row.enabled[mode] == '1');
        }
        // Without a graph the test makes no claim about the check marks of the two mouse buttons;
        // the table already expects them disabled there.
        if (mode != kEntry) {
            // The graph modes start with Move Screen.
            EXPECT_TRUE(toolbar_checked(w, Command::mouse_move));
            EXPECT_FALSE(toolbar_checked(w, Command::mouse_select));
        }
        // No step of this test turns the grid on, so the caption has to offer drawing it in each
        // mode.
        EXPECT_EQ(menu_caption(w, Command::grid), "Draw Grid");
        EXPECT_EQ(menu_caption(w, Command::equation), "Equation with 2 Variables");
    }
}

}  // namespace

namespace {

// Makes the round trip from the title page and back once for each of the three buttons. The
// fixture's dialog driver cancels the dialog that a button opens, so the program ends up off the
// title page but without a graph.
TEST_F(ProgramTest, TheTitlePageButtonsLeaveTheTitlePage) {
    start();
    Window& w = *g_main.window;
    for (int button : {Command::two_d_button, Command::equation_button, Command::three_d_button}) {
        SCOPED_TRACE(button);
        // The precondition of each pass: start() provides it for the first button, and the return
        // at the end of the loop body for the next ones. An ASSERT, because the checks after it
        // mean nothing from another mode.
        ASSERT_EQ(current_mode(), Mode::title_page);
        on_command(button);
        EXPECT_EQ(current_mode(), Mode::no_graph);
        EXPECT_EQ(g_screen_view.title_picture, nullptr);
        EXPECT_FALSE(w.visible(Command::two_d_button));
        EXPECT_FALSE(w.visible(Command::web_page_button));
        EXPECT_TRUE(menu_top_enabled(w, 0));
        EXPECT_TRUE(toolbar_enabled(w, Command::return_to_title_button));
        on_command(Command::return_to_title_button);
        EXPECT_EQ(current_mode(), Mode::title_page);
        EXPECT_TRUE(w.visible(Command::two_d_button));
    }
}

// Runs real commands through on_command with a selection in place and looks at whether it
// survives. Going through on_command directly also reaches commands whose menu item is grayed at
// that moment, such as erase_derivative, which has no derivative to erase here.
TEST_F(ProgramTest, CommandsClearASelectionUnlessTheyWorkOnIt) {
    start();
    show_two_d_function();
    Window& w = *g_main.window;
    // The commands that work on the selection keep it; Stretch and Undo Stretch use it up
    // themselves afterwards, so they are only looked up here.
    for (int command : {Command::selection_stretch, Command::stretch, Command::undo_stretch})
        EXPECT_TRUE(command_keeps_selection(command));
    const int keeping[] = {Command::print,
                           Command::save_as_file,
                           Command::selection_print,
                           Command::selection_save,
                           Command::copy,
                           Command::help_topics,
                           Command::selection_print_3d,
                           Command::selection_save_3d,
                           Command::selection_copy_3d};
    const int clearing[] = {Command::grid,         Command::two_d_graph,     Command::math_dialog,
                            Command::mouse_select, Command::zoom_in_both,    Command::restore,
                            Command::help_key,     Command::erase_derivative};
    // Both steps are needed: the rectangle is what has_selection() looks at, and
    // state_selection_made enables the Selection entry that the loop over the clearing commands
    // asserts. The argument false means a dragged selection, not Select All.
    auto select = [&] {
        g_screen_view.selection = SelectionRect{100, 200, 100, 200};
        state_selection_made(false);
    };
    for (int command : keeping) {
        SCOPED_TRACE(command);
        // Selects anew for each command, so that one command which drops the selection does not
        // fail the ones after it.
        select();
        on_command(command);
        EXPECT_TRUE(g_screen_view.has_selection());
    }
    for (int command : clearing) {
        SCOPED_TRACE(command);
        select();
        // Position 1 is the Selection entry. It must be enabled before the command, or finding it
        // disabled afterwards would prove nothing.
        ASSERT_TRUE(menu_top_enabled(w, 1));
        on_command(command);
        EXPECT_FALSE(g_screen_view.has_selection());
        EXPECT_FALSE(menu_top_enabled(w, 1));
        EXPECT_FALSE(menu_enabled(w, Command::copy));
        EXPECT_FALSE(toolbar_enabled(w, Command::copy));
    }
}

// Calls the state functions directly and sets no rectangle, so it tests only how the menu and
// toolbar answer to the argument, the stretch count and the mode.
TEST_F(ProgramTest, SelectionStates) {
    start();
    show_two_d_function();
    Window& w = *g_main.window;
    state_selection_made(false);  // a dragged selection
    EXPECT_TRUE(menu_top_enabled(w, 1));
    EXPECT_TRUE(menu_enabled(w, Command::stretch));
    EXPECT_TRUE(menu_enabled(w, Command::copy));
    EXPECT_TRUE(toolbar_enabled(w, Command::copy));
    state_selection_made(true);  // Ctrl+A: nothing to stretch
    EXPECT_FALSE(menu_enabled(w, Command::stretch));
    // While stretches can be undone the Selection entry stays.
    g_stretch_history.count = 1;
    // One stretch is left in the history, so clearing the selection grays Stretch but keeps the
    // entry through which Undo Stretch is reached. The second call, with a count of 0, has to gray
    // the entry too.
    state_selection_cleared();
    EXPECT_TRUE(menu_top_enabled(w, 1));
    EXPECT_FALSE(menu_enabled(w, Command::stretch));
    g_stretch_history.count = 0;
    state_selection_cleared();
    EXPECT_FALSE(menu_top_enabled(w, 1));
    EXPECT_FALSE(menu_enabled(w, Command::undo_stretch));
    show_three_d();
    state_selection_made(false);
    EXPECT_FALSE(menu_enabled(w, Command::stretch));  // no Stretch in the 3D mode
}

// Sets the zoom factors directly and lets state_zoom derive the states, which reaches the limits
// without repeating a command many times.
TEST_F(ProgramTest, ZoomStatesFollowTheLimits) {
    start();
    show_two_d_function();
    Window& w = *g_main.window;
    // The limits are 65536 (2 to the 16th) for zooming in and 0.00390625 (1/256) for zooming out,
    // each axis on its own. The flags give what is still allowed: at {65536, 1} only zooming in on
    // x is barred, and at {0.00390625, 2} only zooming out on x.
    struct Case {
        double zoom_x, zoom_y;
        bool in_x, in_y, out_x, out_y;
    } cases[] = {
        {1, 1, true, true, true, true},
        {65536, 1, false, true, true, true},
        {65536, 65536, false, false, true, true},
        {0.00390625, 2, true, true, false, true},
        {0.00390625, 0.00390625, true, true, false, false},
    };
    for (const Case& c : cases) {
        // Packs both factors into one number for the failure message: {65536, 1} is shown as
        // 65536001.
        SCOPED_TRACE(c.zoom_x * 1000 + c.zoom_y);
        g_screen_view.zoom_x = c.zoom_x;
        g_screen_view.zoom_y = c.zoom_y;
        state_zoom();
        EXPECT_EQ(menu_enabled(w, Command::zoom_in_x), c.in_x);
        EXPECT_EQ(menu_enabled(w, Command::zoom_in_y), c.in_y);
        // Zooming both axes needs room on both, while the popup checked below stays open as long
        // as one axis has room. For {65536, 1} the "both" item is grayed but the popup is enabled.
        EXPECT_EQ(menu_enabled(w, Command::zoom_in_both), c.in_x && c.in_y);
        EXPECT_EQ(toolbar_enabled(w, Command::zoom_in_both), c.in_x && c.in_y);
        // Entry 2 of the menu bar is Zoom; its popup 0 holds the zoom-in items and popup 1 the
        // zoom-out items.
        EXPECT_EQ(menu_popup_enabled(w, 2, 0), c.in_x || c.in_y);
        EXPECT_EQ(menu_enabled(w, Command::zoom_out_x), c.out_x);
        EXPECT_EQ(menu_enabled(w, Command::zoom_out_y), c.out_y);
        EXPECT_EQ(menu_enabled(w, Command::zoom_out_both), c.out_x && c.out_y);
        EXPECT_EQ(toolbar_enabled(w, Command::zoom_out_both), c.out_x && c.out_y);
        EXPECT_EQ(menu_popup_enabled(w, 2, 1), c.out_x || c.out_y);
        // One axis away from 1 is enough to offer Restore. The exact comparison is sound because
        // the factors are the literals of the table, not computed values.
        bool zoomed = c.zoom_x != 1 || c.zoom_y != 1;
        EXPECT_EQ(menu_enabled(w, Command::restore), zoomed);
        EXPECT_EQ(toolbar_enabled(w, Command::restore), zoomed);
    }
}

// Turns the grid on by the command and off by the toolbar button, so both routes must toggle the
// same state and update the caption and the check mark.
TEST_F(ProgramTest, GridCaptionAndButtonFollowTheGrid) {
    start();
    show_two_d_function();
    Window& w = *g_main.window;
    on_command(Command::grid);
    EXPECT_EQ(g_screen_view.grid_on, 1);
    EXPECT_EQ(menu_caption(w, Command::grid), "Erase Grid");
    EXPECT_TRUE(toolbar_checked(w, Command::grid));
    EXPECT_EQ(toolbar_tooltip(w, Command::grid), "ERASE GRID");
    EXPECT_TRUE(toolbar_press(w, Command::grid));
    EXPECT_EQ(g_screen_view.grid_on, 0);
    EXPECT_EQ(menu_caption(w, Command::grid), "Draw Grid");
    EXPECT_FALSE(toolbar_checked(w, Command::grid));
}

// First plants a derivative, an integral, an indefinite mark and a zoom that belong to the old
// first function, then switches and expects the curves exchanged and all of those gone. The second
// half erases the added function.
TEST_F(ProgramTest, SwitchFunctionsExchangesTheCurvesAndResetsTheView) {
    start();
    show_two_d_function();
    show_second_function();
    // show_second_function only fills in the values; this call brings the menu and toolbar in line
    // with them, so it has to come after.
    second_function_added();
    Window& w = *g_main.window;
    EXPECT_EQ(menu_caption(w, Command::add_function), "Erase Another Function");
    EXPECT_EQ(toolbar_tooltip(w, Command::add_function), "ERASE SECOND FUNCTION");
    EXPECT_TRUE(toolbar_checked(w, Command::add_function));
    // Any points would do here, since only the reset of the count is checked: 200 for the 201
    // points of the function, down to 0 after the switch.
    g_curves.derivative = g_curves.function;
    g_curves.derivative_count = g_curves.function_count - 1;
    g_screen_view.zoom_x = 4;
    g_screen_view.zoom_y = 0.5;
    g_screen_view.indefinite_marked = 1;
    set_integral_shown(1);
    // Enabled by hand because the values above were set without their commands. Otherwise the
    // items would still be grayed from the 2D state, and the loop after the switch would pass
    // without testing anything.
    menu_enable(w, Command::erase_derivative, true);
    menu_enable(w, Command::unmark_indefinite, true);

    ASSERT_TRUE(menu_choose(w, Command::switch_functions));
    EXPECT_STREQ(g_first_function_text, "-x+0.5");
    EXPECT_STREQ(g_second_function_text, "x");
    // The first point is at x = -1. The new first function gives -(-1) + 0.5 = 1.5 there, and the
    // old one, now second, gives -1.
    EXPECT_DOUBLE_EQ(g_curves.function[0].y, 1.5);
    EXPECT_DOUBLE_EQ(g_curves.second_function[0].y, -1);
    // The vertical range moves with the curve: -0.5 is the minimum that show_second_function
    // stored for the second function.
    EXPECT_DOUBLE_EQ(g_curves.y_min, -0.5);
    EXPECT_EQ(g_screen_view.zoom_x, 1);
    EXPECT_EQ(g_screen_view.zoom_y, 1);
    EXPECT_EQ(g_curves.derivative_count, 0);
    EXPECT_EQ(g_screen_view.integral_shown, 0);
    EXPECT_EQ(g_screen_view.indefinite_marked, 0);
    for (int command : {Command::erase_integral, Command::erase_derivative, Command::unmark_indefinite})
        EXPECT_FALSE(menu_enabled(w, command));

    // With a second function, "Add Another Function" erases it.
    on_command(Command::add_function);
    EXPECT_EQ(g_curves.second_function_count, 0);
    EXPECT_EQ(menu_caption(w, Command::add_function), "Add Another Function");
    EXPECT_FALSE(menu_enabled(w, Command::switch_functions));
    EXPECT_FALSE(toolbar_enabled(w, Command::switch_functions));
    EXPECT_FALSE(toolbar_checked(w, Command::add_function));
    EXPECT_EQ(toolbar_tooltip(w, Command::add_function), "ADD SECOND FUNCTION");
}

// Leaves from 2D with a second function and the grid on, then from an equation and from a 3D
// graph, and expects the values of each to be dropped.
TEST_F(ProgramTest, ReturnToTitlePageDiscardsEveryGraph) {
    start();
    show_two_d_function();
    show_second_function();
    second_function_added();
    on_command(Command::grid);
    Window& w = *g_main.window;
    ASSERT_TRUE(toolbar_press(w, Command::return_to_title_button));
    EXPECT_EQ(current_mode(), Mode::title_page);
    EXPECT_EQ(g_curves.function_count, 0);
    EXPECT_EQ(g_curves.second_function_count, 0);
    EXPECT_EQ(g_screen_view.grid_on, 0);
    EXPECT_EQ(menu_caption(w, Command::grid), "Draw Grid");
    EXPECT_EQ(menu_caption(w, Command::add_function), "Add Another Function");
    EXPECT_NE(g_screen_view.title_picture, nullptr);
    EXPECT_TRUE(w.visible(Command::three_d_button));
    // Goes through the whole menu instead of a list, so an item added later is covered too: on the
    // title page only Help Topics and About may be reachable.
    for (int command : menu_commands(w)) {
        SCOPED_TRACE(command);
        EXPECT_EQ(menu_reachable(w, command), command == Command::help_topics || command == Command::about);
    }
    for (int command : toolbar_entries(w)) {
        // An entry of 0 names no command, so there is no button state to ask for.
        if (command != 0) {
            EXPECT_FALSE(toolbar_enabled(w, command));
        }
    }

    // The last two rounds leave by the menu command, the first one by the toolbar button; both
    // must discard the graph.
    show_equation();
    on_command(Command::return_to_title);
    EXPECT_EQ(g_curves.solution_count, -1);
    show_three_d();
    on_command(Command::return_to_title);
    EXPECT_EQ(g_screen_view.three_d_graph, 0);
    EXPECT_EQ(current_mode(), Mode::title_page);
}

// The two buttons exclude each other: mouse_mode 1 is selecting, 0 is moving. Pressing select
// first matters, since Move Screen is already checked when a graph mode starts.
TEST_F(ProgramTest, MouseModesCheckTheirButtons) {
    start();
    show_two_d_function();
    Window& w = *g_main.window;
    ASSERT_TRUE(toolbar_press(w, Command::mouse_select));
    EXPECT_EQ(g_screen_view.mouse_mode, 1);
    EXPECT_TRUE(toolbar_checked(w, Command::mouse_select));
    EXPECT_FALSE(toolbar_checked(w, Command::mouse_move));
    ASSERT_TRUE(toolbar_press(w, Command::mouse_move));
    EXPECT_EQ(g_screen_view.mouse_mode, 0);
    EXPECT_TRUE(toolbar_checked(w, Command::mouse_move));
    EXPECT_FALSE(toolbar_checked(w, Command::mouse_select));
}

}  // namespace

namespace {

// One step doubles the factor of each axis, here from 1 to 2. The zoom comes from the menu and the
// restore from the toolbar, and the state of Restore must follow on both.
TEST_F(ProgramTest, ZoomInBothZoomsBothAxesAndOffersRestore) {
    start();
    show_two_d_function();
    Window& w = *g_main.window;
    ASSERT_TRUE(menu_choose(w, Command::zoom_in_both));
    EXPECT_EQ(g_screen_view.zoom_x, 2);
    EXPECT_EQ(g_screen_view.zoom_y, 2);
    EXPECT_TRUE(menu_enabled(w, Command::restore));
    EXPECT_TRUE(toolbar_enabled(w, Command::restore));
    ASSERT_TRUE(toolbar_press(w, Command::restore));
    EXPECT_EQ(g_screen_view.zoom_x, 1);
    EXPECT_FALSE(menu_enabled(w, Command::restore));
}

// Takes the real route of the Ctrl+A key, where SelectionStates passes the same case to
// state_selection_made as an argument. The selection covers everything, so Copy is offered but
// Stretch is not.
TEST_F(ProgramTest, SelectAllLeavesNothingToStretch) {
    start();
    show_two_d_function();
    Window& w = *g_main.window;
    ASSERT_TRUE(toolbar_press(w, Command::mouse_select));
    ASSERT_TRUE(press_accelerator(w, "Ctrl+A"));
    EXPECT_TRUE(g_screen_view.has_selection());
    EXPECT_TRUE(menu_top_enabled(w, 1));
    EXPECT_FALSE(menu_enabled(w, Command::stretch));
    EXPECT_TRUE(menu_enabled(w, Command::copy));
    EXPECT_TRUE(toolbar_enabled(w, Command::copy));
}

}  // namespace
