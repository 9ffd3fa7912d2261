// Formula text through the whole language: remove_spaces, validate in every mode (with
// and without the prompt check), compile, and evaluate at a few points. At every point the
// recorded program and the text reducer must agree bit for bit (NaNs of either sign
// agree), the slot's text must be its compiled text again afterwards, and nothing may
// read or write outside a buffer (AddressSanitizer) or do undefined arithmetic.
//
// Input: the first byte picks the log base, the rest is the text as typed into a box.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "formula/entry_boxes.h"
#include "formula/formula_store.h"
#include "tests/support/same_outcome.h"

namespace {

constexpr ValidationMode kModes[] = {ValidationMode::number, ValidationMode::function, ValidationMode::second_function,
                                     ValidationMode::equation};

// Zero of both signs, integers, fractions, poles of the usual formulas, factorial and
// overflow limits, and the extremes of the doubles.
constexpr double kPoints[][2] = {{0, 0},
                                 {-0.0, 1},
                                 {1, -1},
                                 {-1, 0.5},
                                 {2, -0.0},
                                 {0.5, 3},
                                 {-3.7, -2},
                                 {171, 170.5},
                                 {1e300, -1e300},
                                 {-1e-300, 1e-300},
                                 {3.1415926535897931, 2.718281828459045}};

constexpr double kLogBases[] = {10, 2, 2.718281828459045, 0.5};

[[noreturn]] void fail(const char* what, const std::string& typed, double x, double y) {
    std::fprintf(stderr, "%s: \"%s\" at x=%.17g y=%.17g\n", what, typed.c_str(), x, y);
    std::abort();
}

void evaluate_everywhere(FormulaStore& store, SlotId id, const std::string& typed) {
    FormulaSlot& slot = store.slot(id);
    if (std::memchr(slot.text, '\0', sizeof slot.text) == nullptr) fail("compiled text unterminated", typed, 0, 0);
    const std::string compiled = slot.text;
    for (const auto& point : kPoints) {
        const double x = point[0], y = point[1];
        Outcome program{}, reducer{};
        program.value = evaluate_slot(slot, x, y, store.log_factor, program.indefinite);
        reducer.value = reduce_slot_text(slot, x, y, store.log_factor, reducer.indefinite);
        if (!same_outcome(program, reducer)) {
            std::fprintf(stderr, "program %.17g (%d), reducer %.17g (%d)\n", program.value, program.indefinite,
                         reducer.value, reducer.indefinite);
            fail("the program and the reducer disagree", typed, x, y);
        }
        store.evaluate(x, id, y);
        if (compiled != slot.text) fail("evaluation left the slot's text changed", typed, x, y);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string typed(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto store = std::make_unique<FormulaStore>();
    store->set_log_base(kLogBases[data[0] % 4]);

    for (ValidationMode mode : kModes) {
        for (bool prompt_check : {true, false}) {
            // Exactly the room a box reading has, so that a write past it is seen.
            auto text = std::make_unique<char[]>(kMaxTypedLength + 1);
            if (!take_box_text(*store, typed, text.get())) return 0;
            if (!store->validate(text.get(), mode, prompt_check) || prompt_check) continue;
            const SlotId id = slot_of_mode(mode);
            store->compile(id);
            evaluate_everywhere(*store, id, typed);
        }
    }
    return 0;
}
