// What the entry dialogs ask of the main window, recorded at its services: a new graph
// brings the states of its mode, a second function only its own menu items, a cancelled
// entry without a graph the no-graph state, and an equation replaces the 2D graph with its
// second function and integral.

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "dialogs/equation_dialog.h"
#include "dialogs/two_d_graph_dialog.h"
#include "tests/dialogs/recorded_services.h"

namespace {

using Requests = std::vector<std::string>;

TEST_F(EntryDialogTest, TheFunctionDialogAsksForTheStatesOfItsMode) {
    RecordedServices services;
    drive({{kTwoDGraphDialog, [](Window& w) { w.click(kCancel); }}});
    EXPECT_EQ(open_two_d_dialog(0), 0);
    EXPECT_EQ(services.requests, Requests{"state_entry"});

    services.requests.clear();
    ASSERT_EQ(draw_function("0", "1", "x"), 1);
    EXPECT_EQ(services.requests, (Requests{"update_grid_caption", "state_2d"}));

    services.requests.clear();
    drive({{kTwoDGraphDialog, [](Window& w) {
                w.set_text(TwoDControl::formula, "x^2");
                w.click(kOk);
            }}});
    ASSERT_EQ(open_two_d_dialog(kSecondFunctionParameter), 1);
    EXPECT_EQ(services.requests, Requests{"second_function_added"});

    // Cancelled over a graph, the menus stay as they are.
    services.requests.clear();
    drive({{kTwoDGraphDialog, [](Window& w) { w.click(kCancel); }}});
    EXPECT_EQ(open_two_d_dialog(0), 0);
    EXPECT_TRUE(services.requests.empty());
}

TEST_F(EntryDialogTest, AnEquationGivesUpTheSecondFunctionAndTheIntegral) {
    ASSERT_EQ(draw_function("0", "1", "x"), 1);
    drive({{kTwoDGraphDialog, [](Window& w) {
                w.set_text(TwoDControl::formula, "x^2");
                w.click(kOk);
            }}});
    ASSERT_EQ(open_two_d_dialog(kSecondFunctionParameter), 1);

    RecordedServices services;
    drive({{kEquationDialog, [](Window& w) {
                using namespace EquationControl;
                w.set_text(x_begin, "-2");
                w.set_text(x_end, "2");
                w.set_text(y_begin, "-2");
                w.set_text(y_end, "2");
                w.set_text(formula, "x^2+y^2-1");
                w.click(kOk);
            }}});
    ASSERT_EQ(open_equation_dialog(kEquationVariant), 1);
    EXPECT_EQ(services.requests,
              (Requests{"update_grid_caption", "erase_second_function", "set_integral_shown 0", "state_equation"}));
}

}  // namespace
