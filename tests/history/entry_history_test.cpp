// The entry history in memory: kinds, the insertion of new entries with their grouping and
// capacity rules, the History window's edits and the search history.

#include "history/entry_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/entries_file.h"
#include "history_test_support.h"

namespace {

using history_test::describe;
using history_test::describe_counts;
using history_test::describe_search;
using history_test::search_string;

TEST(EntryHistory, KindFollowsTheDollarFirstThenTheMark) {
    struct Case {
        const char* y_begin;
        char mark;
        EntryKind kind;
    } cases[] = {
        {"$", 'y', EntryKind::two_d},
        {"$", 'n', EntryKind::two_d},  // a 2D entry read after "&" stays 2D
        {"-5", 'y', EntryKind::three_d},
        {"-5", 'n', EntryKind::equation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.y_begin) + " " + c.mark);
        HistoryEntry entry{"0", "1", c.y_begin, "$", "x", c.mark};
        EXPECT_EQ(entry.kind(), c.kind);
    }
}

TEST(EntryHistory, NewEntriesJoinTheirFormulaOrGoToTheHead) {
    EntryHistory history;
    int listener_calls = 0;
    history.unsaved_changes_listener = [&](bool on) { listener_calls += on ? 1 : 100; };

    EXPECT_EQ(history.add_entry("0", "1", "$", "$", "sin(x)", 'y'), AddOutcome::added);
    EXPECT_TRUE(history.unsaved_changes());
    history.add_entry("0", "2", "$", "$", "x^2", 'y');
    history.add_entry("-1", "1", "$", "$", "sin(x)", 'y');  // before the first sin(x)
    history.add_entry("-1", "1", "-1", "1", "x*y", 'n');    // new formula: head
    history.add_entry("-2", "2", "-2", "2", "x*y", 'y');    // a 3D entry beside the equation
    EXPECT_EQ(describe(history),
              "3d y -2 2 -2 2 x*y | eq n -1 1 -1 1 x*y | 2d y 0 2 $ $ x^2 | 2d y -1 1 $ $ sin(x) | "
              "2d y 0 1 $ $ sin(x)");
    EXPECT_EQ(describe_counts(history), "3/1/1");
    EXPECT_EQ(listener_calls, 5);
}

TEST(EntryHistory, AnEntryWithTheSameFiveTextsChangesNothing) {
    EntryHistory history;
    history.append_loaded_entry("-1", "1", "-1", "1", "x*y", 'y');
    history.append_loaded_entry("0", "1", "$", "$", "x", 'y');
    const std::string before = describe(history);

    EXPECT_EQ(history.add_entry("0", "1", "$", "$", "x", 'y'), AddOutcome::duplicate);
    // The mark is not compared: the 3D entry blocks an equation with the same texts.
    EXPECT_EQ(history.add_entry("-1", "1", "-1", "1", "x*y", 'n'), AddOutcome::duplicate);
    EXPECT_EQ(describe(history), before);
    EXPECT_FALSE(history.unsaved_changes());
}

TEST(EntryHistory, TextsTheFileCannotCarryAreRefused) {
    EntryHistory history;
    const std::string bad[] = {"", "sin x", "x&1", "x@1", std::string(1, '\0'), std::string(99, 'x')};
    for (const std::string& formula : bad) {
        SCOPED_TRACE(formula);
        EXPECT_EQ(history.add_entry("0", "1", "$", "$", formula, 'y'), AddOutcome::unwritable);
    }
    EXPECT_TRUE(history.empty());
    EXPECT_FALSE(history.unsaved_changes());
}

TEST(EntryHistory, EntriesTheReadingRefusesAreRefused) {
    // Each would end the next reading of the file at itself and lose every later entry.
    struct Case {
        const char* texts[5];
        char mark;
    };
    const Case cases[] = {
        {{"171!-171!", "1", "-1", "1", "x*y"}, 'n'},  // not a number
        {{"-1", "1", "171!-171!", "1", "x*y"}, 'y'},
        {{"1", "1", "$", "$", "x"}, 'y'},    // an empty range
        {{"0", "x", "$", "$", "x"}, 'y'},    // not a constant
        {{"0", "1", "$", "$", "x*y"}, 'y'},  // y in a function of x
        {{"0", "1", "$", "$", "sin(x"}, 'y'},
    };
    EntryHistory history;
    history.add_entry("-2", "2", "-2", "2", "x^2+y^2-1", 'n');
    history.add_entry("0", "pi", "$", "$", "sin(x)", 'y');
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.texts[0]) + " " + c.texts[1] + " " + c.texts[2] + " " + c.texts[3] + " " +
                     c.texts[4]);
        EXPECT_EQ(history.add_entry(c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4], c.mark),
                  AddOutcome::unwritable);
    }
    EXPECT_EQ(history.size(), 2);
    EntryHistory read_back;
    EXPECT_TRUE(read_entries(read_back, format_entries(history), true));
    EXPECT_EQ(describe(read_back), describe(history));
}

// 200 entries, oldest last: "x+0" ... "x+199", except that formula "x" fills positions
// 10 to 12 (ranges 10, 11, 12) and 150 (range 150), and "x/2" is the last entry.
EntryHistory full_history() {
    EntryHistory history;
    for (int i = 0; i < kHistoryCapacity; ++i) {
        std::string formula = (i >= 10 && i <= 12) || i == 150 ? "x" : "x+" + std::to_string(i);
        if (i == kHistoryCapacity - 1) formula = "x/2";
        history.append_loaded_entry("0", std::to_string(i + 1), "$", "$", formula, 'y');
    }
    return history;
}

TEST(EntryHistory, AtCapacityANewFormulaDropsTheOldestEntry) {
    EntryHistory history = full_history();
    EXPECT_FALSE(history.append_loaded_entry("0", "1", "$", "$", "x+500", 'y'));  // the reader keeps 200
    history.add_entry("0", "1", "$", "$", "x*3", 'y');
    ASSERT_EQ(history.size(), kHistoryCapacity);
    EXPECT_EQ(history.entries().front().formula, "x*3");
    EXPECT_EQ(history.entries().back().formula, "x+198");
    EXPECT_EQ(history.count(EntryKind::two_d), kHistoryCapacity);
}

TEST(EntryHistory, AtCapacityANewRangeDropsTheOldestOfItsFormulaRun) {
    EntryHistory history = full_history();
    history.add_entry("-7", "7", "$", "$", "x", 'y');
    ASSERT_EQ(history.size(), kHistoryCapacity);
    std::vector<std::string> ranges_of_x;
    for (const HistoryEntry& entry : history.entries()) {
        if (entry.formula == "x") ranges_of_x.push_back(entry.x_begin + ".." + entry.x_end);
    }
    // The new range leads the run; the run's last (range 0..13) went, the later "x" stays.
    EXPECT_EQ(ranges_of_x, (std::vector<std::string>{"-7..7", "0..11", "0..12", "0..151"}));
    EXPECT_EQ(history.entries().back().formula, "x/2");

    // A run of one: the single old entry goes, never the new one.
    history.add_entry("-3", "3", "$", "$", "x/2", 'y');
    EXPECT_EQ(history.size(), kHistoryCapacity);
    EXPECT_EQ(history.entries().back().x_begin + " " + history.entries().back().formula, "-3 x/2");
}

TEST(EntryHistory, WindowEditsKeepCountsAndSetTheFlag) {
    EntryHistory history;
    history.append_loaded_entry("0", "1", "$", "$", "x", 'y');    // 0: 2d
    history.append_loaded_entry("0", "1", "0", "1", "x*y", 'n');  // 1: eq
    history.append_loaded_entry("0", "2", "$", "$", "x^2", 'y');  // 2: 2d
    history.append_loaded_entry("0", "1", "0", "1", "x+y", 'y');  // 3: 3d
    history.append_loaded_entry("0", "3", "$", "$", "x^3", 'n');  // 4: 2d

    EXPECT_EQ(history.visible_row_to_position(0, EntryKind::two_d), 0);
    EXPECT_EQ(history.visible_row_to_position(2, EntryKind::two_d), 4);
    EXPECT_EQ(history.visible_row_to_position(3, EntryKind::two_d), -1);
    EXPECT_EQ(history.position_to_visible_row(4, EntryKind::two_d), 2);
    EXPECT_EQ(history.position_to_visible_row(3, EntryKind::three_d), 0);

    // Moving the last entry to the top, then drawing a new formula, keeps every entry.
    history.move_to_top(history.entry_at(4));
    EXPECT_TRUE(history.unsaved_changes());
    history.add_entry("0", "9", "$", "$", "x-9", 'y');
    EXPECT_EQ(history.size(), 6);
    EXPECT_EQ(history.entries().back().formula, "x+y");

    EXPECT_FALSE(history.remove_entry(history.entry_at(history.visible_row_to_position(0, EntryKind::two_d))));
    EXPECT_TRUE(history.remove_entry(history.entry_at(history.visible_row_to_position(0, EntryKind::three_d))));
    history.remove_kind(EntryKind::two_d);
    EXPECT_EQ(describe(history), "eq n 0 1 0 1 x*y");
    EXPECT_EQ(describe_counts(history), "0/1/0");
}

TEST(SearchHistory, KeepsTheTwentyNewestInOrder) {
    SearchHistory search;
    for (int i = 1; i <= 25; ++i) EXPECT_TRUE(search.remember(search_string(i)));
    EXPECT_EQ(search.count, kSearchHistorySlots);
    EXPECT_EQ(search.newest, 4);
    EXPECT_EQ(describe_search(search), "s6,s7,s8,s9,s10,s11,s12,s13,s14,s15,s16,s17,s18,s19,s20,s21,s22,s23,s24,s25");
    std::string newest_first;
    search.for_each_newest_first([&](const std::string& text) { newest_first += text + ","; });
    EXPECT_EQ(newest_first, "s25,s24,s23,s22,s21,s20,s19,s18,s17,s16,s15,s14,s13,s12,s11,s10,s9,s8,s7,s6,");

    EXPECT_FALSE(search.remember("s10"));  // already stored: nothing moves
    EXPECT_EQ(search.newest, 4);
}

TEST(SearchHistory, AStoredTextLeavesTheChangedFlagAlone) {
    SearchHistory search;
    search.strings[0] = "sin";
    search.count = 1;
    EXPECT_FALSE(search.remember("sin"));
    EXPECT_FALSE(search.changed);
    EXPECT_TRUE(search.remember("x^"));
    EXPECT_TRUE(search.changed);
    std::string newest_first;
    search.for_each_newest_first([&](const std::string& text) { newest_first += text + ","; });
    EXPECT_EQ(newest_first, "x^,sin,");
}

}  // namespace
