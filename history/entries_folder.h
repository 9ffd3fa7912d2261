#ifndef HISTORY_ENTRIES_FOLDER_H
#define HISTORY_ENTRIES_FOLDER_H

// The folder the entries file is read from and written to. Started from a terminal the
// program keeps the current directory (an empty path); started from its launcher entry it
// keeps the entries in the user's data folder ($XDG_DATA_HOME/quorvane), which the first
// write creates. Start-up chooses it once, before the entries are read.

#include <filesystem>
#include <string>

const std::filesystem::path& entries_folder();
void set_entries_folder(std::filesystem::path folder);

// The folder as the user finds it on disk: absolute, every link resolved as far as it
// exists (the current directory for the empty path).
std::string real_folder_path(const std::filesystem::path& folder);

// Creates the folder and the missing folders above it, readable by the user only, as the
// desktop's rules for the user's data folder ask. False, with the system's reason, when
// that fails; true when it is there already.
bool create_private_folder(const std::filesystem::path& folder, std::string* reason = nullptr);

#endif
