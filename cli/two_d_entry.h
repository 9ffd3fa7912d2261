#ifndef CLI_TWO_D_ENTRY_H
#define CLI_TWO_D_ENTRY_H

// What the 2D verbs read as the Function and Math dialogs do, with the dialogs' messages.
// Each returns 0 when the texts were accepted, else 1 after the message (the verb's status).

#include <string>

// The 2D dialog offers at most 400000 samples.
inline constexpr int kLargestSampleCount = 400000;

struct CurveData;
struct FormulaStore;

// X Begin, X End and the formula of the Function dialog's OK: the range read as number
// boxes, the formula validated into the first-function slot (not compiled yet). `typed`
// (100 characters) receives the formula as the box holds it.
int cli_read_function_entry(FormulaStore& store, const std::string& x_begin_text, const std::string& x_end_text,
                            const std::string& formula, double& x_begin, double& x_end, char* typed);

// The accepted first function sampled as the 2D dialog's run samples it: compiled, over
// [x_begin, x_end] with `points` samples, the border tolerance and keep interval 10.
void cli_sample_function(FormulaStore& store, CurveData& curves, double x_begin, double x_end, int points);

// The Math dialog's integral limits, inside [x_begin, x_end] and in order.
int cli_read_integral_limits(FormulaStore& store, const std::string& lower_text, const std::string& upper_text,
                             double x_begin, double x_end, double& a, double& b);

#endif
