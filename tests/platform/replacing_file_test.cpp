// The one routine every file is written with: links followed, anything but a regular file
// refused and left alone, the temporaries of dead processes swept, the durable steps in
// their order, and every failure with the system's reason and the old file whole.

#include "platform/replacing_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/file_faults.h"

namespace {

namespace fs = std::filesystem;

class ReplacingFileTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(testing::TempDir()) /
                 ("quorvane_replacing_" + std::string(test->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "real");
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Every name in the folder and in real/, hidden ones too, sorted.
    std::string listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.push_back(entry.path().lexically_relative(folder).string());
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
        return out;
    }

    fs::path folder;
};

mode_t mode_of(const fs::path& file) {
    struct stat status;
    return ::lstat(file.c_str(), &status) == 0 ? status.st_mode : 0;
}

TEST_F(ReplacingFileTest, AWriteThroughALinkReplacesTheFileItNamesAndKeepsItsPermissions) {
    write(folder / "real" / "Graph.dat", "old");
    ::chmod((folder / "real" / "Graph.dat").c_str(), 0640);
    fs::create_symlink("real/Graph.dat", folder / "relative");    // read from the link's folder
    fs::create_symlink(folder / "relative", folder / "chained");  // a link to a link
    for (const char* name : {"relative", "chained"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(replace_file_content(path(name), name), "");
        EXPECT_TRUE(fs::is_symlink(folder / name));
        EXPECT_EQ(read(folder / "real" / "Graph.dat"), name);
        EXPECT_EQ(mode_of(folder / "real" / "Graph.dat") & 07777, 0640u);
    }
    EXPECT_EQ(listing(), "chained real real/Graph.dat relative");  // no temporary left anywhere

    // The entries file's form: no write permission bits, through the link as well.
    EXPECT_EQ(replace_file_content(path("relative"), "entries", true), "");
    EXPECT_EQ(mode_of(folder / "real" / "Graph.dat") & 07777, 0440u);
    // A dangling link names the file to create.
    fs::create_symlink("real/new.bmp", folder / "dangling");
    EXPECT_EQ(replace_file_content(path("dangling"), "new"), "");
    EXPECT_EQ(read(folder / "real" / "new.bmp"), "new");
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
}

TEST_F(ReplacingFileTest, ATargetThatIsNotARegularFileIsRefusedAndLeftAlone) {
    ASSERT_EQ(::mkfifo(path("fifo.bmp").c_str(), 0644), 0);
    fs::create_directory(folder / "folder.bmp");
    write(folder / "folder.bmp" / "inside", "x");
    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = path("socket.bmp");
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
    ASSERT_EQ(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("fifo.bmp", folder / "link-to-fifo.bmp");
    // A character device node of our own (the null device's numbers), where the system
    // lets us make one; never a node of the system's /dev.
    const bool device = ::mknod(path("device.bmp").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;

    struct Case {
        const char* name;
        const char* reason;
        mode_t type;
    };
    const Case cases[] = {
        {"fifo.bmp", kNotARegularFile, S_IFIFO},   {"link-to-fifo.bmp", kNotARegularFile, S_IFLNK},
        {"folder.bmp", "Is a directory", S_IFDIR}, {"socket.bmp", kNotARegularFile, S_IFSOCK},
        {"device.bmp", kNotARegularFile, S_IFCHR},
    };
    for (const Case& c : cases) {
        if (!device && c.type == S_IFCHR) continue;
        SCOPED_TRACE(c.name);
        ReplacingFile file(path(c.name));
        EXPECT_FALSE(file.create());
        EXPECT_EQ(file.reason(), c.reason);
        EXPECT_EQ(mode_of(folder / c.name) & S_IFMT, c.type);
    }
    EXPECT_EQ(read(folder / "folder.bmp" / "inside"), "x");
    ::close(socket_fd);
    if (!device) GTEST_SKIP() << "no device node could be made here (mknod needs CAP_MKNOD)";
}

TEST_F(ReplacingFileTest, AWriteSweepsTheTemporariesOfProcessesThatNoLongerRun) {
    const std::string dead = std::to_string(ended_process());
    const std::string alive = std::to_string(getppid());
    const std::string swept[] = {".pic.png." + dead + ".1.tmp", "pic.png." + dead + ".7.tmp"};
    const std::string kept[] = {
        ".pic.png." + alive + ".1.tmp",   // a write in progress
        ".pic.png." + dead + ".tmp",      // not a name the writer gives
        ".other.png." + dead + ".1.tmp",  // another file's
    };
    for (const std::string& name : swept) write(folder / name, "torn");
    for (const std::string& name : kept) write(folder / name, "x");
    EXPECT_EQ(replace_file_content(path("pic.png"), "picture"), "");
    for (const std::string& name : swept) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

TEST_F(ReplacingFileTest, ACommitSyncsTheFileAndTheFolderBeforeAndAfterTheRename) {
    std::vector<std::string> steps;
    observe_replacing_steps([&steps](std::string_view step) { steps.emplace_back(step); });
    write(folder / "pic.bmp", "old");
    ReplacingFile file(path("pic.bmp"));
    ASSERT_TRUE(file.create());
    ASSERT_TRUE(file.write("new", 3));
    EXPECT_EQ(read(folder / "pic.bmp"), "old");  // nothing replaced before the commit
    EXPECT_TRUE(steps.empty());
    ASSERT_TRUE(file.commit());
    observe_replacing_steps({});
    EXPECT_EQ(steps, (std::vector<std::string>{"fsync file", "fsync folder", "rename", "fsync folder"}));
    EXPECT_EQ(read(folder / "pic.bmp"), "new");
}

TEST_F(ReplacingFileTest, AWriteThatFailsOnlyAtTheFlushFailsTheCommitAndKeepsTheOldFile) {
    write(folder / "pic.png", "the old picture");
    const std::string bytes(3000, 'p');  // less than the stream's buffer: it fails at the flush
    {
        FileSizeLimit limit(1000);
        ReplacingFile file(path("pic.png"));
        ASSERT_TRUE(file.create());
        EXPECT_TRUE(file.write(bytes.data(), bytes.size()));
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.reason(), "File too large");
    }
    EXPECT_EQ(read(folder / "pic.png"), "the old picture");
    EXPECT_EQ(listing(), "pic.png real");
    EXPECT_EQ(replace_file_content(path("missing/pic.png"), "x"), "No such file or directory");
    // A temporary not committed is removed with its writer.
    {
        ReplacingFile file(path("pic.png"));
        ASSERT_TRUE(file.create());
        file.write("half", 4);
    }
    EXPECT_EQ(listing(), "pic.png real");
}

}  // namespace
