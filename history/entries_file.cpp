#include "history/entries_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "formula/formula_store.h"
#include "formula/number_display.h"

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

// Opens a regular file for reading; nullptr when it does not open or is a directory.
std::FILE* open_entries_file(const std::filesystem::path& file) {
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) return nullptr;
    struct stat status;
    if (fstat(fileno(stream), &status) != 0 || S_ISDIR(status.st_mode)) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

// ---- writing ----

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes `bytes` to a new file in the directory of `file` and renames it over `file`, so
// that `file` holds either its old content or all of the new one, never a part. With
// `read_only` the new file gets no write permission.
bool replace_file(const std::filesystem::path& file, std::string_view bytes, bool read_only) {
    static unsigned counter = 0;
    std::filesystem::path directory = file.parent_path();
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = directory / (file.filename().string() + "." + std::to_string(getpid()) + "." +
                                 std::to_string(++counter) + ".tmp");
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = write_all(fd, bytes.data(), bytes.size());
    if (ok && read_only) {
        struct stat status;
        ok = fstat(fd, &status) == 0 && fchmod(fd, status.st_mode & 07777 & ~mode_t{0222}) == 0;
    }
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    int directory_fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory_fd >= 0) {
        fsync(directory_fd);
        ::close(directory_fd);
    }
    return true;
}

bool read_whole_file(const std::filesystem::path& file, std::string& bytes) {
    std::FILE* stream = open_entries_file(file);
    if (stream == nullptr) return false;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) bytes.append(buffer, n);
    bool ok = !std::ferror(stream);
    std::fclose(stream);
    return ok;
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

SaveOutcome save_entries_file(EntryHistory& history, const std::filesystem::path& file) {
    if (!entries_to_save(history)) return SaveOutcome::nothing_to_save;

    // The last reading of this file stopped early: keep what it could not read.
    bool keep_backup = !history.damaged_file.empty() && history.damaged_file == normal_path(file);
    bool ok = true;
    std::error_code error;
    if (keep_backup && std::filesystem::exists(file, error)) {
        std::string original;
        std::filesystem::path backup = file;
        backup += ".bak";
        ok = read_whole_file(file, original) && replace_file(backup, original, false);
    }
    ok = ok && replace_file(file, format_entries(history), true);
    if (!ok) return SaveOutcome::failed;
    if (keep_backup) history.damaged_file.clear();
    history.set_unsaved_changes(false);
    return SaveOutcome::written;
}

SaveOutcome save_entries(EntryHistory& history, const std::filesystem::path& directory) {
    return save_entries_file(history, directory / kEntriesFileName);
}
