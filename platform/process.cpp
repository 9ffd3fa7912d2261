#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

ProgramStarter& starter() {
    static ProgramStarter installed;
    return installed;
}

std::string resolve_own_file() {
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    buffer[length] = '\0';
    return buffer;
}

// Taken before main, while /proc/self/exe still names the file the program came from.
const std::string g_own_file = resolve_own_file();

bool executable(const std::string& path) {
    return !path.empty() && access(path.c_str(), X_OK) == 0 && QFileInfo(QString::fromStdString(path)).isFile();
}

}  // namespace

std::string find_on_path(std::string_view name) {
    std::string wanted(name);
    if (wanted.empty()) return {};
    if (wanted.find('/') != std::string::npos) return executable(wanted) ? wanted : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        // An empty entry of PATH stands for the current directory.
        std::string candidate = end > start ? dirs.substr(start, end - start) : std::string(1, '.');
        candidate += '/';
        candidate += wanted;
        if (executable(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

StartResult start_program(const std::string& program, const std::vector<std::string>& arguments) {
    if (starter()) return starter()(program, arguments);
    std::string path = find_on_path(program);
    if (path.empty()) return StartResult::not_found;
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(path), list) ? StartResult::started : StartResult::failed;
}

StartResult start_program_watched(const std::string& program, const std::vector<std::string>& arguments,
                                  int watch_seconds, std::function<void(int status)> ended) {
    if (starter()) return starter()(program, arguments);
    const std::string path = find_on_path(program);
    if (path.empty()) return StartResult::not_found;
    // Everything the child needs is made before the fork: after it, only calls that are
    // safe in a copy of a threaded program (fork, exec, wait, write) run there.
    std::vector<std::string> texts{path};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return StartResult::failed;

    // A watcher in a session of its own runs the program and writes its exit status into
    // the pipe, so the program outlives this one and is never killed with it.
    const pid_t watcher = fork();
    if (watcher < 0) {
        close(report[0]);
        close(report[1]);
        return StartResult::failed;
    }
    if (watcher == 0) {
        setsid();
        int status = 127;
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (child > 0) {
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
            status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        signal(SIGPIPE, SIG_IGN);
        [[maybe_unused]] ssize_t written = write(report[1], &status, sizeof status);
        _exit(0);
    }
    close(report[1]);

    struct Watch {
        int fd;
        pid_t watcher;
        std::function<void(int)> ended;
        QSocketNotifier notifier;
        Watch(int f, pid_t w, std::function<void(int)> e)
            : fd(f), watcher(w), ended(std::move(e)), notifier(f, QSocketNotifier::Read) {}
        ~Watch() { close(fd); }
    };
    auto* watch = new Watch(report[0], watcher, std::move(ended));
    QObject::connect(&watch->notifier, &QSocketNotifier::activated, &watch->notifier, [watch] {
        int status = -1;
        const bool reported = read(watch->fd, &status, sizeof status) == static_cast<ssize_t>(sizeof status);
        waitpid(watch->watcher, nullptr, 0);  // the watcher ends right after its report
        std::function<void(int)> ended = std::move(watch->ended);
        watch->notifier.setEnabled(false);
        QTimer::singleShot(0, [watch] { delete watch; });  // not inside its own notifier's signal
        if (reported && ended) ended(status);
    });
    // Past the watch time the report is no longer wanted; the watcher is reaped by
    // whoever inherits it once it ends (or by the watch, if it reports first).
    QTimer::singleShot(std::max(0, watch_seconds) * 1000, &watch->notifier, [watch] { watch->ended = nullptr; });
    return StartResult::started;
}

std::string program_file_path() { return g_own_file; }

std::string program_directory() {
    std::size_t slash = g_own_file.rfind('/');
    return slash == std::string::npos ? current_directory() : g_own_file.substr(0, slash);
}

std::string current_directory() { return QDir::currentPath().toStdString(); }

std::string user_data_directory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

void set_program_starter(ProgramStarter installed) { starter() = std::move(installed); }
