#ifndef HISTORY_ENTRY_HISTORY_H
#define HISTORY_ENTRY_HISTORY_H

// The entry history: every formula the user has drawn, with the ranges it was drawn over,
// most recent first, kept from one run to the next in the entries file (entries_file.h).
// It also holds the search history of the Text Find dialog, which is stored in the same
// file. One object for the whole program (g_history), used on the user-interface thread
// only.

#include <array>
#include <functional>
#include <list>
#include <string>
#include <string_view>

// At most this many entries of all kinds together.
inline constexpr int kHistoryCapacity = 200;
// The longest text an entry field or a search string may hold.
inline constexpr int kMaxEntryTextLength = 98;
inline constexpr int kSearchHistorySlots = 20;

// The kind of an entry, and equally the view mode of the History window: an entry is
// listed in the mode of its own kind.
enum class EntryKind { two_d, equation, three_d };

struct HistoryEntry {
    std::string x_begin;    // "From" of a 2D entry
    std::string x_end;      // "To" of a 2D entry
    std::string y_begin;    // "$" for a 2D entry
    std::string y_end;      // "$" for a 2D entry
    std::string formula;    // as typed, spaces removed
    char group_mark = 'y';  // 'y' or 'n': the group of the file the entry is written in

    // y begin "$" makes a 2D entry (whatever its mark); otherwise mark 'y' a 3D function
    // and mark 'n' an equation.
    EntryKind kind() const;

    // All five texts equal; the group mark is not compared.
    bool same_texts(const HistoryEntry& other) const;
};

// The last strings the Text Find dialog found. While `newest` is -1, slots 0 to count-1
// hold the strings oldest first; once a 21st string has replaced the oldest one, the
// newest is in slot `newest` and the oldest in the slot after it (19 wraps to 0).
struct SearchHistory {
    std::array<std::string, kSearchHistorySlots> strings;  // not "slots": Qt keeps that word
    int count = 0;
    int newest = -1;
    bool changed = false;  // a new string entered; stays set until the program ends

    bool contains(std::string_view text) const;

    // Stores a found text unless it is already one of the strings (exact comparison):
    // with fewer than 20 it goes into the next free slot, else it replaces the oldest.
    // Sets `changed` and returns true when stored. The text is cut to 98 characters.
    bool remember(std::string_view text);

    // Calls `visit` for every string, oldest first (the order of the entries file).
    void for_each_oldest_first(const std::function<void(const std::string&)>& visit) const;
    // Calls `visit` for every string, newest first (the order of the Find What list).
    void for_each_newest_first(const std::function<void(const std::string&)>& visit) const;

    // Empties the slots for a fresh reading; `changed` is left alone.
    void clear();
};

enum class AddOutcome {
    added,
    duplicate,   // an entry with the same five texts exists: nothing changed
    unwritable,  // the reading of the entries file would refuse it (check_entry): a text is
                 // empty, longer than 98 characters, or holds a space, '&', '@' or a zero
                 // byte, a range is not an increasing pair of constants, or the formula does
                 // not validate; it is refused, so no entry written can end a later reading
};

class EntryHistory {
public:
    using List = std::list<HistoryEntry>;
    using Position = List::const_iterator;

    const List& entries() const { return list_; }
    int size() const { return static_cast<int>(list_.size()); }
    bool empty() const { return list_.empty(); }
    // The number of entries of one kind (the entry dialogs enable their History button by it).
    int count(EntryKind kind) const { return counts_[static_cast<int>(kind)]; }

    // Used by the reader only: appends at the end of the list, unless the list already
    // holds kHistoryCapacity entries (then returns false and keeps nothing).
    bool append_loaded_entry(std::string_view x_begin, std::string_view x_end, std::string_view y_begin,
                             std::string_view y_end, std::string_view formula, char group_mark);

    // A newly drawn entry. Unless an entry with the same five texts exists, it sets the
    // unsaved-changes flag and inserts the entry just before the first entry with the same
    // formula (so that ranges of one formula stay together, newest first), or at the head
    // when the formula is new. Over capacity, the last entry of that same-formula run is
    // dropped, or for a new formula the last entry of the list.
    AddOutcome add_entry(std::string_view x_begin, std::string_view x_end, std::string_view y_begin,
                         std::string_view y_end, std::string_view formula, char group_mark);

    // Edits of the History window; each sets the unsaved-changes flag.
    // Removes one entry; returns true when no entry of its kind is left.
    bool remove_entry(Position entry);
    // Removes every entry of one kind (Delete List in that view mode).
    void remove_kind(EntryKind kind);
    // Makes the entry the head of the list; the others keep their order.
    void move_to_top(Position entry);

    // Removes every entry of every kind; the flags and the search history stay.
    void clear();

    // Positions count entries from the head, starting at 0. entries().end() when out of range.
    Position entry_at(int position) const;
    int position_of(Position entry) const;
    // A row of the History window lists the row-th entry of the mode's kind.
    // Returns -1 when there is no such row.
    int visible_row_to_position(int row, EntryKind mode) const;
    // The number of entries of the mode's kind before the position.
    int position_to_visible_row(int position, EntryKind mode) const;

    // The unsaved-changes flag: set by every change to the list, cleared after a
    // successful write and by reloading the file's list. The shell installs the listener
    // that enables or grays "Save New Entries" with it.
    bool unsaved_changes() const { return unsaved_changes_; }
    void set_unsaved_changes(bool value);
    std::function<void(bool)> unsaved_changes_listener;

    SearchHistory search_history;
    std::string search_text;  // the Text Find dialog's last text, kept between searches

    // The entries file of the last reading that did not take everything the file held
    // (a damaged entry, an unfinished one at the end, entries over capacity); empty when
    // none. The first write over that file keeps its content as "<file>.bak".
    std::string damaged_file;

private:
    List::iterator insert_entry(List::const_iterator before, HistoryEntry entry);
    void erase_entry(List::const_iterator entry);

    List list_;
    int counts_[3] = {0, 0, 0};
    bool unsaved_changes_ = false;
};

// True when the text can be an entry field or a search string of the entries file: not
// empty, at most 98 characters, no space, '&', '@' or zero byte.
bool is_storable_text(std::string_view text);

extern EntryHistory g_history;

#endif
