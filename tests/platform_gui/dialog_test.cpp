// The dialog host: a template's numbered controls, the events a procedure gets from them,
// modal results, modeless pages and the close rules.

#include "platform/dialog.h"

#include <QObject>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

// Builds dialogs from numbered templates and plays the user's part in code, then checks which
// events reached the dialog procedure. run_dialog blocks until the dialog ends, so modal tests
// first install a driver, which gets the open window and acts on it. Modeless dialogs from
// create_dialog are worked on directly and ended by the test. In several tests logging() builds a
// procedure that turns events into text lines, and the test looks for those lines afterwards. The
// driver and the procedure guard stay installed until they are replaced, so both are cleared after
// use.
constexpr int kAllControls = 9001;
constexpr int kPage = 9002;

// What a procedure saw, one line per event: "init 7", "command 1000 text", ...
struct Log {
    std::vector<std::string> lines;
    // Compares whole lines, so "command 1 clicked" is not found in "command 1000 clicked". It
    // tells neither how often nor in which order a line came.
    bool has(const std::string& line) const {
        for (const auto& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
};

const char* code_name(Notification code) {
    switch (code) {
        case Notification::clicked: return "clicked";
        case Notification::text_changed: return "text";
        case Notification::selection_changed: return "selection";
        case Notification::updown_changed: return "updown";
        case Notification::list_clicked: return "list_click";
        case Notification::list_double_clicked: return "list_double";
        case Notification::list_selection_changed: return "list_selection";
        case Notification::tab_changed: return "tab";
        // Codes without a name of their own, such as list_key_down, are still logged, as "other".
        default: return "other";
    }
}

// Makes a procedure that writes one line for each event it knows and then passes every event to
// the optional extra function. The log is held by reference and must outlive the dialog; the extra
// function is copied. The result is 0 for every event.
Procedure logging(Log& log, std::function<void(Window&, const Event&)> extra = {}) {
    return [&log, extra](Window& w, const Event& e) -> std::intptr_t {
        switch (e.kind) {
            // The lparam of init is the number given when the dialog was started, so a start with
            // 7 logs "init 7".
            case EventKind::init: log.lines.push_back("init " + std::to_string(e.lparam)); break;
            case EventKind::command:
                log.lines.push_back("command " + std::to_string(e.id) + " " + code_name(e.code));
                break;
            case EventKind::notify:
                log.lines.push_back("notify " + std::to_string(e.id) + " " + code_name(e.code) + " " +
                                    std::to_string(e.value));
                break;
            case EventKind::scroll:
                log.lines.push_back("scroll " + std::to_string(e.id) + " " + std::to_string(e.value));
                break;
            case EventKind::user:
                log.lines.push_back("user " + std::to_string(e.id) + " " + std::to_string(e.wparam));
                break;
            case EventKind::timer: log.lines.push_back("timer " + std::to_string(e.id)); break;
            case EventKind::destroy: log.lines.push_back("destroy"); break;
            // Other kinds, such as paint, leave no line, but still reach the extra function.
            default: break;
        }
        // Runs after the event is logged, so if it ends the dialog, the line for the click comes
        // before "destroy".
        if (extra) extra(w, e);
        return 0;
    };
}

class DialogTest : public ::testing::Test {
protected:
    // Drivers capture locals of their test by reference, so one left installed would refer to dead
    // variables when a later test runs a dialog.
    void TearDown() override { set_dialog_driver({}); }
};

TEST_F(DialogTest, ControlsOfTheTemplateAreReachedByNumber) {
    Log log;
    std::intptr_t result = -5;
    // The driver must be in place before run_dialog, which doesn't return while the dialog is
    // open. The checks inside it therefore run in the middle of that call.
    set_dialog_driver([&](Window& w) {
        EXPECT_EQ(w.template_number(), kAllControls);
        EXPECT_EQ(w.title(), "All Controls");
        for (int id :
             {1, 2, 1000, 1001, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015}) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(w.has_control(id));
        }
        EXPECT_EQ(w.control_kind(1009), ControlKind::list_view);
        EXPECT_EQ(w.control_kind(1011), ControlKind::up_down);
        EXPECT_EQ(w.control_kind(1010), ControlKind::edit);  // the up-down's buddy box
        EXPECT_EQ(w.control_kind(1015), ControlKind::canvas);

        // Edit boxes: texts, limits and selection.
        w.set_text_limit(1000, 5);
        // Typing stops at the limit of five characters, so ")+1" is lost. It counts as the user's
        // action, and the log is searched for its text event at the end.
        w.type_text(1000, "sin(x)+1");
        EXPECT_EQ(w.text(1000), "sin(x");
        w.select_text(1000, 1, 3);
        EXPECT_EQ(w.text(1001), "Y =");
        w.set_text(1001, "0=");
        EXPECT_EQ(w.text(1001), "0=");

        // Check boxes and radio buttons.
        w.set_checked(1003, true);
        EXPECT_TRUE(w.checked(1003));
        // The first two numbers give the group and the third the button to check; the others in
        // the group are cleared.
        w.check_radio(1004, 1005, 1005);
        EXPECT_TRUE(w.checked(1005));
        EXPECT_FALSE(w.checked(1004));
        w.check_radio(1004, 1005, 1004);
        EXPECT_TRUE(w.checked(1004));
        EXPECT_FALSE(w.checked(1005));
        w.click(1003);  // the user's click unchecks it and tells the procedure
        EXPECT_FALSE(w.checked(1003));

        // The up-down and its buddy box.
        w.set_range(1011, 1, 40);
        w.set_position(1011, 10);
        EXPECT_EQ(w.position(1011), 10);
        EXPECT_EQ(w.text(1010), "10");
        // A step is the user's action and is reported with the new position, 11. The set_position
        // to 10 before it is the program's own and must not be reported.
        w.step_up_down(1011, 1);
        EXPECT_EQ(w.position(1011), 11);
        // The link works both ways: the position was shown in the box before, and now a text put
        // into the box moves the position.
        w.set_text(1010, "3");
        EXPECT_EQ(w.position(1011), 3);

        // Slider and progress bar.
        w.set_range(1012, 1, 37);
        w.set_position(1012, 10);
        EXPECT_EQ(w.position(1012), 10);
        w.set_range(1013, 0, 100);
        w.set_position(1013, 45);
        EXPECT_EQ(w.position(1013), 45);
        w.show(1013, false);
        EXPECT_FALSE(w.visible(1013));

        // Combo box and list box.
        EXPECT_EQ(w.add_item(1007, "0.5"), 0);
        EXPECT_EQ(w.add_item(1007, "1.5"), 1);
        w.select_item(1007, 1);
        EXPECT_EQ(w.selected_item(1007), 1);
        EXPECT_EQ(w.item_text(1007, 0), "0.5");
        // Picks as the user would, which sends the selection event that the log is searched for;
        // select_item above is the program's own change.
        w.pick_item(1007, 0);
        w.add_item(1008, "a");
        w.add_item(1008, "b");
        EXPECT_EQ(w.item_count(1008), 2);
        w.select_item(1008, 1);
        EXPECT_EQ(w.selected_item(1008), 1);
        w.clear_items(1008);
        EXPECT_EQ(w.item_count(1008), 0);

        // List view.
        w.add_column(1009, "X", 60);
        w.add_column(1009, "Y", 70);
        EXPECT_EQ(w.column_count(1009), 2);
        EXPECT_EQ(w.column_width(1009, 1), 70);
        EXPECT_EQ(w.add_row(1009, {"1", "2"}), 0);
        EXPECT_EQ(w.add_row(1009, {"3", "4"}), 1);
        // Changes the second row's Y from "4" to "5"; rows and columns both count from 0.
        w.set_cell(1009, 1, 1, "5");
        EXPECT_EQ(w.cell(1009, 1, 1), "5");
        // A text wider than its column is cut off until the column is widened for it.
        w.set_cell(1009, 0, 0, "pi*0.500000000000000");
        EXPECT_FALSE(w.cell_fits(1009, 0, 0));
        EXPECT_TRUE(w.cell_fits(1009, 1, 1));
        // Only columns with a text that doesn't fit grow: X goes beyond its 60, while Y keeps its
        // 70.
        w.widen_columns(1009);
        EXPECT_TRUE(w.cell_fits(1009, 0, 0));
        EXPECT_GT(w.column_width(1009, 0), 60);
        EXPECT_EQ(w.column_width(1009, 1), 70);  // wide enough already
        w.select_row(1009, 1);
        EXPECT_EQ(w.selected_row(1009), 1);
        // Selects like select_row, but as a user's click, and so also sends the list_click event
        // with row 0.
        w.click_row(1009, 0);
        EXPECT_EQ(w.selected_row(1009), 0);
        w.delete_row(1009, 0);
        EXPECT_EQ(w.row_count(1009), 1);
        // The row below moves up when row 0 is deleted, so "3" is now found at row 0.
        EXPECT_EQ(w.cell(1009, 0, 0), "3");

        // Tab control.
        EXPECT_EQ(w.add_tab(1014, "Colors"), 0);
        EXPECT_EQ(w.add_tab(1014, "Visual Effects"), 1);
        // Unlike the other select calls, this one counts as a user's action here: the log must
        // hold "notify 1014 tab 1".
        w.select_tab(1014, 1);
        EXPECT_EQ(w.current_tab(1014), 1);

        // Enabled states, and a control the template does not have.
        w.enable(1000, false);
        EXPECT_FALSE(w.enabled(1000));
        EXPECT_FALSE(w.has_control(4242));
        // An unknown control number gives an empty text and no failure.
        EXPECT_EQ(w.text(4242), "");

        // The click reaches the procedure, which ends the dialog with 1070; that is how the
        // blocked run_dialog call gets its result.
        w.click(kOk);
    });
    result = run_dialog(kAllControls,
                        logging(log,
                                [](Window& w, const Event& e) {
                                    if (e.kind == EventKind::command && e.id == kOk) w.end_dialog(1070);
                                }),
                        "Test Dialog Procedure", nullptr, 7);
    EXPECT_EQ(result, 1070);
    // Init comes before everything the driver did, and destroy after it.
    EXPECT_EQ(log.lines.front(), "init 7");
    EXPECT_EQ(log.lines.back(), "destroy");
    // The user's actions reach the procedure; the program's own changes do not.
    EXPECT_TRUE(log.has("command 1000 text"));
    EXPECT_TRUE(log.has("command 1003 clicked"));
    EXPECT_TRUE(log.has("notify 1011 updown 11"));
    // Together with the line before, this shows that the step was reported and the earlier
    // set_position was not.
    EXPECT_FALSE(log.has("notify 1011 updown 10"));
    EXPECT_TRUE(log.has("command 1007 selection"));
    EXPECT_TRUE(log.has("notify 1009 list_click 0"));
    EXPECT_TRUE(log.has("notify 1014 tab 1"));
    EXPECT_TRUE(log.has("command 1 clicked"));
}

TEST_F(DialogTest, EscapeSendsCancelUnlessCancelIsDisabled) {
    Log log;
    int escapes = 0;
    set_dialog_driver([&](Window& w) {
        w.enable(kCancel, false);
        // Calls the Qt dialog's reject slot by name, which is what Esc triggers. With Cancel
        // disabled nothing may reach the procedure, and the dialog must stay open for the second
        // try.
        QMetaObject::invokeMethod(static_cast<QObject*>(w.native_widget()), "reject");  // Esc
        EXPECT_FALSE(log.has("command 2 clicked"));
        w.enable(kCancel, true);
        QMetaObject::invokeMethod(static_cast<QObject*>(w.native_widget()), "reject");
        // Shows that the driver ran to its end exactly once; if it never ran, its checks would be
        // skipped without a failure.
        ++escapes;
    });
    std::intptr_t result = run_dialog(kAllControls,
                                      logging(log,
                                              [](Window& w, const Event& e) {
                                                  // Esc doesn't close the dialog by itself: it arrives
                                                  // as a click on Cancel, number 2, and the procedure
                                                  // decides to end it.
                                                  if (e.kind == EventKind::command && e.id == kCancel) w.end_dialog(0);
                                              }),
                                      "Test Dialog Procedure");
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(log.has("command 2 clicked"));
}

TEST_F(DialogTest, EndingInInitNeverShowsTheDialog) {
    bool driven = false;
    set_dialog_driver([&](Window&) { driven = true; });
    std::intptr_t result = run_dialog(
        kAllControls,
        [](Window& w, const Event& e) -> std::intptr_t {
            // Ending this early still gives run_dialog its result, 3, but the driver is never
            // called, as there is no open dialog to act on.
            if (e.kind == EventKind::init) w.end_dialog(3);
            return 0;
        },
        "Test Dialog Procedure");
    EXPECT_EQ(result, 3);
    EXPECT_FALSE(driven);
    // A number without a template gives -1 and starts no dialog.
    EXPECT_EQ(run_dialog(
                  4711, [](Window&, const Event&) -> std::intptr_t { return 0; }, "Missing"),
              -1);
}

TEST_F(DialogTest, ModelessDialogWithATabPage) {
    Log main_log, page_log;
    Window* dialog = create_dialog(kAllControls, logging(main_log), "Test Dialog Procedure");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->is_modal());
    dialog->add_tab(1014, "Colors");
    // The page gets the dialog as its parent and sits in the tab control 1014. It has its own
    // procedure and log, so its clicks must not show up in the dialog's log.
    Window* page = create_dialog(kPage, logging(page_log), "Test Page Procedure", dialog, 0, 1014);
    ASSERT_NE(page, nullptr);
    page->click(1173);
    EXPECT_TRUE(page->checked(1173));
    EXPECT_TRUE(page_log.has("command 1173 clicked"));
    EXPECT_FALSE(main_log.has("command 1173 clicked"));

    // The handle is kept because the page pointer must not be used after destroy; looking up the
    // handle is the way to see that the window is gone.
    WindowHandle page_handle = page->handle();
    page->destroy();
    EXPECT_EQ(find_window(page_handle), nullptr);
    WindowHandle handle = dialog->handle();
    dialog->end_dialog(0);  // a modeless dialog ends by going away
    EXPECT_EQ(find_window(handle), nullptr);
    EXPECT_TRUE(main_log.has("destroy"));
    // Handles events that are still queued while the two logs, which the procedures hold by
    // reference, exist.
    process_events();
}

TEST_F(DialogTest, ProceduresRunInsideTheGuardUnderTheirNames) {
    std::vector<std::string> names;
    std::string caught;
    // The guard is called in place of the procedure, with the procedure's name and a function that
    // runs it. It must return a result on every path, here 1 after an exception.
    set_procedure_guard([&](const char* name, const std::function<std::intptr_t()>& body) -> std::intptr_t {
        names.push_back(name);
        try {
            // Catching here keeps the exception from passing through Qt's event handling, which
            // doesn't support that.
            return body();
        } catch (const std::exception& fault) {
            caught = std::string(name) + ": " + fault.what();
            return 1;
        }
    });
    set_dialog_driver([](Window& w) { w.click(kOk); });
    run_dialog(
        kAllControls,
        [](Window& w, const Event& e) -> std::intptr_t {
            if (e.kind == EventKind::command && e.id == kOk) {
                // The end is requested before the throw, so run_dialog can return although the
                // procedure fails on the same event.
                w.end_dialog(0);
                throw std::runtime_error("boom");
            }
            return 0;
        },
        "Math Dialog Procedure");
    // The guard refers to the local names and caught, and the fixture's TearDown clears only the
    // driver, so it is removed here.
    set_procedure_guard({});
    // Fatal on failure, because front() of an empty vector is undefined.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Math Dialog Procedure");
    EXPECT_EQ(caught, "Math Dialog Procedure: boom");
}

TEST_F(DialogTest, CanvasControlsArePaintedByTheProcedure) {
    Window* dialog = create_dialog(
        kAllControls,
        [](Window&, const Event& e) -> std::intptr_t {
            // A paint event names the control to draw and brings the surface to draw on; the
            // procedure checks the pointer before using it.
            if (e.kind == EventKind::paint && e.id == 1015 && e.surface) {
                e.surface->fill_rect(0, 0, 10, 10, 0x00FF0000);
            }
            return 0;
        },
        "Test Dialog Procedure");
    ASSERT_NE(dialog, nullptr);
    process_events(10);
    // Asks for a fresh paint, so the pixels read next come from the procedure's drawing. (5, 5)
    // lies in its 10 x 10 square and (50, 50) on the white around it.
    dialog->repaint_control(1015);
    EXPECT_EQ(dialog->control_pixel(1015, 5, 5), 0x00FF0000);
    EXPECT_EQ(dialog->control_pixel(1015, 50, 50), 0x00FFFFFF);
    // A position outside the canvas gives -1, which is no colour.
    EXPECT_EQ(dialog->control_pixel(1015, -1, 0), -1);
    dialog->destroy();
    process_events();
}

}  // namespace

namespace {

TEST(DialogKeysTest, KeysInAListViewReachTheProcedure) {
    std::vector<std::pair<int, int>> keys;  // key, buttons
    Window* dialog = create_dialog(
        9001,
        [&](Window&, const Event& e) -> std::intptr_t {
            // For a key event, value holds the key and buttons the modifiers held with it.
            if (e.kind == EventKind::notify && e.code == Notification::list_key_down)
                keys.push_back({e.value, e.buttons});
            return 0;
        },
        "Test Dialog Procedure");
    ASSERT_NE(dialog, nullptr);
    // The list view is looked up by its Qt object name, so the keys go to the real widget and take
    // the same way as a user's keys.
    auto* view = static_cast<QWidget*>(dialog->native_widget())->findChild<QWidget*>("extremes");
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_F3);
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    // The whole list is compared, so order matters and an extra entry would fail. Ctrl+F arrives
    // as the letter with the control flag, and Control gets no entry of its own.
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{Key::function(3), 0}, {Key::del, 0}, {'F', Buttons::control}}));
    // The procedure writes to the local keys, so the dialog is destroyed while they still exist.
    dialog->destroy();
    process_events();
}

}  // namespace
