// The Save To File dialog: its opening states and lists, the estimate it shows against the
// file it writes, the file name kept between dialogs, and a file that cannot be written.

#include <filesystem>
#include <fstream>
#include <string>

#include "dialog_fixture.h"
#include "dialogs/main_window_commands.h"
#include "dialogs/save_to_file_dialog.h"
#include "output/bmp_file.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/save_file_dialog.h"
#include "shell/commands.h"
#include "shell/main_window.h"
#include "view2d/graph_view.h"

namespace {

using namespace SaveToFileControl;

// Plays scripts inside the Save To File dialog over a drawn sine curve. A test hands its script to
// drive() and then opens the dialog; the script runs before open_save_to_file_dialog() returns,
// and the result, 1 after a save and 0 after Cancel, is checked last. Requests for a file name go
// to a responder, which logs them in `asked` and answers with a fixed path. Expected sizes are
// worked out with bmp_layout() from the same g_screen_view the dialog describes. The last file
// name is kept outside the fixture, so one dialog's save shows in the next.
class SaveToFileTest : public EntryDialogTest {
protected:
    void SetUp() override {
        EntryDialogTest::SetUp();
        ASSERT_EQ(draw_function("-10", "10", "sin(x)*3"), 1);
        process_events(10);
    }
    void TearDown() override {
        // The responder set by answer_save_file() holds a pointer to this fixture, so it is
        // dropped before the fixture is destroyed.
        set_save_file_responder({});
        EntryDialogTest::TearDown();
    }
    // Answers the save-file dialog with `name` and records what it was asked.
    void answer_save_file(const std::string& name) {
        // `name` is captured by copy because the call comes later, when OK is clicked, and the
        // caller's string may be a temporary that is gone by then.
        set_save_file_responder([this, name](const SaveFileRequest& request) {
            asked.push_back(request);
            return name;
        });
    }
    // Grows over a whole test and is not cleared by a second answer_save_file(), so the second
    // dialog's request is found at index 1.
    std::vector<SaveFileRequest> asked;
};

// std::stoll reads the leading digits and stops at " Bytes". It throws on a text without a leading
// number, such as "vector", so call this only while a byte count is shown.
std::int64_t shown_estimate(Window& w) { return std::stoll(w.text(estimate)); }

// Keeps the list's own order, which the comparisons rely on; an empty list gives an empty vector.
std::vector<std::string> items(Window& w) {
    std::vector<std::string> out;
    for (int i = 0; i < w.item_count(factors); ++i) out.push_back(w.item_text(factors, i));
    return out;
}

TEST_F(SaveToFileTest, OpensOnTheScreenAsItIsAndOffersEachSourcesSizes) {
    drive({{kSaveToFileDialog, [](Window& w) {
                EXPECT_TRUE(w.checked(current_screen));
                EXPECT_TRUE(w.checked(as_is));
                EXPECT_TRUE(w.checked(full_color));
                EXPECT_FALSE(w.enabled(current_selection));  // no selection yet
                EXPECT_FALSE(w.enabled(other));
                EXPECT_FALSE(w.enabled(factors));
                EXPECT_FALSE(w.visible(progress));
                const GraphView& view = g_screen_view;
                const std::int64_t screen_bytes = shown_estimate(w);
                EXPECT_EQ(screen_bytes,
                          bmp_layout(pixel_int(view.client_width), pixel_int(view.client_height), 24).file_size);
                // The whole text is compared here, since shown_estimate() ignores whatever follows
                // the digits.
                EXPECT_EQ(w.text(estimate), std::to_string(screen_bytes) + " Bytes");

                w.click(document);
                EXPECT_EQ(items(w), (std::vector<std::string>{"25%", "50%", "75%"}));
                EXPECT_TRUE(w.enabled(other));
                EXPECT_FALSE(w.enabled(factors));
                const int w0 = pixel_int(view.base_canvas_width), h0 = pixel_int(view.base_canvas_height);
                // The document's file is the canvas plus 130 pixels of width and 80 of height for
                // the margins.
                EXPECT_EQ(shown_estimate(w), bmp_layout(w0 + 130, h0 + 80, 24).file_size);
                w.click(other);
                EXPECT_TRUE(w.enabled(factors));
                // Choosing Other takes the first percentage, 25%, without a pick. Only the canvas
                // is scaled, the margins are not: a canvas 800 wide gives 800 * 0.25 + 130 = 330,
                // not 930 * 0.25. Rounding to whole pixels comes after the sum.
                EXPECT_EQ(shown_estimate(w), bmp_layout(pixel_int(view.base_canvas_width * 0.25 + 130),
                                                        pixel_int(view.base_canvas_height * 0.25 + 80), 24)
                                                 .file_size);
                // Index 2 is "75%". Depth and percentage change together here, so the estimate has
                // to follow both.
                w.pick_item(factors, 2);
                w.click(eight_bits);
                EXPECT_EQ(shown_estimate(w), bmp_layout(pixel_int(view.base_canvas_width * 0.75 + 130),
                                                        pixel_int(view.base_canvas_height * 0.75 + 80), 8)
                                                 .file_size);
                // Back to the screen: As Is again, no percentages.
                w.click(current_screen);
                // Other was still chosen when the source changed, so the size choice has to fall
                // back by itself to one the screen offers.
                EXPECT_TRUE(w.checked(as_is));
                EXPECT_EQ(w.item_count(factors), 0);
                EXPECT_FALSE(w.enabled(other));
                w.click(kCancel);
            }}});
    EXPECT_EQ(open_save_to_file_dialog(false), 0);
}

TEST_F(SaveToFileTest, AMaximizedWindowOffersTheScreenOnlyAtItsOwnSize) {
    for (bool maximized : {true, false}) {
        SCOPED_TRACE(maximized);
        if (maximized) g_main.window->show_maximized();
        else g_main.window->show_normal();
        // The window system may answer late, and the dialog takes its enabled sizes from the
        // window's state, so the state must have settled before the dialog opens.
        ASSERT_TRUE(wait_until([&] { return g_main.window->is_maximized() == maximized; }, 2000));
        drive({{kSaveToFileDialog, [maximized](Window& w) {
                    // Both sizes are off for the screen when maximized and on when normal; the
                    // second pass also leaves the window in its normal state for what follows.
                    EXPECT_EQ(w.enabled(as_is), !maximized);
                    EXPECT_EQ(w.enabled(fit_to_screen), !maximized);
                    w.click(document);  // a document may take any size
                    EXPECT_TRUE(w.enabled(as_is));
                    EXPECT_TRUE(w.enabled(fit_to_screen));
                    w.click(kCancel);
                }}});
        EXPECT_EQ(open_save_to_file_dialog(false), 0);
    }
}

TEST_F(SaveToFileTest, TheSelectionsContextMenuOpensItOnTheSelectionAlone) {
    // Left, right, top and bottom of the rectangle's border. The border itself is not saved: 401 -
    // 200 - 1 = 200 pixels across and 251 - 100 - 1 = 150 down, the figures used in the estimate
    // below.
    g_screen_view.selection = {200, 401, 100, 251};
    drive({{kSaveToFileDialog, [](Window& w) {
                EXPECT_TRUE(w.checked(current_selection));
                EXPECT_FALSE(w.enabled(document));
                EXPECT_FALSE(w.enabled(current_screen));
                EXPECT_TRUE(w.enabled(as_is));
                EXPECT_TRUE(w.enabled(fit_to_screen));
                EXPECT_TRUE(w.enabled(other));
                // A selection is offered enlargements, where the document is offered reductions.
                EXPECT_EQ(items(w), (std::vector<std::string>{"150%", "200%", "400%"}));
                // The inside of the rectangle and the margins, as the file will hold it.
                EXPECT_EQ(shown_estimate(w), bmp_layout(200 + 130, 150 + 80, 24).file_size);
                w.click(kCancel);
            }}});
    on_command(Command::selection_save);
    set_dialog_driver({});
}

TEST_F(SaveToFileTest, WritesTheFileOfTheEstimateAndKeepsItsName) {
    const std::string path = (std::filesystem::current_path() / "sine.bmp").string();
    answer_save_file(path);
    // "Graph.bmp" in a fresh program; the last name chosen in any dialog after that.
    const std::string offered = save_to_file_name();
    std::int64_t estimated = 0;
    // The estimate is read before OK, while the dialog still shows it, and is held in a local for
    // comparison with the finished file.
    drive({{kSaveToFileDialog, [&](Window& w) {
                w.click(document);
                w.click(eight_bits);
                estimated = shown_estimate(w);
                w.click(kOk);
                // The click on OK can return before the file is written; the dialog hides once the
                // save is done. A failed ASSERT leaves only this lambda, and the checks after the
                // dialog still run.
                ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
            }}});
    EXPECT_EQ(open_save_to_file_dialog(false), 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].initial_name, offered);
    ASSERT_EQ(asked[0].filters.size(), 4u);
    EXPECT_EQ(filter_text(asked[0].filters[0]), "BMP Files (*.bmp *.BMP)");
    EXPECT_EQ(filter_text(asked[0].filters[1]), "PNG Files (*.png *.PNG)");
    EXPECT_EQ(filter_text(asked[0].filters[2]), "SVG Files (*.svg *.SVG)");
    EXPECT_EQ(filter_text(asked[0].filters[3]), "PDF Files (*.pdf *.PDF)");
    // Exact equality: headers, palette and row padding must all be counted in the estimate, not
    // just the pixels.
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), estimated);
    EXPECT_EQ(save_to_file_name(), path);

    // The next dialog offers that name; a cancelled name leaves the dialog open.
    answer_save_file("");
    // An empty answer stands for a cancelled file dialog. Nothing is written and OK stays usable,
    // so the script has to leave by Cancel.
    drive({{kSaveToFileDialog, [](Window& w) {
                w.click(kOk);
                EXPECT_TRUE(w.window_visible());
                EXPECT_TRUE(w.enabled(kOk));
                w.click(kCancel);
            }}});
    EXPECT_EQ(open_save_to_file_dialog(false), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].initial_name, path);
}

TEST_F(SaveToFileTest, TheVectorFiltersWriteSvgAndPdfAndTheEstimateThenReadsVector) {
    // A name without a suffix takes the chosen filter's type.
    struct Case {
        int filter;
        const char* name;
        const char* head;
    };
    for (const Case& c : {Case{2, "drawing", "<svg"}, Case{3, "page", "%PDF-"}}) {
        SCOPED_TRACE(c.name);
        const std::string path = (std::filesystem::current_path() / c.name).string();
        // Captures the loop's `c` and `path` by reference, so it is valid for this pass only.
        // Filters 2 and 3 are SVG and PDF, counted from 0 in the order BMP, PNG, SVG, PDF.
        set_save_file_responder([&](const SaveFileRequest& request) {
            *request.chosen_filter = c.filter;
            return path;
        });
        drive({{kSaveToFileDialog, [&](Window& w) {
                    w.click(document);
                    w.click(kOk);
                    ASSERT_TRUE(wait_until([&] { return !w.window_visible(); }));
                }}});
        EXPECT_EQ(open_save_to_file_dialog(false), 1);
        // Opens the very path that was answered, so the test also fails if a suffix is added to
        // the name.
        std::ifstream in(path, std::ios::binary);
        const std::string start(std::istreambuf_iterator<char>(in), {});
        // Searches the first 100 bytes rather than byte 0, because an XML declaration may stand
        // before "<svg".
        EXPECT_NE(start.substr(0, 100).find(c.head), std::string::npos);
    }
    // The last name chosen was a vector picture's: its size depends on what it draws.
    answer_save_file((std::filesystem::current_path() / "next.svg").string());
    // Checked on opening, before any click. The last save was named "page", so the word "vector"
    // cannot come from a suffix in that name.
    drive({{kSaveToFileDialog, [](Window& w) {
                EXPECT_EQ(w.text(estimate), "vector");
                w.click(kCancel);
            }}});
    EXPECT_EQ(open_save_to_file_dialog(false), 0);
}

TEST_F(SaveToFileTest, AFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
    std::filesystem::create_directory("taken.bmp");  // a name that cannot be replaced
    const std::string path = (std::filesystem::current_path() / "taken.bmp").string();
    answer_save_file(path);
    drive({{kSaveToFileDialog, [&](Window& w) {
                w.click(document);
                w.click(kOk);
                // The failure arrives after the click has returned, so the script waits for the
                // message box before it checks that the controls are usable again.
                ASSERT_TRUE(wait_until([&] { return !boxes->boxes().empty(); }));
                EXPECT_TRUE(w.window_visible());
                EXPECT_TRUE(w.enabled(kOk));
                EXPECT_TRUE(w.enabled(document));
                EXPECT_FALSE(w.visible(progress));
                w.click(kCancel);
            }}});
    EXPECT_EQ(open_save_to_file_dialog(false), 0);
    ASSERT_EQ(boxes->boxes().size(), 1u);
    EXPECT_EQ(boxes->boxes()[0].text, "CANNOT WRITE FILE\n" + path + "\nIs a directory");  // and why
    EXPECT_TRUE(std::filesystem::is_directory(path));
    int others = 0;
    // Counts by adding booleans: an entry adds 1 unless it is the folder made above or Graph.dat.
    // This needs a current folder that held nothing else when the test began.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
        others += entry.path().filename() != "taken.bmp" && entry.path().filename() != "Graph.dat";
    EXPECT_EQ(others, 0);  // no temporary file is left
}

TEST_F(SaveToFileTest, APictureTooLargeForABmpFileIsSaidByTheEstimateAndRefusedBeforeAnyWork) {
    // A document of 40000 x 40000 plot pixels: a 4.8 GB BMP file, past its 32-bit sizes.
    GraphView& view = g_screen_view;
    // The view is global and outlives the test, so its canvas size is kept here and put back once
    // the dialog has closed.
    const double old_width = view.base_canvas_width, old_height = view.base_canvas_height;
    view.base_canvas_width = view.base_canvas_height = 40000;
    answer_save_file((std::filesystem::current_path() / "big.bmp").string());
    drive({{kSaveToFileDialog, [&](Window& w) {
                // The screen's estimate comes from the client size, which the huge canvas leaves
                // alone, so it is still a number.
                EXPECT_EQ(w.text(estimate), std::to_string(shown_estimate(w)) + " Bytes");  // the screen
                w.click(document);
                // With the margins a row is 40130 * 3 = 120390 bytes, padded to 120392; times
                // 40080 rows that is 4,825,311,360, above the 4,294,967,295 a 32-bit size can
                // hold.
                EXPECT_EQ(w.text(estimate), "THE PICTURE IS TOO LARGE FOR A BMP FILE");
                w.click(kOk);  // a PNG file could take it: the name is asked for first
                EXPECT_EQ(asked.size(), 1u);
                // No wait before this check: the refusal must already be there when the click
                // returns, before any worker has started.
                ASSERT_EQ(boxes->boxes().size(), 1u);
                EXPECT_EQ(boxes->boxes()[0].text, "THE PICTURE IS TOO LARGE FOR A BMP FILE");
                EXPECT_TRUE(w.enabled(kOk));
                EXPECT_FALSE(w.visible(progress));
                w.click(kCancel);
            }}});
    EXPECT_EQ(open_save_to_file_dialog(false), 0);
    view.base_canvas_width = old_width;
    view.base_canvas_height = old_height;
    EXPECT_FALSE(std::filesystem::exists("big.bmp"));
}

TEST_F(SaveToFileTest, AFolderWhereTheSaveFailedIsNotOfferedAgain) {
    answer_save_file("/proc/Graph.bmp");  // a folder no file can be made in
    drive({{kSaveToFileDialog, [&](Window& w) {
                w.click(kOk);
                ASSERT_TRUE(wait_until([&] { return !boxes->boxes().empty(); }));
                w.click(kOk);  // the second try is offered the name, not the folder
                // Waits for a count of 2, since the first box is still in the list and a test for
                // "not empty" would pass at once.
                ASSERT_TRUE(wait_until([&] { return boxes->boxes().size() == 2; }));
                w.click(kCancel);
            }}});
    EXPECT_EQ(open_save_to_file_dialog(false), 0);
    ASSERT_EQ(asked.size(), 2u);
    // Expects the name of a fresh program, so no earlier dialog in the same process may have saved
    // under another one.
    EXPECT_EQ(asked[0].initial_name, "Graph.bmp");
    EXPECT_EQ(asked[1].initial_name, "Graph.bmp");
    EXPECT_EQ(save_to_file_name(), "Graph.bmp");
    // rfind with position 0 tests for a prefix. The system's reason after the path is left open,
    // and the full text is printed if the check fails.
    EXPECT_EQ(boxes->boxes()[0].text.rfind("CANNOT WRITE FILE\n/proc/Graph.bmp\n", 0), 0u) << boxes->boxes()[0].text;
}

}  // namespace
