/*
 * Turns command-line texts into a checked range, formula and integral limits, and samples the
 * accepted formula into curve arrays. The FormulaStore carries the validated formula from reading
 * to sampling, so reading must succeed first.
 */
#include "cli/two_d_entry.h"

#include <cstring>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "cli/cli_verbs.h"
#include "formula/entry_boxes.h"
#include "formula/formula_store.h"

int cli_read_function_entry(FormulaStore& store, const std::string& x_begin_text, const std::string& x_end_text,
                            const std::string& formula, double& x_begin, double& x_end, char* typed) {
    // The range is read before the formula, so a refused formula can still leave x_begin and x_end
    // written.
    if (int status = cli_refusal(read_function_range(store, x_begin_text, x_end_text, x_begin, x_end))) return status;
    if (!take_box_text(store, formula, typed)) return cli_fail_box("ERROR IN FORMULA EDIT BOX:", store);
    // Validation works on a copy, so typed keeps the box's text whatever validate does to its
    // argument.
    char text[kMaxTypedLength + 1];
    std::strcpy(text, typed);
    if (!store.validate(text, ValidationMode::function)) return cli_fail_box("ERROR IN FORMULA EDIT BOX:", store);
    return 0;
}

void cli_sample_function(FormulaStore& store, CurveData& curves, double x_begin, double x_end, int points) {
    store.compile(SlotId::first_function);
    g_second_function_flag = 0;
    curves.x_begin = x_begin;
    curves.x_end = x_end;
    allocate_curve_arrays(curves, points);
    store.border_tolerance = 10;
    store.keep_interval = 10;
    store.stop = 0;
    // The compiled formula, range and arrays set up above must be in place by now.
    sample_curve(store, curves, ProgressSink{});
    reset_view_state_after_sampling();
}

int cli_read_integral_limits(FormulaStore& store, const std::string& lower_text, const std::string& upper_text,
                             double x_begin, double x_end, double& a, double& b) {
    return cli_refusal(read_integral_limits(store, LimitBoxes{lower_text, upper_text}, x_begin, x_end, a, b));
}
