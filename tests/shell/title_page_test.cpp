// The title page's tooltips by colour, its picture, and the toolbar's tooltip texts and
// help pages.

#include "shell/title_page.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/surface.h"
#include "shell/commands.h"

namespace {

// The lookup treats a colour as one number and accepts it when it lies less than 3 from a curve's.
// A step of red counts 1 and a step of green 256, so against rgb(153, 0, 255) a red of 155 is 2
// away and matches, while 156 is 3 away and gives the empty text.
TEST(TitlePageTest, TooltipsByTheColourUnderThePointer) {
    struct Case {
        Colour colour;
        const char* text;
    } cases[] = {
        {rgb(0, 0, 255), "(sin(x)/x*80)"},
        {rgb(255, 0, 0), "DERIVATIVE (sin(x)/x*80)"},
        {rgb(153, 0, 255), "(sin(x)*x+10)"},
        {rgb(155, 0, 255), "(sin(x)*x+10)"},  // closer than 3 as a whole colour number
        {rgb(151, 0, 255), "(sin(x)*x+10)"},
        {rgb(156, 0, 255), ""},
        {rgb(153, 1, 255), ""},  // 256 apart
        {rgb(153, 0, 254), ""},
        {rgb(0, 0, 254), ""},
        {rgb(255, 255, 255), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(title_tooltip_for_colour(c.colour), c.text);
    }
}

// Sorts every pixel with the tooltip lookup itself, which ties the colours drawn to the colours
// the tooltips recognise: a curve painted outside the lookup's tolerance would lose its count.
TEST(TitlePageTest, ThePictureShowsTheThreeCurvesInTheirColours) {
    Surface picture;
    draw_title_picture(picture);
    ASSERT_EQ(picture.width(), kTitlePictureWidth);
    ASSERT_EQ(picture.height(), kTitlePictureHeight);
    std::map<std::string, int> found;
    for (int y = 0; y < picture.height(); ++y) {
        // The map starts a new text at 0, so a curve that was not drawn reads as 0 below and fails
        // its check.
        for (int x = 0; x < picture.width(); ++x) ++found[title_tooltip_for_colour(picture.pixel(x, y))];
    }
    // Enough of each curve to point at.
    EXPECT_GT(found["(sin(x)/x*80)"], 1000);
    EXPECT_GT(found["DERIVATIVE (sin(x)/x*80)"], 1000);
    EXPECT_GT(found["(sin(x)*x+10)"], 1000);
    EXPECT_GT(found[""], 300000);
}

TEST(TitlePageTest, AtRatioTwoThePictureHasTheDevicesDetailInTheSameColours) {
    Surface logical, device;
    draw_title_picture(logical);
    draw_title_picture(device, 2);
    // The same logical size, twice the pixels, shown two pixels to one.
    ASSERT_EQ(device.width(), kTitlePictureWidth);
    // width() counts logical pixels, image() the device's.
    ASSERT_EQ(device.image().width(), 2 * kTitlePictureWidth);
    EXPECT_EQ(device.display_ratio(), 2);
    const QImage& pixels = device.image();
    std::set<Colour> colours;
    // A blended edge colour that is missing from this set would count as foreign below.
    for (int y = 0; y < logical.height(); ++y)
        for (int x = 0; x < logical.width(); ++x) colours.insert(logical.pixel(x, y));
    // No colour that the picture at ratio 1 does not have (the tooltips compare them), and
    // glyph and curve edges between logical pixels.
    int foreign = 0, mixed = 0;
    // Each step covers one logical pixel, a block of 2 by 2 device pixels; the + 1 in the bounds
    // keeps the block's second row and column inside the image.
    for (int y = 0; y + 1 < pixels.height(); y += 2)
        for (int x = 0; x + 1 < pixels.width(); x += 2) {
            // QImage::pixel carries alpha in the top byte, which the mask drops before the lookup
            // in the set.
            const Colour c = pixels.pixel(x, y) & 0xFFFFFFu;
            foreign += colours.count(c) == 0;
            // Compares two diagonal corners of the block. A picture merely enlarged by doubling
            // its pixels would have them equal everywhere and leave mixed at 0.
            mixed += (pixels.pixel(x + 1, y + 1) & 0xFFFFFFu) != c;
        }
    EXPECT_EQ(foreign, 0);
    EXPECT_GT(mixed, 1000);
    // The curves are found under the pointer as at ratio 1.
    std::map<std::string, int> found;
    // Goes over the logical size, so the limits of the ratio 1 test still apply; counting device
    // pixels would give about four times as many.
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x) ++found[title_tooltip_for_colour(device.pixel(x, y))];
    EXPECT_GT(found["(sin(x)/x*80)"], 1000);
    EXPECT_GT(found["DERIVATIVE (sin(x)/x*80)"], 1000);
    EXPECT_GT(found["(sin(x)*x+10)"], 1000);
}

// An empty help text stands for a button without a help page. The part after # picks a place
// within a page, which is how add_function and switch_functions share file29.htm.
TEST(TitlePageTest, ToolbarTooltipsAndHelpPages) {
    struct Case {
        int command;
        const char* tooltip;
        const char* help;
    } cases[] = {
        {Command::two_d_graph, "FUNCTION", "file11.htm"},
        {Command::add_function, "ADD SECOND FUNCTION", "file29.htm"},
        {Command::switch_functions, "SWITCH FUNCTIONS", "file29.htm#switch"},
        {Command::equation, "EQUATION WITH TWO VARIABLES", "file17.htm"},
        {Command::three_d_graph, "THREE D FUNCTION F (X, Y)", "file12.htm"},
        {Command::save_as_file, "SAVE TO FILE", ""},
        {Command::print, "PRINT", ""},
        {Command::copy, "COPY SELECTION", ""},
        {Command::math_dialog, "MATH DIALOG", ""},
        {Command::calculator, "OPEN CALCULATOR", ""},
        {Command::mouse_move, "MOUSE MOVE", "file30.htm"},
        {Command::mouse_select, "MOUSE SELECT", "file30.htm"},
        {Command::grid, "DRAW GRID", ""},
        {Command::zoom_in_both, "ZOOM IN", ""},
        {Command::zoom_out_both, "ZOOM OUT", "file22.htm"},
        {Command::restore, "RESTORE ZOOM", "file22.htm"},
        {Command::rotate_right, "ROTATE RIGHT", "file14.htm"},
        {Command::rotate_left, "ROTATE LEFT", "file14.htm"},
        {Command::drawing_process, "SHOW DRAWING PROCESS", ""},
        {Command::return_to_title_button, "RETURN TO TITLE PAGE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(toolbar_text(c.command), c.tooltip);
        EXPECT_EQ(toolbar_help_page(c.command), c.help);
    }
    // A number outside the table gives an empty text.
    EXPECT_EQ(toolbar_text(4711), "");
}

// These controls use button_help_page, a lookup apart from the toolbar's, though both can lead to
// one page: two_d_button and the toolbar's two_d_graph give file11.htm. The number 0 gives the
// empty text.
TEST(TitlePageTest, HelpOfTheTitleAndThreeDButtons) {
    struct Case {
        int control;
        const char* help;
    } cases[] = {
        {Command::two_d_button, "file11.htm"},
        {Command::three_d_button, "file12.htm"},
        {Command::equation_button, "file17.htm"},
        {Command::stop_rotation, "file15.htm"},
        {Command::resume_rotation, "file15.htm"},
        {Command::return_rotation, "file15.htm"},
        {Command::shading, "file15.htm"},
        {Command::web_page_button, ""},
        {Command::move_back, ""},
        {0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(button_help_page(c.control), c.help);
    }
}

}  // namespace
