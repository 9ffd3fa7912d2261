/*
 * Starts detached programs and answers questions about paths through Qt and /proc. Unless an
 * installed starter takes the call, start_program resolves the name with find_on_path first, which
 * tells a missing program from one that fails to start. The program's own path is read once during
 * static initialisation into g_own_file, which program_file_path and program_directory share, so
 * another file's static initialisers may still find it empty.
 */
#include "platform/process.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

#include <utility>

namespace {

ProgramStarter& starter() {
    static ProgramStarter installed;
    return installed;
}

std::string resolve_own_file() {
    char buffer[4096];
    // One byte is held back because readlink writes no terminating zero.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    buffer[length] = '\0';
    return buffer;
}

// Taken before main, while /proc/self/exe still names the file the program came from.
const std::string g_own_file = resolve_own_file();

bool executable(const std::string& path) {
    // The isFile test is needed because access with X_OK also succeeds on a folder that may be
    // searched.
    return !path.empty() && access(path.c_str(), X_OK) == 0 && QFileInfo(QString::fromStdString(path)).isFile();
}

}  // namespace

std::string find_on_path(std::string_view name) {
    std::string wanted(name);
    if (wanted.empty()) return {};
    if (wanted.find('/') != std::string::npos) return executable(wanted) ? wanted : std::string();
    return QStandardPaths::findExecutable(QString::fromStdString(wanted)).toStdString();
}

StartResult start_program(const std::string& program, const std::vector<std::string>& arguments) {
    if (starter()) return starter()(program, arguments);
    std::string path = find_on_path(program);
    if (path.empty()) return StartResult::not_found;
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(path), list) ? StartResult::started : StartResult::failed;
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
