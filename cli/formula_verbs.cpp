// The formula-language verbs of quorvane-cli and its batch protocol (cli/README.md).

#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli_verbs.h"
#include "formula/c_format.h"
#include "formula/entry_boxes.h"
#include "formula/formula_store.h"
#include "formula/log_base.h"
#include "formula/number_display.h"

namespace {

// Answers questions about single formula texts, either one per process through a verb or one per
// input line through the batch protocol. Both routes end in the same run functions, which return a
// tab-separated reply whose first field names the outcome, so the callers only parse arguments and
// print. A formula goes through a fixed order: box text, validation, compilation of the mode's
// slot, then evaluation. The FormulaStore carries the state between these steps; a single verb
// starts with a fresh one, while a batch keeps one store for its whole run, so what one line sets
// there is still present for the next.
std::optional<ValidationMode> parse_mode(const std::string& name) {
    if (name == "number") return ValidationMode::number;
    if (name == "function") return ValidationMode::function;
    if (name == "second") return ValidationMode::second_function;
    if (name == "equation") return ValidationMode::equation;
    return std::nullopt;
}

// A coordinate: a plain number ("1.5", "-2e3") or, failing that, a number-box text
// ("pi/2") read in a scratch store so the caller's validation message stays.
std::optional<double> parse_coordinate(const std::string& text) {
    double value = 0;
    if (parse_double(text.c_str(), value)) return value;
    FormulaStore scratch;
    if (read_number_box(scratch, text.c_str(), value)) return value;
    return std::nullopt;
}

// Copies the store's current message into the reply, so it has to be called before the store reads
// another text.
std::string invalid(const FormulaStore& store) { return std::string("invalid\t") + store.validation_message; }

using Fields = std::vector<std::string>;

// The buffer has room for the longest box text and its NUL. Validation runs only if take_box_text
// accepted the text, and a failure of either is reported from the same store message. The reply
// gives the buffer as it stands after validation, then the text of the compiled slot.
std::string run_validate(FormulaStore& store, ValidationMode mode, const std::string& text) {
    char buffer[kMaxTypedLength + 1];
    if (!take_box_text(store, text, buffer) || !store.validate(buffer, mode)) return invalid(store);
    SlotId id = slot_of_mode(mode);
    store.compile(id);
    return std::string("valid\t") + buffer + "\t" + store.slot(id).text;
}

std::string run_eval(FormulaStore& store, ValidationMode mode, const std::string& text, double x, double y) {
    char buffer[kMaxTypedLength + 1];
    if (!take_box_text(store, text, buffer) || !store.validate(buffer, mode)) return invalid(store);
    SlotId id = slot_of_mode(mode);
    store.compile(id);
    double value = store.evaluate(x, id, y);
    // The flag is read right after the evaluation and before the value is used, so an indefinite
    // point gives the bare word and no number.
    if (store.indefinite) return "indefinite";
    return "value\t" + cli_number(value);
}

// Reads the text by the number-box rules, so "pi/2" is accepted and gives 1.5707963267948966.
std::string run_number(FormulaStore& store, const std::string& text) {
    double value = 0;
    if (!read_number_box(store, text.c_str(), value)) return invalid(store);
    return "value\t" + cli_number(value);
}

std::string run_label(const std::string& value_text, const std::string& axis, bool pi_units) {
    double value = 0;
    if (!cli_parse_number(value_text, value)) return "error\tVALUE is not a number";
    if (axis != "x" && axis != "y" && axis != "z") return "error\tAXIS must be x, y or z";
    // The nested conditional yields a reference to the global flag itself, so the assignment below
    // changes the program's setting. Each call sets the flag of its own axis before formatting, so
    // an earlier label line of a batch does not decide a later one.
    bool& setting = axis == "x" ? g_pi_units.x : axis == "y" ? g_pi_units.y : g_pi_units.z;
    setting = pi_units;
    char label[64];
    format_label(label, value, axis[0]);
    return std::string("text\t") + label;
}

std::string run_prompt(FormulaStore& store, ValidationMode mode, const std::string& remembered_text,
                       const std::string& box, bool on) {
    // Both are texts of the formula box, which holds 99 characters (spaces included).
    const std::size_t most = kMaxTypedLength;
    // The lengths are checked before the strcpy below, which has room for 99 characters and the
    // NUL.
    if (remembered_text.size() > most || box.size() > most) return "invalid\tINVALID ENTRY";
    char remembered[kMaxTypedLength + 1];
    std::strcpy(remembered, remembered_text.c_str());
    // The remembered text is both input and output: complete_prompt works on this buffer, and the
    // reply prints it afterwards beside the caret position.
    int caret = complete_prompt(store, mode, remembered, box.c_str(), on);
    return "caret\t" + std::to_string(caret) + "\t" + remembered;
}

// A line with n tabs gives n + 1 fields, empty ones included. An empty line is therefore one empty
// field, and "trim" followed by a tab has two, the second being an empty text.
Fields split_tabs(const std::string& line) {
    Fields fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::string wrong_fields(const char* expected) { return std::string("error\texpected: ") + expected; }

// One line of the batch protocol; every line of a run shares `store`.
std::string run_batch_line(FormulaStore& store, const std::string& line) {
    // The program's texts end at a NUL; one inside a field would cut it short unseen.
    if (line.find('\0') != std::string::npos) return "error\ta field holds a NUL byte";
    Fields f = split_tabs(line);
    // The first field exists even for an empty line, so this needs no size check.
    const std::string& command = f[0];
    if (command == "validate" || command == "eval" || command == "prompt") {
        // The mode is read before the exact field count is known, so its presence is checked
        // first.
        if (f.size() < 2) return wrong_fields("a MODE field");
        auto mode = parse_mode(f[1]);
        if (!mode) return "error\tMODE must be number, function, second or equation";
        if (command == "validate") {
            if (f.size() != 3) return wrong_fields("validate MODE TEXT");
            return run_validate(store, *mode, f[2]);
        }
        if (command == "eval") {
            // Y is required here even for a mode that uses only X; the eval verb instead takes a
            // missing Y as 0.
            if (f.size() != 5) return wrong_fields("eval MODE TEXT X Y");
            auto x = parse_coordinate(f[3]);
            auto y = parse_coordinate(f[4]);
            if (!x || !y) return "error\tX and Y must be numbers";
            return run_eval(store, *mode, f[2], *x, *y);
        }
        if (f.size() != 5 || (f[4] != "0" && f[4] != "1")) return wrong_fields("prompt MODE REMEMBERED BOX ON(0|1)");
        return run_prompt(store, *mode, f[2], f[3], f[4] == "1");
    }
    if (command == "logbase") {
        if (f.size() != 2) return wrong_fields("logbase B");
        // A null message means that the base was accepted.
        const char* message = set_log_base_text(store, f[1].c_str());
        return message ? std::string("invalid\t") + message : "ok";
    }
    if (command == "number") {
        if (f.size() != 2) return wrong_fields("number TEXT");
        return run_number(store, f[1]);
    }
    if (command == "trim") {
        if (f.size() != 2) return wrong_fields("trim TEXT");
        std::string text = f[1];
        trim_zeros(text.data());
        // The trimming works in place on the characters and cannot change the string's own length,
        // so the result is measured again up to its NUL.
        return "text\t" + std::string(text.c_str());
    }
    if (command == "label") {
        if (f.size() != 4 || (f[3] != "0" && f[3] != "1")) return wrong_fields("label VALUE AXIS PI(0|1)");
        return run_label(f[1], f[2], f[3] == "1");
    }
    return "error\tunknown command '" + command + "'";
}

int print_line(const std::string& result) {
    std::cout << result << '\n';
    // Only a reply that starts with "error" gives status 2. An "invalid" or "indefinite" reply is
    // an answer to the question asked, so it gives 0.
    return result.rfind("error", 0) == 0 ? 2 : 0;
}

int verb_validate(const CliArgs& args) {
    if (args.size() != 2 || !parse_mode(args[0])) return cli_usage_error("validate MODE TEXT");
    FormulaStore store;
    return print_line(run_validate(store, *parse_mode(args[0]), args[1]));
}

int verb_eval(const CliArgs& args) {
    if ((args.size() != 3 && args.size() != 4) || !parse_mode(args[0])) return cli_usage_error("eval MODE TEXT X [Y]");
    auto x = parse_coordinate(args[2]);
    // The explicit optional gives both branches one type and makes a missing Y count as 0.
    auto y = args.size() == 4 ? parse_coordinate(args[3]) : std::optional<double>(0.0);
    if (!x || !y) return cli_usage_error("eval MODE TEXT X [Y]   (X and Y are numbers)");
    FormulaStore store;
    return print_line(run_eval(store, *parse_mode(args[0]), args[1], *x, *y));
}

int verb_number(const CliArgs& args) {
    if (args.size() != 1) return cli_usage_error("number TEXT");
    FormulaStore store;
    return print_line(run_number(store, args[0]));
}

int verb_label(const CliArgs& args) {
    bool pi_units = args.size() == 3 && args[2] == "--pi";
    if (args.size() != 2 && !pi_units) return cli_usage_error("label VALUE AXIS [--pi]");
    return print_line(run_label(args[0], args[1], pi_units));
}

// Writes one reply for each line read, an empty line included, so a caller can pair replies with
// commands by position. Errors are told in the replies alone and the status stays 0. By default
// std::cin is tied to std::cout, so waiting for the next line first flushes the previous reply.
int verb_batch(const CliArgs& args) {
    if (!args.empty()) return cli_usage_error("batch   (commands on standard input)");
    FormulaStore store;
    std::string line;
    while (std::getline(std::cin, line)) {
        // Without this, a line ending in CR LF would leave the CR inside its last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::cout << run_batch_line(store, line) << '\n';
    }
    return 0;
}

// The objects of one source file are initialized in order of definition, so help lists these verbs
// in the order they stand here.
const CliVerbRegistration kValidate{{"validate", "validate MODE TEXT", verb_validate}};
const CliVerbRegistration kEval{{"eval", "eval MODE TEXT X [Y]", verb_eval}};
const CliVerbRegistration kNumber{{"number", "number TEXT", verb_number}};
const CliVerbRegistration kLabel{{"label", "label VALUE AXIS [--pi]", verb_label}};
const CliVerbRegistration kBatch{{"batch", "batch   (one command a line on standard input)", verb_batch}};

}  // namespace
