#ifndef CLI_TWO_D_ENTRY_H
#define CLI_TWO_D_ENTRY_H

// What the 2D verbs read as the Function and Math dialogs do, with the dialogs' messages.
// Each returns 0 when the texts were accepted, else 1 after the message (the verb's status).

#include <string>

struct FormulaStore;

// X Begin, X End and the formula of the Function dialog's OK: the range read as number
// boxes, the formula validated into the first-function slot (not compiled yet). `typed`
// (100 characters) receives the formula as the box holds it.
int cli_read_function_entry(FormulaStore& store, const std::string& x_begin_text, const std::string& x_end_text,
                            const std::string& formula, double& x_begin, double& x_end, char* typed);

// The Math dialog's integral limits, inside [x_begin, x_end] and in order.
int cli_read_integral_limits(FormulaStore& store, const std::string& lower_text, const std::string& upper_text,
                             double x_begin, double x_end, double& a, double& b);

#endif
