#include "shell/guard.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/window.h"
#include "shell/settings.h"

namespace {

constexpr const char* kMessageLoopName = kMainProcedureName;

// The procedure running now. Written by the guard on the user-interface thread, read by
// the signal handler (a lock-free pointer is safe to read there).
std::atomic<const char*> g_current{nullptr};

std::function<void()>& report_end() {
    static std::function<void()> end;
    return end;
}

// Everything the signal handler needs is prepared beforehand: it may not allocate.
pthread_t g_interface_thread;
char g_program_path[4096];
char g_argument[64];
char g_name[128];
char g_code[16];
// The program's own options the fresh copy is started with again (the entries folder).
constexpr std::size_t kMaxRestartArguments = 4;
char g_restart_arguments[kMaxRestartArguments][64];
char* g_exec_arguments[4 + kMaxRestartArguments + 1];
alignas(16) char g_signal_stack[64 * 1024];

// Restores the procedure that was running before, however the guarded body ends.
class CurrentProcedure {
public:
    explicit CurrentProcedure(const char* name) : previous_(g_current.exchange(name)) {}
    ~CurrentProcedure() { g_current.store(previous_); }
    CurrentProcedure(const CurrentProcedure&) = delete;
    CurrentProcedure& operator=(const CurrentProcedure&) = delete;

private:
    const char* previous_;
};

void copy_text(char* out, std::size_t size, const char* text) {
    std::size_t i = 0;
    for (; text && text[i] != '\0' && i + 1 < size; ++i) out[i] = text[i];
    out[i] = '\0';
}

void format_hex(char* out, std::uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 8; ++i) out[i] = digits[(value >> (28 - 4 * i)) & 0xF];
    out[8] = '\0';
}

void on_fault(int signal_number, siginfo_t* info, void*) {
    if (!pthread_equal(pthread_self(), g_interface_thread)) {
        // A signal sent from outside goes to the user-interface thread; a real fault of a
        // worker is not guarded and ends the program as it always did.
        if (info->si_code <= 0) {
            pthread_kill(g_interface_thread, signal_number);
            return;
        }
        std::signal(signal_number, SIG_DFL);
        return;
    }
    const char* name = g_current.load();
    copy_text(g_name, sizeof g_name, name ? name : kMessageLoopName);
    format_hex(g_code, fault_code_of_signal(signal_number, info->si_code));
    if (g_program_path[0] != '\0') execv(g_program_path, g_exec_arguments);
    _exit(1);
}

}  // namespace

std::uint32_t fault_code_of_signal(int signal_number, int signal_code) {
    if (signal_number == SIGFPE && signal_code == FPE_FLTINV) return kInvalidFloatOperation;
    if (signal_number == SIGFPE && signal_code == FPE_FLTUND) return kFloatUnderflow;
    return 0xE0000000u | (static_cast<std::uint32_t>(signal_number & 0xFF) << 8) |
           (static_cast<std::uint32_t>(signal_code) & 0xFFu);
}

namespace {

std::vector<std::string>& restart_arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

// A signal that kill, tkill or sigqueue sent carries a code of zero or below (SI_USER,
// SI_TKILL, SI_QUEUE); the kernel's own fault codes are positive.
bool sent_from_outside(std::uint32_t code) { return (code & 0xFFu) == 0 || (code & 0xFFu) >= 0x80u; }

}  // namespace

const char* fault_cause(std::uint32_t code) {
    if (code == kInvalidFloatOperation) return "Invalid Float Operation";
    if (code == kFloatUnderflow) return "Float Underflow";
    if ((code & 0xFFFF0000u) != 0xE0000000u || !sent_from_outside(code)) return "";
    switch ((code >> 8) & 0xFFu) {
        case SIGSEGV: return "Signal SIGSEGV Sent From Outside";
        case SIGBUS: return "Signal SIGBUS Sent From Outside";
        case SIGFPE: return "Signal SIGFPE Sent From Outside";
        case SIGILL: return "Signal SIGILL Sent From Outside";
        default: return "";
    }
}

std::string error_report_text(const char* procedure_name, std::uint32_t code) {
    std::string text = "AN ERROR OCCURED IN <";
    text += procedure_name ? procedure_name : "";
    text += "> FUNCTION.\n";
    if (code != kNoFaultCode) {
        text += "IT IS DUE TO <";
        text += fault_cause(code);
        text += ">\n";
    }
    text += "THE APPLICATION WILL RETURN TO TITLE PAGE.\nPLEASE REPORT THE ERROR TO THE AUTHORS AT\n<";
    text += kMakerContactAddress;
    text += ">";
    return text;
}

const char* current_procedure_name() {
    const char* name = g_current.load();
    return name ? name : kMessageLoopName;
}

std::intptr_t run_procedure_guarded(const char* procedure_name, const std::function<std::intptr_t()>& body) {
    CurrentProcedure current(procedure_name);
    try {
        return body();
    } catch (...) {
        report_error(procedure_name, kNoFaultCode);
    }
}

void install_fault_translator() {
    g_interface_thread = pthread_self();
    copy_text(g_program_path, sizeof g_program_path, program_file_path().c_str());
    copy_text(g_argument, sizeof g_argument, kErrorReportArgument);
    g_exec_arguments[0] = g_program_path;
    g_exec_arguments[1] = g_argument;
    g_exec_arguments[2] = g_name;
    g_exec_arguments[3] = g_code;
    std::size_t next = 4;
    for (const std::string& argument : restart_arguments()) {
        if (next - 4 == kMaxRestartArguments) break;
        copy_text(g_restart_arguments[next - 4], sizeof g_restart_arguments[0], argument.c_str());
        g_exec_arguments[next] = g_restart_arguments[next - 4];
        ++next;
    }
    g_exec_arguments[next] = nullptr;

    // A fault from a stack overflow needs a stack of its own to be handled on.
    stack_t stack{};
    stack.ss_sp = g_signal_stack;
    stack.ss_size = sizeof g_signal_stack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = on_fault;
    // The fault signal stays unblocked: the copy that replaces this process inherits the
    // signal mask, and a blocked SIGSEGV would kill it instead of being handled.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(signal_number, &action, nullptr);

    set_procedure_guard(run_procedure_guarded);
}

void report_error(const char* procedure_name, std::uint32_t code) {
    std::string text = error_report_text(procedure_name, code);
    hide_all_windows();
    show_message_box(text, "ERROR MESSAGE", BoxIcon::warning, BoxButtons::ok);
    if (report_end()) report_end()();
    // A fresh copy from the program file; when that file is gone, the program just ends.
    std::string program = program_file_path();
    if (!program.empty()) start_program(program, restart_arguments());
    std::fflush(nullptr);
    _exit(0);
}

bool parse_error_report_arguments(int argc, char** argv, std::string& procedure_name, std::uint32_t& code) {
    if (argc < 4 || std::strcmp(argv[1], kErrorReportArgument) != 0) return false;
    procedure_name = argv[2];
    const char* first = argv[3];
    const char* last = first + std::strlen(first);
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(first, last, value, 16);
    if (error != std::errc() || end != last || first == last) return false;
    code = value;
    return true;
}

bool show_inherited_error_report(int argc, char** argv) {
    std::string name;
    std::uint32_t code = 0;
    if (!parse_error_report_arguments(argc, argv, name, code)) return false;
    // The faulty process was replaced while its handler ran; let this one take faults again.
    sigset_t faults;
    sigemptyset(&faults);
    for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaddset(&faults, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
    show_message_box(error_report_text(name.c_str(), code), "ERROR MESSAGE", BoxIcon::warning, BoxButtons::ok);
    return true;
}

void set_error_report_end(std::function<void()> end) { report_end() = std::move(end); }

void set_restart_arguments(std::vector<std::string> arguments) { restart_arguments() = std::move(arguments); }
