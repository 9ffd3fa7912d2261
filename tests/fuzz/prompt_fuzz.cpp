// libFuzzer target for the Use Prompts completion: types the input into a formula box key
// by key as the entry dialogs do (each change handed to complete_prompt, a completion
// applied to the box with its caret) and aborts when
// - the remembered text outgrows the box or the returned caret lies outside it,
// - with Use Prompts off, the box is not exactly what was typed, or
// - keys typed at the end of the box that spell a formula (it validates in the mode) give
//   anything but that formula.
// Byte 0 picks the mode, byte 1 Use Prompts (odd: on); then each byte is a key: 0x01 deletes
// the character before the caret, 0x02 and 0x03 move the caret left and right, any other
// byte is typed at the caret.
// Built like the other libFuzzer targets, from the formula sources with clang:
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
//       -I. tests/fuzz/prompt_fuzz.cpp formula/*.cpp -o prompt_fuzz
//   ./prompt_fuzz -dict=tests/fuzz/formula.dict -max_len=120 -max_total_time=300

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formula/formula_store.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    constexpr ValidationMode kModes[] = {ValidationMode::number, ValidationMode::function,
                                         ValidationMode::second_function, ValidationMode::equation};
    const ValidationMode mode = kModes[data[0] % 4];
    const bool prompts_on = (data[1] & 1) != 0;
    FormulaStore store;
    char remembered[kMaxTypedLength + 1] = "";
    std::string box, typed;
    std::size_t caret = 0;
    bool typed_at_end = true;
    for (std::size_t i = 2; i < size; ++i) {
        const char key = static_cast<char>(data[i]);
        if (key == '\0') return 0;  // a box holds no NUL
        if (key == '\x01') {
            if (caret == 0) continue;
            box.erase(--caret, 1);
            typed_at_end = false;
        } else if (key == '\x02' || key == '\x03') {
            if (key == '\x02' && caret > 0) --caret;
            if (key == '\x03' && caret < box.size()) ++caret;
            typed_at_end = typed_at_end && caret == box.size();
            continue;
        } else {
            if (box.size() >= static_cast<std::size_t>(kMaxTypedLength)) continue;  // the box is full
            typed_at_end = typed_at_end && caret == box.size();
            box.insert(caret++, 1, key);
            typed += key;
        }
        const int completed = complete_prompt(store, mode, remembered, box.c_str(), prompts_on);
        check(std::strlen(remembered) <= static_cast<std::size_t>(kMaxTypedLength));
        if (completed < 1) continue;
        check(prompts_on);
        check(static_cast<std::size_t>(completed) <= std::strlen(remembered));
        box = remembered;
        caret = static_cast<std::size_t>(completed);
        check(complete_prompt(store, mode, remembered, box.c_str(), prompts_on) < 1);  // the box's own change
    }
    if (!typed_at_end) return 0;
    if (!prompts_on) {
        check(box == typed);
        return 0;
    }
    char text[kMaxTypedLength + 1];
    if (typed.size() > static_cast<std::size_t>(kMaxTypedLength)) return 0;
    std::strcpy(text, typed.c_str());
    if (typed.find(' ') == std::string::npos && store.validate(text, mode)) check(box == typed);
    return 0;
}
