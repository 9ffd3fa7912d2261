// quorvane-cli's equation verb: the solution points of 0 = F(x, y) over a region, solved
// as the Equation dialog solves them (cli/README.md).

#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/curve_data.h"
#include "analysis/equation_solver.h"
#include "analysis/parallel_rows.h"
#include "cli/cli_output.h"
#include "cli/cli_verbs.h"
#include "formula/entry_boxes.h"
#include "formula/formula_store.h"
#include "view2d/graph_view.h"

namespace {

constexpr const char* kUsage = "solve FORMULA XBEG XEND YBEG YEND [--points NX NY] [--precision N] [--threads N]";

// The dialog's up-downs offer 100 to 2000 points per axis and exponents 1 to 15.
constexpr int kLargestPointCount = 2000;
constexpr int kLargestExponent = 15;

struct SolveRequest {
    std::string formula;
    std::string ranges[4];  // x begin, x end, y begin, y end
    int points_x = 500;
    int points_y = 500;
    int exponent = 5;
    int threads = 0;  // as many as the machine has cores
};

bool parse_request(const CliArgs& args, SolveRequest& request) {
    if (args.size() < 5) return false;
    request.formula = args[0];
    for (int i = 0; i < 4; ++i) request.ranges[i] = args[static_cast<std::size_t>(i) + 1];
    for (std::size_t i = 5; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--points" && i + 2 < args.size()) {
            if (!cli_parse_count(args[i + 1], 1, kLargestPointCount, request.points_x) ||
                !cli_parse_count(args[i + 2], 1, kLargestPointCount, request.points_y))
                return false;
            i += 2;
        } else if (option == "--precision" && i + 1 < args.size()) {
            if (!cli_parse_count(args[++i], 1, kLargestExponent, request.exponent)) return false;
        } else if (option == "--threads" && i + 1 < args.size()) {
            if (!cli_parse_count(args[++i], 1, kMostRowThreads, request.threads)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The Equation dialog's OK and its worker: the solutions in g_curves; 0 or status 1.
int solve(const SolveRequest& request) {
    FormulaStore& store = g_formula;
    CurveData& curves = g_curves;

    // The dialog's checks, in its order: the four boxes, the two ranges, the formula.
    const std::string_view texts[4] = {request.ranges[0], request.ranges[1], request.ranges[2], request.ranges[3]};
    double ranges[4];
    if (int status = cli_refusal(read_region(store, texts, ranges))) return status;
    char text[kMaxTypedLength + 1];
    if (!take_box_text(store, request.formula, text) || !store.validate(text, ValidationMode::equation))
        return cli_fail_box("ERROR IN FORMULA EDIT BOX:", store);
    store.compile(SlotId::equation);

    curves.eq_x_begin = ranges[0];
    curves.eq_x_end = ranges[1];
    curves.eq_y_begin = ranges[2];
    curves.eq_y_end = ranges[3];
    store.equation_points_x = request.points_x;
    store.equation_points_y = request.points_y;
    store.precision_exponent = request.exponent;
    EquationSolutions result;
    AtomicFlag running(1);
    solve_equation(store, curves, ProgressSink{}, result, running, request.threads);
    install_solutions(curves, std::move(result));
    return 0;
}

int verb_solve(const CliArgs& args) {
    SolveRequest request;
    if (!parse_request(args, request)) return cli_usage_error(kUsage);
    if (int status = solve(request)) return status;
    const CurveData& curves = g_curves;
    std::printf("count\t%d\t%s\t%s\n", curves.solution_count, cli_number(curves.solution_y_min).c_str(),
                cli_number(curves.solution_y_max).c_str());
    CliOutput out;
    for (const SolutionPoint& point : curves.solutions) {
        out.number(point.x);
        out.character('\t');
        out.number(point.y);
        out.character('\n');
    }
    return 0;
}

const CliVerbRegistration kSolve{{"solve", kUsage, verb_solve}};

}  // namespace

int cli_build_equation_graph(const CliArgs& arguments) {
    CliArgs args = arguments;
    int width = 1280, height = 800;
    std::string size;
    if (cli_take_option(args, "--size", size) && !cli_parse_size(size, width, height)) return 2;
    SolveRequest request;
    if (!parse_request(args, request)) return 2;
    if (int status = cli_refuse_large_window(width, height)) return status;
    if (int status = solve(request)) return status;
    // The title shows the formula as the box holds it; validation rewrote the store's copy.
    if (!take_box_text(g_formula, request.formula, g_equation_text)) return 1;
    cli_open_window(width, height);
    GraphView& view = g_screen_view;
    view.scroll_x = view.scroll_y = 0;
    view.setup_new_graph();
    view.reset_display_order();
    view.update_title_font();
    return 0;
}
