#include "cli/two_d_entry.h"

#include <cstring>

#include "cli/cli_verbs.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"

int cli_read_function_entry(FormulaStore& store, const std::string& x_begin_text, const std::string& x_end_text,
                            const std::string& formula, double& x_begin, double& x_end, char* typed) {
    if (!read_number_box(store, x_begin_text.c_str(), x_begin)) return cli_fail_box("ERROR IN X_BEG EDIT BOX:", store);
    if (!read_number_box(store, x_end_text.c_str(), x_end)) return cli_fail_box("ERROR IN X_END EDIT BOX:", store);
    if (x_begin >= x_end) return cli_fail("X_BEG MUST BE LESS THAN X_END");
    cli_box_text(typed, formula);
    char text[kMaxTypedLength + 1];
    std::strcpy(text, typed);
    if (!store.validate(text, ValidationMode::function)) return cli_fail_box("ERROR IN FORMULA EDIT BOX:", store);
    return 0;
}

int cli_read_integral_limits(FormulaStore& store, const std::string& lower_text, const std::string& upper_text,
                             double x_begin, double x_end, double& a, double& b) {
    if (!read_number_box(store, lower_text.c_str(), a)) return cli_fail_box("ERROR IN X_BEG EDIT BOX:", store);
    if (a < x_begin || a > x_end) return cli_fail("X_BEGIN IS OUTSIDE THE RANGE OF FUNCTION");
    if (!read_number_box(store, upper_text.c_str(), b)) return cli_fail_box("ERROR IN X_END EDIT BOX:", store);
    if (b < x_begin || b > x_end) return cli_fail("X_END IS OUTSIDE THE RANGE OF FUNCTION");
    if (b <= a) return cli_fail("X_END MUST BE GREATER THAN X_BEGIN");
    return 0;
}
