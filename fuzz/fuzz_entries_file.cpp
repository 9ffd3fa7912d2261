// The entries file reader on arbitrary bytes, both ways the program reads it: from memory
// (read_entries) and from an open file (load_entries_file, here over an in-memory file),
// with and without the search history. Checks: nothing outside a buffer, both readings
// give the same history, the counts stay within the file's limits, every entry kept
// passes the reader's own checks, and what was read is written back (format_entries) as a
// file that reads again to the same history, every byte taken.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "history/entries_file.h"
#include "history/entry_history.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The list, the kinds and the search strings, as one text.
std::string describe(const EntryHistory& history) {
    std::string text;
    for (const HistoryEntry& entry : history.entries()) {
        for (const std::string* field : {&entry.x_begin, &entry.x_end, &entry.y_begin, &entry.y_end, &entry.formula}) {
            text += *field;
            text += '\x1f';
        }
        text += entry.group_mark;
        text += static_cast<char>('0' + static_cast<int>(entry.kind()));
        text += '\n';
    }
    history.search_history.for_each_oldest_first([&text](const std::string& search) {
        text += "search ";
        text += search;
        text += '\n';
    });
    return text;
}

// The same bytes read through a file descriptor, as the program reads Graph.dat.
bool load_through_file(EntryHistory& history, std::string_view bytes, bool with_search_history) {
    const int fd = memfd_create("Graph.dat", MFD_CLOEXEC);
    if (fd < 0) fail("memfd_create failed");
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("memfd write failed");
    const bool found = load_entries_file(history, "/proc/self/fd/" + std::to_string(fd), with_search_history);
    close(fd);
    return found;
}

void check_limits(const EntryHistory& history) {
    if (history.size() > kHistoryCapacity) fail("more entries than the history holds");
    const int counted =
        history.count(EntryKind::two_d) + history.count(EntryKind::equation) + history.count(EntryKind::three_d);
    if (counted != history.size()) fail("the kind counts do not add up to the list");
    const SearchHistory& search = history.search_history;
    if (search.count < 0 || search.count > kSearchHistorySlots) fail("search count out of range");
    for (const HistoryEntry& entry : history.entries()) {
        if (!check_entry(entry)) fail("an entry kept that the reader's checks refuse");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool with_search_history : {true, false}) {
        EntryHistory from_memory;
        read_entries(from_memory, bytes, with_search_history);
        check_limits(from_memory);

        EntryHistory from_file;
        if (!load_through_file(from_file, bytes, with_search_history)) fail("the file did not open");
        if (describe(from_file) != describe(from_memory)) fail("the file and the memory readings differ");

        if (!with_search_history) continue;
        const std::string written = format_entries(from_memory);
        EntryHistory again;
        if (!read_entries(again, written, true)) fail("a written file does not read back whole");
        if (describe(again) != describe(from_memory)) fail("a written file reads back to another history");
    }
    return 0;
}
