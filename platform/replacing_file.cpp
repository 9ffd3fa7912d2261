#include "platform/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace {

std::function<void(std::string_view)>& step_observer() {
    static std::function<void(std::string_view)> observer;
    return observer;
}

void step_done(std::string_view step) {
    if (step_observer()) step_observer()(step);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leaf_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` to the name that is no link (it need not exist: a
// dangling link names the file to create). Returns 0 or the system's error number.
int follow_links(std::string path, std::string& out) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return errno;
            out = std::move(path);
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            out = std::move(path);
            return 0;
        }
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= link.size()) continue;  // grew meanwhile: read it again
        link.resize(static_cast<std::size_t>(n));
        path = link.starts_with('/') ? link : folder_of(path) + "/" + link;
    }
    return ELOOP;
}

// The process number in "<leaf>.<pid>.<n>.tmp" or ".<leaf>.<pid>.<n>.tmp", or 0 when
// `name` is no temporary of `leaf`.
pid_t temporary_owner(std::string_view name, std::string_view leaf) {
    constexpr std::string_view kSuffix = ".tmp";
    if (name.starts_with('.') && name.substr(1).starts_with(leaf)) name.remove_prefix(1);
    if (name.size() <= leaf.size() + kSuffix.size() || !name.starts_with(leaf) || !name.ends_with(kSuffix)) return 0;
    name = name.substr(leaf.size(), name.size() - leaf.size() - kSuffix.size());  // ".<pid>.<n>"
    auto number = [&name](long& value) {
        if (name.empty() || name.front() != '.') return false;
        auto [rest, error] = std::from_chars(name.data() + 1, name.data() + name.size(), value);
        if (error != std::errc() || rest == name.data() + 1) return false;
        name.remove_prefix(static_cast<std::size_t>(rest - name.data()));
        return true;
    };
    long pid = 0, count = 0;
    if (!number(pid) || !number(count) || !name.empty() || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return 0;
    return static_cast<pid_t>(pid);
}

// Removes the temporaries of `leaf` in the folder that belong to processes that no longer
// run; a running process's temporary is its write in progress.
void sweep_temporaries(int folder_fd, const std::string& leaf) {
    const int listing_fd = ::dup(folder_fd);
    if (listing_fd < 0) return;
    DIR* folder = ::fdopendir(listing_fd);
    if (folder == nullptr) {
        ::close(listing_fd);
        return;
    }
    ::rewinddir(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const pid_t owner = temporary_owner(entry->d_name, leaf);
        if (owner == 0 || owner == ::getpid()) continue;
        struct stat status;
        if (::fstatat(folder_fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        if (::kill(owner, 0) != 0 && errno == ESRCH) ::unlinkat(folder_fd, entry->d_name, 0);
    }
    ::closedir(folder);
}

// A folder's fsync; file systems that cannot sync a folder do not fail the write.
int sync_folder(int folder_fd) {
    if (::fsync(folder_fd) == 0 || errno == EINVAL || errno == ENOTSUP) return 0;
    return errno;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target, bool read_only) : target_(std::move(target)), read_only_(read_only) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::fail_errno(int error) { return fail(std::strerror(error != 0 ? error : EIO)); }

bool ReplacingFile::fail(std::string_view reason) {
    if (reason_.empty()) reason_ = reason;
    return false;
}

bool ReplacingFile::create() {
    discard();
    reason_.clear();
    if (target_.empty()) return fail_errno(ENOENT);
    std::string resolved;
    if (const int error = follow_links(target_, resolved)) return fail_errno(error);
    target_ = resolved;
    leaf_ = leaf_of(target_);
    folder_fd_ = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd_ < 0) return fail_errno(errno);

    struct stat old;
    const bool exists = ::fstatat(folder_fd_, leaf_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) return fail_errno(errno);
    if (exists && S_ISDIR(old.st_mode)) return fail_errno(EISDIR);
    if (exists && !S_ISREG(old.st_mode)) return fail(kNotARegularFile);
    sweep_temporaries(folder_fd_, leaf_);

    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        // A hidden name, so a file manager watching the folder does not show it.
        std::string leaf = "." + leaf_ + "." + std::to_string(::getpid()) + "." + std::to_string(++counter) + ".tmp";
        fd_ = ::openat(folder_fd_, leaf.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd_ >= 0) temporary_leaf_ = std::move(leaf);
        else if (errno != EEXIST) return fail_errno(errno);
    }
    if (fd_ < 0) return fail_errno(EEXIST);
    if (exists) {
        // The new file is the old one's successor: its owner where the system lets us,
        // and its permission bits (after the owner, which would clear set-id bits).
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
            // Not our file to give away: it stays ours, with the old file's permissions.
        }
        if (::fchmod(fd_, old.st_mode & 07777) != 0) return fail_errno(errno);
    }
    const cookie_io_functions_t io{cookie_read, cookie_write, cookie_seek, cookie_close};
    stream_ = ::fopencookie(this, "w+", io);
    if (stream_ == nullptr) return fail_errno(errno);
    return true;
}

bool ReplacingFile::write(const void* data, std::size_t size) {
    if (stream_ == nullptr) return fail_errno(EBADF);
    if (size == 0) return true;
    return std::fwrite(data, 1, size, stream_) == size || fail_errno(EIO);
}

ssize_t ReplacingFile::cookie_write(void* self, const char* data, std::size_t size) {
    auto* file = static_cast<ReplacingFile*>(self);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(file->fd_, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            file->fail_errno(n < 0 ? errno : ENOSPC);
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

ssize_t ReplacingFile::cookie_read(void* self, char* data, std::size_t size) {
    auto* file = static_cast<ReplacingFile*>(self);
    ssize_t n;
    do n = ::read(file->fd_, data, size);
    while (n < 0 && errno == EINTR);
    if (n < 0) file->fail_errno(errno);
    return n;
}

int ReplacingFile::cookie_seek(void* self, off64_t* offset, int whence) {
    auto* file = static_cast<ReplacingFile*>(self);
    const off_t at = ::lseek(file->fd_, *offset, whence);
    if (at < 0) {
        file->fail_errno(errno);
        return -1;
    }
    *offset = at;
    return 0;
}

// The descriptor outlives the stream: commit syncs and closes it itself.
int ReplacingFile::cookie_close(void*) { return 0; }

bool ReplacingFile::commit() {
    if (stream_ == nullptr || fd_ < 0) {
        discard();
        return fail_errno(EBADF);
    }
    // The stream's buffer goes out now; a write that fails here fails the commit.
    const bool flushed = std::fflush(stream_) == 0;
    std::fclose(stream_);
    stream_ = nullptr;
    if (!flushed || !reason_.empty()) {
        fail_errno(EIO);
        discard();
        return false;
    }
    auto failed = [this](int error) {
        fail_errno(error);
        discard();
        return false;
    };
    if (read_only_) {
        struct stat status;
        if (::fstat(fd_, &status) != 0 || ::fchmod(fd_, status.st_mode & 07777 & ~mode_t{0222}) != 0)
            return failed(errno);
    }
    // A full disk that the writes did not see (delayed allocation) shows here.
    if (::fsync(fd_) != 0) return failed(errno);
    step_done("fsync file");
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return failed(errno);
    // The temporary's name is on the disk before it replaces the target.
    if (const int error = sync_folder(folder_fd_)) return failed(error);
    step_done("fsync folder");
    if (::renameat(folder_fd_, temporary_leaf_.c_str(), folder_fd_, leaf_.c_str()) != 0) return failed(errno);
    step_done("rename");
    temporary_leaf_.clear();
    // And the rename itself, so that the new content is what a crash leaves.
    const int error = sync_folder(folder_fd_);
    if (error == 0) step_done("fsync folder");
    discard();
    return error == 0 || fail_errno(error);
}

void ReplacingFile::discard() {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_leaf_.empty() && folder_fd_ >= 0) ::unlinkat(folder_fd_, temporary_leaf_.c_str(), 0);
    temporary_leaf_.clear();
    if (folder_fd_ >= 0) ::close(folder_fd_);
    folder_fd_ = -1;
}

std::string replace_file_content(const std::string& path, std::string_view bytes, bool read_only) {
    ReplacingFile file(path, read_only);
    if (file.create() && file.write(bytes.data(), bytes.size()) && file.commit()) return {};
    return file.reason().empty() ? std::strerror(EIO) : file.reason();
}

void remove_stale_temporaries(const std::string& path) {
    std::string target;
    if (follow_links(path, target) != 0) return;
    const int folder_fd = ::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return;
    sweep_temporaries(folder_fd, leaf_of(target));
    ::close(folder_fd);
}

void observe_replacing_steps(std::function<void(std::string_view step)> observer) {
    step_observer() = std::move(observer);
}
