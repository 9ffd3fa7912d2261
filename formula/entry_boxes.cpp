#include "formula/entry_boxes.h"

#include <cmath>

#include "formula/formula_store.h"
#include "formula/number_display.h"

bool take_box_text(FormulaStore& store, std::string_view typed, char* out) {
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

bool range_is_usable(double begin, double end) { return begin < end && std::isfinite(end - begin); }

namespace {

BoxRefusal refused_box(const FormulaStore& store, int box, const char* heading) {
    return {box, true, std::string(heading) + store.validation_message};
}

BoxRefusal refused_value(int box, const char* message) { return {box, false, message}; }

}  // namespace

BoxRefusal read_function_range(FormulaStore& store, std::string_view begin_text, std::string_view end_text,
                               double& begin, double& end) {
    if (!read_number_box(store, begin_text, begin)) return refused_box(store, 0, "ERROR IN X_BEG EDIT BOX:\n");
    if (!read_number_box(store, end_text, end)) return refused_box(store, 1, "ERROR IN X_END EDIT BOX:\n");
    if (!range_is_usable(begin, end)) return refused_value(0, "X_BEG MUST BE LESS THAN X_END");
    return {};
}

BoxRefusal read_region(FormulaStore& store, const std::string_view texts[4], double ranges[4]) {
    constexpr const char* kHeadings[4] = {"ERROR IN X_BEG EDIT BOX:\n", "ERROR IN X_END EDIT BOX:\n",
                                          "ERROR IN Y BEG EDIT BOX:\n", "ERROR IN Y END EDIT BOX:\n"};
    for (int i = 0; i < 4; ++i) {
        if (!read_number_box(store, texts[i], ranges[i])) return refused_box(store, i, kHeadings[i]);
    }
    if (!range_is_usable(ranges[0], ranges[1])) return refused_value(0, "X BEG MUST BE LESS THAN X END");
    if (!range_is_usable(ranges[2], ranges[3])) return refused_value(2, "Y BEG MUST BE LESS THAN Y END");
    return {};
}

BoxRefusal read_integral_limits(FormulaStore& store, const LimitBoxes& boxes, double x_begin, double x_end, double& a,
                                double& b) {
    auto inside = [&](double limit) { return limit >= x_begin && limit <= x_end; };  // false for NaN
    double value = 0;
    if (!read_number_box(store, boxes.lower_text, value)) return refused_box(store, 0, "ERROR IN X_BEG EDIT BOX:\n");
    if (boxes.lower_edited) a = value;
    if (!inside(a)) return refused_value(0, "X_BEGIN IS OUTSIDE THE RANGE OF FUNCTION");
    if (!read_number_box(store, boxes.upper_text, value)) return refused_box(store, 1, "ERROR IN X_END EDIT BOX:\n");
    if (boxes.upper_edited) b = value;
    if (!inside(b)) return refused_value(1, "X_END IS OUTSIDE THE RANGE OF FUNCTION");
    if (!(a < b)) return refused_value(1, "X_END MUST BE GREATER THAN X_BEGIN");
    return {};
}
