// quorvane-cli's integral verb: the Math dialog's definite integral of a 2D function, its
// quick stage and its precise stage, computed as the dialog computes them (cli/README.md).

#include <cstdio>
#include <string>

#include "analysis/curve_data.h"
#include "analysis/math_analysis.h"
#include "cli/cli_verbs.h"
#include "cli/two_d_entry.h"
#include "formula/formula_store.h"

namespace {

// Integrates one function from A to B by following the dialogs step by step: read and sample the
// function over its range, read the limits, check the interval, then print a "quick" line and a
// "precise" line. The steps share the global formula store and curve data, so each depends on what
// the earlier ones left there.
constexpr const char* kUsage = "integral FORMULA XBEG XEND A B [--points N]";

int verb_integral(const CliArgs& args) {
    int points = 100000;
    // Seven arguments are the five fixed ones plus the option and its value; six match neither
    // branch and are refused.
    if (args.size() == 7 && args[5] == "--points") {
        if (!cli_parse_count(args[6], 1, kLargestSampleCount, points)) return cli_usage_error(kUsage);
    } else if (args.size() != 5) {
        return cli_usage_error(kUsage);
    }
    FormulaStore& store = g_formula;
    CurveData& curves = g_curves;

    // The 2D dialog's OK, then the Math dialog's Calculate.
    double x_begin = 0, x_end = 0;
    char typed[kMaxTypedLength + 1];
    // The range texts go in before the formula, unlike on the command line.
    if (int status = cli_read_function_entry(store, args[1], args[2], args[0], x_begin, x_end, typed)) return status;
    cli_sample_function(store, curves, x_begin, x_end, points);
    double a = 0, b = 0;
    if (int status = cli_read_integral_limits(store, args[3], args[4], x_begin, x_end, a, b)) return status;
    if (!interval_integrable(store, curves, a, b)) return cli_fail(kNotIntegrableMessage);
    // The interval is stored only once it has passed the check.
    curves.defined_begin = a;
    curves.defined_end = b;

    const QuickIntegral quick = quick_integral(store, curves, a, b);
    std::printf("quick\t%s\t%s\t%s\t%d\n", cli_number(quick.value).c_str(), cli_number(quick.estimate).c_str(),
                cli_number(quick.absolute).c_str(), quick.good_enough ? 1 : 0);
    AtomicFlag running(1);
    PreciseIntegral precise;
    precise_integral(store, curves, a, b, ProgressSink{}, running, precise);
    std::printf("precise\t%s\n", cli_number(precise.value).c_str());
    // A spent budget still leaves a printed value and status 0; only a message is added.
    if (precise.budget_spent) {
        char message[256];
        format_precise_limit_message(message, sizeof message, precise.value);
        // Flushed so that the result lines come before the message when both streams share one
        // destination.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", message);
    }
    return 0;
}

const CliVerbRegistration kIntegral{{"integral", kUsage, verb_integral}};

}  // namespace
