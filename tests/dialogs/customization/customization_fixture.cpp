/*
 * Puts the settings that the dialogs change back to known values around each test, and runs a
 * dialog with a scripted driver. The settings are globals that outlive a test, so the reset comes
 * before the base set-up and again after the base tear-down.
 */
#include "customization_fixture.h"

#include "analysis/curve_data.h"
#include "analysis/derivative_integral.h"
#include "formula/display_settings.h"
#include "formula/formula_store.h"
#include "platform/dialog.h"
#include "shell/commands.h"
#include "view2d/graph_view.h"

void reset_customization_settings() {
    GraphView& view = g_screen_view;
    view.max_ratio = 10;
    view.mouse_mode = 0;
    view.tooltips_on = 1;
    g_formula.keep_interval = 10;
    g_grid = GridSettings{};
    g_pi_units = PiUnitSettings{};
}

void CustomizationTest::SetUp() {
    reset_customization_settings();
    EntryDialogTest::SetUp();
}

void CustomizationTest::TearDown() {
    EntryDialogTest::TearDown();
    reset_customization_settings();
}

std::intptr_t CustomizationTest::run(int template_number, DialogDriver driver, std::intptr_t (*open)()) {
    drive({{template_number, std::move(driver)}});
    const std::intptr_t result = open();
    // An empty driver replaces the script, so it does not stay installed for later dialogs.
    set_dialog_driver({});
    return result;
}

void CustomizationTest::command(int template_number, DialogDriver driver, int number) {
    drive({{template_number, std::move(driver)}});
    on_command(number);
    set_dialog_driver({});
}

void CustomizationTest::add_derivative() {
    AtomicFlag running = 1;
    ASSERT_TRUE(build_derivative_curve(g_formula, g_curves, ProgressSink{}, running));
    // The order is rebuilt after the curve exists; the tests then expect "df".
    g_screen_view.reset_display_order();
    g_screen_view.fit_y_range(0);
}
