// Random, truncated and mutated entries files: the reading never crashes, never keeps an
// entry that fails the checks, and what it keeps is written and read back unchanged.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "formula/formula_store.h"
#include "history/entries_file.h"
#include "history/entry_history.h"
#include "history_test_support.h"

namespace {

using history_test::describe;
using history_test::describe_search;

// Reads as seven entries and three search strings. Four entries stand before the "&" and three
// after it, and "@" ends the entries and starts the strings "sin", "x^2" and "(". The "&" touches
// the "-3" after it, so the reader has to split them without a space.
const std::string kRichFile =
    "-10 10 $ $ sin(x) -2*pi 2*pi $ $ Sqr(x)/ln(x+1) -5 5 -5 5 x^2-y^2 0 1 $ $ x! "
    "&-3 3 -3 3 x^2+y^2-4 -1 1 $ $ atan(x)^2 0.5 1.5 -1 1 log(x*y)-e @ sin x^2 ( ";

// Pieces of random files.
const char* kPieces[] = {" ", " ", " ", "$", "$ $ ", "&", "@",    "@ ",   "x", "y",  "0", "1", "-1",   "2.5", "pi",
                         "*", "+", "-", "^", "(",    ")", "sin(", "Sqr(", "!", "\n", ".", "e", "log(", "5!"};
// Fields of random entries: mostly good ones, so that readings get far, and now and then a
// bad one, which must end the reading there.
const char* kBegins[] = {"0", "-1", "-pi", "-2*pi", "0/0", "-5!"};
// "1/0" here and "0/0" among the begins are well-formed texts without a usable value, so they test
// the evaluation of a range and not only its syntax.
const char* kEnds[] = {"2", "2.5", "5!", "1/0", "2*pi", "atan(1)*8"};
const char* kFunctions[] = {"x", "sin(x)", "Sqr(x)/ln(x+1)", "x!", "-x^2", "e^x"};
const char* kEquations[] = {"x^2+y^2-1", "x*y", "y-x!", "log(x*y)"};
// These are std::string and not const char* because the last one holds a NUL: the length 2 keeps
// it, where a plain C string would end after "x". Some are bad only in certain fields: "x" is a
// good formula but no range end.
const std::string kBad[] = {"$", "x", "log(2)", "1.2.3", "-", "(x", "xy", "y", "2x", "1", "x\n", std::string("x\0", 2)};

// Taking the list by reference to an array lets N be deduced. About one call in 25 ignores the
// list. A 2D entry makes three calls, so roughly 0.96^3 = 88% of them get no bad field.
template <std::size_t N>
std::string pick(std::mt19937& random, const char* (&list)[N]) {
    if (random() % 25 == 0) return kBad[random() % (sizeof kBad / sizeof kBad[0])];
    return list[random() % N];
}

// The order matters only in that the tests cast round % 3 to this type, so the values must stay 0
// to 2.
enum class Style { any_bytes, pieces, entries };

std::string random_file(std::mt19937& random, Style style) {
    std::string bytes;
    if (style == Style::entries) {
        int entries = static_cast<int>(random() % 12);
        for (int i = 0; i < entries; ++i) {
            // The mark goes directly before the entry, with no space after it, as in kRichFile.
            if (random() % 6 == 0) bytes += '&';
            bool two_d = random() % 2 == 0;
            bytes += pick(random, kBegins) + " " + pick(random, kEnds) + " ";
            bytes += two_d ? std::string("$ $ ") : pick(random, kBegins) + " " + pick(random, kEnds) + " ";
            bytes += (two_d ? pick(random, kFunctions) : pick(random, kEquations)) + " ";
        }
        if (random() % 2 == 0) bytes += "@ sin x^2 ";
        // The new length is at most size - 1, so this cuts at least one byte, often in the middle
        // of a field. The empty check keeps the modulo from dividing by zero when no entry and no
        // search part was made.
        if (random() % 3 == 0 && !bytes.empty()) bytes.resize(random() % bytes.size());
        return bytes;
    }
    std::size_t length = random() % 400;
    while (bytes.size() < length) {
        if (style == Style::any_bytes) {
            bytes.push_back(static_cast<char>(random() % 256));
        } else {
            bytes += kPieces[random() % (sizeof kPieces / sizeof kPieces[0])];
        }
    }
    return bytes;
}

// What every reading must leave, whatever the bytes were.
// Adds the number of entries kept to `kept`.
void check_reading(const std::string& bytes, FormulaStore& scratch, int* kept = nullptr) {
    EntryHistory history;
    // The result is ignored on purpose: damaged bytes may make the reading stop early, and the
    // checks below apply to whatever was kept until then.
    read_entries(history, bytes, true);
    ASSERT_LE(history.size(), kHistoryCapacity);
    int counts[3] = {0, 0, 0};
    for (const HistoryEntry& entry : history.entries()) {
        ASSERT_TRUE(check_entry(entry, scratch)) << describe(history);
        ASSERT_TRUE(entry.group_mark == 'y' || entry.group_mark == 'n');
        // Recounts the kinds from the entries themselves to compare with the counts the history
        // maintains. The index relies on two_d, equation and three_d having the values 0, 1 and 2.
        ++counts[static_cast<int>(entry.kind())];
    }
    ASSERT_EQ(counts[0], history.count(EntryKind::two_d));
    ASSERT_EQ(counts[1], history.count(EntryKind::equation));
    ASSERT_EQ(counts[2], history.count(EntryKind::three_d));
    const SearchHistory& search = history.search_history;
    ASSERT_TRUE(search.count >= 0 && search.count <= kSearchHistorySlots);
    for (int i = 0; i < search.count; ++i) ASSERT_LE(search.strings[i].size(), 98u);

    // What was kept is written and read back unchanged.
    EntryHistory read_back;
    // Unlike the first reading, this one must succeed, since its bytes come from format_entries
    // and not from the random source.
    ASSERT_TRUE(read_entries(read_back, format_entries(history), true));
    ASSERT_EQ(describe(read_back), describe(history));
    ASSERT_EQ(describe_search(read_back.search_history), describe_search(search));
    if (kept) *kept += history.size();
}

TEST(EntriesRobustness, RandomFilesNeverKeepAFailingEntry) {
    std::mt19937 random(20261218);
    FormulaStore scratch;
    int kept = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = random_file(random, static_cast<Style>(round % 3));
        SCOPED_TRACE(bytes);
        check_reading(bytes, scratch, &kept);
        // An ASSERT inside check_reading returns only from that function, so the loop has to stop
        // itself or it would go on after a failure.
        if (HasFatalFailure()) return;
    }
    // Guards against a test that passes because nothing was read. The 1000 rounds of style entries
    // make 5.5 entries each on average, so this asks for more than one kept per such round.
    EXPECT_GT(kept, 1000);  // the random entries do reach the checks and pass them often
}

TEST(EntriesRobustness, TruncatedFilesKeepAPrefixOfTheEntries) {
    FormulaStore scratch;
    EntryHistory whole;
    ASSERT_TRUE(read_entries(whole, kRichFile, true));
    ASSERT_EQ(whole.size(), 7);
    const std::string all = describe(whole);
    // Runs from the empty file to the whole one, both included.
    for (std::size_t length = 0; length <= kRichFile.size(); ++length) {
        std::string bytes = kRichFile.substr(0, length);
        SCOPED_TRACE(bytes);
        check_reading(bytes, scratch);
        EntryHistory history;
        read_entries(history, bytes, true);
        // The match is on the described text, so a last formula cut from "x^2-y^2" to "x^2-y"
        // counts as a prefix too. A history longer than the whole one fails.
        EXPECT_EQ(all.compare(0, describe(history).size(), describe(history)), 0);
    }
}

TEST(EntriesRobustness, EveryChangedByteIsSafe) {
    FormulaStore scratch;
    std::mt19937 random(7);
    for (std::size_t position = 0; position < kRichFile.size(); ++position) {
        for (int k = 0; k < 8; ++k) {
            std::string bytes = kRichFile;
            // A draw may equal the old byte, which just repeats the intact file.
            bytes[position] = static_cast<char>(random() % 256);
            SCOPED_TRACE(bytes);
            check_reading(bytes, scratch);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(EntriesRobustness, RandomFilesOnDiskLoadLikeBytesInMemory) {
    history_test::TempDirectory dir;
    std::mt19937 random(99);
    for (int round = 0; round < 100; ++round) {
        std::string bytes = random_file(random, static_cast<Style>(round % 3));
        history_test::write_file(dir / "Graph.dat", bytes);
        EntryHistory from_disk, from_memory;
        // Loading must report success even for damaged bytes; damage shows in damaged_file
        // instead, which is compared below with the result of the reading in memory.
        ASSERT_TRUE(load_entries(from_disk, true, dir.path()));
        bool complete = read_entries(from_memory, bytes, true);
        EXPECT_EQ(describe(from_disk), describe(from_memory));
        EXPECT_EQ(describe_search(from_disk.search_history), describe_search(from_memory.search_history));
        EXPECT_EQ(from_disk.damaged_file.empty(), complete);
    }
}

}  // namespace
