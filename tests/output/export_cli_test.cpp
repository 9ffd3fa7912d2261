// quorvane-cli export: the files the Save To File dialog writes, the PDF page of the
// print command, and the program's messages.

#include "output_fixture.h"
#include "tests/support/cli_runner.h"

namespace {

// Runs the command-line program through the shell and judges it from outside, by its exit status,
// its error text and the files it leaves in the test's folder. Each command sends its error stream
// to a file there named stderr, which error_output reads back and which therefore turns up in the
// folder listings. The views built by the base fixture play no part here; its folder and file
// readers do.
class ExportCli : public OutputTest {
protected:
    std::string export_command(const std::string& arguments) {
        return cli() + " export " + arguments + " 2>" + (folder / "stderr").string();
    }
    std::string error_output() {
        const std::vector<std::uint8_t> bytes = read_bytes(folder / "stderr");
        return {bytes.begin(), bytes.end()};
    }
};

// A height of 0 in a case means the height is not pinned. The widths are the plot plus two side
// margins of 65: 1149 + 130 = 1279, and for half the plot 574.5 + 130, cut to 704.
TEST_F(ExportCli, WritesTheDialogsFileForEachChoice) {
    struct Case {
        const char* arguments;
        int width, height, bits;
    };
    // The default window of 1280 x 800 on a screen as wide: a plot of 1149 pixels at zoom 1.
    const Case cases[] = {
        {"2d 'sin(x)' 0 '2*pi' --grid --out a.bmp", 1279, 0, 24},
        {"2d 'sin(x)' 0 '2*pi' --source document --scale 0.5 --bits 8 --out a.bmp", 704, 0, 8},
        {"2d 'sin(x)' 0 '2*pi' --source screen --out a.bmp", 1280, 800, 24},
        {"equation 'x^2+y^2-4' -3 3 -3 3 --points 200 200 --size 640x480 --source screen --bits 8 --out a.bmp", 640,
         480, 8},
        {"3d 'sin(x)*cos(y)' -3 3 -3 3 --size 640x480 --source screen --out a.bmp", 640, 480, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A picture left by the previous case would otherwise pass for this one's.
        std::filesystem::remove(folder / "a.bmp");
        int status = -1;
        run("cd '" + folder.string() + "' && " + export_command(c.arguments), &status);
        ASSERT_EQ(status, 0) << error_output();
        const std::vector<std::uint8_t> file = read_bytes(folder / "a.bmp");
        // get32 does no bounds check, so the 54 header bytes must be there before fields are read.
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(static_cast<int>(get32(file, 18)), c.width);
        if (c.height) {
            EXPECT_EQ(static_cast<int>(get32(file, 22)), c.height);
        }
        EXPECT_EQ(file[28], c.bits);
        // Built from the height in the file itself, so the size is checked even where the case
        // gives no height.
        const BmpLayout layout = bmp_layout(c.width, static_cast<int>(get32(file, 22)), c.bits);
        EXPECT_EQ(static_cast<std::int64_t>(file.size()), layout.file_size);
        EXPECT_EQ(decode_bmp(file).width, c.width);
        EXPECT_EQ(listing(), "a.bmp stderr");
    }
}

TEST_F(ExportCli, PrintsThePageIntoAPdfFile) {
    for (const char* range : {"document", "screen"}) {
        SCOPED_TRACE(range);
        int status = -1;
        const std::string pdf = (folder / "page.pdf").string();
        run(export_command(std::string("equation 'x*y-1' -3 3 -3 3 --print-pdf '") + pdf + "' --range " + range),
            &status);
        ASSERT_EQ(status, 0) << error_output();
        const std::vector<std::uint8_t> file = read_bytes(pdf);
        ASSERT_GT(file.size(), 4u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "%PDF");
    }
}

// Status 1 is for a command that was understood but failed, with its reason; status 2 is for
// arguments that are refused, answered with the usage text.
TEST_F(ExportCli, AFileThatCannotBeWrittenGetsTheMessageAndStatusOne) {
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"2d 'sin(x)' 0 1 --out /nonexistent-folder/a.bmp", 1, "CANNOT WRITE FILE\n/nonexistent-folder/a.bmp\n"},
        {"2d 'sin(x)' 0 1 --print-pdf /nonexistent-folder/a.pdf", 1, "CANNOT WRITE FILE\n/nonexistent-folder/a.pdf\n"},
        {"2d 'sin(x' 0 1 --out a.bmp", 1, "ERROR IN FORMULA EDIT BOX:\n"},
        {"2d 'sin(x)' 0 1 --source screen --scale 0.5 --out a.bmp", 2, "usage: quorvane-cli export"},
        {"2d 'sin(x)' 0 1 --bits 16 --out a.bmp", 2, "usage: quorvane-cli export"},
        {"2d 'sin(x)' 0 1", 2, "usage: quorvane-cli export"},
        {"3x 'sin(x)' 0 1 --out a.bmp", 2, "usage: quorvane-cli export"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int status = -1;
        // A relative a.bmp lands in the test's folder, where the listing at the end would show it.
        run("cd '" + folder.string() + "' && " + export_command(c.arguments), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_NE(error_output().find(c.message), std::string::npos) << error_output();
    }
    EXPECT_EQ(listing(), "stderr");
}

}  // namespace
