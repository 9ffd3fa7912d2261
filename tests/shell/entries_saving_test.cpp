// The question and the message around the entries file: the quit sequence asks before it
// writes, "Save New Entries" writes without asking, and a failed write says so.

#include "shell/entries_saving.h"

#include <gtest/gtest.h>

#include <string>

#include "history/entry_history.h"
#include "platform/message_box.h"
#include "tests/history/history_test_support.h"

namespace {

using history_test::read_file;
using history_test::TempDirectory;
using history_test::writable_by_anyone;
using history_test::write_file;

const std::string kExample = "-10 10 $ $ sin(x) -5 5 -5 5 x^2-y^2 &-3 3 -3 3 x^2+y^2-4 @ sin x^2 ";

class EntriesSaving : public testing::Test {
protected:
    std::filesystem::path graph_dat() const { return dir / kEntriesFileName; }

    TempDirectory dir;
    RecordingResponder boxes;
    EntryHistory history;
};

TEST_F(EntriesSaving, QuittingWithNoChangesAsksAndWritesNothing) {
    EXPECT_EQ(save_entries_and_report(history, SaveMode::ask, dir.path()), SaveOutcome::nothing_to_save);
    write_file(graph_dat(), kExample);
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    history.add_entry("-10", "10", "$", "$", "sin(x)", 'y');  // a duplicate changes nothing
    EXPECT_EQ(save_entries_and_report(history, SaveMode::ask, dir.path()), SaveOutcome::nothing_to_save);
    EXPECT_EQ(save_entries_and_report(history, SaveMode::now, dir.path()), SaveOutcome::nothing_to_save);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(writable_by_anyone(graph_dat()));  // not even rewritten
    EXPECT_EQ(dir.listing(), "Graph.dat");
}

TEST_F(EntriesSaving, QuittingAsksAndWritesOnlyOnYes) {
    write_file(graph_dat(), kExample);
    ASSERT_TRUE(load_entries(history, true, dir.path()));
    history.add_entry("0", "1", "$", "$", "x", 'y');

    boxes.answer(BoxResult::no);
    EXPECT_EQ(save_entries_and_report(history, SaveMode::ask, dir.path()), SaveOutcome::declined);
    EXPECT_EQ(read_file(graph_dat()), kExample);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const MessageBoxRequest& box = boxes.boxes()[0];
    EXPECT_EQ(box.text, "Save Your New Entries To File?");
    EXPECT_EQ(box.caption, "Quit");
    EXPECT_EQ(box.icon, BoxIcon::question);
    EXPECT_EQ(box.buttons, BoxButtons::yes_no);

    boxes.answer(BoxResult::yes);
    EXPECT_EQ(save_entries_and_report(history, SaveMode::ask, dir.path()), SaveOutcome::written);
    EXPECT_EQ(read_file(graph_dat()), "0 1 $ $ x " + kExample);
    EXPECT_FALSE(history.unsaved_changes());
}

TEST_F(EntriesSaving, SaveNewEntriesWritesWithoutAskingAndTheEndAsksAgainForTheSearchHistory) {
    history.add_entry("-1", "1", "$", "$", "x", 'y');
    history.search_history.remember("a");
    EXPECT_EQ(save_entries_and_report(history, SaveMode::now, dir.path()), SaveOutcome::written);
    EXPECT_EQ(read_file(graph_dat()), "-1 1 $ $ x &@ a ");
    EXPECT_TRUE(boxes.boxes().empty());

    // Save New Entries leaves the search-history-changed flag set: the end asks again.
    EXPECT_EQ(save_entries_and_report(history, SaveMode::ask, dir.path()), SaveOutcome::written);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// The message keeps its text and names the system's reason on a second line, so that the
// user knows what to fix (here the directory is missing; a full disk says "No space left
// on device").
TEST_F(EntriesSaving, AFailedWriteSaysSoAfterTheQuestion) {
    history.add_entry("0", "1", "$", "$", "x", 'y');
    EXPECT_EQ(save_entries_and_report(history, SaveMode::now, dir / "missing"), SaveOutcome::failed);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "The file is being used by another application\nNo such file or directory");
    EXPECT_EQ(boxes.boxes()[0].caption, "");
    EXPECT_EQ(boxes.boxes()[0].icon, BoxIcon::error);
    EXPECT_EQ(boxes.boxes()[0].buttons, BoxButtons::ok);
    EXPECT_TRUE(history.unsaved_changes());

    boxes.clear();
    EXPECT_EQ(save_entries_and_report(history, SaveMode::ask, dir / "missing"), SaveOutcome::failed);
    ASSERT_EQ(boxes.boxes().size(), 2u);  // the question, then the failure
    EXPECT_EQ(boxes.boxes()[0].text, "Save Your New Entries To File?");
    EXPECT_EQ(boxes.boxes()[1].text, "The file is being used by another application\nNo such file or directory");
}

}  // namespace
