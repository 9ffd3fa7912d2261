// The error reports: their texts for each kind of fault, the guard that catches a C++
// exception, and the restart after a hardware fault, which replaces the faulty process by
// a fresh copy of the program that shows the report.

#include "shell/guard.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfenv>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/window.h"
#include "shell/settings.h"

namespace {

std::string tail() {
    return std::string("THE APPLICATION WILL RETURN TO TITLE PAGE.\nPLEASE REPORT THE ERROR TO THE AUTHORS AT\n<") +
           kMakerContactAddress + ">";
}

TEST(GuardTest, ReportTexts) {
    struct Case {
        const char* name;
        std::uint32_t code;
        std::string text;
    } cases[] = {
        {"Main Window Procedure", kNoFaultCode, "AN ERROR OCCURED IN <Main Window Procedure> FUNCTION.\n" + tail()},
        {"Two D Graph Dialog Procedure", kInvalidFloatOperation,
         "AN ERROR OCCURED IN <Two D Graph Dialog Procedure> FUNCTION.\nIT IS DUE TO <Invalid Float Operation>\n" +
             tail()},
        {"Math Dialog Procedure", kFloatUnderflow,
         "AN ERROR OCCURED IN <Math Dialog Procedure> FUNCTION.\nIT IS DUE TO <Float Underflow>\n" + tail()},
        {"main", fault_code_of_signal(SIGSEGV, SEGV_MAPERR),
         "AN ERROR OCCURED IN <main> FUNCTION.\nIT IS DUE TO <>\n" + tail()},
        {"main", fault_code_of_signal(SIGSEGV, SI_USER),
         "AN ERROR OCCURED IN <main> FUNCTION.\nIT IS DUE TO <Signal SIGSEGV Sent From Outside>\n" + tail()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(error_report_text(c.name, c.code), c.text);
    }
}

TEST(GuardTest, FaultCodesOfSignals) {
    struct Case {
        int signal_number, signal_code;
        std::uint32_t code;
        const char* cause;
    } cases[] = {
        {SIGFPE, FPE_FLTINV, kInvalidFloatOperation, "Invalid Float Operation"},
        {SIGFPE, FPE_FLTUND, kFloatUnderflow, "Float Underflow"},
        {SIGFPE, FPE_INTDIV, 0xE0000800u | FPE_INTDIV, ""},
        {SIGSEGV, SEGV_MAPERR, 0xE0000B00u | SEGV_MAPERR, ""},
        // Sent with kill, tgkill or sigqueue: still a fault with a code, named by its signal.
        {SIGSEGV, SI_USER, 0xE0000B00u, "Signal SIGSEGV Sent From Outside"},
        {SIGBUS, SI_TKILL, 0xE0000700u | (SI_TKILL & 0xFF), "Signal SIGBUS Sent From Outside"},
        {SIGFPE, SI_QUEUE, 0xE0000800u | (SI_QUEUE & 0xFF), "Signal SIGFPE Sent From Outside"},
        {SIGILL, SI_USER, 0xE0000400u, "Signal SIGILL Sent From Outside"},
        {SIGBUS, BUS_ADRALN, 0xE0000700u | BUS_ADRALN, ""},
        {SIGILL, ILL_ILLOPC, 0xE0000400u | ILL_ILLOPC, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal_number * 100 + c.signal_code);
        EXPECT_EQ(fault_code_of_signal(c.signal_number, c.signal_code), c.code);
        EXPECT_NE(fault_code_of_signal(c.signal_number, c.signal_code), kNoFaultCode);
        EXPECT_STREQ(fault_cause(c.code), c.cause);
    }
}

struct ReportEnded {};

TEST(GuardTest, AnExceptionInAProcedureShowsTheReportUnderItsName) {
    RecordingResponder responder;
    set_error_report_end([] { throw ReportEnded{}; });
    EXPECT_STREQ(current_procedure_name(), "main");
    bool ended = false;
    try {
        run_procedure_guarded("History Window Procedure", []() -> std::intptr_t {
            EXPECT_STREQ(current_procedure_name(), "History Window Procedure");
            throw std::runtime_error("list broken");
        });
    } catch (const ReportEnded&) {
        ended = true;
    }
    set_error_report_end({});
    EXPECT_TRUE(ended);
    EXPECT_STREQ(current_procedure_name(), "main");
    ASSERT_EQ(responder.boxes().size(), 1u);
    const MessageBoxRequest& box = responder.boxes()[0];
    EXPECT_EQ(box.text, error_report_text("History Window Procedure", kNoFaultCode));
    EXPECT_EQ(box.caption, "ERROR MESSAGE");
    EXPECT_EQ(box.icon, BoxIcon::warning);
    EXPECT_EQ(box.buttons, BoxButtons::ok);
    EXPECT_EQ(box.owner, nullptr);

    // A procedure that ends normally reports nothing and gives its result back.
    EXPECT_EQ(run_procedure_guarded("About Dialog Procedure", [] { return std::intptr_t{7}; }), 7);
    EXPECT_EQ(responder.boxes().size(), 1u);
}

// Runs `fault` inside a guarded procedure in a child process with the fault translator
// installed; the copy of this test runner that replaces the child writes the report it
// was started with, which is returned, and the options it was started with again, which
// go to `restarted_with`.
std::string report_after_fault(const char* procedure, void (*fault)(), const std::vector<std::string>& options = {},
                               std::string* restarted_with = nullptr) {
    std::string file = "/tmp/quorvane_report_" + std::to_string(getpid()) + ".txt";
    std::remove(file.c_str());
    pid_t child = fork();
    if (child == 0) {
        setenv("QUORVANE_REPORT_FILE", file.c_str(), 1);
        set_restart_arguments(options);
        install_fault_translator();
        run_procedure_guarded(procedure, [fault]() -> std::intptr_t {
            fault();
            return 0;
        });
        _exit(2);  // the fault did not happen
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(file.c_str());
    std::ifstream arguments(file + ".arguments");
    std::stringstream lines;
    lines << arguments.rdbuf();
    if (restarted_with) *restarted_with = lines.str();
    std::remove((file + ".arguments").c_str());
    return text.str();
}

volatile double g_zero = 0;
volatile double g_tiny = 1e-300;
volatile double g_sink = 0;
// A page that may not be touched: writing to it is a real access fault.
volatile int* forbidden_page() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return static_cast<volatile int*>(page);
}

TEST(GuardTest, HardwareFaultsRestartTheProgramWithTheReport) {
    EXPECT_EQ(report_after_fault("Two D Graph Dialog Procedure",
                                 [] {
                                     feenableexcept(FE_INVALID);
                                     g_sink = g_zero / g_zero;
                                 }),
              error_report_text("Two D Graph Dialog Procedure", kInvalidFloatOperation));
    EXPECT_EQ(report_after_fault("Math Dialog Procedure",
                                 [] {
                                     feenableexcept(FE_UNDERFLOW);
                                     g_sink = g_tiny * g_tiny;
                                 }),
              error_report_text("Math Dialog Procedure", kFloatUnderflow));
    EXPECT_EQ(report_after_fault("Main Window Procedure", [] { *forbidden_page() = 1; }),
              error_report_text("Main Window Procedure", fault_code_of_signal(SIGSEGV, SEGV_ACCERR)));
    // A signal sent to the process from outside, here from a worker thread, is handled
    // on the user-interface thread, under the procedure running there.
    std::string sent = report_after_fault("Main Window Procedure", [] {
        std::thread sender([] { kill(getpid(), SIGSEGV); });
        sender.join();
        for (;;) pause();
    });
    EXPECT_EQ(sent.substr(0, 60), error_report_text("Main Window Procedure", 1).substr(0, 60));
    EXPECT_NE(sent.find("IT IS DUE TO <Signal SIGSEGV Sent From Outside>"), std::string::npos);

    // The fresh copy keeps the entries folder the faulty one was started with.
    std::string options;
    report_after_fault(
        "Main Window Procedure", [] { *forbidden_page() = 1; }, {"--user-data"}, &options);
    EXPECT_EQ(options, "--user-data\n");
}

}  // namespace
