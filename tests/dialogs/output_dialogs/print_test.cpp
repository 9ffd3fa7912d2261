// Printing through the program's print dialog: Cancel prints nothing, a document on "Print
// to PDF" gives a page that shows the graph, the selection's Print offers only Selection,
// and the Document Preview window with and without the printer's settings.

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dialog_fixture.h"
#include "dialogs/main_window_commands.h"
#include "dialogs/preview_window.h"
#include "dialogs/print_dialog.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/printing.h"
#include "platform/save_file_dialog.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"

namespace {

using namespace PrintControl;

// Fixture that starts each test with one curve already drawn and the save-file question answered
// by the test. Every request for a file is recorded in `asked`, so its size tells whether a print
// got as far as choosing a file, and its entries show the name that was offered.
class PrintDialogTest : public EntryDialogTest {
protected:
    void SetUp() override {
        EntryDialogTest::SetUp();
        // A fatal failure here ends SetUp before the responder is installed; the test body is then
        // not run, but TearDown still is.
        ASSERT_EQ(draw_function("-10", "10", "sin(x)*3"), 1);
        process_events(10);
        pdf = (std::filesystem::current_path() / "page.pdf").string();
        // The responder reads `pdf` when it is called, not now, so a test can set another path
        // after SetUp and have that one returned.
        set_save_file_responder([this](const SaveFileRequest& request) {
            asked.push_back(request);
            return pdf;
        });
    }
    void TearDown() override {
        // A test that stops at a failed assertion can leave the preview open, so it is destroyed
        // here before the base class tears down.
        if (Window* preview = preview_window()) preview->destroy();
        // The responder holds `this` and must not outlive the fixture object.
        set_save_file_responder({});
        set_printer_names_responder({});
        EntryDialogTest::TearDown();
    }
    // Answers the print dialog: the printer at `index`, the range, then `button`.
    void answer_print_dialog(int index, int range, int button) {
        // Captured by value, because the dialog opens later, at on_command, when this function's
        // parameters are gone.
        drive({{kPrintDialog, [=](Window& w) {
                    w.pick_item(printer, index);
                    // A range of 0 clicks nothing and keeps the range the dialog chose itself.
                    if (range) w.click(range);
                    w.click(button);
                }}});
    }
    std::string pdf;
    std::vector<SaveFileRequest> asked;
};

// The page rendered back at 100 dots per inch; null without pdftoppm.
QImage render_page(const std::string& pdf) {
    const std::string png = pdf + ".render";
    // Smoothing is switched off so that drawn pixels keep their exact colours for pixels_of. With
    // -singlefile the tool adds just ".png" to the name it is given, with no page number, hence
    // the name loaded below.
    if (std::system(("pdftoppm -r 100 -aa no -aaVector no -singlefile -png '" + pdf + "' '" + png + "'").c_str()) != 0)
        return {};
    return QImage((png + ".png").c_str());
}

// Counts exact matches only. The mask drops the alpha byte that QImage puts on top, so an opaque
// 0xFFFF0000 compares as 0xFF0000. A null image has no rows and gives 0.
int pixels_of(const QImage& image, Colour colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFFu) == colour;
    return n;
}

TEST_F(PrintDialogTest, CancelPrintsNothingAndOpensNoPreview) {
    answer_print_dialog(0, document, kCancel);
    on_command(Command::print);
    set_dialog_driver({});
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(preview_window(), nullptr);
}

TEST_F(PrintDialogTest, TheDocumentOnPrintToPdfIsAPageThatShowsTheGraph) {
    drive({{kPrintDialog, [](Window& w) {
                ASSERT_GE(w.item_count(printer), 1);
                EXPECT_EQ(w.item_text(printer, w.item_count(printer) - 1), "Print to PDF");
                EXPECT_TRUE(w.checked(document));
                EXPECT_TRUE(w.enabled(screen));
                EXPECT_FALSE(w.enabled(selection));  // no selection
                // Print to PDF is the last item, so counting from the end finds it however many
                // printers are listed before it.
                w.pick_item(printer, w.item_count(printer) - 1);
                w.click(kOk);
            }}});
    g_screen_view.zoom_in_x();  // the document is the whole graph whatever the zoom
    on_command(Command::print);
    set_dialog_driver({});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].initial_name, "Graph.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The checks above need no outside tool and have already run; only the look at the page's
    // contents is skipped.
    if (std::system("command -v pdftoppm > /dev/null") != 0) GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    const QImage page = render_page(pdf);
    // Letter paper at 100 dots per inch: 8.5 x 11 inches gives 850 x 1100 pixels. A failed
    // rendering has width 0 and stops the test here.
    ASSERT_EQ(page.width(), 850);
    ASSERT_EQ(page.height(), 1100);
    EXPECT_GT(pixels_of(page, kFunctionColour), 500);  // the curve
    EXPECT_GT(pixels_of(page, kMarginColour), 10000);  // the margins around it
}

TEST_F(PrintDialogTest, APdfFileThatCannotBeWrittenIsReportedWithTheReasonAndItsFolderNotOfferedAgain) {
    pdf = "/proc/page.pdf";  // a folder no file can be made in
    // The second round shows what the dialog remembers from the failed first one.
    for (int round = 0; round < 2; ++round) {
        drive({{kPrintDialog, [](Window& w) {
                    w.pick_item(printer, w.item_count(printer) - 1);
                    w.click(kOk);
                }}});
        on_command(Command::print);
        set_dialog_driver({});
    }
    ASSERT_EQ(asked.size(), 2u);
    // The file name is kept but its folder dropped: "/proc/page.pdf" comes back as "page.pdf".
    EXPECT_EQ(asked[1].initial_name, "page.pdf");
    ASSERT_EQ(boxes->boxes().size(), 2u);
    const std::string& text = boxes->boxes()[0].text;
    // rfind with position 0 can match only at the start, so this tests the prefix. The reason
    // after it depends on the system, so just its presence is checked.
    EXPECT_EQ(text.rfind("CANNOT WRITE FILE\n/proc/page.pdf\n", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("CANNOT WRITE FILE\n/proc/page.pdf\n").size());  // the system's reason
}

TEST_F(PrintDialogTest, TheSelectionsPrintOffersOnlySelection) {
    g_screen_view.selection = {200, 401, 100, 251};
    drive({{kPrintDialog, [](Window& w) {
                EXPECT_TRUE(w.checked(selection));
                EXPECT_TRUE(w.enabled(selection));
                EXPECT_FALSE(w.enabled(document));
                EXPECT_FALSE(w.enabled(screen));
                EXPECT_FALSE(w.checked(document));
                w.click(kCancel);
            }}});
    on_command(Command::selection_print);
    set_dialog_driver({});
}

TEST_F(PrintDialogTest, APreviewWithoutThePrintersSettingsWarnsAndPrintsNothing) {
    // This replaces the printer names, so index 0 below is a printer whose settings cannot be
    // found. TearDown removes the responder.
    set_printer_names_responder([] { return std::vector<std::string>{"Office Laser"}; });
    answer_print_dialog(0, document, preview);
    on_command(Command::print);
    set_dialog_driver({});
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "UNABLE TO FIND PRINER SETTINGS\nWILL CREATE PREVIEW WITH DEFAULT SETTINGS");
    EXPECT_EQ(boxes->boxes()[0].caption, "WARNING");
    Window* window = preview_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "Document Preview");
    // The main window stays disabled while the preview is open and must be enabled again once it
    // closes, as checked at the end.
    EXPECT_FALSE(g_main.window->window_enabled());
    // The default page: Letter in the proportions of its paper.
    const PreviewMetrics m = preview_metrics();
    // 3300 / 2550 is about 1.294, the same as 11 / 8.5. The tolerance leaves room for a client
    // area of whole pixels.
    EXPECT_NEAR(static_cast<double>(window->client_height()) / window->client_width(), 3300.0 / 2550.0, 0.02);
    EXPECT_LE(window->client_height(), m.full_height);
    process_events(20);

    // The preview's print command closes the window even though this printer gets no page.
    EXPECT_TRUE(menu_choose(*window, kPreviewPrintCommand));
    process_events(10);
    EXPECT_EQ(preview_window(), nullptr);
    EXPECT_TRUE(asked.empty());  // nothing printed
    EXPECT_TRUE(g_main.window->window_enabled());
}

TEST_F(PrintDialogTest, APreviewOnPrintToPdfPrintsItsPage) {
    answer_print_dialog(0, screen, preview);
    on_command(Command::print);
    set_dialog_driver({});
    EXPECT_TRUE(boxes->boxes().empty());
    Window* window = preview_window();
    ASSERT_NE(window, nullptr);
    process_events(50);
    // Brings the window's picture up to date before its pixels are read.
    window->repaint_now();
    // The preview shows the graph: the curve's colour and the margins on the page.
    int curve = 0, grey = 0;
    for (int y = 0; y < window->client_height(); y += 1)
        for (int x = 0; x < window->client_width(); ++x) {
            // Each comparison adds 1 or 0, so one pass over the client area counts both colours.
            curve += window->pixel(x, y) == kFunctionColour;
            grey += window->pixel(x, y) == kMarginColour;
        }

    EXPECT_GT(curve, 50);
    EXPECT_GT(grey, 1000);  // the margins
    EXPECT_TRUE(menu_choose(*window, kPreviewPrintCommand));
    process_events(10);
    EXPECT_EQ(preview_window(), nullptr);
    // The dialog and the preview together ask for the file once.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(g_main.window->window_enabled());
}

}  // namespace
