// quorvane-cli's sampling verb: a 2D function, its derivative or its integral curve, point by
// point, computed as the 2D dialog and the Math dialog compute them (cli/README.md).

#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/curve_data.h"
#include "analysis/curve_sampling.h"
#include "analysis/derivative_integral.h"
#include "cli/cli_output.h"
#include "cli/cli_verbs.h"
#include "cli/two_d_entry.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"

namespace {

// Prints a function, its derivative or its integral curve as tab-separated text: one count line,
// then one line per point. The function is sampled into the global curves whichever curve is asked
// for, because the derivative and the integral are built on top of that state. The verb then
// selects one array with its count and y range, and the same printing code serves all three.
constexpr const char* kUsage =
    "sample FORMULA XBEG XEND [--points N] [--curve function|derivative|integral] [--integral A B]";

enum class Curve { function, derivative, integral };

struct SampleRequest {
    std::string formula, x_begin, x_end;
    int points = 100000;
    Curve curve = Curve::function;
    // Without limits, the integral is built over the defined_begin and defined_end already in the
    // curves.
    bool limits_given = false;
    std::string lower, upper;
};

bool parse_request(const CliArgs& args, SampleRequest& request) {
    if (args.size() < 3) return false;
    request.formula = args[0];
    request.x_begin = args[1];
    request.x_end = args[2];
    for (std::size_t i = 3; i < args.size(); ++i) {
        const std::string& option = args[i];
        bool has_value = i + 1 < args.size();
        if (option == "--points" && has_value) {
            if (!cli_parse_count(args[++i], 1, kLargestSampleCount, request.points)) return false;
        } else if (option == "--curve" && has_value) {
            const std::string& name = args[++i];
            if (name == "function") request.curve = Curve::function;
            else if (name == "derivative") request.curve = Curve::derivative;
            else if (name == "integral") request.curve = Curve::integral;
            else return false;
        } else if (option == "--integral" && i + 2 < args.size()) {
            request.limits_given = true;
            request.lower = args[++i];
            request.upper = args[++i];
        } else {
            return false;
        }
    }
    // Checked after the loop, so that --integral may stand before or after --curve. "--integral 0
    // 1" without "--curve integral" is refused, while "--curve integral" needs no limits.
    return !request.limits_given || request.curve == Curve::integral;
}

// The loop goes by count and not by the size of the vector, so count must not exceed that size.
// Each line holds x, y and the four flags jump, undefined, keep and extremum, in that order.
void print_points(const std::vector<CurvePoint>& points, int count) {
    CliOutput out;
    for (int i = 0; i < count; ++i) {
        const CurvePoint& p = points[i];
        out.number(p.x);
        out.character('\t');
        out.number(p.y);
        for (int flag : {p.jump, p.undefined, p.keep, p.extremum}) {
            out.character('\t');
            out.integer(flag);
        }
        out.character('\n');
    }
}

int verb_sample(const CliArgs& args) {
    SampleRequest request;
    if (!parse_request(args, request)) return cli_usage_error(kUsage);
    FormulaStore& store = g_formula;
    CurveData& curves = g_curves;

    double x_begin = 0, x_end = 0;
    char typed[kMaxTypedLength + 1];
    if (int status =
            cli_read_function_entry(store, request.x_begin, request.x_end, request.formula, x_begin, x_end, typed))
        return status;
    cli_sample_function(store, curves, x_begin, x_end, request.points);

    // Array, count, low and high must always change together: one curve's count with another's
    // array could read past its end or print points that are not part of the curve.
    const std::vector<CurvePoint>* points = &curves.function;
    int count = curves.function_count;
    double low = curves.y_min, high = curves.y_max;
    if (request.curve == Curve::derivative) {
        // Raised only for the length of the derivative's build.
        g_math_running = 1;
        build_derivative_curve(store, curves, ProgressSink{});
        g_math_running = 0;
        points = &curves.derivative;
        count = curves.derivative_count;
        low = curves.derivative_min;
        high = curves.derivative_max;
    } else if (request.curve == Curve::integral) {
        if (request.limits_given) {
            double a = 0, b = 0;
            if (int status = cli_read_integral_limits(store, request.lower, request.upper, x_begin, x_end, a, b))
                return status;
            // Must be set before the build, which gets the limits only through curves. They also
            // appear in the count line.
            curves.defined_begin = a;
            curves.defined_end = b;
        }
        build_integral_curve(curves);
        points = &curves.integral;
        count = curves.integral_count;
        low = curves.integral_min;
        high = curves.integral_max;
    }

    // Written after the build, so the last two columns show the interval the chosen curve was
    // built with. The count tells a reader how many point lines follow.
    std::printf("count\t%d\t%s\t%s\t%s\t%s\n", count, cli_number(low).c_str(), cli_number(high).c_str(),
                cli_number(curves.defined_begin).c_str(), cli_number(curves.defined_end).c_str());
    print_points(*points, count);
    return 0;
}

const CliVerbRegistration kSample{{"sample", kUsage, verb_sample}};

}  // namespace
