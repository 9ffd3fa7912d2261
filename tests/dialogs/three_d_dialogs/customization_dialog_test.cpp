// The ThreeD Customization dialog: its pages made as the tabs change, the working copy kept
// across them, the colour wheel, Cancel putting the Z limits back, OK with the shadows on
// their worker and Cancel stopping them, and the toolbar given to the graph.

#include <QAbstractButton>
#include <QLabel>
#include <QTabBar>

#include <map>

#include "dialogs/three_d_customization_dialog.h"
#include "platform/toolbar.h"
#include "three_d_dialog_fixture.h"
#include "view2d/graph_view.h"

namespace {

using namespace CustomizationControl;

// Opens the customization dialog over a live 3D surface and checks what reaches the graph and
// when. Choices go first to g_three_d_working, which outlasts a change of tab; OK carries them to
// g_three_d_settings and Cancel drops them. The Z limit is different: it changes the grid at once,
// so Cancel has to undo it. Tests enter a surface, play a script through customize(), and compare
// the global settings and grid after the dialog has closed.
class CustomizationTest : public ThreeDDialogTest {
protected:
    // The base helper fails the test if the dialog never opens, and clicks Cancel if the script
    // leaves it open.
    void customize(const std::function<void(Window&)>& drive) {
        run_dialog_of(Command::three_d_customization, kThreeDCustomizationDialog, drive);
    }
    // Asks for the current page at every call. Changing tabs replaces the page, so a reference
    // kept across select_tab() would not be the page now shown.
    static Window& page() {
        Window* p = three_d_customization_page();
        EXPECT_NE(p, nullptr);
        return *p;
    }
};

// On every page the access keys of the tabs, the page and the dialog around it differ.
TEST_F(CustomizationTest, EveryPageHasAccessKeysOfItsOwn) {
    enter_surface();
    customize([](Window& w) {
        // Goes below the Window wrapper to the Qt widgets, as the access keys are found in their
        // texts.
        auto* top = static_cast<QWidget*>(w.native_widget());
        auto* tab_bar = top->findChild<QTabBar*>();
        ASSERT_NE(tab_bar, nullptr);
        for (int tab = 0; tab < w.tab_count(tabs); ++tab) {
            w.select_tab(tabs, tab);
            SCOPED_TRACE(tab_bar->tabText(tab).toStdString());
            QStringList texts;
            // All the tab titles count on every page, because the tabs' keys work whichever page
            // is in front.
            for (int other = 0; other < tab_bar->count(); ++other) texts << tab_bar->tabText(other);
            for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
                if (button->isVisibleTo(top)) texts << button->text();
            }
            // In Qt a label's access key works only through its buddy, so labels without one
            // cannot clash and are left out.
            for (QLabel* label : top->findChildren<QLabel*>()) {
                if (label->buddy() && label->isVisibleTo(top)) texts << label->text();
            }
            std::map<QString, QString> keys;
            for (const QString& text : texts) {
                // "&Zoom" gives "Alt+Z", lowered to "alt+z"; a text without a marked letter gives
                // an empty key and is skipped. The map keeps the text that holds a key, to name
                // both sides of a clash.
                const QString key = QKeySequence::mnemonic(text).toString().toLower();
                if (key.isEmpty()) continue;
                EXPECT_EQ(keys.count(key), 0u) << text.toStdString() << " and " << keys[key].toStdString();
                keys[key] = text;
            }
            // The loop above passes over texts without a key, so the tab's own title is checked
            // for one separately.
            EXPECT_FALSE(QKeySequence::mnemonic(tab_bar->tabText(tab)).isEmpty());
        }
        w.click(kCancel);
    });
}

TEST_F(CustomizationTest, TheSchemeChosenStaysAcrossTheTabsAndCancelDropsIt) {
    enter_surface();
    customize([](Window& w) {
        EXPECT_EQ(w.title(), "ThreeD Customization");
        ASSERT_EQ(w.tab_count(tabs), 3);
        EXPECT_EQ(page().template_number(), kColorsPage);
        EXPECT_TRUE(page().checked(scheme_red));
        page().click(scheme_green);
        // Leaves the colours page and returns to it: the green choice must come back from the
        // working copy, not from the buttons of the first page.
        w.select_tab(tabs, 2);
        EXPECT_EQ(page().template_number(), kOtherFeaturesPage);
        w.select_tab(tabs, 0);
        EXPECT_TRUE(page().checked(scheme_green));
        EXPECT_FALSE(page().checked(scheme_red));
        w.click(kCancel);
    });
    // The real settings still hold 'r', the red scheme the dialog opened with.
    EXPECT_EQ(view3d::g_three_d_settings.scheme, 'r');
}

TEST_F(CustomizationTest, TheWheelPicksTheCustomColourOnlyInsideItsDisc) {
    enter_surface();
    customize([this](Window& w) {
        const Rect wheel_area = page().control_rect(wheel);
        // The disc fills a square whose side is the control's shorter one. For a side of 100 the
        // point (2, 2) lies about 68 from the centre (50, 50), beyond the radius of 50.
        const int size = std::min(wheel_area.width, wheel_area.height);
        click_canvas(page(), wheel, 2, 2);  // the square's corner, outside the disc
        EXPECT_TRUE(page().checked(scheme_red));
        EXPECT_EQ(view3d::g_three_d_working.settings.scheme, 'r');
        click_canvas(page(), wheel, size / 2, size / 2);
        EXPECT_TRUE(page().checked(scheme_custom));
        EXPECT_FALSE(page().checked(scheme_red));
        // The centre has no hue, so the three channels come out alike; the tolerance of 2 allows
        // for the pixel clicked being slightly off the exact centre.
        for (double channel : view3d::g_three_d_working.settings.custom_colour) EXPECT_NEAR(channel, 213, 2);
        w.click(kOk);
    });
    EXPECT_EQ(view3d::g_three_d_settings.scheme, 'o');
}

TEST_F(CustomizationTest, CancelPutsTheZLimitsBack) {
    enter_surface("x*y", "10");  // L_top 3: the shown range is 0 +- 3 diagonals
    // A reference to the live grid, so changes made while the dialog is open are seen through it;
    // z_max below is a copy taken before them.
    const view3d::SurfaceGrid& grid = view3d::g_three_d.grid;
    ASSERT_EQ(grid.limits.available, 'y');
    const double z_max = grid.z_max;
    customize([&](Window& w) {
        w.select_tab(tabs, 2);
        EXPECT_EQ(page().position(limit), 3);
        // One step takes the factor from 3 to 2. The grid follows immediately, without OK, and the
        // page's text must already show the new maximum.
        page().step_up_down(limit, -1);
        EXPECT_EQ(grid.limits.factor, 2);
        EXPECT_LT(grid.z_max, z_max);
        char text[64];
        std::snprintf(text, sizeof text, "Z max=%f", grid.z_max);
        EXPECT_EQ(page().text(z_max_text), text);
        w.click(kCancel);
    });
    EXPECT_EQ(grid.limits.factor, 3);
    // Compared exactly: Cancel must give back the same value, not one that has drifted by
    // rounding.
    EXPECT_EQ(grid.z_max, z_max);
}

TEST_F(CustomizationTest, WithoutZLimitsTheirControlsAreDisabledAndTheEditShowsASpace) {
    enter_surface("5");  // a constant: no Z limits
    ASSERT_EQ(view3d::g_three_d.grid.limits.available, 'n');
    customize([](Window& w) {
        w.select_tab(tabs, 2);
        // A single space, not an empty string.
        EXPECT_EQ(page().text(limit_box), " ");
        EXPECT_FALSE(page().enabled(limit_box));
        EXPECT_FALSE(page().enabled(limit));
        w.click(kCancel);
    });
}

// "Fit Z To The Box" is a setting of the working copy: Cancel drops it, OK draws the Z
// range as tall as the diagonal, and the page shows the true Z range either way.
TEST_F(CustomizationTest, FitZToTheBoxSurvivesCancelAndOkAsTheOtherSettings) {
    enter_surface("x*y", "10");
    const view3d::SurfaceGrid& grid = view3d::g_three_d.grid;
    const double z_max = grid.z_max;
    // Ticks the box and leaves by `button`. It expects the box clear on opening, so the second
    // call also proves that the first one's Cancel left nothing behind.
    auto fit_and = [&](int button) {
        customize([&](Window& w) {
            w.select_tab(tabs, 2);
            EXPECT_EQ(page().text(fit_z), "Fit Z To The Box");
            EXPECT_FALSE(page().checked(fit_z));
            page().click(fit_z);
            EXPECT_EQ(view3d::g_three_d_working.settings.fit_z, 1);
            w.click(button);
        });
    };
    fit_and(kCancel);
    EXPECT_EQ(view3d::g_three_d_settings.fit_z, 0);
    EXPECT_EQ(grid.z_max, z_max);

    fit_and(kOk);
    EXPECT_EQ(view3d::g_three_d_settings.fit_z, 1);
    // Fitting changes the drawn heights, whose span now equals the diagonal, while true_z_max()
    // still gives the height before fitting.
    EXPECT_NEAR(grid.z_max - grid.z_min, grid.diag, 1e-9);
    EXPECT_NEAR(grid.true_z_max(), z_max, 1e-9);
    customize([&](Window& w) {
        w.select_tab(tabs, 2);
        EXPECT_TRUE(page().checked(fit_z));
        char text[64];
        std::snprintf(text, sizeof text, "Z max=%f", z_max);
        EXPECT_EQ(page().text(z_max_text), text);
        page().click(fit_z);
        w.click(kOk);
    });
    EXPECT_EQ(view3d::g_three_d_settings.fit_z, 0);
    // Switching the fit off has to restore the first maximum exactly, so the heights cannot simply
    // be scaled back with a rounding error.
    EXPECT_EQ(grid.z_max, z_max);
}

TEST_F(CustomizationTest, OkWithShadingShowsTheProgressAndCancelStopsTheShadows) {
    // 500 * 500 = 250,000 points keep the shadow worker busy long enough for Cancel to reach it.
    // The counts are set before the surface is entered, since it is built from them.
    g_formula.surface_points_x = g_formula.surface_points_y = 500;
    enter_surface();
    customize([](Window& w) {
        w.select_tab(tabs, 1);
        page().click(shading);
        w.click(kOk);
        // With shading on, OK leaves the dialog open while the worker runs, and Cancel is then the
        // way to stop it.
        EXPECT_TRUE(w.visible(progress));
        EXPECT_TRUE(w.enabled(kCancel));
        EXPECT_FALSE(w.enabled(kOk));
        w.click(kCancel);
        // The window closes only after the worker has stopped and events are handled, so this
        // polls, with an upper bound on the number of rounds.
        for (int i = 0; i < 3000 && w.window_visible(); ++i) process_events(5);
        EXPECT_FALSE(w.window_visible());
    });
    EXPECT_EQ(view3d::g_three_d_settings.shading, 0);
    // A stopped run must leave no half-finished shadows, so every point of the grid is checked.
    for (const auto& row : view3d::g_three_d.grid.rows)
        for (const view3d::SurfacePoint& p : row) ASSERT_EQ(p.shadowed, 0);
}

TEST_F(CustomizationTest, WithoutTheToolbarItsHeightGoesToTheGraph) {
    enter_surface();
    GraphView& view = g_screen_view;
    // This local hides the control id of the same name, which is why the id is written with its
    // namespace below.
    const int toolbar = toolbar_screen_rect(*g_main.window).height;
    const double client = view.client_height;
    ASSERT_GT(toolbar, 0);
    customize([](Window& w) {
        w.select_tab(tabs, 2);
        EXPECT_TRUE(page().checked(CustomizationControl::toolbar));
        page().click(CustomizationControl::toolbar);
        w.click(kOk);
    });
    EXPECT_EQ(view.toolbar_shown, 0);
    EXPECT_EQ(view.toolbar_height, 0);
    // The graph gains exactly what the toolbar gave up: a client height of 600 with a toolbar of
    // 40 becomes 640.
    EXPECT_EQ(view.client_height, client + toolbar);
}

}  // namespace
