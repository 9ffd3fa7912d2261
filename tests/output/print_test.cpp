// The printed page and its preview: the preview window's size, the whole graph printed
// whatever the zoom, a square grid on a printer of unequal resolutions, and a PDF page
// rendered back to pixels.

#include <QImage>

#include <cstdlib>

#include "output/print_layout.h"
#include "output_fixture.h"

namespace {

class PrintTest : public OutputTest {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        printer = std::make_unique<GraphView>(ViewKind::printer);
        preview = std::make_unique<GraphView>(ViewKind::preview);
    }
    void TearDown() override {
        printer->destroy_surface();
        preview->destroy_surface();
        OutputTest::TearDown();
    }

    // The page printed into a bitmap of the printable area, as the printer's page shows it.
    Picture print_into_bitmap(const PrinterPage& page, PrintRange range) {
        layout_printer_page(*printer, *screen, page, range, metrics);
        EXPECT_TRUE(printer->surface.create_bitmap(page.printable_width, page.printable_height));
        draw_printed_page(*printer, page);
        Picture picture = picture_of(printer->surface);
        printer->surface.release();
        return picture;
    }

    PreviewMetrics metrics{1600, 1000, 30, 20, 4, 4};
    std::unique_ptr<GraphView> printer, preview;
};

// The rows (or columns) of the plot [left, right) x [top, bottom) that are grid lines: at
// least 40 % grid colour (a dotted line has every other pixel).
std::vector<int> grid_lines(const Picture& p, bool rows, int left, int top, int right, int bottom) {
    std::vector<int> found;
    const int from = rows ? top : left, to = rows ? bottom : right;
    const int across_from = rows ? left : top, across_to = rows ? right : bottom;
    for (int i = from; i < to; ++i) {
        int n = 0;
        for (int j = across_from; j < across_to; ++j) n += (rows ? p.at(j, i) : p.at(i, j)) == kGridColour;
        if (n * 10 >= (across_to - across_from) * 4) found.push_back(i);
    }
    return found;
}

TEST_F(PrintTest, ALetterPageWithoutAPrinterFillsTheScreensHeight) {
    open_window();
    show_function("sin(x)*3", 0, 9);
    const WindowSize size = layout_preview(*preview, *screen, PrinterPage{}, PrintRange::document, metrics);
    EXPECT_EQ(size.height, 1000);
    // The client height (1000 less caption, menu and frame) divided by 3300 / 2550, plus the frame.
    EXPECT_EQ(size.width, static_cast<int>((1000 - 30 - 20 - 8) / (3300.0 / 2550.0) + 8));
    // The plot keeps the document's proportions inside the printable area.
    EXPECT_NEAR(preview->canvas_height / preview->canvas_width, screen->base_canvas_height / screen->base_canvas_width,
                1e-9);
    EXPECT_LE(preview->client_width, (size.width - 8) * 2400.0 / 2550 + 1e-9);
}

TEST_F(PrintTest, TheDocumentPrintsTheWholeGraphWhateverTheZoom) {
    open_window();
    show_function("sin(x)*3", 0, 9);
    const Picture fitted = print_into_bitmap(PrinterPage{}, PrintRange::document);
    EXPECT_DOUBLE_EQ(printer->vis_x_min, 0);
    EXPECT_NEAR(printer->vis_x_max, 9, 1e-9);
    screen->zoom_in_x();
    screen->zoom_in_y();
    screen->scroll_x = 300;
    paint();
    EXPECT_EQ(print_into_bitmap(PrinterPage{}, PrintRange::document), fitted);
    // The screen range prints what the screen shows: another picture.
    EXPECT_NE(print_into_bitmap(PrinterPage{}, PrintRange::screen), fitted);
}

TEST_F(PrintTest, AGridStaysSquareOnAPrinterOf600By300DotsPerInch) {
    open_window();
    show_function("sin(x)*3", 0, 9);
    screen->refresh_grid(true);
    paint();
    PrinterPage page;
    page.dpi_x = 600;
    page.printable_width = 4800;
    page.offset_x = 150;
    page.paper_width = 5100;
    const Picture p = print_into_bitmap(page, PrintRange::document);
    EXPECT_DOUBLE_EQ(printer->y_scale, 0.5);
    const int left = static_cast<int>(printer->origin_x),
              right = static_cast<int>(printer->origin_x + printer->canvas_width);
    const int top = static_cast<int>(printer->origin_y * 0.5),
              bottom = static_cast<int>((printer->origin_y + printer->canvas_height) * 0.5);
    const std::vector<int> columns = grid_lines(p, false, left + 2, top + 2, right - 2, bottom - 2);
    const std::vector<int> rows = grid_lines(p, true, left + 2, top + 2, right - 2, bottom - 2);
    ASSERT_GE(columns.size(), 3u);
    ASSERT_GE(rows.size(), 3u);
    ASSERT_EQ(g_grid.x_step, g_grid.y_step);
    // Twice as many dots across as down for the same length on paper.
    const double across = (columns.back() - columns.front()) / static_cast<double>(columns.size() - 1);
    const double down = (rows.back() - rows.front()) / static_cast<double>(rows.size() - 1);
    EXPECT_NEAR(across / 600, down / 300, 1.5 / 300);
}

TEST_F(PrintTest, APdfPageRenderedBackShowsThePrintedPicture) {
    if (std::system("command -v pdftoppm > /dev/null") != 0) GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
    open_window();
    show_equation("x^2+y^2-4", -3, 3, -3, 3);
    screen->refresh_grid(true);
    paint();
    const Picture drawn = print_into_bitmap(PrinterPage{}, PrintRange::document);
    const std::string pdf = (folder / "page.pdf").string();
    PdfPrinter file(pdf);
    layout_printer_page(*printer, *screen, file.page(), PrintRange::document, metrics);
    ASSERT_TRUE(file.begin_document("Graph", printer->surface));
    draw_printed_page(*printer, file.page());
    ASSERT_TRUE(file.end_document(printer->surface));
    const std::string png = (folder / "page").string();
    ASSERT_EQ(std::system(("pdftoppm -r 300 -aa no -aaVector no -singlefile -png '" + pdf + "' '" + png + "'").c_str()),
              0);
    const QImage page((png + ".png").c_str());
    ASSERT_EQ(page.width(), 2550);
    ASSERT_EQ(page.height(), 3300);
    // The paper outside the printable area stays white; inside, the page is the picture
    // drawn into a bitmap, but for the toolkit's own line ends and glyph edges.
    EXPECT_EQ(page.pixel(30, 3250) & 0xFFFFFFu, 0xFFFFFFu);
    int same = 0, grey = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            const Colour c = page.pixel(x + 75, y + 20) & 0xFFFFFFu;
            same += c == drawn.at(x, y);
            grey += c == kMarginColour;
        }
    EXPECT_GT(same, drawn.width * drawn.height * 99 / 100);
    EXPECT_GT(grey, drawn.width * 100);  // the margins are there
}

}  // namespace
