// quorvane-cli render2d: the screen view's picture as a BMP file, and the program's messages.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "view_fixture.h"

namespace {

// The environment variable wins over the path compiled in, so the same test binary can be pointed
// at another executable.
std::string cli() {
    const char* path = std::getenv("QUORVANE_CLI");
    return path ? path : QUORVANE_CLI_PATH;
}

// Runs a command; its standard output and error together.
std::string run(const std::string& command, int* status) {
    std::string output;
    // popen captures only standard output, so the shell is told to send standard error into the
    // same pipe.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    // On this path *status stays as the caller set it; starting from -1 makes the status check
    // fail.
    if (pipe == nullptr) return output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    *status = WEXITSTATUS(pclose(pipe));
    return output;
}

TEST(RenderCli, WrongInputGetsTheProgramsMessageAndStatusOne) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // The arguments pass through a shell, so single quotes keep brackets, * and ! literal. 171! is
    // about 1.24e309, above the largest double (about 1.8e308), hence the messages about finite
    // numbers.
    const Case cases[] = {
        {"'sin(x)' 'pi*' 1", "ERROR IN X_BEG EDIT BOX:\n"},
        {"'sin(x)' 0 'x'", "ERROR IN X_END EDIT BOX:\nNUMBER IS NOT A CONSTANT\n"},
        {"'sin(x)' 1 1", "X_BEG MUST BE LESS THAN X_END\n"},
        {"'sin(x)' '171!-171!' 1", "X_BEG IS NOT A FINITE NUMBER\n"},
        {"'sin(x)' 0 '171!'", "X_END IS NOT A FINITE NUMBER\n"},
        {"'x' 0 1 --integral '171!-171!' 1", "X_BEGIN IS NOT A FINITE NUMBER\n"},
        {"'sin(x' 0 1", "ERROR IN FORMULA EDIT BOX:\nBRACKETS DO NOT MATCH\n"},
        {"'sin(x)' 0 1 --second 'sin (x)'", "YOU MUST SELECT A DIFFERENT FUNCTION\n"},
        {"'x' 0 1 --paint-area -1 1", "X_BEGIN IS OUTSIDE THE RANGE OF FUNCTION\n"},
        {"'x' 0 1 --integral 0.5 0.2", "X_END MUST BE GREATER THAN X_BEGIN\n"},
        {"'Sqr(x)' -1 1 --paint-area -0.5 0.5",
         "INTEGRAL CANNOT BE CALCULATED, \nSINCE THIS INTERVAL CONTAINS\nINDEFINITE AND/OR INFINITE NUMBERS\n"},
        // A window of 268 M pixels, 1 GiB to draw in: refused before the drawing.
        {"'x' 0 1 --size 16384x16384", "THE PICTURE IS TOO LARGE TO DRAW\n"},
    };
    const std::string out = testing::TempDir() + "quorvane_never.bmp";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int status = -1;
        const std::string output = run(cli() + " render2d " + c.arguments + " --points 1000 --out " + out, &status);
        EXPECT_EQ(status, 1);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
    // A malformed command line, with --out missing or a size that is not WxH, ends with 2, unlike
    // the rejected input above, which ends with 1.
    int status = -1;
    run(cli() + " render2d 'x' 0 1", &status);  // no --out
    EXPECT_EQ(status, 2);
    run(cli() + " render2d 'x' 0 1 --out x.bmp --size 10by10", &status);
    EXPECT_EQ(status, 2);
}

class RenderCliPicture : public ViewTest {};

TEST_F(RenderCliPicture, TheFileHoldsExactlyThePictureTheScreenViewPaints) {
    const std::string path = testing::TempDir() + "quorvane_render.bmp";
    int status = -1;
    const std::string output =
        run(cli() + " render2d 'sin(x)*x' -6 6 --size 400x300 --points 20000 --grid --mark-indefinite --out " + path,
            &status);
    ASSERT_EQ(status, 0) << output;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // 54 bytes of headers (14 + 40), then 300 rows of 400 * 3 = 1200 bytes. 1200 is a multiple of
    // four, so the rows need no padding.
    ASSERT_EQ(file.size(), 54u + 1200u * 300u);
    // Offset 28 holds the low byte of the bits per pixel.
    ASSERT_EQ(file[28], 24);

    // The same picture is painted in process; size, formula, range, points, grid and marking must
    // match the command's options above.
    open_window(400, 300);
    sample("sin(x)*x", -6, 6, 20000);
    take_graph();
    view->indefinite_marked = 1;
    view->refresh_grid(true);
    view->update_title_font();
    paint();
    int differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // BMP rows run bottom up and pixels are stored blue, green, red: the top left pixel
            // (0, 0) starts at 54 + 299 * 1200 = 358854.
            const std::size_t at = 54 + static_cast<std::size_t>(299 - y) * 1200 + 3 * x;
            differing += rgb(file[at + 2], file[at + 1], file[at]) != window.pixel(x, y);
        }
    EXPECT_EQ(differing, 0);
    // Two equally blank pictures would also match, so the curve's colour must really appear.
    EXPECT_GT(count(kFunctionColour, 0, 0, 400, 300), 100);
}

}  // namespace
