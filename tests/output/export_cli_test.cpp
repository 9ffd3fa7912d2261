// quorvane-cli export: the files the Save To File dialog writes, the PDF page of the
// print command, and the program's messages.

#include <QImage>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "output_fixture.h"
#include "tests/support/cli_runner.h"
#include "tests/support/file_faults.h"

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
        // Refused before any drawing: a 9 GB BMP file, a window of 268 M pixels.
        {"3d 'x*y' -1 1 -1 1 --points 10 10 --size 8000x6000 --scale 8 --out a.bmp", 1,
         "THE PICTURE IS TOO LARGE FOR A BMP FILE\n"},
        {"3d 'x*y' -1 1 -1 1 --points 10 10 --size 16384x16384 --out a.png", 1, "THE PICTURE IS TOO LARGE TO DRAW\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int status = -1;
        run("cd '" + folder.string() + "' && " + export_command(c.arguments), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_NE(error_output().find(c.message), std::string::npos) << error_output();
    }
    EXPECT_EQ(listing(), "stderr");
}

TEST_F(ExportCli, ASaveGoesThroughALinkNeverIntoADeviceOrAFifoAndSweepsKilledExports) {
    namespace fs = std::filesystem;
    auto export_to = [&](const std::string& name) {
        int status = -1;
        run("cd '" + folder.string() + "' && " + export_command("2d 'sin(x)' 0 1 --size 320x200 --out " + name),
            &status);
        return status;
    };
    fs::create_directory(folder / "real");
    for (const char* name : {"pic.bmp", "pic.png"}) {
        SCOPED_TRACE(name);
        std::ofstream(folder / "real" / name) << "old";
        fs::permissions(folder / "real" / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::create_symlink(std::string("real/") + name, folder / name);
        ASSERT_EQ(export_to(name), 0) << error_output();
        EXPECT_TRUE(fs::is_symlink(folder / name));
        EXPECT_GT(fs::file_size(folder / "real" / name), 1000u);
        EXPECT_EQ(fs::status(folder / "real" / name).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }

    // A FIFO and a device node of our own (where the system lets us make one).
    ASSERT_EQ(mkfifo((folder / "fifo.bmp").c_str(), 0644), 0);
    const bool device = mknod((folder / "device.bmp").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    for (const char* name : {"fifo.bmp", "device.bmp"}) {
        if (!device && std::string(name) == "device.bmp") continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(export_to(name), 1);
        EXPECT_NE(error_output().find(std::string("CANNOT WRITE FILE\n") + name + "\nNot a regular file\n"),
                  std::string::npos)
            << error_output();
        EXPECT_FALSE(fs::is_regular_file(folder / name));
    }
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.bmp"));

    // The temporary of an export that was killed: its process no longer runs.
    const std::string stale = ".pic.png." + std::to_string(ended_process()) + ".1.tmp";
    std::ofstream(folder / "real" / stale) << "torn";
    ASSERT_EQ(export_to("pic.png"), 0) << error_output();
    EXPECT_FALSE(fs::exists(folder / "real" / stale));
    EXPECT_EQ(listing(), std::string(device ? "device.bmp " : "") + "fifo.bmp pic.bmp pic.png real stderr");
}

// An export killed while it writes leaves its temporary (and the old file whole); the next
// export beside that file removes it.
TEST_F(ExportCli, TheNextExportSweepsTheTemporaryOfAKilledOne) {
    namespace fs = std::filesystem;
    std::ofstream(folder / "big.png") << "old";
    const pid_t child = fork();
    if (child == 0) {
        const std::string tool = cli();
        if (::chdir(folder.c_str()) != 0) _exit(126);
        ::execl(tool.c_str(), tool.c_str(), "export", "3d", "sin(x)*cos(y)", "-3", "3", "-3", "3", "--size",
                "2000x1500", "--scale", "4", "--bits", "8", "--shading", "--out", "big.png",
                static_cast<char*>(nullptr));
        _exit(127);
    }
    auto temporaries = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            n += entry.path().filename().string().starts_with(".big.png.");
        return n;
    };
    for (int i = 0; i < 2000 && temporaries() == 0; ++i) usleep(5000);
    ASSERT_EQ(temporaries(), 1);
    usleep(100000);
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(temporaries(), 1);  // killed: nothing could remove it
    EXPECT_EQ(read_bytes(folder / "big.png"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));

    int status = -1;
    run("cd '" + folder.string() + "' && " + export_command("2d 'sin(x)' 0 1 --size 320x200 --out big.png"), &status);
    ASSERT_EQ(status, 0) << error_output();
    EXPECT_EQ(temporaries(), 0);
    EXPECT_EQ(listing(), "big.png stderr");
}

// The tool on a small disk of its own (a tmpfs, where this test may mount one): an export
// that does not fit fails with the message and status 1, and the old file stays whole.
TEST_F(ExportCli, AnExportOnAFullDiskFailsAndKeepsTheOldFile) {
    namespace fs = std::filesystem;
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=2m") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        const fs::path& disk;
        ~Unmount() { umount(disk.c_str()); }
    } unmount{disk};
    std::string old;
    for (int i = 0; i < 3000; ++i) old += static_cast<char>('a' + i % 26);
    for (const char* suffix : {".png", ".bmp"}) {
        const std::string command =
            "cd '" + disk.string() + "' && " +
            export_command(std::string("3d 'sin(x)*cos(y)' -3 3 -3 3 --size 640x480 --shading --out pic") + suffix);
        std::ofstream(disk / (std::string("pic") + suffix), std::ios::binary) << old;
        // Fill the disk up to `room` free bytes, then export over the old file.
        for (std::uintmax_t room : {0u, 100u, 16384u, 20480u}) {
            SCOPED_TRACE(std::string(suffix) + " with room for " + std::to_string(room));
            fs::remove(disk / "fill");
            const std::uintmax_t free = fs::space(disk).available;
            ASSERT_GT(free, room);
            std::ofstream(disk / "fill", std::ios::binary) << std::string(free - room, 'f');
            int status = -1;
            run(command, &status);
            EXPECT_EQ(status, 1);
            EXPECT_NE(error_output().find(std::string("CANNOT WRITE FILE\npic") + suffix + "\nNo space left on device"),
                      std::string::npos)
                << error_output();
            const std::vector<std::uint8_t> bytes = read_bytes(disk / (std::string("pic") + suffix));
            EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == old) << bytes.size() << " bytes";
        }
    }
    fs::remove(disk / "fill");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(disk)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"pic.bmp", "pic.png"}));  // no temporary is left
}

// A PNG file is written band by band from the top, an 8-bit one after its colours were
// gathered: its pixels are those of the BMP file of the same picture (which the PNG file
// held when it was encoded whole), for a banded document of each kind, 24 and 8 bits,
// and a lit surface of more than 256 colours.
TEST_F(ExportCli, APngFileWrittenBandByBandHoldsThePixelsOfTheBmpFile) {
    const char* graphs[] = {
        "2d 'sin(x)/x*80' -20 20 --grid --paint-area -5 5 --size 900x600",
        "equation 'x^2+y^2-4' -3 3 -3 3 --points 200 200 --size 900x600",
        "3d 'sin(x)*cos(y)' -3 3 -3 3 --size 900x600 --shading",
    };
    for (const char* graph : graphs) {
        for (const char* bits : {"24", "8"}) {
            SCOPED_TRACE(std::string(graph) + " --bits " + bits);
            for (const char* name : {"a.bmp", "a.png"}) {
                int status = -1;
                run("cd '" + folder.string() + "' && " +
                        export_command(std::string(graph) + " --scale 1.5 --bits " + bits + " --out " + name),
                    &status);
                ASSERT_EQ(status, 0) << error_output();
            }
            const Picture bmp = decode_bmp(read_bytes(folder / "a.bmp"));
            const QImage png((folder / "a.png").c_str(), "png");
            ASSERT_EQ(png.width(), bmp.width);
            ASSERT_EQ(png.height(), bmp.height);
            ASSERT_GT(static_cast<std::int64_t>(bmp.width) * (bmp.height - 80), 2 * kBandPixels);  // several bands
            EXPECT_EQ(png.format() == QImage::Format_Indexed8, std::string(bits) == "8");
            int differing = 0;
            for (int y = 0; y < bmp.height; ++y)
                for (int x = 0; x < bmp.width; ++x) differing += (png.pixel(x, y) & 0xFFFFFFu) != bmp.at(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

}  // namespace
