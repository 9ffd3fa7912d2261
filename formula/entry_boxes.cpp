/*
 * Turns the typed texts of range and limit boxes into numbers and, on the first problem, returns a
 * refusal naming the box and the message. Each reader parses a box through read_number_box, which
 * leaves its complaint in the shared store, and then tests the values themselves. Numbers go
 * straight into the caller's variables, so after a refusal these may already hold rejected values;
 * use them only when the result is accepted.
 */
#include "formula/entry_boxes.h"

#include <cmath>

#include "formula/formula_store.h"
#include "formula/number_display.h"

bool take_box_text(FormulaStore& store, std::string_view typed, char* out) {
    // The length is tested before anything is written, because 99 characters plus the terminator
    // exactly fill the 100 of `out`.
    if (typed.size() > static_cast<std::size_t>(kMaxTypedLength) || typed.find('\0') != std::string_view::npos) {
        store.set_message("INVALID ENTRY");
        out[0] = '\0';
        return false;
    }
    typed.copy(out, typed.size());  // also for an empty view without data, which memcpy may not take
    out[typed.size()] = '\0';
    remove_spaces(out);
    return true;
}

// A NaN at either end makes the comparison false, so it is refused without a test of its own.
bool range_is_usable(double begin, double end) { return begin < end && std::isfinite(end - begin); }

namespace {

// Call this directly after the failed read: the text comes from the store's validation_message,
// which a later read could replace.
BoxRefusal refused_box(const FormulaStore& store, int box, const char* heading) {
    return {box, true, std::string(heading) + store.validation_message};
}

BoxRefusal refused_value(int box, const char* message) { return {box, false, message}; }

// What is wrong with a range, in the words of its dialog.
struct RangeMessages {
    const char* begin_not_finite;
    const char* end_not_finite;
    const char* not_increasing;
    const char* too_wide;
};

constexpr RangeMessages kFunctionRange = {"X_BEG IS NOT A FINITE NUMBER", "X_END IS NOT A FINITE NUMBER",
                                          "X_BEG MUST BE LESS THAN X_END", "X_END - X_BEG IS TOO LARGE"};
constexpr RangeMessages kRegionX = {"X BEG IS NOT A FINITE NUMBER", "X END IS NOT A FINITE NUMBER",
                                    "X BEG MUST BE LESS THAN X END", "X END - X BEG IS TOO LARGE"};
constexpr RangeMessages kRegionY = {"Y BEG IS NOT A FINITE NUMBER", "Y END IS NOT A FINITE NUMBER",
                                    "Y BEG MUST BE LESS THAN Y END", "Y END - Y BEG IS TOO LARGE"};

// A constant expression can be infinite (171!) or not a number (171!-171!); each end must
// be a finite number, the begin below the end and the width finite (see range_is_usable).
BoxRefusal check_range(double begin, double end, int begin_box, const RangeMessages& messages) {
    if (!std::isfinite(begin)) return refused_value(begin_box, messages.begin_not_finite);
    if (!std::isfinite(end)) return refused_value(begin_box + 1, messages.end_not_finite);
    // Equal ends are refused here too, since a range from 2 to 2 has no width.
    if (!(begin < end)) return refused_value(begin_box, messages.not_increasing);
    // Both ends are finite and in order by now, so only the width can fail: from -1e308 to 1e308
    // it would be 2e308, which overflows to infinity.
    if (!range_is_usable(begin, end)) return refused_value(begin_box, messages.too_wide);
    return {};
}

}  // namespace

BoxRefusal read_function_range(FormulaStore& store, std::string_view begin_text, std::string_view end_text,
                               double& begin, double& end) {
    if (!read_number_box(store, begin_text, begin)) return refused_box(store, 0, "ERROR IN X_BEG EDIT BOX:\n");
    if (!read_number_box(store, end_text, end)) return refused_box(store, 1, "ERROR IN X_END EDIT BOX:\n");
    return check_range(begin, end, 0, kFunctionRange);
}

BoxRefusal read_region(FormulaStore& store, const std::string_view texts[4], double ranges[4]) {
    constexpr const char* kHeadings[4] = {"ERROR IN X_BEG EDIT BOX:\n", "ERROR IN X_END EDIT BOX:\n",
                                          "ERROR IN Y BEG EDIT BOX:\n", "ERROR IN Y END EDIT BOX:\n"};
    // All four texts are parsed before any range is compared, so an unreadable Y End is reported
    // ahead of a reversed x range.
    for (int i = 0; i < 4; ++i) {
        if (!read_number_box(store, texts[i], ranges[i])) return refused_box(store, i, kHeadings[i]);
    }
    BoxRefusal refusal = check_range(ranges[0], ranges[1], 0, kRegionX);
    if (!refusal.accepted()) return refusal;
    return check_range(ranges[2], ranges[3], 2, kRegionY);
}

BoxRefusal read_integral_limits(FormulaStore& store, const LimitBoxes& boxes, double x_begin, double x_end, double& a,
                                double& b) {
    auto inside = [&](double limit) { return limit >= x_begin && limit <= x_end; };
    double value = 0;
    if (!read_number_box(store, boxes.lower_text, value)) return refused_box(store, 0, "ERROR IN X_BEG EDIT BOX:\n");
    // The text must parse even when unedited, but its value is then dropped: a limit of
    // 0.123456789 shown as 0.123457 stays 0.123456789. The checks below therefore test `a`, not
    // `value`.
    if (boxes.lower_edited) a = value;
    if (!std::isfinite(a)) return refused_value(0, "X_BEGIN IS NOT A FINITE NUMBER");
    if (!inside(a)) return refused_value(0, "X_BEGIN IS OUTSIDE THE RANGE OF FUNCTION");
    if (!read_number_box(store, boxes.upper_text, value)) return refused_box(store, 1, "ERROR IN X_END EDIT BOX:\n");
    if (boxes.upper_edited) b = value;
    if (!std::isfinite(b)) return refused_value(1, "X_END IS NOT A FINITE NUMBER");
    if (!inside(b)) return refused_value(1, "X_END IS OUTSIDE THE RANGE OF FUNCTION");
    // Both limits lie inside the graph's range here, so only their order is left; equal limits are
    // refused, with the focus on the upper box.
    if (!(a < b)) return refused_value(1, "X_END MUST BE GREATER THAN X_BEGIN");
    return {};
}
