// Stand-in until the History window is built: no window opens, nothing is selected.

#include "history/history_window.h"

EntryKind g_history_view_mode = EntryKind::two_d;

void open_history_window(const HistoryTargets&) {}
void close_history_window() {}
bool history_window_open() { return false; }
const HistoryEntry* history_current_entry() { return nullptr; }
