// The entries verbs of quorvane-cli (cli/README.md): the entries file as the program reads
// it at start, and a new entry added and written back.

#include <cstdio>
#include <string>

#include "cli/cli_verbs.h"
#include "history/entries_file.h"
#include "history/entry_history.h"

namespace {

const char* kind_name(EntryKind kind) {
    switch (kind) {
        case EntryKind::two_d: return "2d";
        case EntryKind::equation: return "equation";
        case EntryKind::three_d: return "3d";
    }
    return "?";
}

void print_history(const EntryHistory& history, bool found) {
    for (const HistoryEntry& entry : history.entries()) {
        std::printf("entry\t%s\t%c\t%s\t%s\t%s\t%s\t%s\n", kind_name(entry.kind()), entry.group_mark,
                    entry.x_begin.c_str(), entry.x_end.c_str(), entry.y_begin.c_str(), entry.y_end.c_str(),
                    entry.formula.c_str());
    }
    history.search_history.for_each_oldest_first(
        [](const std::string& text) { std::printf("search\t%s\n", text.c_str()); });
    if (found) {
        std::printf("loaded\t%d\n", history.size());
    } else {
        std::printf("none\n");
    }
}

// Reads FILE, or without it the first entries file of the current directory, as the
// program does at start.
bool load(EntryHistory& history, const CliArgs& args) {
    if (args.empty()) return load_entries(history, true);
    return load_entries_file(history, args[0], true);
}

int verb_entries(const CliArgs& args) {
    if (args.size() > 1) return cli_usage_error("entries [FILE]");
    EntryHistory history;
    bool found = load(history, args);
    print_history(history, found);
    return 0;
}

std::string without_spaces(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') out.push_back(c);
    }
    return out;
}

int verb_entries_add(const CliArgs& args) {
    const char* usage = "entries-add FILE XBEG XEND YBEG YEND FORMULA MARK";
    if (args.size() != 7 || (args[6] != "y" && args[6] != "n")) return cli_usage_error(usage);
    EntryHistory history;
    load(history, args);

    // The history refuses an entry its reading would refuse: it would end the next reading
    // and lose what follows it.
    if (history.add_entry(without_spaces(args[1]), without_spaces(args[2]), without_spaces(args[3]),
                          without_spaces(args[4]), without_spaces(args[5]), args[6][0]) == AddOutcome::unwritable) {
        std::fprintf(stderr, "quorvane-cli: the entry fails the checks of the entries file\n");
        return 1;
    }
    std::string reason;
    SaveOutcome outcome = save_entries_file(history, args[0], &reason);
    if (outcome == SaveOutcome::failed) std::fprintf(stderr, "%s\n", failed_write_message(reason).c_str());

    EntryHistory written;
    bool found = load_entries_file(written, args[0], true);
    print_history(written, found);
    return outcome == SaveOutcome::failed ? 1 : 0;
}

const CliVerbRegistration kEntries{{"entries", "entries [FILE]", verb_entries}};
const CliVerbRegistration kEntriesAdd{
    {"entries-add", "entries-add FILE XBEG XEND YBEG YEND FORMULA MARK", verb_entries_add}};

}  // namespace
