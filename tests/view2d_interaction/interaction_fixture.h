#ifndef TESTS_VIEW2D_INTERACTION_INTERACTION_FIXTURE_H
#define TESTS_VIEW2D_INTERACTION_INTERACTION_FIXTURE_H

// The graph view's own test fixture, with every window hook of zoom, selection and the
// mouse recorded: what the menus, the cursor and the coordinate information were told.

#include <functional>
#include <vector>

#include "platform/window.h"
#include "tests/view2d/view_fixture.h"

struct HostRecord {
    int selection_cleared = 0;
    std::vector<bool> selection_made;  // whole_view of each call
    int zoom_changed = 0;
    int undo_stretch_available = 0;
    std::vector<bool> hand_cursor;  // each cursor change: hand (true) or arrow
    struct Menu {
        int x, y, popup;
    };
    std::vector<Menu> menus;
    struct Point {
        int x, y;
    };
    std::vector<Point> coordinate_points;
    std::vector<Point> scroll_positions;  // (vertical, position) as the bars were told
    int rubber_bands = 0;
};

class InteractionTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        g_stretch_history = StretchHistory{};
        GraphViewHost& h = view->host;
        h.selection_cleared = [this] { ++record.selection_cleared; };
        h.selection_made = [this](bool whole_view) { record.selection_made.push_back(whole_view); };
        h.zoom_changed = [this] { ++record.zoom_changed; };
        h.undo_stretch_available = [this] { ++record.undo_stretch_available; };
        h.set_hand_cursor = [this](bool hand) { record.hand_cursor.push_back(hand); };
        h.show_selection_menu = [this](int x, int y, int popup) { record.menus.push_back({x, y, popup}); };
        h.coordinate_information_open = [this] { return coordinate_dialog_open; };
        h.open_coordinate_information_at = [this](int x, int y) { record.coordinate_points.push_back({x, y}); };
        h.set_scroll_position = [this](bool vertical, int position) {
            record.scroll_positions.push_back({vertical ? 1 : 0, position});
        };
        // The window is the fixture's surface: what the paint left there, drawn over.
        h.draw_on_window = [this](const std::function<void(Surface&)>& draw) {
            ++record.rubber_bands;
            draw(window);
        };
    }

    // A graph over a canvas larger than the plot area both ways: y = x over -5..5 has a
    // square canvas as wide as the screen, taller than the window; zoomed in twice.
    void open_scrollable_graph() {
        open_window();
        sample("x", -5, 5);
        take_graph();
        view->zoom_command(40005);
        view->zoom_command(40005);
        record = HostRecord{};
    }

    void mouse(EventKind kind, int x, int y, int wheel_delta = 0) {
        Event e;
        e.kind = kind;
        e.x = x;
        e.y = y + view->toolbar_height;
        e.wheel_delta = wheel_delta;
        view->on_mouse(e);
    }
    // A left-button drag through the given points, released at the last.
    void drag(std::initializer_list<HostRecord::Point> path) {
        const HostRecord::Point* p = path.begin();
        mouse(EventKind::left_down, p->x, p->y);
        for (++p; p != path.end(); ++p) mouse(EventKind::mouse_move, p->x, p->y);
        mouse(EventKind::left_up, (path.end() - 1)->x, (path.end() - 1)->y);
    }

    double visible_width() const { return view->client_width - 2 * view->margin_x; }
    double visible_height() const { return view->client_height - 2 * view->margin_y; }

    HostRecord record;
    bool coordinate_dialog_open = false;
};

#endif
