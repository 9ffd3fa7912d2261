// Any text that validates as an equation formula gives the same value and indefinite flag
// at every point through all three evaluation paths: the text reducer, the compiled program
// point by point and the program a block of points at a time. A difference aborts.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formula/formula_store.h"
#include "tests/support/same_outcome.h"

namespace {

// Zero of both signs, integers, fractions, negative bases, huge and tiny numbers, values
// beyond the factorial table: 18 x at 5 y, 90 points (a whole block and part of one).
constexpr double kXs[] = {
    0, -0.0, 1, -1, 2, -2, 3, 0.5, -0.5, 1e-300, -1e-300, 1e300, -1e300, 171, 170.5, 1e20, 3.141592653589793, -7.25};
constexpr double kYs[] = {0.0, -1.0, 0.75, -0.0, 1e300};
constexpr int kPoints = sizeof kXs / sizeof kXs[0] * (sizeof kYs / sizeof kYs[0]);

bool same(double a, std::uint8_t a_flag, double b, std::uint8_t b_flag) {
    return same_outcome({a, a_flag}, {b, b_flag});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxTypedLength) return 0;
    char text[kMaxTypedLength + 1];
    std::memcpy(text, data, size);
    text[size] = '\0';
    if (std::strlen(text) != size) return 0;
    static FormulaStore store;
    if (!store.validate(text, ValidationMode::equation)) return 0;
    store.compile(SlotId::equation);
    FormulaSlot& slot = store.slot(SlotId::equation);

    static double xs[kPoints], ys[kPoints];
    int n = 0;
    for (double x : kXs)
        for (double y : kYs) {
            xs[n] = x;
            ys[n++] = y;
        }
    static ProgramBlockRoom room;
    for (double log_factor : {1.0, 3.3219280948873622}) {
        double values[kPoints];
        std::uint8_t flags[kPoints];
        evaluate_slot_block(slot, room, xs, ys, kPoints, log_factor, values, flags);
        for (int k = 0; k < kPoints; ++k) {
            std::uint8_t point_flag = 0, reducer_flag = 0;
            const double point = evaluate_slot(slot, xs[k], ys[k], log_factor, point_flag);
            const double reduced = reduce_slot_text(slot, xs[k], ys[k], log_factor, reducer_flag);
            if (same(values[k], flags[k], reduced, reducer_flag) && same(point, point_flag, reduced, reducer_flag)) {
                continue;
            }
            std::fprintf(stderr, "%.*s at x=%.17g y=%.17g: block %.17g (%d), point %.17g (%d), reducer %.17g (%d)\n",
                         static_cast<int>(size), reinterpret_cast<const char*>(data), xs[k], ys[k], values[k], flags[k],
                         point, point_flag, reduced, reducer_flag);
            std::abort();
        }
    }
    return 0;
}
