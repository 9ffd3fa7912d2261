#include "cli/two_d_entry.h"

#include <cstring>

#include "cli/cli_verbs.h"
#include "formula/entry_boxes.h"
#include "formula/formula_store.h"

int cli_read_function_entry(FormulaStore& store, const std::string& x_begin_text, const std::string& x_end_text,
                            const std::string& formula, double& x_begin, double& x_end, char* typed) {
    if (int status = cli_refusal(read_function_range(store, x_begin_text, x_end_text, x_begin, x_end))) return status;
    if (!take_box_text(store, formula, typed)) return cli_fail_box("ERROR IN FORMULA EDIT BOX:", store);
    char text[kMaxTypedLength + 1];
    std::strcpy(text, typed);
    if (!store.validate(text, ValidationMode::function)) return cli_fail_box("ERROR IN FORMULA EDIT BOX:", store);
    return 0;
}

int cli_read_integral_limits(FormulaStore& store, const std::string& lower_text, const std::string& upper_text,
                             double x_begin, double x_end, double& a, double& b) {
    return cli_refusal(read_integral_limits(store, LimitBoxes{lower_text, upper_text}, x_begin, x_end, a, b));
}
