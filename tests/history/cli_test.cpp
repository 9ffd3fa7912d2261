// quorvane-cli's entries verbs, run as a separate process.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "history_test_support.h"
#include "tests/support/cli_runner.h"

namespace {

using history_test::read_file;
using history_test::TempDirectory;
using history_test::write_file;

// The single quotes keep the shell from splitting the path or replacing parts of it. A path that
// has a single quote itself would end the quoting early.
std::string quoted(const std::filesystem::path& path) {
    std::string text = "'";  // appended: see history_test::search_string
    text += path.string();
    text += "'";
    return text;
}

// A 2D and a 3D entry, then after & an equation, then after @ two search strings.
const std::string kExample = "-10 10 $ $ sin(x) -5 5 -5 5 x^2-y^2 &-3 3 -3 3 x^2+y^2-4 @ sin x^2 ";
// The third column is y for entries before the & sign and n for those after it. The last line
// counts the entries without the search strings.
const std::string kExampleListing =
    "entry\t2d\ty\t-10\t10\t$\t$\tsin(x)\n"
    "entry\t3d\ty\t-5\t5\t-5\t5\tx^2-y^2\n"
    "entry\tequation\tn\t-3\t3\t-3\t3\tx^2+y^2-4\n"
    "search\tsin\n"
    "search\tx^2\n"
    "loaded\t3\n";

TEST(CliEntries, ListsAFileAsTheProgramReadsIt) {
    TempDirectory dir;
    write_file(dir / "Graph.txt", kExample);
    // Starts at a value that no check expects, so a status that was not filled in cannot pass as
    // success.
    int status = -1;
    EXPECT_EQ(run(cli() + " entries " + quoted(dir / "Graph.txt"), &status), kExampleListing);
    EXPECT_EQ(status, 0);
    // Without FILE: the first of Graph.dat, Graph.txt, Graph0.dat in the current directory.
    EXPECT_EQ(run("cd " + quoted(dir.path()) + " && " + cli() + " entries"), kExampleListing);
    EXPECT_EQ(run(cli() + " entries " + quoted(dir / "missing.dat")), "none\n");
    EXPECT_EQ(run(cli() + " entries " + quoted(dir / "Graph.txt") + " extra 2>/dev/null", &status), "");
    EXPECT_EQ(status, 2);
}

TEST(CliEntries, AddsAnEntryAndWritesTheFileBack) {
    TempDirectory dir;
    const std::string file = quoted(dir / "Graph.dat");
    write_file(dir / "Graph.dat", kExample);
    int status = -1;
    // The quotes keep $ and the brackets from the shell. The expected listing is the old one
    // behind the new entry, with its last two characters, 3 and the line break, replaced by 4 and
    // a line break.
    EXPECT_EQ(run(cli() + " entries-add " + file + " -1 1 '$' '$' 'sin(x)' y", &status),
              "entry\t2d\ty\t-1\t1\t$\t$\tsin(x)\n" + kExampleListing.substr(0, kExampleListing.size() - 2) + "4\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(dir / "Graph.dat"), "-1 1 $ $ sin(x) " + kExample);

    // A duplicate changes nothing; an entry the reader would refuse is not added.
    EXPECT_EQ(run(cli() + " entries-add " + file + " -1 1 '$' '$' 'sin(x)' n"), run(cli() + " entries " + file));
    // The x range runs from 1 down to 0, which the reader refuses.
    run(cli() + " entries-add " + file + " 1 0 '$' '$' x y 2>/dev/null", &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read_file(dir / "Graph.dat"), "-1 1 $ $ sin(x) " + kExample);

    // A new file is created.
    EXPECT_EQ(run(cli() + " entries-add " + quoted(dir / "new.dat") + " -1 1 -2 2 'x * y' n"),
              "entry\tequation\tn\t-1\t1\t-2\t2\tx*y\nloaded\t1\n");
    EXPECT_EQ(read_file(dir / "new.dat"), "&-1 1 -2 2 x*y @ ");
}

}  // namespace
