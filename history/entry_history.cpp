/*
 * Holds the entry list and a fixed set of search strings in memory. Single entries enter and leave
 * the list through insert_entry and erase_entry, which keep a count per kind in step, so
 * remove_entry can tell at once whether a kind has run out. Additions, removals and moves raise
 * the unsaved flag, while loading and clearing leave it alone. Rows on screen show one kind at a
 * time and are mapped to list positions by walking the list.
 */
#include "history/entry_history.h"

#include <iterator>
#include <utility>

#include "history/entries_file.h"

EntryHistory g_history;

// The y text decides first: with "$" the entry is two_d whatever its mark, and the mark separates
// equation from three_d only when a y range is given.
EntryKind HistoryEntry::kind() const {
    if (y_begin == "$") return EntryKind::two_d;
    return group_mark == 'n' ? EntryKind::equation : EntryKind::three_d;
}

// The group mark is not compared, so the same five texts under 'y' and 'n' count as equal.
bool HistoryEntry::same_texts(const HistoryEntry& other) const {
    return formula == other.formula && x_begin == other.x_begin && x_end == other.x_end && y_begin == other.y_begin &&
           y_end == other.y_end;
}

bool is_storable_text(std::string_view text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(kMaxEntryTextLength)) return false;
    for (char c : text) {
        // A space ends a field in the entries file, and '&' and '@' are its section marks, so a
        // text holding one would be read back as something else.
        if (c == ' ' || c == '&' || c == '@' || c == '\0') return false;
    }
    return true;
}

// ---- search history ----

bool SearchHistory::contains(std::string_view text) const {
    for (int i = 0; i < count; ++i) {
        if (strings[i] == text) return true;
    }
    return false;
}

bool SearchHistory::remember(std::string_view text) {
    // Cutting comes before the duplicate test, so a long text matches the shortened copy stored
    // earlier.
    text = text.substr(0, kMaxEntryTextLength);
    if (!is_storable_text(text) || contains(text)) return false;
    if (count < kSearchHistorySlots) {
        strings[count++] = std::string(text);
    } else {
        // newest stays -1 while the slots fill, so the first string after that replaces slot 0,
        // the oldest, the next one slot 1, and so on round the ring.
        newest = (newest + 1) % kSearchHistorySlots;
        strings[newest] = std::string(text);
    }
    changed = true;
    return true;
}

void SearchHistory::for_each_oldest_first(const std::function<void(const std::string&)>& visit) const {
    // With newest at 2 in a full ring this visits slot 3 to the last, then 0 to 2. While filling,
    // newest is -1 and the first loop covers everything.
    for (int i = newest + 1; i < count; ++i) visit(strings[i]);
    for (int i = 0; i <= newest && i < count; ++i) visit(strings[i]);
}

void SearchHistory::for_each_newest_first(const std::function<void(const std::string&)>& visit) const {
    for (int i = newest; i >= 0; --i) {
        if (i < count) visit(strings[i]);
    }
    for (int i = count - 1; i > newest; --i) visit(strings[i]);
}

void SearchHistory::clear() {
    for (std::string& slot : strings) slot.clear();
    count = 0;
    newest = -1;
}

// ---- the list ----

EntryHistory::List::iterator EntryHistory::insert_entry(List::const_iterator before, HistoryEntry entry) {
    // The kind is read before the move empties the entry's texts.
    ++counts_[static_cast<int>(entry.kind())];
    return list_.insert(before, std::move(entry));
}

void EntryHistory::erase_entry(List::const_iterator entry) {
    --counts_[static_cast<int>(entry->kind())];
    list_.erase(entry);
}

bool EntryHistory::append_loaded_entry(std::string_view x_begin, std::string_view x_end, std::string_view y_begin,
                                       std::string_view y_end, std::string_view formula, char group_mark) {
    // A full list refuses the entry rather than pushing out an earlier one; appending at the end
    // keeps the file's order.
    if (size() >= kHistoryCapacity) return false;
    insert_entry(list_.end(), HistoryEntry{std::string(x_begin), std::string(x_end), std::string(y_begin),
                                           std::string(y_end), std::string(formula), group_mark});
    return true;
}

AddOutcome EntryHistory::add_entry(std::string_view x_begin, std::string_view x_end, std::string_view y_begin,
                                   std::string_view y_end, std::string_view formula, char group_mark) {
    // Any mark but 'n' becomes 'y', because format_entries writes just these two groups and would
    // leave out an entry with another mark.
    HistoryEntry entry{std::string(x_begin), std::string(x_end),   std::string(y_begin),
                       std::string(y_end),   std::string(formula), group_mark == 'n' ? 'n' : 'y'};
    // An entry the reading refuses (a text the file cannot carry, a range that is not an
    // increasing pair of constants, a formula that does not validate) would end the next
    // reading at this entry and lose every entry written after it.
    if (!check_entry(entry)) return AddOutcome::unwritable;
    for (const HistoryEntry& existing : list_) {
        if (existing.same_texts(entry)) return AddOutcome::duplicate;
    }
    // Set only after both refusals, so a rejected or duplicate entry does not make the list look
    // changed.
    set_unsaved_changes(true);

    List::const_iterator same_formula = list_.cbegin();
    while (same_formula != list_.cend() && same_formula->formula != entry.formula) ++same_formula;

    // A new formula goes to the top, and a full list then gives up its bottom entry.
    if (same_formula == list_.cend()) {
        insert_entry(list_.cbegin(), std::move(entry));
        if (size() > kHistoryCapacity) erase_entry(std::prev(list_.cend()));
        return AddOutcome::added;
    }

    List::iterator inserted = insert_entry(same_formula, std::move(entry));
    // A known formula costs its own run an entry instead: in a full list A B1 B2 C, adding B3
    // gives A B3 B1 B2 C, and B2 is erased while C stays.
    if (size() > kHistoryCapacity) {
        // The run holds at least the new entry and the one it was put before, so its last
        // entry is never the new one.
        List::const_iterator last_of_run = std::next(inserted);
        while (std::next(last_of_run) != list_.cend() && std::next(last_of_run)->formula == inserted->formula) {
            ++last_of_run;
        }
        erase_entry(last_of_run);
    }
    return AddOutcome::added;
}

bool EntryHistory::remove_entry(Position entry) {
    // Read first, since erasing invalidates the iterator.
    EntryKind kind = entry->kind();
    erase_entry(entry);
    set_unsaved_changes(true);
    return count(kind) == 0;
}

void EntryHistory::remove_kind(EntryKind kind) {
    for (auto it = list_.cbegin(); it != list_.cend();) {
        // The successor is taken before the erase, which would leave nothing to advance from.
        auto next = std::next(it);
        if (it->kind() == kind) erase_entry(it);
        it = next;
    }
    set_unsaved_changes(true);
}

void EntryHistory::move_to_top(Position entry) {
    // splice relinks the node without copying it, so iterators to it stay valid and the counts
    // need no change.
    list_.splice(list_.cbegin(), list_, entry);
    set_unsaved_changes(true);
}

void EntryHistory::clear() {
    list_.clear();
    counts_[0] = counts_[1] = counts_[2] = 0;
}

EntryHistory::Position EntryHistory::entry_at(int position) const {
    if (position < 0 || position >= size()) return list_.cend();
    return std::next(list_.cbegin(), position);
}

int EntryHistory::position_of(Position entry) const { return static_cast<int>(std::distance(list_.cbegin(), entry)); }

int EntryHistory::visible_row_to_position(int row, EntryKind mode) const {
    if (row < 0) return -1;
    int position = 0;
    for (const HistoryEntry& entry : list_) {
        // row drops only on entries of the wanted kind. For kinds 2D, 3D, 2D, row 1 of 2D gives
        // position 2; a row past the last match gives -1.
        if (entry.kind() == mode && row-- == 0) return position;
        ++position;
    }
    return -1;
}

int EntryHistory::position_to_visible_row(int position, EntryKind mode) const {
    int row = 0;
    for (const HistoryEntry& entry : list_) {
        // Counts the matches before position, so an entry of another kind gets the row of the next
        // visible one, and a position past the end gets the number of matches.
        if (position-- <= 0) break;
        if (entry.kind() == mode) ++row;
    }
    return row;
}

void EntryHistory::set_unsaved_changes(bool value) {
    unsaved_changes_ = value;
    // Called on every set, even when the value is the same, and after the flag is stored.
    if (unsaved_changes_listener) unsaved_changes_listener(value);
}
