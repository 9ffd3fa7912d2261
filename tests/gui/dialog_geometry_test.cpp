// Every dialog template as it is built in a font: its positions are dialog units of that
// font, so each control's text fits its control (measured with the font's metrics the way
// the control draws it), no two controls overlap, every control lies inside its parent,
// and the tab pages fit their tab control. At the desktop's default font every dialog
// fits a 1366 by 768 screen.

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analysis/curve_data.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "program_fixture.h"
#include "shell/commands.h"
#include "shell/mode_states.h"
#include "tests/gui/dialog_layout.h"
#include "view2d/graph_view.h"

namespace {

using dialog_layout::expect_well_laid_out;
using dialog_layout::template_controls;

// The pages the ThreeD Customization dialog (its tab control 1314) shows, and its tabs.
constexpr int kThreeDCustomization = 244;
constexpr int kTabControl = 1314;
const std::vector<int> kPages = {234, 1, 132};
const QStringList kTabTexts = {"Colors", "Visual Effects", "Other Features"};

std::vector<int> template_numbers() {
    std::vector<int> numbers;
    for (const QString& name : QDir(":/dialogs").entryList({"*.ui"}))
        numbers.push_back(name.section('_', 0, 0).toInt());
    return numbers;
}

Window* open_template(int number) {
    return create_dialog(
        number, [](Window&, const Event&) -> std::intptr_t { return 0; }, "Template Test");
}

QWidget* widget_of(Window* dialog) { return static_cast<QWidget*>(dialog->native_widget()); }

struct FontCase {
    const char* name;
    QString family;  // empty: the desktop's
    double points;   // 0: the desktop's
};

void PrintTo(const FontCase& font, std::ostream* out) { *out << font.name; }

class DialogGeometry : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override {
        desktop_ = QApplication::font();
        QFont font = desktop_;
        if (!GetParam().family.isEmpty()) font.setFamily(GetParam().family);
        if (GetParam().points > 0) font.setPointSizeF(GetParam().points);
        if (!GetParam().family.isEmpty()) {
            ASSERT_EQ(QFontInfo(font).family(), GetParam().family) << "font not installed (scripts/install-deps)";
        }
        QApplication::setFont(font);
    }
    void TearDown() override {
        QApplication::setFont(desktop_);
        process_events(1);
    }
    QFont desktop_;
};

TEST_P(DialogGeometry, EveryTextFitsAndNothingOverlaps) {
    const std::vector<int> numbers = template_numbers();
    ASSERT_GE(numbers.size(), 19u);
    std::map<int, QSize> sizes;
    for (int number : numbers) {
        SCOPED_TRACE("dialog template " + std::to_string(number));
        Window* dialog = open_template(number);
        ASSERT_NE(dialog, nullptr);
        expect_well_laid_out(widget_of(dialog));
        sizes[number] = widget_of(dialog)->size();
        dialog->destroy();
        process_events(1);
    }

    // The tab texts fit the tab control, and every page fits the room under the tabs.
    Window* dialog = open_template(kThreeDCustomization);
    ASSERT_NE(dialog, nullptr);
    for (const QString& text : kTabTexts) dialog->add_tab(kTabControl, text.toStdString());
    auto* tabs = widget_of(dialog)->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    widget_of(dialog)->show();
    process_events(1);
    EXPECT_LE(tabs->tabBar()->sizeHint().width(), tabs->width()) << "the tabs are cut";
    for (int page : kPages) {
        SCOPED_TRACE("page template " + std::to_string(page));
        EXPECT_LE(sizes[page].width(), tabs->currentWidget()->width());
        EXPECT_LE(sizes[page].height(), tabs->currentWidget()->height());
    }
    dialog->destroy();
    process_events(1);

    if (GetParam().family.isEmpty() && GetParam().points == 0) {
        for (const auto& [number, size] : sizes) {
            SCOPED_TRACE("dialog template " + std::to_string(number));
            EXPECT_LE(size.width(), 1366);
            EXPECT_LE(size.height() + 40, 768) << "with its title bar";  // the window manager's frame
        }
    }
}

// The desktop's default font (Sans Serif, DejaVu Sans), that family at 14 points, a narrow
// family and a wide one at the default size and at 14 points.
INSTANTIATE_TEST_SUITE_P(Fonts, DialogGeometry,
                         ::testing::Values(FontCase{"Default", "", 0}, FontCase{"Default14", "", 14},
                                           FontCase{"Narrow", "Liberation Sans Narrow", 0},
                                           FontCase{"Narrow14", "Liberation Sans Narrow", 14},
                                           FontCase{"Wide", "DejaVu Sans", 0}, FontCase{"Wide14", "DejaVu Sans", 14},
                                           FontCase{"Serif", "Liberation Serif", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A larger font gives a larger dialog of the same arrangement.
TEST(DialogUnits, ADialogGrowsWithItsFont) {
    const QFont desktop = QApplication::font();
    auto math_geometry = [] {
        Window* dialog = open_template(107);
        std::vector<QRect> rects{widget_of(dialog)->rect()};
        for (QWidget* control : template_controls(widget_of(dialog))) rects.push_back(control->geometry());
        dialog->destroy();
        process_events(1);
        return rects;
    };
    const std::vector<QRect> small = math_geometry();
    QFont large = desktop;
    large.setPointSizeF(desktop.pointSizeF() * 2);
    QApplication::setFont(large);
    const std::vector<QRect> big = math_geometry();
    QApplication::setFont(desktop);
    ASSERT_EQ(small.size(), big.size());
    for (std::size_t i = 0; i < small.size(); ++i) {
        EXPECT_NEAR(big[i].width(), 2.0 * small[i].width(), 0.1 * small[i].width() + 3);
        EXPECT_NEAR(big[i].height(), 2.0 * small[i].height(), 0.1 * small[i].height() + 3);
        EXPECT_NEAR(big[i].x(), 2.0 * small[i].x(), 0.1 * small[i].x() + 3);
    }
}

// The dialogs as their commands open them, with the texts their procedures put in
// (ranges, point counts, byte estimates, Z limits), at 14 points and in a narrow family.
TEST_F(ProgramTest, EveryDialogAsItsCommandOpensItKeepsItsTextsWhole) {
    const QFont desktop = QApplication::font();
    QFont large = desktop, narrow = desktop;
    large.setPointSize(14);
    narrow.setFamily("Liberation Sans Narrow");
    start();
    std::vector<int> seen;
    auto check = [&](Window& dialog) {
        SCOPED_TRACE("dialog template " + std::to_string(dialog.template_number()));
        seen.push_back(dialog.template_number());
        expect_well_laid_out(widget_of(&dialog));
    };
    // Each modal dialog is checked (every page of one with a tab control) and closed; the
    // ThreeD Function dialog draws a surface first when asked to.
    bool draw_surface = false;
    set_dialog_driver([&](Window& dialog) {
        check(dialog);
        for (int tab = 0; tab < dialog.tab_count(kTabControl); ++tab) {
            dialog.select_tab(kTabControl, tab);
            for (Window* window : open_windows()) {
                if (window->template_number() == kPages[static_cast<std::size_t>(tab)]) check(*window);
            }
        }
        if (draw_surface && dialog.template_number() == 130) {
            draw_surface = false;
            for (const auto& [box, text] : {std::pair{1117, "-2"}, {1119, "2"}, {1120, "-2"}, {1121, "2"}})
                dialog.set_text(box, text);
            dialog.set_text(1122, "sin(x)*cos(y)");
            const WindowHandle handle = dialog.handle();
            dialog.click(kOk);
            for (int waited = 0; waited < 30000 && g_screen_view.computing; waited += 10) process_events(10);
            if (Window* still_open = find_window(handle)) still_open->click(kCancel);
            return;
        }
        dialog.click(dialog.has_control(kCancel) ? kCancel : kOk);  // About has OK only
    });
    for (const QFont& font : {large, narrow}) {
        SCOPED_TRACE(font.toString().toStdString());
        QApplication::setFont(font);
        show_two_d_function();
        for (int command : {Command::two_d_graph, Command::math_dialog, Command::two_d_customization,
                            Command::grid_properties, Command::save_as_file, Command::about}) {
            on_command(command);
        }
        g_curves.function_count = 0;  // each mode replaces the graph of the one before
        show_equation();
        on_command(Command::equation);
        draw_surface = true;
        on_command(Command::three_d_graph);
        ASSERT_EQ(current_mode(), Mode::three_d);
        for (int command : {Command::three_d_customization, Command::rotation_dialog}) on_command(command);
    }
    QApplication::setFont(desktop);
    for (int number : {101, 107, 104, 227, 121, 223, 130, 244, 234, 1, 132, 159}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), number), seen.end()) << "dialog " << number << " not opened";
    }
}

}  // namespace
