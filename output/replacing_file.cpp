/*
 * Reserves a temporary file beside the target and later renames it into place or deletes it. A
 * non-empty temporary_ means a file is pending, and commit, discard and the destructor all act on
 * that. Callers run create, write to temporary_path, then commit.
 */
#include "output/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::create() {
    discard();
    static unsigned counter = 0;
    const std::filesystem::path target(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A hidden name, so a file manager watching the folder does not show it.
        std::string leaf = ".";
        leaf += target.filename().string();
        leaf += '.';
        leaf += std::to_string(getpid());
        leaf += '.';
        leaf += std::to_string(++counter);
        leaf += ".tmp";
        const std::filesystem::path name = target.parent_path() / leaf;
        // O_EXCL makes open fail on an existing name, so no other file is overwritten.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary_ = name.string();
            return true;
        }
        // Only a taken name is worth another try.
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ReplacingFile::commit() {
    if (temporary_.empty()) return false;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    // Once renamed, the name is forgotten so that the destructor has nothing to unlink.
    temporary_.clear();
    return true;
}

void ReplacingFile::discard() {
    if (temporary_.empty()) return;
    ::unlink(temporary_.c_str());
    temporary_.clear();
}
