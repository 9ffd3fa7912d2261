// quorvane-cli surface and render3d: the grid as text, the 3D picture as a BMP file, and the
// program's messages.

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "tests/support/cli_runner.h"
#include "three_d_fixture.h"
#include "view3d/rotation_animation.h"

namespace {

// The first line sums up the grid and each later line is one grid point. 4 by 2 cells have (4 + 1)
// * (2 + 1) = 15 points, and x*y over -10 to 10 on both axes runs from -100 to 100.
TEST(SurfaceCli, PrintsTheGridAndItsZRange) {
    int status = -1;
    const std::string output = run(cli() + " surface 'x*y' -10 10 -10 10 --points 4 2", &status);
    ASSERT_EQ(status, 0) << output;
    std::istringstream lines(output);
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(first.rfind("count\t4\t2\t15\t-100\t100\t", 0), 0u) << first;
    EXPECT_NE(first.find("\t3\t3\ty"), std::string::npos) << first;
    std::string line;
    // The header was already taken by the getline above, so the loop counts point lines only.
    int points = 0;
    while (std::getline(lines, line)) ++points;
    EXPECT_EQ(points, 15);
    // The leading newline ties the match to the start of a line. The text stops inside the last
    // number, so any further digits are left open.
    EXPECT_NE(output.find("\n0\t0\t-10\t-10\t84.852813742385"), std::string::npos) << output;

    // The same grid on one thread and on seven.
    const std::string command = cli() + " surface 'sin(x*y)+Sqr(x)' -2 2 -3 3 --points 60 50 --threads ";
    // The single-threaded output is the reference. Comparing whole strings means neither the
    // values nor the order of the lines may depend on the thread count.
    const std::string one = run(command + "1", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run(command + "7", &status), one);
    // 61 * 51 points at more than 10 characters each: two equal but short outputs, such as the
    // same error message twice, would not pass.
    EXPECT_GT(one.size(), 61u * 51u * 10u);
    run(command + "0", &status);
    EXPECT_EQ(status, 2);
}

// Two kinds of refusal are kept apart: status 1 with a message for a formula, range or size that
// cannot be drawn, and status 2 for malformed options.
TEST(ThreeDCli, WrongInputGetsTheProgramsMessageAndStatusOne) {
    struct Case {
        // Pasted into a shell command as it stands, so expressions carry their own single quotes
        // against the shell's reading of *, ( and ^.
        const char* arguments;
        const char* message;
    };
    // After the formula come x begin, x end, y begin and y end. Equal ends are refused like
    // reversed ones. 170! is about 7.3E306, still finite as a double but far beyond 1E50, and
    // 1/170! makes a range far narrower than 1E-50.
    const Case cases[] = {
        {"'x*y' 'pi*' 1 0 1", "ERROR IN X_BEG EDIT BOX:\n"},
        {"'x*y' 0 1 0 'x'", "ERROR IN Y END EDIT BOX:\n"},
        {"'x*y' 1 0 0 1", "X BEG MUST BE LESS THAN X END\n"},
        {"'x*y' 0 1 1 1", "Y BEG MUST BE LESS THAN Y END\n"},
        {"'x*z' 0 1 0 1", "ERROR IN FORMULA EDIT BOX:\n"},
        {"'Sqr(-1-x^2)' 0 1 0 1", "THE FUNCTION IS NOT DEFINED AT ANY POINT OF THIS RANGE\n"},
        // Ranges the boxes accept but the 3D graph cannot draw: refused, not a box without a surface.
        {"'x+y' 0 1 0 '170!' --points 10 10", "Y RANGE MUST LIE WITHIN -1E50 AND 1E50 AND BE AT LEAST 1E-50 WIDE\n"},
        {"'x+y' 0 '1/170!' 0 '1/170!'", "X RANGE MUST LIE WITHIN -1E50 AND 1E50 AND BE AT LEAST 1E-50 WIDE\n"},
        {"'x*y' '-170!' '170!' 0 1", "X RANGE MUST LIE WITHIN"},
        // A canvas of 16 times the window's 5 M pixels at zoom 4, and a window of 268 M pixels.
        {"'x*y' -1 1 -1 1 --points 10 10 --size 2500x2000 --zoom 4", "THE PICTURE IS TOO LARGE TO DRAW\n"},
        {"'x*y' -1 1 -1 1 --points 10 10 --size 16384x16384", "THE PICTURE IS TOO LARGE TO DRAW\n"},
    };
    const std::string out = testing::TempDir() + "quorvane_never3d.bmp";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int status = -1;
        const std::string output = run(cli() + " render3d " + c.arguments + " --out " + out + " 2>&1", &status);
        EXPECT_EQ(status, 1);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
    // The formula and ranges used with these are valid, so only the options can cause the refusal.
    for (const char* malformed :
         {"--out x.bmp --mode faces", "--out x.bmp --ambient 55", "--out x.bmp --light 1 0 0",
          "--out x.bmp --light 0 0 0", "--out x.bmp --points 501 10", "--grid", "--out x.bmp --top --bottom",
          "--out x.bmp --rotate 30 20",
          // What no slider or box gives: infinities, NaN, hexadecimal.
          "--out x.bmp --light -inf -inf -inf", "--out x.bmp --light -1 nan 0", "--out x.bmp --rotate 0x10 0 0",
          "--out x.bmp --rotate inf 0 0", "--out x.bmp --zoom 0x2", "--out x.bmp --shine 0x0.8"}) {
        int status = -1;
        run(cli() + " render3d 'x*y' 0 1 0 1 " + malformed + " 2>&1", &status);
        EXPECT_EQ(status, 2) << malformed;
    }
}

class RenderThreeDCli : public ThreeDTest {};

TEST_F(RenderThreeDCli, TheFileHoldsExactlyThePictureTheScreenViewPaints) {
    const std::string path = testing::TempDir() + "quorvane_render3d.bmp";
    int status = -1;
    const std::string output = run(cli() + " render3d 'sin(x)*cos(y)' -3 3 -3 3 --size 500x400 --points 50 40" +
                                       " --grid --scheme g --fog 3 --out " + path + " 2>&1",
                                   &status);
    ASSERT_EQ(status, 0) << output;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A 54-byte BMP header, then 400 rows of 500 * 3 = 1500 bytes. 1500 is a multiple of 4, so the
    // rows need no padding.
    ASSERT_EQ(file.size(), 54u + 1500u * 400u);

    open_window(500, 400);
    show("sin(x)*cos(y)", -3, 3, -3, 3, 50, 40);
    // These settings repeat the command's --scheme, --fog and --grid. They must be in place before
    // draw_surface for the surface to be drawn with them.
    g_three_d_settings.scheme = 'g';
    g_three_d_settings.fog = 3;
    g_screen_view.grid_on = 1;
    g_screen_view.update_label_font();
    draw_surface(g_screen_view, g_three_d.grid);
    paint();
    int differing = 0, green = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 500; ++x) {
            // BMP rows run bottom up and pixels are stored blue, green, red: the window's row 0 is
            // the file's row 399, at 54 + 399 * 1500.
            const std::size_t at = 54 + static_cast<std::size_t>(399 - y) * 1500 + 3 * x;
            const Colour c = rgb(file[at + 2], file[at + 1], file[at]);
            differing += c != window.pixel(x, y);
            // White also has green 255, so red below 255 leaves it out. The count shows that the
            // two equal pictures are not both blank.
            green += green_of(c) == 255 && red_of(c) < 255;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(green, 10000);
}

TEST_F(RenderThreeDCli, ARotatedFileIsThePictureAfterTheRotationDialogsOk) {
    for (const char* rotation : {"--top", "--rotate 30 20 0"}) {
        SCOPED_TRACE(rotation);
        const std::string path = testing::TempDir() + "quorvane_rotated3d.bmp";
        int status = -1;
        const std::string output = run(cli() + " render3d 'sin(x)*cos(y)' -3 3 -3 3 --size 400x300 --points 40 40 " +
                                           rotation + " --out " + path + " 2>&1",
                                       &status);
        ASSERT_EQ(status, 0) << output;
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_EQ(file.size(), 54u + 1200u * 300u);

        open_window(400, 300);
        show("sin(x)*cos(y)", -3, 3, -3, 3, 40, 40);
        // The character after the two dashes tells the cases apart. StaticAngles takes the angles
        // in another order than the command: 30 20 0 becomes {20, 0, 30}.
        apply_static_rotation(rotation[2] == 't' ? preset_angles(-3, 3, -3, 3, true) : StaticAngles{20, 0, 30});
        paint();
        int differing = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const std::size_t at = 54 + static_cast<std::size_t>(299 - y) * 1200 + 3 * x;
                differing += rgb(file[at + 2], file[at + 1], file[at]) != window.pixel(x, y);
            }
        EXPECT_EQ(differing, 0);
        // Lets the next rotation start from a newly shown surface.
        release_surface();
    }
}

}  // namespace
