// The Use Prompts completion fed key by key, as a formula box feeds it: every key changes
// the box text, complete_prompt sees the change, and a result of 1 or more puts its
// remembered text into the box with the caret there. Checks: nothing outside a buffer,
// the caret inside the text, the remembered text and the box within the box's room, and,
// when only characters were typed and every key was taken, that the box ends holding
// exactly the text typed whenever that text is a valid formula of the mode (typing a name
// in full gives what was typed); QUORVANE_FUZZ_TYPED_TEXT=0 in the environment leaves that
// last check out.
//
// Input: the first byte picks the mode (bits 0-1) and Use Prompts (bit 2, set = on);
// every further byte is a key: 1 Backspace, 2 Delete, 3 Left, 4 Right, 5 Home, 6 End,
// anything else the character typed at the caret.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "formula/formula_store.h"

namespace {

constexpr ValidationMode kModes[] = {ValidationMode::number, ValidationMode::function, ValidationMode::second_function,
                                     ValidationMode::equation};

enum Key : std::uint8_t { backspace = 1, del = 2, left = 3, right = 4, home = 5, end = 6 };

[[noreturn]] void fail(const char* what, const std::string& typed, const std::string& box) {
    std::fprintf(stderr, "%s: typed \"%s\", box \"%s\"\n", what, typed.c_str(), box.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const ValidationMode mode = kModes[data[0] & 3];
    const bool prompts_on = (data[0] & 4) != 0;
    // The equation dialog's formula box holds 99 characters, the others 70.
    const std::size_t box_room = mode == ValidationMode::equation ? kMaxTypedLength : 70;

    auto store = std::make_unique<FormulaStore>();
    auto remembered = std::make_unique<char[]>(kMaxTypedLength + 1);  // the room the caller gives
    remembered[0] = '\0';
    std::string box, typed;
    std::size_t caret = 0;
    bool only_typing = true;

    for (std::size_t i = 1; i < size; ++i) {
        const char key = static_cast<char>(data[i]);
        std::string before = box;
        switch (key) {
            case backspace:
                if (caret > 0) box.erase(--caret, 1);
                break;
            case del:
                if (caret < box.size()) box.erase(caret, 1);
                break;
            case left: caret -= caret > 0; break;
            case right: caret += caret < box.size(); break;
            case home: caret = 0; break;
            case end: caret = box.size(); break;
            case '\0': break;  // no key types a NUL
            default:
                if (box.size() >= box_room) {
                    only_typing = false;  // the box refuses the key
                    break;
                }
                box.insert(caret++, 1, key);
                typed += key;
                break;
        }
        if (key >= backspace && key <= end) only_typing = false;
        if (box == before) continue;  // no change, no notification

        const int result = complete_prompt(*store, mode, remembered.get(), box.c_str(), prompts_on);
        const std::size_t remembered_length = std::strlen(remembered.get());
        if (remembered_length > kMaxTypedLength) fail("remembered text past its room", typed, box);
        if (result >= 1) {
            box = remembered.get();
            if (static_cast<std::size_t>(result) > box.size()) fail("caret past the text", typed, box);
            caret = static_cast<std::size_t>(result);
        }
        if (box.size() > kMaxTypedLength) fail("box past its room", typed, box);
    }

    static const bool check_typed_text = [] {
        const char* setting = std::getenv("QUORVANE_FUZZ_TYPED_TEXT");
        return setting == nullptr || std::strcmp(setting, "0") != 0;
    }();
    // Keys typed over a completion leave the box as it was, so more may be typed than it holds.
    if (check_typed_text && only_typing && !typed.empty() && typed.size() <= box_room) {
        char text[kMaxTypedLength + 1];
        std::memcpy(text, typed.c_str(), typed.size() + 1);
        remove_spaces(text);
        auto check = std::make_unique<FormulaStore>();
        if (check->validate(text, mode) && box != typed) fail("the box differs from what was typed", typed, box);
    }
    return 0;
}
