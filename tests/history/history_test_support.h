#ifndef TESTS_HISTORY_HISTORY_TEST_SUPPORT_H
#define TESTS_HISTORY_HISTORY_TEST_SUPPORT_H

// Helpers of the history tests: a private directory per test and short descriptions of a
// history to compare against.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "history/entry_history.h"

namespace history_test {

// The search string "s<i>". Built by appending: GCC 12 at -O3 takes `"s" + std::to_string(i)`
// for an overlapping copy (a false -Wrestrict inside std::string's insert).
inline std::string search_string(int i) {
    std::string text = "s";
    text += std::to_string(i);
    return text;
}

// A fresh directory under the test temp dir, removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("quorvane_history_") + (test ? test->test_suite_name() : "x") + "_" +
                           (test ? test->name() : "x") + "_" + std::to_string(getpid());
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::path(testing::TempDir()) / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDirectory() {
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(path_, error);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names of the files in the directory, sorted, separated by spaces.
    std::string listing() const {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(path_)) names.push_back(item.path().filename());
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
        return out;
    }

private:
    std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline bool writable_by_anyone(const std::filesystem::path& file) {
    struct stat status;
    return stat(file.c_str(), &status) == 0 && (status.st_mode & 0222) != 0;
}

inline const char* kind_name(EntryKind kind) {
    switch (kind) {
        case EntryKind::two_d: return "2d";
        case EntryKind::equation: return "eq";
        case EntryKind::three_d: return "3d";
    }
    return "?";
}

// "2d y -10 10 $ $ sin(x) | 3d y -5 5 -5 5 x^2-y^2", in list order.
inline std::string describe(const EntryHistory& history) {
    std::string out;
    for (const HistoryEntry& entry : history.entries()) {
        if (!out.empty()) out += " | ";
        out += std::string(kind_name(entry.kind())) + " " + entry.group_mark + " " + entry.x_begin + " " + entry.x_end +
               " " + entry.y_begin + " " + entry.y_end + " " + entry.formula;
    }
    return out;
}

// The search strings oldest first, separated by commas.
inline std::string describe_search(const SearchHistory& search) {
    std::string out;
    bool first = true;
    search.for_each_oldest_first([&](const std::string& text) {
        out += (first ? "" : ",") + text;
        first = false;
    });
    return out;
}

// The counts per kind as "2d/eq/3d".
inline std::string describe_counts(const EntryHistory& history) {
    return std::to_string(history.count(EntryKind::two_d)) + "/" + std::to_string(history.count(EntryKind::equation)) +
           "/" + std::to_string(history.count(EntryKind::three_d));
}

}  // namespace history_test

#endif
