// The whole program through its commands and dialogs: a 2D graph saved as a document and
// its selection copied to the clipboard, an equation printed on a PDF page, and a 3D
// surface saved as its document.

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dialog_fixture.h"
#include "dialogs/equation_dialog.h"
#include "dialogs/main_window_commands.h"
#include "dialogs/print_dialog.h"
#include "dialogs/save_to_file_dialog.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/save_file_dialog.h"
#include "platform/thread.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "shell/mode_states.h"
#include "view2d/graph_view.h"

namespace {

// Nothing is drawn in advance: each test makes its own graph through the commands, then gives the
// path that the save-file dialog answers with.
class OutputProgramTest : public EntryDialogTest {
protected:
    void TearDown() override {
        set_save_file_responder({});
        EntryDialogTest::TearDown();
    }
    // The path is copied into the responder, which is called after this function has returned.
    // TearDown removes it.
    void answer_save_file(const std::string& path) {
        set_save_file_responder([path](const SaveFileRequest&) { return path; });
    }
};

// Only exact matches count, so the pictures must be drawn without smoothing for the thresholds to
// hold. The mask drops QImage's alpha byte.
int pixels_of(const QImage& image, Colour colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFFu) == colour;
    return n;
}

// The zoom tells the two outputs apart: the saved document must ignore it, while the copy is
// compared with what the window shows after restore().
TEST_F(OutputProgramTest, ATwoDGraphSavedAsItsDocumentAndItsSelectionCopied) {
    ASSERT_EQ(draw_function("0", "2*pi", "sin(x)"), 1);
    process_events(10);
    Window& main = *g_main.window;
    main.repaint_now();
    GraphView& view = g_screen_view;
    on_command(Command::zoom_in_both);  // the document stays the whole graph

    const std::string path = (std::filesystem::current_path() / "sine.png").string();
    answer_save_file(path);
    drive({{kSaveToFileDialog, [](Window& w) {
                w.click(SaveToFileControl::document);
                w.click(kOk);
                // The click on OK returns before the file is finished; the dialog hides when the
                // save is done. A file read before that could be incomplete.
                ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
            }}});
    on_command(Command::save_as_file);
    set_dialog_driver({});
    const QImage saved(path.c_str(), "png");
    ASSERT_FALSE(saved.isNull());
    // The size comes from the base canvas, which the zoom leaves alone, plus a margin on both
    // sides. The sum is turned into whole pixels once, not part by part.
    EXPECT_EQ(saved.width(), pixel_int(view.base_canvas_width + 2 * view.margin_x));
    EXPECT_EQ(saved.height(), pixel_int(view.base_canvas_height + 2 * view.margin_y));
    EXPECT_GT(pixels_of(saved, kFunctionColour), 1000);

    // Copy: the inside of a selection, as the window shows it.
    view.restore();
    // The surface is what the copy is compared with, so it has to show the restored view before
    // the copy is made.
    main.repaint_now();
    // The border is not part of the selection's inside: 501 - 300 - 1 gives 200 columns and 201 -
    // 100 - 1 gives 100 rows, with the first inside pixel at (301, 101).
    view.selection = {300, 501, 100, 201};
    on_command(Command::copy);
    const QImage copied = clipboard_image();
    // The sizes are fatal checks because the loop below reads a fixed 200 by 100 pixels.
    ASSERT_EQ(copied.width(), 200);
    ASSERT_EQ(copied.height(), 100);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            differing += (copied.pixel(x, y) & 0xFFFFFFu) != view.surface.pixel(301 + x, 101 + y);
    EXPECT_EQ(differing, 0);
}

// The formula is a circle of radius 1, which lies wholly inside the range from -2 to 2 on both
// axes.
TEST_F(OutputProgramTest, AnEquationPrintedOnAPdfPage) {
    drive({{kEquationDialog, [](Window& w) {
                w.set_text(EquationControl::x_begin, "-2");
                w.set_text(EquationControl::x_end, "2");
                w.set_text(EquationControl::y_begin, "-2");
                w.set_text(EquationControl::y_end, "2");
                w.set_text(EquationControl::formula, "x^2+y^2-1");
                w.click(kOk);
                // The points are worked out after the click returns, and the mode is checked only
                // once the dialog has hidden.
                ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
            }}});
    on_command(Command::equation);
    set_dialog_driver({});
    process_events(10);
    // In another mode the print below would be of something other than the equation.
    ASSERT_EQ(current_mode(), Mode::equation);

    const std::string pdf = (std::filesystem::current_path() / "circle.pdf").string();
    answer_save_file(pdf);
    drive({{kPrintDialog, [](Window& w) {
                w.pick_item(PrintControl::printer, w.item_count(PrintControl::printer) - 1);  // Print to PDF
                w.click(kOk);
            }}});
    on_command(Command::print);
    set_dialog_driver({});
    ASSERT_TRUE(std::filesystem::exists(pdf));
    if (std::system("command -v pdftoppm > /dev/null") != 0) GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    const std::string png = pdf + ".render";
    // The tool is known to be there by now, so a failure to render is a failure of the test and no
    // reason to skip.
    ASSERT_EQ(std::system(("pdftoppm -r 100 -aa no -aaVector no -singlefile -png '" + pdf + "' '" + png + "'").c_str()),
              0);
    const QImage page((png + ".png").c_str());
    ASSERT_FALSE(page.isNull());
    // The solution points as squares of 3 dots at 300 dots per inch, red on the white plot.
    EXPECT_GT(pixels_of(page, kEquationColour), 200);
    EXPECT_GT(pixels_of(page, kMarginColour), 10000);
}

TEST_F(OutputProgramTest, AThreeDSurfaceSavedAsItsDocument) {
    drive({{kEquationDialog, [](Window& w) {
                w.set_text(EquationControl::x_begin, "-3");
                w.set_text(EquationControl::x_end, "3");
                w.set_text(EquationControl::y_begin, "-3");
                w.set_text(EquationControl::y_end, "3");
                w.set_text(EquationControl::formula, "sin(x)*cos(y)");
                w.click(kOk);
                ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
            }}});
    // This command opens the same dialog as the plain equation, but OK leads to the 3D mode.
    on_command(Command::three_d_graph);
    set_dialog_driver({});
    process_events(20);
    ASSERT_EQ(current_mode(), Mode::three_d);

    const std::string path = (std::filesystem::current_path() / "surface.bmp").string();
    answer_save_file(path);
    // Filled in by the driver through a reference and compared with the file after the dialog has
    // closed.
    std::int64_t estimated = 0;
    drive({{kSaveToFileDialog, [&](Window& w) {
                // The order matters: the document offers the percentages, Other Size makes their
                // list usable, and only then can an entry be picked.
                w.click(SaveToFileControl::document);
                w.click(SaveToFileControl::other);
                w.pick_item(SaveToFileControl::factors, 2);  // 75%
                w.click(SaveToFileControl::eight_bits);
                // Read after the last choice, since each choice can change it. stoll stops at the
                // first character that is not a digit, so "1254 Bytes" gives 1254.
                estimated = std::stoll(w.text(SaveToFileControl::estimate));
                w.click(kOk);
                ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
            }}});
    on_command(Command::save_as_file);
    set_dialog_driver({});
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), estimated);
    const QImage saved(path.c_str(), "bmp");
    ASSERT_FALSE(saved.isNull());
    // The surface in the scheme's reds fills much of the plot.
    int reddish = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x) {
            const QRgb c = saved.pixel(x, y);
            // Red has to lead both other channels by more than 40, so shades of the surface count
            // whatever their brightness: (200, 150, 150) counts, while (200, 170, 150), white and
            // greys do not.
            reddish += qRed(c) > qGreen(c) + 40 && qRed(c) > qBlue(c) + 40;
        }
    // At least a tenth of the whole picture, margins included.
    EXPECT_GT(reddish, saved.width() * saved.height() / 10);

    // Print: a maximized window showing the whole canvas offers no Screen of its own.
    for (bool maximized : {true, false}) {
        SCOPED_TRACE(maximized);
        if (maximized) g_main.window->show_maximized();
        else g_main.window->show_normal();
        // The window changes state some time after the request, and the sizes used below are right
        // only after that.
        ASSERT_TRUE(wait_until([&] { return g_main.window->is_maximized() == maximized; }, 2000));
        GraphView& view = g_screen_view;
        // Computed anew in each round, because the client area differs between the two window
        // states.
        view.canvas_width = view.client_width - 2 * view.margin_x;  // the whole canvas in view
        view.canvas_height = view.client_height - 2 * view.margin_y;
        drive({{kPrintDialog, [&](Window& w) {
                    // The canvas fills the view in both rounds, so the maximized state alone
                    // decides whether Screen is offered. The second round also leaves the window
                    // in its normal state.
                    EXPECT_EQ(w.enabled(PrintControl::screen), !maximized);
                    w.click(kCancel);
                }}});
        on_command(Command::print);
        set_dialog_driver({});
    }
}

}  // namespace
