#ifndef SHELL_GUARD_H
#define SHELL_GUARD_H

// The guard every window procedure, dialog procedure and hook runs in, the error report
// and the restart.
//
// The program does not try to go on after a fault in its user interface. A C++ exception
// that leaves a procedure is caught by the guard, which shows the error report under the
// procedure's name, starts a fresh copy of the program (which opens at the title page) and
// ends this one without writing anything. A hardware fault on the user-interface thread
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL; also such a signal sent from outside) cannot be
// survived in the process itself: the signal handler records the procedure's name and the
// fault code and replaces the process by a fresh copy of the program file, started with
// the internal argument kErrorReportArgument, so that the new copy shows the report first
// and then opens at the title page.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The name the report gives the entry point and its message loop: what runs between the
// guarded procedures.
inline constexpr const char* kMainProcedureName = "main";

// The code of a fault without one (a C++ exception).
inline constexpr std::uint32_t kNoFaultCode = 0;
// The two codes the report names by their cause.
inline constexpr std::uint32_t kInvalidFloatOperation = 0xC0000090u;
inline constexpr std::uint32_t kFloatUnderflow = 0xC0000093u;

// The code of a signal: the two floating-point causes keep their codes; every other fault
// is 0xE0000000 + signal number * 256 + the signal's own code (low byte), never 0.
std::uint32_t fault_code_of_signal(int signal_number, int signal_code);

// The cause a report names for a code: "Invalid Float Operation", "Float Underflow", the
// signal for one sent from outside ("Signal SIGSEGV Sent From Outside"), or "" for the
// other faults.
const char* fault_cause(std::uint32_t code);

// The text of the report for a procedure's fault.
std::string error_report_text(const char* procedure_name, std::uint32_t code);

// Installs the signal handlers for the user-interface thread (the calling thread) and the
// guard of the platform layer's procedures. Call once, first thing at start-up.
void install_fault_translator();

// The guard itself: runs body as the named procedure; a fault ends in report_error.
std::intptr_t run_procedure_guarded(const char* procedure_name, const std::function<std::intptr_t()>& body);

// The procedure running now (kMainProcedureName between procedures), for the signal handler.
const char* current_procedure_name();

// Hides the windows, shows the report ("ERROR MESSAGE", exclamation icon, OK), starts a
// fresh copy of the program and ends this one with exit code 0. Never returns.
[[noreturn]] void report_error(const char* procedure_name, std::uint32_t code);

// The argument of a copy started after a hardware fault: followed by the procedure's name
// and the code in hexadecimal.
inline constexpr const char* kErrorReportArgument = "--quorvane-error-report";

// Reads the arguments of a copy started after a fault: false when they are not such.
bool parse_error_report_arguments(int argc, char** argv, std::string& procedure_name, std::uint32_t& code);

// At start: when the arguments are those of a copy started after a fault, shows its
// report (and returns true); the start-up then goes on to the title page.
bool show_inherited_error_report(int argc, char** argv);

// The program's own options a fresh copy is started with, after a fault of either kind
// (the entries folder's option). Call before install_fault_translator.
void set_restart_arguments(std::vector<std::string> arguments);

// Tests: report_error calls `end` instead of restarting and ending the process; `end`
// must not return (it throws, typically). An empty function removes it.
void set_error_report_end(std::function<void()> end);

#endif
