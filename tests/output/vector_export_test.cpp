// SVG and PDF files of the graph: the same drawing as the bitmap, as lines, polygons and
// text. An SVG file rasterised at its own size by a standard renderer (rsvg-convert) holds
// the bitmap's pixels but at antialiased edges; a PDF file is one page of the picture's
// size whose text can be read back (pdfinfo, pdftotext).

#include <QImage>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/cli_runner.h"
#include "three_d_output_fixture.h"

namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The text with every run of white space as one space.
std::string spaced(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!space) out += c;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    return out;
}

// The SVG file's root element: its view box, or an empty size when the file is not
// well-formed XML with an svg root.
PictureSize svg_view_box(const std::vector<std::uint8_t>& file) {
    QXmlStreamReader xml(QByteArray(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())));
    PictureSize size;
    bool root = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || !root) continue;
        root = false;
        if (xml.name() != QLatin1String("svg")) return {};
        const QStringList box = xml.attributes().value(QLatin1String("viewBox")).toString().split(' ');
        if (box.size() == 4) size = {box[2].toInt(), box[3].toInt()};
    }
    return xml.hasError() ? PictureSize{} : size;
}

// The picture of a PNG file, as decode_bmp gives a BMP file's.
Picture decode_png(const std::filesystem::path& path) {
    Picture picture;
    const QImage image = QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
    picture.width = image.width();
    picture.height = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) picture.pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
    return picture;
}

// A pixel on an edge of the bitmap's picture: one of its eight neighbours has another colour.
bool on_edge(const Picture& p, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < p.width && ny < p.height && p.at(nx, ny) != p.at(x, y)) return true;
        }
    return false;
}

struct VectorCase {
    const char* name;
    char graph;  // 'f' function, 'e' equation, '3' surface
    ExportChoice choice;
};

class VectorExportTest : public ThreeDExportTest {
protected:
    void show(char graph) {
        if (graph == '3') {
            g_screen_view.grid_on = 1;
            show_surface("sin(x)*cos(y)", 60);
            return;
        }
        open_window(800, 560);
        if (graph == 'e') {
            show_equation("x^2+y^2-4", -3, 3, -3, 3);
        } else {
            show_function("sin(x)/x*80", -20, 20);
            screen->refresh_grid(true);
            paint();
        }
        screen->selection = {150, 451, 80, 300};
    }
    GraphView& shown(char graph) { return graph == '3' ? g_screen_view : *screen; }
    GraphView& exporter(char graph) { return graph == '3' ? g_bitmap_view : *bitmap; }

    // Exports the choice under the name; the picture's size.
    PictureSize save_as(const VectorCase& c, const std::string& name) {
        ExportJob job;
        job.choice = c.choice;
        job.path = (folder / name).string();
        job.type = picture_type_of(job.path);
        prepare_export(job, exporter(c.graph), shown(c.graph), full());
        EXPECT_EQ(run_export(job, exporter(c.graph), AtomicFlag(0), ProgressSink{}), ExportOutcome::written) << name;
        return job.size;
    }
};

const VectorCase kCases[] = {
    {"function document", 'f', {ExportSource::document, 1, 24}},
    {"function selection", 'f', {ExportSource::selection, 2, 24}},
    {"equation document", 'e', {ExportSource::document, 0.75, 24}},
    {"surface document", '3', {ExportSource::document, 1, 24}},
    {"surface screen", '3', {ExportSource::screen, 1, 24}},
};

TEST_F(VectorExportTest, AnSvgFileRasterisedAtItsSizeHoldsTheBitmapsPixelsButAtAntialiasedEdges) {
    for (const VectorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        show(c.graph);
        const PictureSize size = save_as(c, "graph.svg");
        save_as(c, "graph.bmp");
        const std::vector<std::uint8_t> svg = read_bytes(folder / "graph.svg");
        const PictureSize box = svg_view_box(svg);
        EXPECT_EQ(box.width, size.width);
        EXPECT_EQ(box.height, size.height);

        // rsvg-convert takes the file's own size: its millimetres at 96 pixels an inch.
        int status = -1;
        run("rsvg-convert -o " + quoted(folder / "graph.png") + " " + quoted(folder / "graph.svg") + " 2>&1", &status);
        ASSERT_EQ(status, 0) << "rsvg-convert (librsvg2-bin) is needed";
        const Picture drawn = decode_png(folder / "graph.png");
        const Picture bitmap = decode_bmp(read_bytes(folder / "graph.bmp"));
        ASSERT_EQ(drawn.width, bitmap.width);
        ASSERT_EQ(drawn.height, bitmap.height);
        int differing = 0, inside = 0;
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x) {
                if (drawn.at(x, y) == bitmap.at(x, y)) continue;
                ++differing;
                inside += !on_edge(bitmap, x, y);
            }
        const double total = static_cast<double>(bitmap.width) * bitmap.height;
        EXPECT_LT(differing, 0.03 * total) << differing << " of " << total << " pixels differ";
        EXPECT_LT(inside, 0.001 * total) << inside << " differing pixels lie inside a shape";
        // The 3D cells are polygons, not an embedded picture.
        const std::string text(svg.begin(), svg.end());
        EXPECT_EQ(text.find("<image"), std::string::npos);
        if (c.graph == '3') {
            EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 60 * 60);
        }
    }
}

TEST_F(VectorExportTest, APdfFileIsOnePageOfThePicturesSizeWithItsTitleAsText) {
    for (const VectorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        show(c.graph);
        const PictureSize size = save_as(c, "graph.pdf");
        const std::string info = run("pdfinfo " + quoted(folder / "graph.pdf"));
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        // The page in points: the picture's pixels at 96 an inch.
        double width = 0, height = 0;
        const std::size_t at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info;
        ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2) << info;
        EXPECT_NEAR(width, size.width * 0.75, 1);
        EXPECT_NEAR(height, size.height * 0.75, 1);
        char title[256];
        shown(c.graph).title_text(title, sizeof title);
        // The words of the title, as pdftotext lays them out.
        const std::string text = spaced(run("pdftotext -layout " + quoted(folder / "graph.pdf") + " -"));
        EXPECT_NE(text.find(spaced(title)), std::string::npos) << title << " not in:\n" << text;
    }
}

TEST_F(VectorExportTest, TheToolWritesAVectorPictureForTheNamesSuffix) {
    for (const char* name : {"w.svg", "w.PDF"}) {
        int status = -1;
        run(cli() + " export 2d 'x^2' -2 2 --out " + quoted(folder / name) + " 2>&1", &status);
        EXPECT_EQ(status, 0) << name;
        const std::vector<std::uint8_t> file = read_bytes(folder / name);
        const std::string head(file.begin(), file.begin() + std::min<std::size_t>(file.size(), 64));
        EXPECT_NE(head.find(name[2] == 's' ? "<svg" : "%PDF-"), std::string::npos) << name;
    }
    EXPECT_EQ(listing(), "w.PDF w.svg");  // no temporary left
}

}  // namespace
