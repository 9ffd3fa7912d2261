// Frame windows: the menu bar, accelerators and toolbar from tables, painting into the
// client area and reading its pixels back, created controls and scroll bars.

#include "platform/frame_window.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/menu.h"
#include "platform/surface.h"
#include "platform/toolbar.h"

namespace {

constexpr int kMenu = 9101;
constexpr int kAccelerators = 9102;
constexpr int kToolbar = 9103;

struct Recorder {
    std::vector<int> commands;
    std::vector<EventKind> kinds;
    std::vector<Event> scrolls;
    bool refuse_close = false;
};

Window* make_frame(Recorder& recorder) {
    FrameWindowSpec spec;
    spec.title = "QUORVANE";
    spec.menu = kMenu;
    spec.accelerators = kAccelerators;
    spec.procedure_name = "Main Window Procedure";
    spec.width = 640;
    spec.height = 480;
    spec.procedure = [&recorder](Window& w, const Event& e) -> std::intptr_t {
        recorder.kinds.push_back(e.kind);
        switch (e.kind) {
            case EventKind::init: create_toolbar(w, kToolbar); break;
            case EventKind::command: recorder.commands.push_back(e.id); break;
            case EventKind::scroll: recorder.scrolls.push_back(e); break;
            case EventKind::paint: e.surface->fill_rect(100, 100, 110, 110, rgb(153, 0, 255)); return 0;
            case EventKind::tooltip_text:
                if (e.id == 40009) *e.reply = "FUNCTION";
                break;
            case EventKind::close: return recorder.refuse_close ? 1 : 0;
            default: break;
        }
        return 0;
    };
    return create_frame_window(spec);
}

TEST(FrameWindowTest, MenuItemsByCommandAndTopLevelEntriesByPosition) {
    Recorder recorder;
    Window* w = make_frame(recorder);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "QUORVANE");
    EXPECT_EQ(menu_top_count(*w), 4);
    EXPECT_EQ(menu_top_caption(*w, 3), "Context");
    EXPECT_EQ((menu_commands(*w)), (std::vector<int>{40009, 40032, 40003, 40126, 40114, 40046, 40052}));

    menu_set_caption(*w, 40009, "Erase Grid");
    EXPECT_EQ(menu_caption(*w, 40009), "Erase Grid");
    menu_check(*w, 40009, true);
    EXPECT_TRUE(menu_checked(*w, 40009));
    EXPECT_TRUE(menu_choose(*w, 40009));
    EXPECT_TRUE(menu_checked(*w, 40009));  // choosing leaves the mark to the program
    menu_check(*w, 40009, false);
    EXPECT_FALSE(menu_checked(*w, 40009));

    // A grayed item, a grayed entry and a grayed nested popup are not reachable; the items
    // keep their own states meanwhile.
    menu_enable(*w, 40032, false);
    EXPECT_FALSE(menu_choose(*w, 40032));
    menu_enable_top(*w, 0, false);
    EXPECT_FALSE(menu_top_enabled(*w, 0));
    EXPECT_TRUE(menu_enabled(*w, 40009));
    EXPECT_FALSE(menu_choose(*w, 40009));
    menu_enable_top(*w, 0, true);
    menu_enable_popup(*w, 1, 0, false);
    EXPECT_FALSE(menu_popup_enabled(*w, 1, 0));
    EXPECT_FALSE(menu_reachable(*w, 40003));
    EXPECT_TRUE(menu_reachable(*w, 40126));
    // A top-level command is an entry and an item at once.
    EXPECT_TRUE(menu_choose(*w, 40114));
    menu_enable_top(*w, 2, false);
    EXPECT_FALSE(menu_reachable(*w, 40114));

    EXPECT_TRUE(press_accelerator(*w, "Ctrl+A"));
    EXPECT_EQ(accelerator_command(*w, "F1"), 40109);
    EXPECT_FALSE(press_accelerator(*w, "F3"));
    EXPECT_EQ(recorder.commands, (std::vector<int>{40009, 40114, 40113}));
    w->destroy();
    process_events();
}

// The captions as the menus show them, each level in order, popups after their entry.
void shown_captions(const QList<QAction*>& actions, std::vector<std::string>& out) {
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        out.push_back(action->text().toStdString());
        if (action->menu()) shown_captions(action->menu()->actions(), out);
    }
}

TEST(FrameWindowTest, EveryMenuCaptionHasAnAccessKeyOfItsOwn) {
    Recorder recorder;
    Window* w = make_frame(recorder);
    ASSERT_NE(w, nullptr);
    auto* frame = static_cast<QMainWindow*>(w->native_widget());
    std::vector<std::string> shown;
    shown_captions(frame->menuBar()->actions(), shown);
    // Word initials first, each letter once on a level; the program still reads plain captions.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"&File", "&Two D Graph", "&Exit", "&Zoom", "&Zoom In", "&X axis", "&Restore",
                                        "&ThreeD Rotation", "&Context", "&Stretch", "&Copy To Clipboard"}));
    EXPECT_EQ(menu_caption(*w, 40009), "Two D Graph");
    EXPECT_EQ(menu_top_caption(*w, 0), "File");

    // A new caption keeps the item's key when it has that letter, else takes a free one.
    menu_set_caption(*w, 40009, "Draw The Grid");
    EXPECT_EQ(frame->menuBar()->actions()[0]->menu()->actions()[0]->text().toStdString(), "Draw &The Grid");
    menu_set_caption(*w, 40009, "Erase Grid");
    EXPECT_EQ(frame->menuBar()->actions()[0]->menu()->actions()[0]->text().toStdString(), "Erase &Grid");
    EXPECT_EQ(menu_caption(*w, 40009), "Erase Grid");

    // Alt and the key open the entry.
    w->show_window(true);
    w->bring_to_front();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), frame->menuBar()->actions()[0]->menu());
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    w->destroy();
    process_events();
}

TEST(FrameWindowTest, ToolbarButtonsByCommand) {
    Recorder recorder;
    Window* w = make_frame(recorder);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(toolbar_entries(*w), (std::vector<int>{0, 40009, 40010, 0, 40111}));
    EXPECT_TRUE(toolbar_visible(*w));
    EXPECT_EQ(toolbar_height(*w), 0);  // in the frame's toolbar area, not the client area
    toolbar_check(*w, 40010, true);
    EXPECT_TRUE(toolbar_press(*w, 40010));
    EXPECT_TRUE(toolbar_checked(*w, 40010));  // a click does not change the mark
    toolbar_enable(*w, 40111, false);
    EXPECT_FALSE(toolbar_enabled(*w, 40111));
    EXPECT_FALSE(toolbar_press(*w, 40111));
    EXPECT_EQ(toolbar_tooltip(*w, 40009), "FUNCTION");
    EXPECT_EQ(toolbar_tooltip(*w, 40010), "");
    EXPECT_EQ(recorder.commands, (std::vector<int>{40010}));

    w->show_window(true);
    process_events();
    Rect button = toolbar_button_rect(*w, 40009);
    EXPECT_GT(button.width, 0);
    Rect bar = toolbar_screen_rect(*w);
    EXPECT_EQ(toolbar_command_at(*w, bar.x + button.x + button.width / 2, bar.y + button.y + button.height / 2), 40009);
    int client_x = 0, client_y = 0;
    w->client_to_screen(client_x, client_y);
    EXPECT_GT(bar.height, 24);
    EXPECT_EQ(bar.y + bar.height, client_y);
    // Hidden, it gives its room to the client area at once.
    const int height = w->client_height();
    toolbar_show(*w, false);
    EXPECT_FALSE(toolbar_visible(*w));
    EXPECT_EQ(w->client_height(), height + bar.height);
    w->destroy();
    process_events();
}

TEST(FrameWindowTest, PaintedPixelsAreReadBack) {
    Recorder recorder;
    Window* w = make_frame(recorder);
    ASSERT_NE(w, nullptr);
    w->show_window(true);
    process_events();
    w->repaint_now();
    EXPECT_EQ(w->pixel(105, 105), rgb(153, 0, 255));
    EXPECT_EQ(w->pixel(95, 105), rgb(255, 255, 255));
    EXPECT_EQ(w->pixel(-1, 0), -1);
    EXPECT_EQ(w->pixel(w->client_width(), 0), -1);
    // Drawing outside a paint shows at once and stays until the next paint.
    w->draw_now([](Surface& s) { s.fill_rect(0, 300, 5, 305, rgb(0, 0, 254)); });
    EXPECT_EQ(w->pixel(2, 302), rgb(0, 0, 254));
    w->destroy();
    process_events();
}

TEST(FrameWindowTest, ScrollBarsAndCreatedControls) {
    Recorder recorder;
    Window* w = make_frame(recorder);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->create_control(ControlKind::vertical_scroll_bar, 1, "", {600, 0, 16, 400}));
    EXPECT_FALSE(w->create_control(ControlKind::progress_bar, 1, "", {0, 0, 400, 20}));  // the number is taken
    EXPECT_TRUE(w->create_control(ControlKind::progress_bar, 3, "", {0, 0, 400, 20}));
    EXPECT_TRUE(w->create_control(ControlKind::picture_button, 112, "TWO D GRAPH", {10, 10, 175, 115}, 9104));
    EXPECT_EQ(w->text(112), "TWO D GRAPH");
    w->click(112);
    EXPECT_EQ(recorder.commands, (std::vector<int>{112}));

    // The thumb covers the page: a canvas of 1000 with a page of 400 scrolls to 601.
    w->set_scroll_bar(1, 0, 1000, 400, 900);
    EXPECT_EQ(w->scroll_position(1), 601);
    EXPECT_EQ(w->scroll_page(1), 400);
    EXPECT_TRUE(recorder.scrolls.empty());  // the program's own changes are not reported
    w->set_position(3, 40);
    EXPECT_EQ(w->position(3), 40);
    w->destroy();
    process_events();
}

TEST(FrameWindowTest, CloseBoxDestroysUnlessTheProcedureHandlesIt) {
    Recorder recorder;
    Window* w = make_frame(recorder);
    ASSERT_NE(w, nullptr);
    WindowHandle handle = w->handle();
    recorder.refuse_close = true;
    static_cast<QWidget*>(w->native_widget())->close();
    EXPECT_NE(find_window(handle), nullptr);
    recorder.refuse_close = false;
    static_cast<QWidget*>(w->native_widget())->close();
    EXPECT_EQ(find_window(handle), nullptr);
    EXPECT_EQ(recorder.kinds.back(), EventKind::destroy);
    process_events();
}

}  // namespace
