#include "analysis/math_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formula/c_format.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"

namespace {

// Evaluates the current 2D function; false when it has no value at x.
bool function_at(FormulaStore& store, double x, double& y) {
    // The flag belongs to the latest evaluation, so it is read before another one can change it. y
    // is written even when the result is false.
    y = store.evaluate(x);
    return !store.indefinite;
}

// The area is signed: negative below the axis, and 0 when both ends share one x.
double trapezoid(double x0, double y0, double x1, double y1) { return (y0 + y1) * (x1 - x0) / 2; }

// The node pool of the precise stage: finished links are summed and their nodes released
// as soon as the left half of a split is done, so 100 nodes always suffice.
constexpr int kPoolSize = 100;
// The largest gap in y, absolute and not relative, between the curve and its chord at the
// midpoint.
constexpr double kFlatEnough = 0.0000001;

struct Node {
    bool used = false;
    double x = 0;
    double y = 0;
    Node* next = nullptr;
};

struct PreciseStage {
    FormulaStore& store;
    const AtomicFlag& running;
    PreciseIntegral& result;
    std::int64_t budget;             // evaluations for the whole stage
    std::int64_t segments_left;      // segments not yet integrated, this one included
    std::int64_t segment_limit = 0;  // the evaluation count at which this segment stops splitting
    Node pool[kPoolSize];
    Node left_end, right_end;  // the segment's two end nodes, never released
    Node* head = nullptr;
    Node* recycled = nullptr;
    bool stopped = false;

    Node* take_node() {
        if (recycled != nullptr) {
            Node* node = recycled;
            recycled = nullptr;
            node->used = true;
            return node;
        }
        // Just the latest released node is remembered in recycled; those released earlier are
        // found here by their cleared mark.
        for (Node& node : pool) {
            if (!node.used) {
                node.used = true;
                return &node;
            }
        }
        return nullptr;
    }

    void release(Node* node) {
        node->used = false;
        recycled = node;
    }

    // Adds the trapezoids of the links from the head up to `until` and releases the nodes
    // between; `until` becomes the new head.
    void sum_up_to(Node* until) {
        Node* node = head;
        while (node != until) {
            Node* next = node->next;
            result.value += trapezoid(node->x, node->y, next->x, next->y);
            // left_end is not in the pool, and handing it to release would let take_node give it
            // out as a pool node.
            if (node != &left_end) release(node);
            node = next;
        }
        head = until;
    }

    void refine(Node* left, Node* right) {
        if (stopped) return;
        if (result.evaluations >= segment_limit) {
            result.budget_spent = true;  // the pair is summed as it stands
            return;
        }
        double m = (left->x + right->x) / 2;
        ++result.evaluations;
        double y = store.evaluate(m);
        if (!running) {
            stopped = true;
            return;
        }
        if (std::fabs(y - (left->y + right->y) / 2) < kFlatEnough) {
            ++result.finished_segments;
            return;
        }
        if (m == left->x || m == right->x) {
            ++result.resolution_limited;
            return;
        }
        Node* node = take_node();
        if (node == nullptr) return;  // every node in use: the pair stays as it is
        node->x = m;
        node->y = y;
        node->next = right;
        left->next = node;
        refine(left, node);
        if (stopped) return;
        sum_up_to(node);
        refine(node, right);
    }

    // Each segment may spend its share of what is left of the budget, so a segment where
    // the function changes too fast leaves the others theirs; what a segment leaves over
    // goes to those after it.
    void integrate_segment(double x0, double y0, double x1, double y1) {
        segment_limit = result.evaluations + (budget - result.evaluations) / std::max<std::int64_t>(segments_left--, 1);
        left_end = Node{true, x0, y0, &right_end};
        right_end = Node{true, x1, y1, nullptr};
        head = &left_end;
        refine(&left_end, &right_end);
        if (stopped) return;
        sum_up_to(&right_end);
    }
};

}  // namespace

// Expects the samples in ascending x. When none lies in [a, b], last ends up below first: samples
// at 0, 1 and 2 with a = 0.2 and b = 0.8 give first 1 and last 0. Callers test for this before
// they use the indices.
SampleSpan sample_span(const CurveData& curves, double a, double b) {
    SampleSpan span;
    const int n = curves.function_count;
    const CurvePoint* p = curves.function.data();
    int s = 0;
    while (s < n && p[s].x < a) ++s;
    int e = n - 1;
    while (e >= 0 && p[e].x > b) --e;
    span.first = s;
    span.last = e;
    return span;
}

bool interval_integrable(FormulaStore& store, const CurveData& curves, double a, double b) {
    double y;
    if (!function_at(store, a, y) || !function_at(store, b, y)) return false;
    SampleSpan span = sample_span(curves, a, b);
    const int n = curves.function_count;
    const CurvePoint* p = curves.function.data();
    // The samples beside the stretch count only where a limit lies between them and the
    // stretch: a limit on a sample itself (the defined range starts on its border point,
    // next to an undefined one) reaches no further.
    int from = span.first;
    // With samples at 1 and 2, a = 1.5 also checks the one at 1, while a = 2 does not. When every
    // sample lies before a, first equals n and the step back also keeps the index inside the
    // array.
    if (from > 0 && (from >= n || p[from].x > a)) --from;
    int to = span.last;
    if (to < n - 1 && (to < 0 || p[to].x < b)) ++to;
    for (int i = from; i <= to; ++i) {
        const CurvePoint& point = curves.function[static_cast<std::size_t>(i)];
        if (point.undefined || point.jump) return false;
    }
    return true;
}

QuickIntegral quick_integral(FormulaStore& store, const CurveData& curves, double a, double b) {
    QuickIntegral result;
    SampleSpan span = sample_span(curves, a, b);
    double fa = 0, fb = 0;
    function_at(store, a, fa);
    function_at(store, b, fb);
    if (span.last < span.first) {
        // No sample inside [a, b]: one trapezoid from a to b.
        result.value = trapezoid(a, fa, b, fb);
        // There are no neighbouring samples to compare, so the single trapezoid is accepted.
        result.good_enough = true;
        return result;
    }
    const CurvePoint* p = curves.function.data();
    const int s = span.first;
    const int e = span.last;
    auto T = [p](int j, int k) { return trapezoid(p[j].x, p[j].y, p[k].x, p[k].y); };
    double sum = trapezoid(a, fa, p[s].x, p[s].y);
    double absolute = 0;
    double estimate = 0;
    for (int i = s + 1; i <= e; ++i) {
        double t = T(i - 1, i);
        sum += t;
        absolute += std::fabs(t);
        // Compares one trapezoid over two steps with the two it spans; on a straight line they
        // agree. For x squared at 0, 1 and 2 that is 4 - 0.5 - 2.5 = 1, against an absolute sum of
        // 3, so the ratio of 1/3 asks for the precise stage.
        if (i < e) estimate += T(i - 1, i + 1) - t - T(i, i + 1);
    }
    sum += trapezoid(p[e].x, p[e].y, b, fb);
    result.value = sum;
    result.estimate = estimate;
    result.absolute = absolute;
    result.estimate_ratio = std::fabs(estimate / absolute);
    // With a single sample, or a function that is 0 throughout, the ratio is 0 / 0. The negated
    // comparison counts that NaN as good enough, which a plain <= would not.
    result.good_enough = !(result.estimate_ratio > 0.000001);
    return result;
}

bool precise_integral(FormulaStore& store, const CurveData& curves, double a, double b, const ProgressSink& progress,
                      const AtomicFlag& running, PreciseIntegral& result, std::int64_t evaluation_budget) {
    result = PreciseIntegral{};
    SampleSpan span = sample_span(curves, a, b);
    const std::int64_t segments = span.last < span.first ? 1 : span.last - span.first + 2;
    PreciseStage stage{store, running, result, evaluation_budget, segments, 0, {}, {}, {}, nullptr, nullptr, false};
    double fa = 0, fb = 0;
    function_at(store, a, fa);
    function_at(store, b, fb);
    const CurvePoint* p = curves.function.data();

    auto after_segment = [&](double x) {
        report_progress(x, progress, kProgressDefinedRange, curves);
        if (!running || stage.stopped) {
            result.value = 0;
            return false;
        }
        return true;
    };

    if (span.last < span.first) {
        stage.integrate_segment(a, fa, b, fb);
        return after_segment(b);
    }
    stage.integrate_segment(a, fa, p[span.first].x, p[span.first].y);
    if (!after_segment(p[span.first].x)) return false;
    for (int i = span.first; i < span.last; ++i) {
        stage.integrate_segment(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
        if (!after_segment(p[i + 1].x)) return false;
    }
    stage.integrate_segment(p[span.last].x, p[span.last].y, b, fb);
    return after_segment(b);
}

namespace {

// "%18.15f": fifteen decimals, right-aligned in 18 characters.
void format_fixed_width(char* out, std::size_t size, double value, int width, int precision) {
    // The largest double has 309 digits before the point; with a sign, the point and 15 decimals
    // it takes 326 characters.
    char digits[400];
    int length = format_fixed(digits, sizeof digits, value, precision);
    int pad = width > length ? width - length : 0;
    std::size_t at = 0;
    for (int i = 0; i < pad && at + 1 < size; ++i) out[at++] = ' ';
    for (int i = 0; i < length && at + 1 < size; ++i) out[at++] = digits[i];
    if (size > 0) out[at] = '\0';
}

}  // namespace

void format_integral_label(char* out, std::size_t size, double a, double b, double value) {
    char a_text[64], b_text[64], value_text[400];
    format_general(a_text, sizeof a_text, a, 6);
    format_general(b_text, sizeof b_text, b, 6);
    format_fixed_width(value_text, sizeof value_text, value, 18, 15);
    std::snprintf(out, size, "S(%s, %s) = %s", a_text, b_text, value_text);
}

void format_precise_question(char* out, std::size_t size, double value) {
    char value_text[64];
    format_general(value_text, sizeof value_text, value, 15);
    int length = static_cast<int>(std::strlen(value_text));
    char padded[80];
    // Only a text shorter than 18 characters is padded, so padded never holds more than value_text
    // could.
    int pad = 18 > length ? 18 - length : 0;
    std::memset(padded, ' ', static_cast<std::size_t>(pad));
    std::strcpy(padded + pad, value_text);
    std::snprintf(out, size, "Integral Is %s. \n  Do You Want To Calculate It More Precisely?", padded);
}

void format_precise_limit_message(char* out, std::size_t size, double value) {
    char value_text[64];
    format_general(value_text, sizeof value_text, value, 15);
    std::snprintf(out, size,
                  "INTEGRAL CANNOT BE CALCULATED MORE PRECISELY, \nSINCE THE FUNCTION CHANGES TOO FAST\nIN THIS "
                  "INTERVAL. THE VALUE REACHED IS %s",
                  value_text);
}

// Returns indices into the function's points. Where two neighbours are both marked it clears the
// mark of one in the curve data itself, so later readers see the thinned marks.
std::vector<std::int32_t> collect_extremes(CurveData& curves, ExtremeType type) {
    std::vector<std::int32_t> rows;
    const int n = curves.function_count;
    CurvePoint* p = curves.function.data();
    auto matches = [type](std::uint8_t mark) {
        if (mark == kNoExtremum) return false;
        // Relies on the enumerators of ExtremeType having the same numbers as the marks stored in
        // the points.
        return type == ExtremeType::both || mark == static_cast<std::uint8_t>(type);
    };
    for (int i = 0; i + 1 < n; ++i) {
        if (!matches(p[i].extremum)) continue;
        // The first point has no point before it to measure from, so it is listed without
        // comparing. For y values 1, 3 and 3.1 with the last two marked, 2.1 >= 2 keeps the later
        // one; a tie does so too.
        if (p[i + 1].extremum != kNoExtremum && i > 0) {
            // Keep the one of the pair that lies further from the point before it.
            if (std::fabs(p[i + 1].y - p[i - 1].y) >= std::fabs(p[i].y - p[i - 1].y)) {
                p[i].extremum = kNoExtremum;
                rows.push_back(i + 1);
            } else {
                p[i + 1].extremum = kNoExtremum;
                rows.push_back(i);
            }
            // The partner is settled as well, so the loop steps over it and cannot list it twice.
            ++i;
            continue;
        }
        rows.push_back(i);
    }
    return rows;
}

void format_extreme_value(char* out, std::size_t size, double value, bool pi_units) {
    if (pi_units) {
        format_pi_units(out, size, value);
    } else {
        format_fixed(out, size, value, 15);
    }
}
