// Compilation of validated text: every product, quotient, power and factorial gets a
// bracket of its own, so precedence becomes plain nesting, and every number and the
// constants pi and e become the constant marker `k` with its value beside the text.
// The reduction of that text is then recorded as the slot's program.

#include <cstring>

#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"

namespace {

bool is_one_of(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// From the operator at `from`, walks right to the character before the first stop
// character at bracket depth 0; whole bracketed groups are skipped.
int span_end(const char* text, int length, int from, const char* stops) {
    int depth = 0;
    int i = from + 1;
    for (; i < length; ++i) {
        char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0 && is_one_of(c, stops)) {
            break;
        }
    }
    return i - 1;
}

// The mirror of span_end: the character after the first stop character to the left.
int span_begin(const char* text, int from, const char* stops) {
    int depth = 0;
    int i = from - 1;
    for (; i >= 0; --i) {
        char c = text[i];
        if (c == ')') {
            ++depth;
        } else if (c == '(' && depth > 0) {
            --depth;
        } else if (depth == 0 && is_one_of(c, stops)) {
            break;
        }
    }
    return i + 1;
}

}  // namespace

int insert_char(FormulaSlot& slot, int position, int length, char character) {
    if (length + 1 >= kSlotCapacity || position < 0 || position > length) return length;
    std::memmove(slot.text + position + 1, slot.text + position, static_cast<std::size_t>(length - position));
    slot.text[position] = character;
    slot.text[length + 1] = '\0';
    return length + 1;
}

void bracket_by_precedence(FormulaSlot& slot) {
    int length = static_cast<int>(strnlen(slot.text, kSlotCapacity - 1));
    slot.text[length] = '\0';
    length = insert_char(slot, 0, length, '(');
    length = insert_char(slot, length, length, ')');

    for (int i = 0; i < length; ++i) {
        char op = slot.text[i];
        int begin, end;
        if (op == '*' || op == '/') {
            begin = span_begin(slot.text, i, "+-(");
            end = span_end(slot.text, length, i, "+-)");
        } else if (op == '^') {
            begin = span_begin(slot.text, i, "+-*/(");
            end = span_end(slot.text, length, i, "+-*/)");
        } else if (op == '!') {
            begin = span_begin(slot.text, i, "+-*/^(");
            end = i;
        } else {
            continue;
        }
        bool enclosed = begin > 0 && slot.text[begin - 1] == '(' && slot.text[end + 1] == ')';
        if (enclosed) continue;
        length = insert_char(slot, end + 1, length, ')');
        length = insert_char(slot, begin, length, '(');
        ++i;  // the operator moved one place right
    }
    slot.length = length;
}

void extract_constants(FormulaSlot& slot) {
    for (int i = 0; i < kSlotCapacity; ++i) {
        slot.constant_values[i] = 0;
        slot.work_values[i] = 0;
    }
    int length = static_cast<int>(strnlen(slot.text, kSlotCapacity - 1));
    for (int i = 0; i < length; ++i) {
        char c = slot.text[i];
        if (c == 'p') {
            slot.text[i] = 'k';
            slot.constant_values[i] = kPi;
        } else if (c == 'e') {
            slot.text[i] = 'k';
            slot.constant_values[i] = kE;
        } else if (is_digit(c)) {
            int run = i;
            while (run < length && (is_digit(slot.text[run]) || slot.text[run] == '.')) ++run;
            parse_leading_double(slot.text + i, slot.text + run, slot.constant_values[i]);
            slot.text[i] = 'k';
            std::memmove(slot.text + i + 1, slot.text + run, static_cast<std::size_t>(length - run + 1));
            length -= run - i - 1;
        }
    }
}

void FormulaStore::compile(SlotId id) {
    bracket_by_precedence(slot(id));
    extract_constants(slot(id));
    record_program(slot(id));
}
