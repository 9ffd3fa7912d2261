/*
 * Keeps one process-wide folder path in a function-local static, empty until it is set, and offers
 * two helpers that work on whatever folder they are given, one resolving it to text and one
 * creating it.
 */
#include "history/entries_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace {

std::filesystem::path& chosen_folder() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

const std::filesystem::path& entries_folder() { return chosen_folder(); }

void set_entries_folder(std::filesystem::path folder) { chosen_folder() = std::move(folder); }

std::string real_folder_path(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path path = folder.empty() ? std::filesystem::current_path(error) : folder;
    std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
    return (error ? std::filesystem::absolute(path, error) : real).lexically_normal().string();
}

bool create_private_folder(const std::filesystem::path& folder, std::string* reason) {
    std::filesystem::path path;
    // For /a/b this tries /, /a and /a/b in turn; EEXIST lets the levels already there pass with
    // their mode unchanged.
    for (const std::filesystem::path& part : std::filesystem::absolute(folder)) {
        path /= part;
        if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) continue;
        if (reason) *reason = std::strerror(errno);
        return false;
    }
    // A plain file of that name also yields EEXIST.
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    if (reason) *reason = std::strerror(ENOTDIR);
    return false;
}
