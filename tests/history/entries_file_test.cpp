// The entries file: reading with its checks, the file order, writing, the read-only
// attribute, failed writes and the backup of a damaged file. The file itself shows no box:
// the question and the messages around it are the shell's (tests/shell).

#include "history/entries_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "formula/formula_store.h"
#include "history/entry_history.h"
#include "history_test_support.h"
#include "platform/message_box.h"
#include "tests/support/file_faults.h"

namespace {

using history_test::describe;
using history_test::describe_counts;
using history_test::describe_search;
using history_test::read_file;
using history_test::search_string;
using history_test::TempDirectory;
using history_test::writable_by_anyone;
using history_test::write_file;

// One entry of each kind and two search strings. Each field ends with a space, the last one too.
// Entries before & are described with y and those after it with n, @ starts the search strings,
// and "$ $" takes the place of a y range in a 2D entry.
const std::string kExample = "-10 10 $ $ sin(x) -5 5 -5 5 x^2-y^2 &-3 3 -3 3 x^2+y^2-4 @ sin x^2 ";

// Each test gets its own empty directory, box recorder and history. The recorder is there to show
// that loading and saving raise no box, hence the repeated checks that it is empty.
class EntriesFile : public testing::Test {
protected:
    std::filesystem::path graph_dat() const { return dir / kEntriesFileName; }

    TempDirectory dir;
    RecordingResponder boxes;
    EntryHistory history;
};

TEST_F(EntriesFile, TheExampleRoundTripsByteForByte) {
    write_file(graph_dat(), kExample);
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    EXPECT_EQ(describe(history), "2d y -10 10 $ $ sin(x) | 3d y -5 5 -5 5 x^2-y^2 | eq n -3 3 -3 3 x^2+y^2-4");
    EXPECT_EQ(describe_counts(history), "1/1/1");
    EXPECT_EQ(describe_search(history.search_history), "sin,x^2");
    EXPECT_EQ(history.search_history.newest, -1);
    EXPECT_FALSE(history.unsaved_changes());
    EXPECT_TRUE(history.damaged_file.empty());

    EXPECT_EQ(format_entries(history), kExample);
    // The load left nothing to save, so the flag is set by hand; without it save_entries would
    // return nothing_to_save and the round trip would not be tested.
    history.set_unsaved_changes(true);
    EXPECT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_EQ(read_file(graph_dat()), kExample);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(dir.listing(), "Graph.dat");  // no temporary file, no backup
}

// A row gives the bytes and what is left in the history after reading them. complete may be false
// while entries is not empty, because what was read before the fault is kept.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::string entries;
    std::string search;
    bool complete;  // every byte was taken
    bool with_search_history = true;
};

TEST(EntriesReading, CasesOfTheFormatAndItsChecks) {
    // Built to the longest accepted length: 1 character for x, 47 times 2 for +x, and 3 for +11
    // make 98. A further 1 gives +111, still a valid formula, so the 99-character case can fail
    // only by its length.
    std::string f98 = "x";
    for (int i = 0; i < 47; ++i) f98 += "+x";
    f98 += "+11";
    ASSERT_EQ(f98.size(), 98u);
    // One string more than the search history holds: s1 to s20 are kept, s21 is refused and the
    // read counts as incomplete.
    std::string twenty_one = "@ ";
    for (int i = 1; i <= 21; ++i) twenty_one += search_string(i) + " ";

    // The first bad field ends the reading. In the case with "2 2" the entry 0 1 is kept, the
    // range 2 2 is refused, and the valid entry 3 4 and the search string s behind it are not
    // taken. Missing parts are no fault: a file without @, or an empty one, is complete. A last
    // field without its closing space is a fault, so "sin x^" gives only sin.
    const ReadCase cases[] = {
        {"starts with &", "&-3 3 -3 3 x^2+y^2-4 -1 1 -2 2 x*y @ ", "eq n -3 3 -3 3 x^2+y^2-4 | eq n -1 1 -2 2 x*y", "",
         true},
        {"empty history", "&@ a b ", "", "a,b", true},
        {"2D after &", "&-1 1 $ $ x @ ", "2d n -1 1 $ $ x", "", true},
        {"x end equals x begin", "0 1 $ $ x 2 2 $ $ x^2 3 4 $ $ x^3 @ s ", "2d y 0 1 $ $ x", "", false},
        {"no @ part", "0 1 $ $ x &0 1 0 1 x*y ", "2d y 0 1 $ $ x | eq n 0 1 0 1 x*y", "", true},
        {"constant expressions", "-2*pi 2*pi $ $ sin(x) -pi/2 5! -1 1/0 Sqr(x^2+y^2) @ ",
         "2d y -2*pi 2*pi $ $ sin(x) | 3d y -pi/2 5! -1 1/0 Sqr(x^2+y^2)", "", true},
        {"x end below x begin", "1 0 $ $ x ", "", "", false},
        {"y end equals y begin", "0 1 1 1 x*y ", "", "", false},
        {"only y begin is $", "0 1 $ 1 x ", "", "", false},
        {"y in a 2D formula", "0 1 $ $ x*y ", "", "", false},
        {"x in a range", "0 x $ $ x ", "", "", false},
        {"log in a range", "0 log(5) $ $ x ", "", "", false},
        {"invalid formula", "0 1 $ $ x 0 1 $ $ sin(x ", "2d y 0 1 $ $ x", "", false},
        {"line break in a field", "0 1 $ $ x\n 0 2 $ $ x ", "", "", false},
        {"98-character formula", "0 1 $ $ " + f98 + " ", "2d y 0 1 $ $ " + f98, "", true},
        {"99-character field", "0 1 $ $ " + f98 + "1 ", "", "", false},
        {"unfinished entry", "0 1 $ $ x 0 2 $ $ x^2", "2d y 0 1 $ $ x", "", false},
        {"unfinished search string", "0 1 $ $ x @ sin x^", "2d y 0 1 $ $ x", "sin", false},
        {"98-character search string", "@ " + std::string(98, 'a') + " ", "", std::string(98, 'a'), true},
        {"99-character search string", "@ " + std::string(99, 'a') + " b ", "", "", false},
        {"21 search strings", twenty_one, "", "s1,s2,s3,s4,s5,s6,s7,s8,s9,s10,s11,s12,s13,s14,s15,s16,s17,s18,s19,s20",
         false},
        {"without the search history", "0 1 $ $ x @ sin ", "2d y 0 1 $ $ x", "", true, false},
        {"empty file", "", "", "", true},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EntryHistory history;
        EXPECT_EQ(read_entries(history, c.bytes, c.with_search_history), c.complete);
        EXPECT_EQ(describe(history), c.entries);
        EXPECT_EQ(describe_search(history.search_history), c.search);
    }
}

TEST(EntriesReading, EntriesOverCapacityAreCheckedButNotKept) {
    std::string bytes;
    // x end counts from 1 to 230, so it tells which entries were kept: the last one ends at 200,
    // so the first 200 were taken and the 30 after them dropped. Dropped entries make the result
    // false, but unlike a bad field they do not stop the reading before @.
    for (int i = 1; i <= 230; ++i) bytes += "0 " + std::to_string(i) + " $ $ x ";
    EntryHistory history;
    EXPECT_FALSE(read_entries(history, bytes + "@ s ", true));
    EXPECT_EQ(history.size(), kHistoryCapacity);
    EXPECT_EQ(history.entries().back().x_end, "200");
    EXPECT_EQ(describe_search(history.search_history), "s");  // the surplus ends nothing
}

TEST_F(EntriesFile, TheFirstFileThatOpensIsRead) {
    history.append_loaded_entry("0", "1", "$", "$", "x", 'y');
    history.search_history.remember("x");
    EXPECT_FALSE(load_entries(history, true, dir.path()));
    EXPECT_TRUE(history.empty());  // the list is emptied first
    EXPECT_EQ(history.search_history.count, 0);

    // The files are added from the last choice to the first, each with another x end: 3, 2 and 1.
    // Each load then shows by that number that the newer name wins over those already there.
    write_file(dir / "Graph0.dat", "0 3 $ $ x @ ");
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    EXPECT_EQ(history.entries().front().x_end, "3");
    write_file(dir / "Graph.txt", "0 2 $ $ x @ ");
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    EXPECT_EQ(history.entries().front().x_end, "2");
    std::filesystem::create_directory(graph_dat());  // a directory named Graph.dat does not open
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    EXPECT_EQ(history.entries().front().x_end, "2");
    std::filesystem::remove(graph_dat());
    write_file(graph_dat(), "0 1 $ $ x @ ");
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    EXPECT_EQ(history.entries().front().x_end, "1");
    EXPECT_EQ(history.size(), 1);
}

TEST_F(EntriesFile, AFifoNamedGraphDatIsPassedOverWithoutBlocking) {
    write_file(dir / "Graph.txt", "0 2 $ $ x @ ");
    // Opening a FIFO for reading normally waits until somebody opens it for writing, and here
    // nobody does.
    ASSERT_EQ(mkfifo(graph_dat().c_str(), 0600), 0);
    // Runs on a thread of its own so that a blocked read becomes a failure after 5 seconds instead
    // of hanging the test run.
    auto reading = std::async(std::launch::async, [&] { return load_entries(history, true, dir.path()); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the reading waits for a writer on the FIFO";
        // Let it go: a writer that opens and closes gives the reader its end of file.
        ::close(::open(graph_dat().c_str(), O_WRONLY));
    }
    // get waits for the thread to finish, so the history it fills must not be looked at before
    // this line.
    EXPECT_TRUE(reading.get());
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.entries().front().x_end, "2");  // Graph.txt, the next file that opens
}

// The formula store is shared with the graphs, while loading has to check formulas too. The test
// fills two slots and the message, loads, and compares all of it.
TEST_F(EntriesFile, ReadingLeavesTheGraphsFormulasAlone) {
    char function[kSlotCapacity] = "x^2";
    char equation[kSlotCapacity] = "x*y-1";
    ASSERT_TRUE(g_formula.validate(function, ValidationMode::function));
    g_formula.compile(SlotId::first_function);
    ASSERT_TRUE(g_formula.validate(equation, ValidationMode::equation));
    g_formula.compile(SlotId::equation);
    g_formula.set_message("BRACKETS DO NOT MATCH");
    const std::string first = g_formula.slot(SlotId::first_function).text;
    const std::string second = g_formula.slot(SlotId::equation).text;

    // The three good entries followed by one with an open bracket, so both accepted and refused
    // formulas are checked during the load.
    write_file(graph_dat(), kExample.substr(0, kExample.find('@')) + "0 1 $ $ sin(x @ ");
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    EXPECT_EQ(history.size(), 3);
    EXPECT_EQ(g_formula.slot(SlotId::first_function).text, first);
    EXPECT_EQ(g_formula.slot(SlotId::equation).text, second);
    EXPECT_STREQ(g_formula.validation_message, "BRACKETS DO NOT MATCH");
    // Evaluating at 3 gives 3^2 = 9 and tests the compiled form as well as the text.
    EXPECT_DOUBLE_EQ(g_formula.evaluate(3, SlotId::first_function), 9);
}

TEST_F(EntriesFile, NoChangesWriteNothing) {
    EXPECT_EQ(save_entries(history, dir.path()), SaveOutcome::nothing_to_save);
    write_file(graph_dat(), kExample);
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    history.add_entry("-10", "10", "$", "$", "sin(x)", 'y');  // a duplicate changes nothing
    EXPECT_FALSE(entries_to_save(history));
    EXPECT_EQ(save_entries(history, dir.path()), SaveOutcome::nothing_to_save);
    EXPECT_TRUE(boxes.boxes().empty());
    // A save leaves the file read-only, so a file that can still be written to has not been
    // through one.
    EXPECT_TRUE(writable_by_anyone(graph_dat()));  // not even rewritten
    EXPECT_EQ(dir.listing(), "Graph.dat");
}

TEST_F(EntriesFile, AWriteKeepsTheFileReadOnly) {
    std::vector<bool> flag_changes;
    history.unsaved_changes_listener = [&](bool on) { flag_changes.push_back(on); };
    history.add_entry("-1", "1", "$", "$", "x", 'y');
    EXPECT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_EQ(read_file(graph_dat()), "-1 1 $ $ x &@ ");
    EXPECT_FALSE(writable_by_anyone(graph_dat()));
    EXPECT_EQ(flag_changes, (std::vector<bool>{true, false}));

    // The file is read-only between writes; the next write replaces it all the same.
    history.add_entry("-1", "1", "-1", "1", "x*y", 'n');
    EXPECT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_EQ(read_file(graph_dat()), "-1 1 $ $ x &-1 1 -1 1 x*y @ ");
    EXPECT_FALSE(writable_by_anyone(graph_dat()));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(dir.listing(), "Graph.dat");
}

TEST_F(EntriesFile, AWriteRemovesTheTemporaryFilesOfKilledWrites) {
    // The names carry a process number. One that belongs to an ended process marks a leftover,
    // while the parent of the test is still running, so its file counts as a write in progress.
    const std::string dead = std::to_string(ended_process());
    const std::string alive = std::to_string(getppid());
    const std::string names[] = {
        "Graph.dat." + dead + ".3.tmp",      // a write killed midway: removed
        "Graph.dat.bak." + dead + ".1.tmp",  // the same for the backup: removed
        "Graph.dat." + alive + ".1.tmp",     // a write in progress: kept
        "Graph.dat." + dead + ".tmp",        // not a name the writer gives: kept
        "Graph.dat." + dead + ".x.tmp",     "Other.dat." + dead + ".1.tmp",
    };
    for (const std::string& name : names) write_file(dir / name, "-1 1 $ $ x");
    history.add_entry("-1", "1", "$", "$", "x", 'y');
    EXPECT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    std::vector<std::string> kept = {"Graph.dat"};
    // The first two names are the ones to be removed, so the expected listing takes the array from
    // its third element; their place in the array matters.
    kept.insert(kept.end(), std::begin(names) + 2, std::end(names));
    std::sort(kept.begin(), kept.end());  // as the listing sorts them
    std::string expected;
    for (const std::string& name : kept) expected += (expected.empty() ? "" : " ") + name;
    EXPECT_EQ(dir.listing(), expected);
}

TEST_F(EntriesFile, ASaveThroughALinkWritesTheLinkedFileAndARefusedTargetStaysAsItWas) {
    std::filesystem::create_directory(dir / "real");
    write_file(dir / "real" / "Graph.dat", kExample);
    std::filesystem::create_symlink("real/Graph.dat", graph_dat());
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    history.add_entry("0", "2", "$", "$", "x", 'y');
    ASSERT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_TRUE(std::filesystem::is_symlink(graph_dat()));
    EXPECT_EQ(read_file(dir / "real" / "Graph.dat"), format_entries(history));
    struct stat status;
    ASSERT_EQ(stat((dir / "real" / "Graph.dat").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0222, 0u);  // read-only between writes
    EXPECT_EQ(dir.listing(), "Graph.dat real");

    // A FIFO under the name is neither written into nor replaced.
    std::filesystem::remove(graph_dat());
    // Mode 0644 lets the owner write, so the refusal comes from the kind of file and not from its
    // permissions.
    ASSERT_EQ(mkfifo(graph_dat().c_str(), 0644), 0);
    history.add_entry("0", "3", "$", "$", "x", 'y');
    std::string reason;
    EXPECT_EQ(save_entries(history, dir.path(), &reason), SaveOutcome::failed);
    EXPECT_EQ(reason, "Not a regular file");
    EXPECT_TRUE(std::filesystem::is_fifo(graph_dat()));
}

TEST_F(EntriesFile, TheSearchHistoryAloneIsWrittenAndAskedForAgain) {
    history.search_history.remember("a");
    history.search_history.remember("b");
    EXPECT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_EQ(read_file(graph_dat()), "&@ a b ");

    EntryHistory read_back;
    ASSERT_TRUE(load_entries(read_back, true, dir.path()));
    EXPECT_TRUE(read_back.empty());
    EXPECT_EQ(describe_search(read_back.search_history), "a,b");

    // A write leaves the search-history-changed flag set: the end offers it again.
    EXPECT_TRUE(entries_to_save(history));
    EXPECT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(EntriesFile, TheSearchOrderSurvivesTheFileAfterMoreThanTwentyStrings) {
    // 27 strings go through a history that holds 20, so s1 to s7 drop out and s8 to s27 stay.
    for (int i = 1; i <= 27; ++i) history.search_history.remember(search_string(i));
    const std::string order = describe_search(history.search_history);
    ASSERT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_EQ(
        read_file(graph_dat()), "&@ " + [&] {
            std::string s;
            for (int i = 8; i <= 27; ++i) s += search_string(i) + " ";
            return s;
        }());

    EntryHistory read_back;
    ASSERT_TRUE(load_entries(read_back, true, dir.path()));
    EXPECT_EQ(read_back.search_history.newest, -1);
    EXPECT_EQ(describe_search(read_back.search_history), order);
    read_back.search_history.remember("s28");  // the oldest (s8) goes first
    EXPECT_EQ(describe_search(read_back.search_history).substr(0, 8), "s9,s10,s");
}

TEST_F(EntriesFile, A2DEntryReadAfterTheSeparatorIsWrittenThereAgain) {
    write_file(graph_dat(), "&-1 1 $ $ x @ ");
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    // The new entry has y and goes before the &, the loaded one keeps its n and its place behind
    // it. The counts below go by the kind of entry, so both are 2D in spite of that.
    history.add_entry("0", "1", "$", "$", "x^2", 'y');
    ASSERT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_EQ(read_file(graph_dat()), "0 1 $ $ x^2 &-1 1 $ $ x @ ");
    EXPECT_EQ(describe_counts(history), "2/0/0");
}

TEST_F(EntriesFile, AFailedWriteKeepsTheOldFileWhole) {
    write_file(graph_dat(), kExample);
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    // 20 entries of 10 or 11 characters add 211 to the text, far above the limit of 40 bytes set
    // below.
    for (int i = 1; i <= 20; ++i) history.add_entry("0", std::to_string(i), "$", "$", "x", 'y');
    std::string reason;
    {
        // The limit ends with this block; the save further down needs it gone to succeed.
        FileSizeLimit limit(40);  // the new file is longer: its write fails half-way
        EXPECT_EQ(save_entries(history, dir.path(), &reason), SaveOutcome::failed);
    }
    EXPECT_EQ(reason, "File too large");  // the system's reason, as for a full disk
    EXPECT_EQ(failed_write_message(reason), "The file is being used by another application\nFile too large");
    EXPECT_EQ(read_file(graph_dat()), kExample);
    EXPECT_EQ(dir.listing(), "Graph.dat");   // the half-written temporary file is gone
    EXPECT_TRUE(boxes.boxes().empty());      // the caller shows the message
    EXPECT_TRUE(history.unsaved_changes());  // the changes are offered again at the end

    // A directory that cannot take the file fails the same way.
    EXPECT_EQ(save_entries(history, dir / "missing", &reason), SaveOutcome::failed);
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_TRUE(boxes.boxes().empty());

    // The same history is saved again after two failures, which works only because they left the
    // unsaved flag on.
    EXPECT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EntryHistory read_back;
    ASSERT_TRUE(load_entries(read_back, true, dir.path()));
    EXPECT_EQ(describe(read_back), describe(history));
}

TEST_F(EntriesFile, ADamagedFileIsKeptAsBackupBeforeTheFirstWrite) {
    // The second entry has equal ends, 0 0, and stops the reading. The third entry, the one after
    // & and the search string sin are therefore not in memory, and the first save would lose them
    // for good without the backup.
    const std::string damaged = "0 1 $ $ x 0 0 $ $ x^2 5 6 $ $ x^3 &-1 1 -1 1 x*y @ sin ";
    write_file(graph_dat(), damaged);
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    EXPECT_EQ(describe(history), "2d y 0 1 $ $ x");
    EXPECT_FALSE(history.damaged_file.empty());

    history.add_entry("0", "2", "$", "$", "x", 'y');
    ASSERT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_EQ(read_file(dir / "Graph.dat.bak"), damaged);
    EXPECT_EQ(read_file(graph_dat()), "0 2 $ $ x 0 1 $ $ x &@ ");

    // Later writes leave the backup alone: it keeps the original, not the rewritten file.
    history.add_entry("0", "3", "$", "$", "x", 'y');
    // By now Graph.dat holds only good entries; copying it again would overwrite the one copy of
    // the damaged text.
    ASSERT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_EQ(read_file(dir / "Graph.dat.bak"), damaged);
    EXPECT_EQ(dir.listing(), "Graph.dat Graph.dat.bak");
}

TEST_F(EntriesFile, ADamagedFallbackFileNeedsNoBackup) {
    write_file(dir / "Graph.txt", "0 1 $ $ x 0 0 $ $ x^2 @ ");
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    history.add_entry("0", "2", "$", "$", "x", 'y');
    // Saving goes to Graph.dat, which does not exist yet. The damaged Graph.txt is not
    // overwritten, so there is nothing to back up.
    ASSERT_EQ(save_entries(history, dir.path()), SaveOutcome::written);
    EXPECT_EQ(dir.listing(), "Graph.dat Graph.txt");  // Graph.txt itself is untouched
}

}  // namespace
