// Validation of formula text: one left-to-right pipeline of checks over the typed text,
// which also shortens the function names to their one-letter codes in place. The first
// failing check leaves its message in the store and ends the validation.

#include <cstring>

#include "formula/formula_store.h"

namespace {

constexpr const char* kBoxIsEmpty = "BOX IS EMPTY";
constexpr const char* kNotAConstant = "NUMBER IS NOT A CONSTANT";
constexpr const char* kMayNotBeConstant = "NUMBER MAY NOT BE A VALID CONSTANT";
constexpr const char* kInvalidEntry = "INVALID ENTRY";
constexpr const char* kBracketsDoNotMatch = "BRACKETS DO NOT MATCH";
constexpr const char* kWrongBeforeBracket = "A WRONG CHARACTER BEFORE A BRACKET";
constexpr const char* kWrongAfterBracket = "A WRONG CHARACTER AFTER A BRACKET";
constexpr const char* kTwoOperators = "TWO OPERATORS TOGETHER";

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_one_of(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Characters that pass name recognition unchanged.
bool passes_unchanged(char c) { return is_digit(c) || is_one_of(c, ".+-*/^!()x"); }

// Constants and variables after name recognition (y has been turned into x).
bool is_constant_or_variable(char c) { return c == 'x' || c == 'p' || c == 'e'; }

bool is_code_letter(char c) { return is_one_of(c, "sctSCTlLq"); }

// Deletes `count` characters at `position`; returns the new length.
int delete_chars(char* text, int length, int position, int count) {
    std::memmove(text + position, text + position + count, static_cast<std::size_t>(length - position - count + 1));
    return length - count;
}

// Step 4: shortens every name to its code letter. A function name must stand at the start
// or after an operator or an opening bracket, so "2sin(x)" and "xln(x)" are rejected.
bool recognize_names(char* text, int& length) {
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        if (passes_unchanged(c)) continue;
        const char* rest = text + i + 1;
        bool function = true;
        if (c == 's' && std::strncmp(rest, "in(", 3) == 0) {
            length = delete_chars(text, length, i + 1, 2);
        } else if (c == 'c' && std::strncmp(rest, "os(", 3) == 0) {
            length = delete_chars(text, length, i + 1, 2);
        } else if (c == 't' && std::strncmp(rest, "an(", 3) == 0) {
            length = delete_chars(text, length, i + 1, 2);
        } else if (c == 'S' && std::strncmp(rest, "qr(", 3) == 0) {
            text[i] = 'q';
            length = delete_chars(text, length, i + 1, 2);
        } else if (c == 'l' && std::strncmp(rest, "og(", 3) == 0) {
            text[i] = 'L';
            length = delete_chars(text, length, i + 1, 2);
        } else if (c == 'l' && std::strncmp(rest, "n(", 2) == 0) {
            length = delete_chars(text, length, i + 1, 1);
        } else if (c == 'a' && std::strncmp(rest, "cos(", 4) == 0) {
            text[i] = 'C';
            length = delete_chars(text, length, i + 1, 3);
        } else if (c == 'a' && std::strncmp(rest, "sin(", 4) == 0) {
            text[i] = 'S';
            length = delete_chars(text, length, i + 1, 3);
        } else if (c == 'a' && std::strncmp(rest, "tan(", 4) == 0) {
            text[i] = 'T';
            length = delete_chars(text, length, i + 1, 3);
        } else if (c == 'p' && rest[0] == 'i') {
            length = delete_chars(text, length, i + 1, 1);
            function = false;
        } else if (c == 'e') {
            function = false;
        } else {
            return false;
        }
        if (function && i > 0 && !is_one_of(text[i - 1], "+-*/(^")) return false;
    }
    return true;
}

// Step 5: every ")" pairs with the nearest unpaired "(" before it.
bool brackets_pair(const char* text, int length) {
    int open = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == '(') {
            ++open;
        } else if (text[i] == ')') {
            if (open == 0) return false;
            --open;
        }
    }
    return open == 0;
}

// Step 6: what may stand beside a bracket. Rejects "(5.)", "2(x)", "(x)(x)" and "(*x)".
const char* check_bracket_neighbours(const char* text, int length, bool prompt_check) {
    for (int i = 0; i < length; ++i) {
        char before = i > 0 ? text[i - 1] : '\0';
        char after = text[i + 1];
        if (text[i] == ')') {
            if (after != '\0' && !is_one_of(after, "+-*/)^!")) return kWrongAfterBracket;
            bool ok_before = is_digit(before) || is_one_of(before, "xpe)!") || (prompt_check && before == '(');
            if (!ok_before) return kWrongBeforeBracket;
        } else if (text[i] == '(') {
            if (i > 0 && !(is_one_of(before, "(+-*/^") || is_code_letter(before))) return kWrongBeforeBracket;
            // Also for the first character, so "(!x)" is refused here.
            if (is_one_of(after, "+*/^!")) return kWrongAfterBracket;
        }
    }
    return nullptr;
}

// Step 7: a binary operator at either end or followed by another operator: "x*-2", "x+".
bool operators_apart(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        if (!is_one_of(c, "+-*/^")) continue;
        if (i == 0 && c != '-') return false;
        if (i == length - 1) return false;
        if (is_one_of(text[i + 1], "+-*/^!")) return false;
    }
    return true;
}

// Step 9: a point must stand between digits ("5." at the very end is accepted);
// rejects ".5", "x.5" and "1.2.3".
bool points_well_placed(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        if (text[i] != '.') continue;
        if (i == 0 || !is_digit(text[i - 1])) return false;
        if (i == length - 1) continue;
        if (!is_digit(text[i + 1])) return false;
        int j = i + 1;
        while (j < length && is_digit(text[j])) ++j;
        if (text[j] == '.') return false;
    }
    return true;
}

// Step 10: no implicit multiplication: rejects "2pi", "xx", "ex", "x2"; and an operand
// straight after a factorial ("x!2", "x!pi"), which evaluation would silently drop.
bool operands_apart(const char* text, int length) {
    if (length > 1 && is_constant_or_variable(text[0]) && is_digit(text[1])) return false;
    for (int i = 1; i < length; ++i) {
        char c = text[i];
        if (is_constant_or_variable(c)) {
            char before = text[i - 1];
            char after = text[i + 1];
            if (is_constant_or_variable(before) || is_digit(before)) return false;
            if (is_constant_or_variable(after) || is_digit(after)) return false;
        }
    }
    for (int i = 0; i + 1 < length; ++i) {
        if (text[i] == '!' && (is_digit(text[i + 1]) || is_constant_or_variable(text[i + 1]))) return false;
    }
    return true;
}

}  // namespace

SlotId slot_of_mode(ValidationMode mode) {
    switch (mode) {
        case ValidationMode::number: return SlotId::number;
        case ValidationMode::function: return SlotId::first_function;
        case ValidationMode::second_function: return SlotId::second_function;
        case ValidationMode::equation: return SlotId::equation;
    }
    return SlotId::spare;
}

void remove_spaces(char* text) {
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (*in != ' ') *out++ = *in;
    }
    *out = '\0';
}

void FormulaStore::set_message(const char* message) {
    std::strncpy(validation_message, message, kMessageCapacity - 1);
    validation_message[kMessageCapacity - 1] = '\0';
}

bool FormulaStore::validate(char* text, ValidationMode mode, bool prompt_check) {
    int length = static_cast<int>(std::strlen(text));
    if (length == 0) {
        set_message(kBoxIsEmpty);
        return false;
    }
    // No box holds more than 99 characters; a longer text could not be kept in a slot.
    if (length > kMaxTypedLength) {
        set_message(kInvalidEntry);
        return false;
    }

    // In equation mode y is checked as x and put back at the end, by its ordinal among
    // all the x and y letters (names contain neither letter, so ordinals survive).
    bool y_ordinal[kMaxTypedLength + 1] = {};
    if (mode == ValidationMode::equation) {
        int ordinal = 0;
        for (int i = 0; i < length; ++i) {
            if (text[i] == 'y') {
                y_ordinal[ordinal] = true;
                text[i] = 'x';
            }
            if (text[i] == 'x') ++ordinal;
        }
    }

    if (mode == ValidationMode::number) {
        for (int i = 0; i < length; ++i) {
            char c = text[i];
            if (c == 'x') {
                set_message(kNotAConstant);
                return false;
            }
            // log, ln, ^, Sqr, asin and acos may have no value.
            bool arc = i > 0 && text[i - 1] == 'a' && (c == 's' || c == 'c');
            if (c == 'l' || c == '^' || c == 'q' || arc) {
                set_message(kMayNotBeConstant);
                return false;
            }
        }
    }

    if (!recognize_names(text, length)) {
        set_message(kInvalidEntry);
        return false;
    }
    if (!prompt_check && !brackets_pair(text, length)) {
        set_message(kBracketsDoNotMatch);
        return false;
    }
    if (const char* fault = check_bracket_neighbours(text, length, prompt_check)) {
        set_message(fault);
        return false;
    }
    if (!operators_apart(text, length)) {
        set_message(kTwoOperators);
        return false;
    }
    // A factorial needs its operand before it: "!x".
    if (text[0] == '!') {
        set_message(kInvalidEntry);
        return false;
    }
    if (!points_well_placed(text, length) || !operands_apart(text, length)) {
        set_message(kInvalidEntry);
        return false;
    }

    if (mode == ValidationMode::equation) {
        int ordinal = 0;
        for (int i = 0; i < length; ++i) {
            if (text[i] == 'x') {
                if (y_ordinal[ordinal]) text[i] = 'y';
                ++ordinal;
            }
        }
    }

    // The prompt check only asks whether a completion may be applied; the slot keeps the
    // formula of the graph on screen.
    if (!prompt_check) {
        FormulaSlot& target = slot(slot_of_mode(mode));
        std::memcpy(target.text, text, static_cast<std::size_t>(length) + 1);
        target.length = length;
        target.program.recorded = false;  // until compile records the new text's program
    }
    return true;
}

namespace {

// The box holds `remembered` with `character` typed at `position`.
bool typed_at(const char* remembered, const char* box_text, int position, char character) {
    const int length = static_cast<int>(std::strlen(remembered));
    return position >= 0 && position <= length && std::strncmp(box_text, remembered, position) == 0 &&
           box_text[position] == character && std::strcmp(box_text + position + 1, remembered + position) == 0;
}

bool more_closing_than_opening(const char* text) {
    int depth = 0;
    for (const char* c = text; *c != '\0'; ++c) depth += *c == '(' ? 1 : *c == ')' ? -1 : 0;
    return depth < 0;
}

// A letter that may begin a formula's next token after "(": a first letter like this may
// be meant for a name of its own, not for the completed one.
bool may_begin_token(char c) { return std::strchr("asctSlpexy", c) != nullptr; }

enum class TypeOver { none, typed_over, kept };

void drop_first(char* rest) { std::memmove(rest, rest + 1, std::strlen(rest)); }

// The letters of a name typed in full after its completion go over what it inserted, one
// by one. Only texts that would not be formulas change: the first letter is typed over
// at once when nothing can begin with it there ("i" after "sin("); one that could begin
// a name ("a" after "tan(") is kept until the next letter shows that the name was being
// typed ("tan(an"), and then both go. After a letter has gone, the rest of the name goes
// too, its "(" last.
TypeOver type_over_name(PromptTypeOver& t, char* remembered, const char* box_text, int& caret) {
    if (t.at < 0 || t.rest[0] == '\0' || !typed_at(remembered, box_text, t.at, t.rest[0])) return TypeOver::none;
    if (t.kept >= 0) {
        // The kept letter and this one: both go.
        std::memmove(remembered + t.kept, remembered + t.kept + 1, std::strlen(remembered + t.kept));
        t.at = t.kept;
        t.kept = -1;
    } else if (!t.started && may_begin_token(t.rest[0])) {
        t.kept = t.at++;
        drop_first(t.rest);
        return TypeOver::kept;
    }
    caret = t.at;
    drop_first(t.rest);
    t.started = true;
    return TypeOver::typed_over;
}

constexpr const char* kFunctionNames[] = {"sin", "cos", "tan", "Sqr", "asin", "acos", "atan", "log", "ln"};

// A function name ends just before `at`.
bool name_ends_at(const char* text, int at) {
    for (const char* name : kFunctionNames) {
        const int length = static_cast<int>(std::strlen(name));
        if (at >= length && std::strncmp(text + at - length, name, static_cast<std::size_t>(length)) == 0) return true;
    }
    return false;
}

// A "(" typed into the empty brackets right after a function name ("ln(" + "(" in
// "ln()") goes over the name's own "(", as a completion leaves them: kept, it would pair
// with the ")" typed next and leave the name's ")" to close the text that follows
// ("ln(x)+y" typed would read ln((x)+y)). Once: a second "(" typed there stays, so
// "ln((x+1)*2)" can be typed too. The caret stays at `caret`.
bool type_over_name_bracket(PromptTypeOver& t, const char* remembered, const char* box_text, int& caret) {
    int at = 0;
    while (box_text[at] != '\0' && box_text[at] == remembered[at]) ++at;
    if (at < 1 || remembered[at - 1] != '(' || remembered[at] != ')' || !typed_at(remembered, box_text, at, '(') ||
        !name_ends_at(remembered, at - 1))
        return false;
    if (t.at == at && t.rest[0] == '\0') return false;  // the name's "(" has gone over already
    t = PromptTypeOver{};
    t.at = at;
    caret = at;
    return true;
}

// complete_prompt for a box text that differs from the remembered one.
int follow_box_change(FormulaStore& store, ValidationMode mode, char* remembered, const char* box_text,
                      bool prompts_on) {
    int box_length = static_cast<int>(std::strlen(box_text));
    int remembered_length = static_cast<int>(std::strlen(remembered));
    auto remember_box = [&] {
        std::strncpy(remembered, box_text, kMaxTypedLength);
        remembered[kMaxTypedLength] = '\0';
    };
    if (box_length != remembered_length + 1 && box_length != 1) {
        store.type_over = PromptTypeOver{};
        remember_box();
        return 0;
    }

    if (prompts_on) {
        int caret = 0;
        switch (type_over_name(store.type_over, remembered, box_text, caret)) {
            case TypeOver::typed_over: return caret;  // the box goes back to the remembered text
            case TypeOver::kept: break;
            case TypeOver::none:
                if (type_over_name_bracket(store.type_over, remembered, box_text, caret)) return caret;
                store.type_over = PromptTypeOver{};
                break;
        }
    }

    int typed = 0;
    if (box_length != 1) {
        while (typed < box_length && box_text[typed] == remembered[typed]) ++typed;
        if (typed > 0 && box_text[typed] == box_text[typed - 1]) --typed;
    }
    // A ")" typed just before a ")" that would be left without its "(" (the one a
    // completion inserted, as a rule) goes over it.
    if (prompts_on && box_text[typed] == ')' && box_text[typed + 1] == ')' && more_closing_than_opening(box_text)) {
        store.type_over = PromptTypeOver{};
        return typed + 1;
    }
    remember_box();
    if (!prompts_on) return 0;

    // The rest of the name a letter begins, with its brackets; the caret lands between them.
    const char* insertion = nullptr;
    switch (remembered[typed]) {
        case 's': insertion = "in()"; break;
        case 'c': insertion = "os()"; break;
        case 't': insertion = "an()"; break;
        case 'S': insertion = "qr()"; break;
        case 'n': insertion = "()"; break;
        case 'o': insertion = "g()"; break;
        default: return 0;
    }
    int insertion_length = static_cast<int>(std::strlen(insertion));
    int caret = typed + insertion_length;
    int length = static_cast<int>(std::strlen(remembered));
    if (length + insertion_length > kMaxTypedLength) return 0;
    std::memmove(remembered + typed + 1 + insertion_length, remembered + typed + 1,
                 static_cast<std::size_t>(length - typed));
    std::memcpy(remembered + typed + 1, insertion, static_cast<std::size_t>(insertion_length));

    // The completed text up to its new ")" must pass the prompt check.
    char prefix[kMaxTypedLength + 1];
    int prefix_length = typed + 1 + insertion_length;
    std::memcpy(prefix, remembered, static_cast<std::size_t>(prefix_length));
    prefix[prefix_length] = '\0';
    remove_spaces(prefix);
    if (!store.validate(prefix, mode, true)) return 0;
    // The name's remaining letters and its "(" may still be typed over.
    PromptTypeOver& t = store.type_over;
    t = PromptTypeOver{};
    std::memcpy(t.rest, insertion, static_cast<std::size_t>(insertion_length - 1));
    t.at = caret;
    return caret;
}

}  // namespace

int complete_prompt(FormulaStore& store, ValidationMode mode, char* remembered, const char* box_text, bool prompts_on) {
    if (std::strcmp(box_text, remembered) == 0) return 0;
    // A completion's type-over state belongs to the text it left: once the remembered text
    // is another one (another box, another batch line, an edit the state did not follow),
    // the positions it holds mean nothing there.
    PromptTypeOver& t = store.type_over;
    if (t.at >= 0 && std::strcmp(t.text, remembered) != 0) t = PromptTypeOver{};
    const int caret = follow_box_change(store, mode, remembered, box_text, prompts_on);
    if (t.at >= 0) std::memcpy(t.text, remembered, std::strlen(remembered) + 1);
    return caret;
}
