#ifndef TESTS_SUPPORT_CLI_RUNNER_H
#define TESTS_SUPPORT_CLI_RUNNER_H

// Runs the quorvane-cli that was just built, as a separate process, for the tests of its
// verbs.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The tool under test: QUORVANE_CLI when set, else the one the build made.
inline std::string cli() {
    const char* path = std::getenv("QUORVANE_CLI");
    return path ? path : QUORVANE_CLI_PATH;
}

// Runs a shell command and returns its standard output; its exit status in *status.
inline std::string run(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int rc = pclose(pipe);
    if (status) *status = WEXITSTATUS(rc);
    return output;
}

#endif
