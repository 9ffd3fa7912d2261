// quorvane-cli: the program's formula language, analyses and picture export, headless.

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>

#include "cli/cli_verbs.h"
#include "formula/c_format.h"
#include "formula/entry_boxes.h"
#include "formula/formula_store.h"
#include "packaging/program_identity.h"

// Keeps the list of verbs, sends the command line to one of them, and supplies the number and
// error helpers they share. Registrations in other source files call cli_verbs() during static
// initialization, whose order between files is not fixed, so the list is a function-local static
// that is built on first use. Once main runs, it looks up the first argument and returns the
// verb's own status, or 2 when no verb is found.
std::vector<CliVerb>& cli_verbs() {
    static std::vector<CliVerb> verbs;
    return verbs;
}

std::string cli_number(double value) {
    char text[64];
    format_general17(text, sizeof text, value);
    return text;
}

int cli_usage_error(const char* usage) {
    std::fprintf(stderr, "usage: quorvane-cli %s\n", usage);
    return 2;
}

// The text must be a number from its first character to its last. The value is written before the
// range is checked, so "0" with a low bound of 1 leaves 0 in it and returns false; use it only
// after true.
bool cli_parse_count(const std::string& text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end && value >= low && value <= high;
}

bool cli_parse_number(const std::string& text, double& value) {
    // parse_double sees the text only up to a NUL, so without the first test a number followed by
    // a NUL and other characters would pass.
    return text.find('\0') == std::string::npos && parse_double(text.c_str(), value) && std::isfinite(value);
}

int cli_fail(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    return 1;
}

int cli_fail_box(const char* heading, const FormulaStore& store) {
    std::fprintf(stderr, "%s\n%s\n", heading, store.validation_message);
    return 1;
}

int cli_refusal(const BoxRefusal& refusal) { return refusal.accepted() ? 0 : cli_fail(refusal.message.c_str()); }

static void print_help(std::FILE* out) {
    std::fprintf(out, "usage: quorvane-cli VERB ARGS...\n");
    std::fprintf(out, "       quorvane-cli help [VERB] | --help | --version\n");
    for (const CliVerb& verb : cli_verbs()) std::fprintf(out, "  quorvane-cli %s\n", verb.usage);
}

static const CliVerb* find_verb(const char* name) {
    for (const CliVerb& verb : cli_verbs()) {
        if (std::strcmp(verb.name, name) == 0) return &verb;
    }
    return nullptr;
}

// `help` alone lists every verb; `help VERB` prints that verb's usage.
static int run_help(int argc, char** argv) {
    if (argc < 3) {
        print_help(stdout);
        return 0;
    }
    const CliVerb* verb = find_verb(argv[2]);
    if (argc > 3 || !verb) {
        std::fprintf(stderr, "quorvane-cli: unknown verb '%s'\n", argv[2]);
        print_help(stderr);
        return 2;
    }
    std::printf("usage: quorvane-cli %s\n", verb->usage);
    return 0;
}

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    if (argc < 2) {
        print_help(stderr);
        return 2;
    }
    // Tested before the registry, so a verb registered under one of these names would not be
    // reached.
    if (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) return run_help(argc, argv);
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("quorvane-cli %s\n", kProgramVersion);
        return 0;
    }
    // The verb receives only what follows its name, an empty list when argc is 2.
    if (const CliVerb* verb = find_verb(argv[1])) return verb->run(CliArgs(argv + 2, argv + argc));
    std::fprintf(stderr, "quorvane-cli: unknown verb '%s'\n", argv[1]);
    print_help(stderr);
    return 2;
}
