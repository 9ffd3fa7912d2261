#ifndef CLI_CLI_VERBS_H
#define CLI_CLI_VERBS_H

// The verbs of quorvane-cli. Each source file of cli/ registers its verbs with a static
// CliVerbRegistration, so adding a verb touches only its own file.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class QGuiApplication;

using CliArgs = std::vector<std::string>;  // the arguments after the verb
using CliVerbFunction = int (*)(const CliArgs& args);

struct CliVerb {
    const char* name;
    const char* usage;  // one line, shown by `quorvane-cli help`
    CliVerbFunction run;
};

std::vector<CliVerb>& cli_verbs();

struct CliVerbRegistration {
    explicit CliVerbRegistration(CliVerb verb) { cli_verbs().push_back(verb); }
};

// Shared helpers of the verbs.
std::string cli_number(double value);    // "%.17g", "inf", "-inf", "nan"
int cli_usage_error(const char* usage);  // prints the usage line, returns 2
// A whole decimal number within [low, high], as the count options take it.
bool cli_parse_count(const std::string& text, int low, int high, int& value);
// A whole finite decimal number ("-0.5", "2e3"); no hexadecimal, infinity or NaN, which no
// box or slider of the program gives.
bool cli_parse_number(const std::string& text, double& value);

struct FormulaStore;
struct BoxRefusal;
// One of the program's messages on standard error; returns 1, a verb's status for it.
int cli_fail(const char* message);
// A box that failed validation: "<heading>\n<validation message>", e.g. the heading
// "ERROR IN X_BEG EDIT BOX:"; returns 1.
int cli_fail_box(const char* heading, const FormulaStore& store);
// 0 for an accepted reading of range boxes, else its message as cli_fail shows it (1).
int cli_refusal(const BoxRefusal& refusal);

// A picture size "WxH" of 1 to 16384 pixels a side.
bool cli_parse_size(const std::string& text, int& width, int& height);

// The headless application the fonts need; the numbers stay in the C locale.
std::unique_ptr<QGuiApplication> cli_start_application();

// ---- the picture verbs' graphs ----
// cli_start_application's application for as long as a picture verb runs; its end frees
// the views' bitmaps and fonts first.
class CliApplication {
public:
    CliApplication();
    ~CliApplication();
    CliApplication(const CliApplication&) = delete;
    CliApplication& operator=(const CliApplication&) = delete;

private:
    std::unique_ptr<QGuiApplication> app_;
};

// Takes "NAME VALUE" out of args; false when NAME is not there (or has no value).
bool cli_take_option(CliArgs& args, const char* name, std::string& value);
// The screen view in a window whose drawable client area is width x height (no toolbar,
// a screen as wide as that area plus the scroll bar); the verb holds a CliApplication.
void cli_open_window(int width, int height);
// A window, or its 3D canvas at `zoom`, of more pixels than a drawing may have (the
// export's bound) is refused before anything is drawn: the message and 1; else 0.
int cli_refuse_large_window(int width, int height, double zoom = 1);
// The graph of render2d's arguments (without --out), or of solve's arguments with
// --size, on the screen view as the dialogs leave it: 0, else the verb's status after
// the message (1) or the usage line (2).
int cli_build_two_d_graph(const CliArgs& args);
int cli_build_equation_graph(const CliArgs& args);
// The same for render3d's arguments (without --out); the 3D graph stays until released.
int cli_build_three_d_graph(const CliArgs& args);
void cli_release_three_d_graph();

#endif
