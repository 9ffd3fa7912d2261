#include "history/entries_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "formula/formula_store.h"
#include "formula/number_display.h"
#include "platform/replacing_file.h"

namespace {

// A field that reaches this length ends the reading.
constexpr std::size_t kFieldLimit = kMaxEntryTextLength + 1;

// ---- reading ----

// Takes the bytes of an entries file one at a time. `take` returns false when the reading
// ends; `finish` is called at the end of the file instead.
class EntriesReader {
public:
    EntriesReader(EntryHistory& history, bool with_search_history, FormulaStore& scratch)
        : history_(history), with_search_history_(with_search_history), scratch_(scratch) {}

    bool take(char c) {
        switch (state_) {
            case State::entries: return take_entry_byte(c);
            case State::marker_space:
                state_ = State::search;  // the space of "@ ", whatever it is
                return true;
            case State::search: return take_search_byte(c);
            case State::search_full:
                dropped_ = true;  // more than the 20 strings the program ever writes
                return false;
        }
        return false;
    }

    void finish() {
        // An entry or a search string without its closing space is dropped.
        if (state_ == State::entries && (field_ > 0 || !entry_.x_begin.empty())) dropped_ = true;
        if (state_ == State::search && !word_.empty()) dropped_ = true;
    }

    // Something of the file was not taken into the history.
    bool dropped() const { return dropped_; }

private:
    enum class State { entries, marker_space, search, search_full };

    std::string& field() {
        switch (field_) {
            case 0: return entry_.x_begin;
            case 1: return entry_.x_end;
            case 2: return entry_.y_begin;
            case 3: return entry_.y_end;
            default: return entry_.formula;
        }
    }

    bool take_entry_byte(char c) {
        if (c == '&') {
            group_mark_ = 'n';
            return true;
        }
        if (c == '@') {
            if (!with_search_history_) return false;  // Load Original List: the list is all it wants
            state_ = State::marker_space;
            return true;
        }
        if (c == ' ') {
            if (field_ < 4) {
                ++field_;
                return true;
            }
            entry_.group_mark = group_mark_;
            if (!check_entry(entry_, scratch_)) {
                dropped_ = true;
                return false;
            }
            if (!history_.append_loaded_entry(entry_.x_begin, entry_.x_end, entry_.y_begin, entry_.y_end,
                                              entry_.formula, group_mark_)) {
                dropped_ = true;  // over capacity: read and checked, not kept
            }
            entry_ = HistoryEntry{};
            field_ = 0;
            return true;
        }
        std::string& text = field();
        text.push_back(c);
        if (text.size() >= kFieldLimit) {
            dropped_ = true;
            return false;
        }
        return true;
    }

    bool take_search_byte(char c) {
        SearchHistory& search = history_.search_history;
        if (c != ' ') {
            word_.push_back(c);
            if (word_.size() > static_cast<std::size_t>(kMaxEntryTextLength)) {
                dropped_ = true;
                return false;
            }
            return true;
        }
        search.strings[search.count++] = word_;
        word_.clear();
        if (search.count == kSearchHistorySlots) state_ = State::search_full;
        return true;
    }

    EntryHistory& history_;
    bool with_search_history_;
    FormulaStore& scratch_;
    State state_ = State::entries;
    char group_mark_ = 'y';
    int field_ = 0;
    HistoryEntry entry_;
    std::string word_;
    bool dropped_ = false;
};

void start_reading(EntryHistory& history, bool with_search_history) {
    history.clear();
    if (with_search_history) history.search_history.clear();
}

std::string normal_path(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return (error ? file : absolute).lexically_normal().string();
}

// Reads one opened file; the file is closed here.
void read_open_file(EntryHistory& history, std::FILE* stream, const std::filesystem::path& file,
                    bool with_search_history) {
    auto scratch = std::make_unique<FormulaStore>();
    EntriesReader reader(history, with_search_history, *scratch);
    char buffer[4096];
    bool reading = true;
    while (reading) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, stream);
        if (n == 0) {
            reader.finish();
            break;
        }
        for (std::size_t i = 0; i < n && reading; ++i) reading = reader.take(buffer[i]);
    }
    // A read error drops the rest of the file just as a damaged entry does.
    if (reader.dropped() || std::ferror(stream)) history.damaged_file = normal_path(file);
    std::fclose(stream);
}

// Opens a regular file for reading; nullptr when it does not open or is anything else (a
// directory, a FIFO or a device, whose reading could block for ever). Opening does not
// block: O_NONBLOCK lets the open of a FIFO return at once, and means nothing for the
// regular file that is then read. On failure errno tells why (EINVAL: not a regular file).
std::FILE* open_entries_file(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status;
    int failure = fstat(fd, &status) != 0 ? errno : S_ISREG(status.st_mode) ? 0 : EINVAL;
    std::FILE* stream = failure == 0 ? fdopen(fd, "rb") : nullptr;
    if (stream == nullptr) {
        if (failure == 0) failure = errno;
        ::close(fd);
        errno = failure;
    }
    return stream;
}

// ---- writing ----

// Returns 0, or the system's error number.
int read_whole_file(const std::filesystem::path& file, std::string& bytes) {
    std::FILE* stream = open_entries_file(file);
    if (stream == nullptr) return errno;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, n);
    const int failure = std::ferror(stream) ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(stream);
    return failure;
}

void append_group(std::string& out, const EntryHistory& history, char group_mark) {
    for (const HistoryEntry& entry : history.entries()) {
        if (entry.group_mark != group_mark) continue;
        for (const std::string* text : {&entry.x_begin, &entry.x_end, &entry.y_begin, &entry.y_end, &entry.formula}) {
            out += *text;
            out += ' ';
        }
    }
}

// Two constant expressions, the end above the begin (equality fails).
bool is_range(FormulaStore& scratch, const std::string& begin_text, const std::string& end_text) {
    double begin = 0, end = 0;
    return read_number_box(scratch, begin_text.c_str(), begin) && read_number_box(scratch, end_text.c_str(), end) &&
           end > begin;
}

}  // namespace

bool check_entry(const HistoryEntry& entry, FormulaStore& scratch) {
    for (const std::string* text : {&entry.x_begin, &entry.x_end, &entry.y_begin, &entry.y_end, &entry.formula}) {
        if (!is_storable_text(*text)) return false;
    }
    if (!is_range(scratch, entry.x_begin, entry.x_end)) return false;
    ValidationMode mode = ValidationMode::function;
    if (entry.y_begin != "$" || entry.y_end != "$") {
        if (!is_range(scratch, entry.y_begin, entry.y_end)) return false;
        mode = ValidationMode::equation;
    }
    char formula[kSlotCapacity];
    std::memcpy(formula, entry.formula.c_str(), entry.formula.size() + 1);
    return scratch.validate(formula, mode);
}

bool check_entry(const HistoryEntry& entry) {
    auto scratch = std::make_unique<FormulaStore>();
    return check_entry(entry, *scratch);
}

bool read_entries(EntryHistory& history, std::string_view bytes, bool with_search_history) {
    start_reading(history, with_search_history);
    auto scratch = std::make_unique<FormulaStore>();
    EntriesReader reader(history, with_search_history, *scratch);
    std::size_t i = 0;
    while (i < bytes.size() && reader.take(bytes[i])) ++i;
    if (i == bytes.size()) reader.finish();
    return !reader.dropped();
}

bool load_entries_file(EntryHistory& history, const std::filesystem::path& file, bool with_search_history) {
    start_reading(history, with_search_history);
    std::FILE* stream = open_entries_file(file);
    if (stream == nullptr) return false;
    read_open_file(history, stream, file, with_search_history);
    return true;
}

bool load_entries(EntryHistory& history, bool with_search_history, const std::filesystem::path& directory) {
    start_reading(history, with_search_history);
    for (const char* name : kEntriesFileNames) {
        std::filesystem::path file = directory / name;
        std::FILE* stream = open_entries_file(file);
        if (stream == nullptr) continue;
        read_open_file(history, stream, file, with_search_history);
        return true;
    }
    return false;
}

std::string format_entries(const EntryHistory& history) {
    std::string out;
    append_group(out, history, 'y');
    out += '&';
    append_group(out, history, 'n');
    out += "@ ";
    history.search_history.for_each_oldest_first([&out](const std::string& text) {
        out += text;
        out += ' ';
    });
    return out;
}

bool entries_to_save(const EntryHistory& history) {
    return history.unsaved_changes() || history.search_history.changed;
}

SaveOutcome save_entries_file(EntryHistory& history, const std::filesystem::path& file, std::string* reason) {
    if (!entries_to_save(history)) return SaveOutcome::nothing_to_save;

    // The last reading of this file stopped early: keep what it could not read.
    bool keep_backup = !history.damaged_file.empty() && history.damaged_file == normal_path(file);
    std::filesystem::path backup = file;
    backup += ".bak";
    remove_stale_temporaries(backup);
    std::string failure;
    std::error_code error;
    if (keep_backup && std::filesystem::exists(file, error)) {
        std::string original;
        if (const int read_error = read_whole_file(file, original)) failure = std::strerror(read_error);
        else failure = replace_file_content(backup, original);
    }
    if (failure.empty()) failure = replace_file_content(file, format_entries(history), true);
    if (!failure.empty()) {
        if (reason != nullptr) *reason = failure;
        return SaveOutcome::failed;
    }
    if (keep_backup) history.damaged_file.clear();
    history.set_unsaved_changes(false);
    return SaveOutcome::written;
}

SaveOutcome save_entries(EntryHistory& history, const std::filesystem::path& directory, std::string* reason) {
    return save_entries_file(history, directory / kEntriesFileName, reason);
}

std::string failed_write_message(std::string_view reason) {
    std::string message = kFileInUseMessage;
    if (!reason.empty()) {
        message += '\n';
        message += reason;
    }
    return message;
}
