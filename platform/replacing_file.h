#ifndef PLATFORM_REPLACING_FILE_H
#define PLATFORM_REPLACING_FILE_H

// Every file the program writes (the entries file, its backup, the pictures) is written by
// ReplacingFile, so that a kill, a full disk or a read-only folder never leaves a torn file:
//
//   1. The target is the file the name finally names: a symbolic link is followed (a
//      relative one from the link's folder), so a save through a link writes the linked
//      file and the link stays a link.
//   2. A target that exists and is not a regular file (a folder, a device, a FIFO, a
//      socket) is refused and left alone: the rename would put a picture in place of a
//      device node, and writing into it could block for ever.
//   3. The temporaries that writes of processes no longer running left beside the target
//      (".<name>.<pid>.<n>.tmp", and the entries file's older "<name>.<pid>.<n>.tmp") are
//      removed.
//   4. The content goes into a new temporary ".<name>.<pid>.<n>.tmp" beside the target,
//      which takes the target's permissions (and owner, where the system allows).
//   5. commit: fsync of the temporary, fsync of the folder, the rename over the target,
//      fsync of the folder again, so that the target holds either its old content or all
//      of the new one, also after a crash of the machine.
//
// A failed step keeps the system's reason ("No space left on device"), removes the
// temporary and leaves the target as it was. Errors that show only when the buffered
// stream is flushed or the file closed fail the commit like any other.

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

class ReplacingFile {
public:
    // With `read_only` the new file gets no write permission bits (chmod a-w).
    explicit ReplacingFile(std::string target, bool read_only = false);
    ~ReplacingFile();  // an uncommitted temporary is removed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Steps 1 to 4: false (and reason() says why) when the target is refused or the
    // temporary cannot be created.
    bool create();
    // The temporary, open for writing and reading back; nullptr unless created.
    std::FILE* stream() const { return stream_; }
    // Writes all of `data` to the stream; false when it fails.
    bool write(const void* data, std::size_t size);
    // Step 5: false (the target untouched, the temporary removed) when any write, the
    // flush, the fsync, the close or the rename failed.
    bool commit();
    // Removes the temporary now.
    void discard();

    // The system's reason of the first step that failed; empty while none did.
    const std::string& reason() const { return reason_; }
    // The file that is replaced: the name given with its links followed (after create).
    const std::string& target() const { return target_; }

    // Records a failure of the caller's own (the first reason stays); returns false.
    bool fail(std::string_view reason);

private:
    bool fail_errno(int error);
    static ssize_t cookie_write(void* self, const char* data, std::size_t size);
    static ssize_t cookie_read(void* self, char* data, std::size_t size);
    static int cookie_seek(void* self, off64_t* offset, int whence);
    static int cookie_close(void* self);

    std::string target_;
    bool read_only_;
    std::string leaf_;            // the target's name in its folder
    std::string temporary_leaf_;  // the temporary's name in the same folder
    int folder_fd_ = -1;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    std::string reason_;
};

// Writes `bytes` as the whole new content of `path` through a ReplacingFile; returns ""
// or the reason it failed.
std::string replace_file_content(const std::string& path, std::string_view bytes, bool read_only = false);

// Step 3 alone, for a file that a write may not touch this time (the entries file's backup):
// removes the temporaries beside `path` of processes that no longer run.
void remove_stale_temporaries(const std::string& path);

// The reason given for a target that exists and is not a regular file.
inline constexpr const char* kNotARegularFile = "Not a regular file";

// Tests: `observer` hears every durable step of a commit as it is done ("fsync file",
// "fsync folder", "rename"); an empty function removes it.
void observe_replacing_steps(std::function<void(std::string_view step)> observer);

#endif
