// The title page as the user meets it: the picture centred under the toolbar, the
// tooltips of its curves read from the pixels under the pointer, the buttons' tooltips,
// and the help pages that right clicks and F1 ask for.

#include "shell/title_page.h"

#include <optional>

#include "platform/application.h"
#include "platform/menu.h"
#include "platform/mouse_hook.h"
#include "platform/screen.h"
#include "platform/toolbar.h"
#include "program_fixture.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/settings.h"
#include "view2d/graph_view.h"

namespace {

// Builds the event a mouse hook would get for a client point, with the control under it looked up
// from the window. The screen position simply repeats the client one, so a test that depends on
// the real screen position has to overwrite it, as the toolbar help test does.
MouseHookEvent pointer_at(int x, int y, EventKind kind = EventKind::mouse_move) {
    MouseHookEvent e;
    e.kind = kind;
    e.window = g_main.window->handle();
    e.control = g_main.window->control_at(x, y);
    e.x = x;
    e.y = y;
    e.screen_x = x;
    e.screen_y = y;
    return e;
}

// A point of the client area itself (not under a button or the toolbar) with that tooltip.
std::optional<MouseHookEvent> point_of_curve(const std::string& tooltip) {
    Window& w = *g_main.window;
    // Scans row by row from below the toolbar and returns the first match. An empty tooltip finds
    // a point whose colour belongs to no curve; nullopt means that no pixel matched.
    for (int y = toolbar_height(w); y < w.client_height(); ++y) {
        for (int x = 0; x < w.client_width(); ++x) {
            std::int64_t colour = w.pixel(x, y);
            // A negative pixel value is not a colour and is ruled out before the cast; a point
            // under a button is passed over even when its colour fits.
            if (colour >= 0 && title_tooltip_for_colour(static_cast<Colour>(colour)) == tooltip &&
                w.control_at(x, y) == 0)
                return pointer_at(x, y);
        }
    }
    return std::nullopt;
}

TEST_F(ProgramTest, ThePictureIsCentredUnderTheToolbar) {
    start();
    const GraphView& view = g_screen_view;
    // Half of the leftover space goes on the left and top. The division drops the remainder, so 5
    // spare pixels put 2 on the left and 3 on the right.
    int left = (pixel_int(view.client_width) - kTitlePictureWidth) / 2;
    int top = (pixel_int(view.client_height) - kTitlePictureHeight) / 2 + view.toolbar_height;
    // The toolbar lies in the frame's toolbar area, above the client area.
    EXPECT_EQ(view.toolbar_height, 0);
    const Rect bar = toolbar_screen_rect(*g_main.window);
    int client_top_x = 0, client_top_y = 0;
    g_main.window->client_to_screen(client_top_x, client_top_y);
    EXPECT_GT(bar.height, 24);
    EXPECT_LE(bar.y + bar.height, client_top_y);
    // The picture's grey border runs along its edges.
    EXPECT_EQ(g_main.window->pixel(left + 200, top), rgb(180, 180, 180));
    EXPECT_EQ(g_main.window->pixel(left, top + 100), rgb(180, 180, 180));
    // The last column of the picture is left + width - 1. The next check takes the pixel just
    // outside the left edge, which proves that the border starts at left and not earlier.
    EXPECT_EQ(g_main.window->pixel(left + kTitlePictureWidth - 1, top + 100), rgb(180, 180, 180));
    EXPECT_EQ(g_main.window->pixel(left - 1, top + 100), rgb(255, 255, 255));
}

TEST_F(ProgramTest, TheCurvesOfThePictureNameThemselves) {
    start();
    // Each tooltip is first used to find a pixel of its curve, then the hook has to turn that
    // pixel back into the same tooltip.
    for (const char* tooltip : {"(sin(x)/x*80)", "DERIVATIVE (sin(x)/x*80)", "(sin(x)*x+10)"}) {
        SCOPED_TRACE(tooltip);
        std::optional<MouseHookEvent> at = point_of_curve(tooltip);
        ASSERT_TRUE(at.has_value());
        run_mouse_hooks(*at);
        EXPECT_EQ(g_main.graph_tooltip->text(), tooltip);
    }
    // The text changes as soon as the hook has run, but the tooltip is looked for on the screen
    // only after events have been processed. Hiding it below needs no such wait.
    process_events(30);
    EXPECT_TRUE(g_main.graph_tooltip->on_screen());
    std::optional<MouseHookEvent> white = point_of_curve("");
    ASSERT_TRUE(white.has_value());
    run_mouse_hooks(*white);
    EXPECT_EQ(g_main.graph_tooltip->text(), "");
    EXPECT_FALSE(g_main.graph_tooltip->on_screen());
}

TEST_F(ProgramTest, TheButtonsHaveTheirTooltips) {
    start();
    Window& w = *g_main.window;
    struct Case {
        int button;
        const char* text;
    } cases[] = {
        {Command::two_d_button, "Click Here To Begin"},
        {Command::equation_button, "Click Here To Begin"},
        {Command::three_d_button, "Click Here To Begin"},
        {Command::web_page_button, "Click Here To See Our Webpage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Rect r = w.control_rect(c.button);
        run_mouse_hooks(pointer_at(r.x + r.width / 2, r.y + r.height / 2));
        EXPECT_EQ(g_main.button_tooltip->text(), c.text);
    }
    process_events(30);
    EXPECT_TRUE(g_main.button_tooltip->on_screen());
    run_mouse_hooks(pointer_at(w.client_width() / 2, w.client_height() - 30));  // off the buttons
    EXPECT_EQ(g_main.button_tooltip->text(), "");
}

TEST_F(ProgramTest, ToolbarTooltipsComeFromTheMainWindow) {
    start();
    show_two_d_function();
    Window& w = *g_main.window;
    for (int command : toolbar_entries(w)) {
        if (command == 0) continue;
        SCOPED_TRACE(command);
        EXPECT_EQ(toolbar_tooltip(w, command), toolbar_text(command));
        // Two empty strings would pass the comparison above, so the text is also required to be
        // there.
        EXPECT_FALSE(toolbar_tooltip(w, command).empty());
    }
}

TEST_F(ProgramTest, RightClicksOnTheToolbarOpenTheButtonsHelp) {
    start();
    Window& w = *g_main.window;
    Rect bar = toolbar_screen_rect(w);
    ASSERT_GT(bar.width, 0);
    // Button rectangles are relative to the toolbar, so the screen position is the toolbar's
    // corner plus the button's centre. The page list is emptied before each click, so an empty
    // result means that this click opened nothing, as for print below.
    auto right_click = [&](int command) {
        Rect r = toolbar_button_rect(w, command);
        MouseHookEvent e = pointer_at(r.x + r.width / 2, r.y + r.height / 2, EventKind::right_up);
        e.screen_x = bar.x + e.x;
        e.screen_y = bar.y + e.y;
        help_pages.clear();
        run_mouse_hooks(e);
        return help_pages.empty() ? std::string() : help_pages.back();
    };
    // The buttons are disabled on the title page; their help is there all the same.
    EXPECT_EQ(right_click(Command::switch_functions), "file29.htm#switch");
    EXPECT_EQ(right_click(Command::add_function), "file29.htm");
    EXPECT_EQ(right_click(Command::two_d_graph), "file11.htm");
    EXPECT_EQ(right_click(Command::mouse_select), "file30.htm");
    EXPECT_EQ(right_click(Command::restore), "file22.htm");
    EXPECT_EQ(right_click(Command::print), "");
    EXPECT_EQ(right_click(Command::return_to_title_button), "");
}

TEST_F(ProgramTest, RightClicksOnTheTitleButtonsAndF1OpenHelp) {
    start();
    Window& w = *g_main.window;
    for (auto [button, page] :
         {std::pair{Command::two_d_button, "file11.htm"}, std::pair{Command::three_d_button, "file12.htm"},
          std::pair{Command::equation_button, "file17.htm"}}) {
        SCOPED_TRACE(button);
        help_pages.clear();
        Event menu;
        menu.kind = EventKind::context_menu;
        menu.id = button;
        // The context menu event goes straight to the window procedure with the button's id; no
        // mouse position is involved.
        main_window_procedure(w, menu);
        EXPECT_EQ(help_pages, (std::vector<std::string>{page}));
    }
    help_pages.clear();
    EXPECT_TRUE(press_accelerator(w, "F1"));
    EXPECT_EQ(help_pages, (std::vector<std::string>{"file16.htm"}));
    EXPECT_TRUE(menu_choose(w, Command::help_topics));
    // Only the last page is compared, because the one from F1 is still in the list.
    EXPECT_EQ(help_pages.back(), "file16.htm");
    // The web page button.
    w.click(Command::web_page_button);
    EXPECT_EQ(web_pages, (std::vector<std::string>{kMakerWebPage}));
}

}  // namespace
