#include "analysis/curve_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

constexpr double kJumpDifference = 5000;  // refined neighbours further apart than this are a pole
constexpr double kHugeValue = 1e100;
constexpr double kScanSteps = 50;      // each search scans its bracket in 50 steps
constexpr double kTurnOffset = 1e-8;   // where the turning searches take their reference value
constexpr double kStartValue = -1e10;  // "previous value" before the first sample

struct Value {
    double y;
    bool undefined;
};

Value evaluate_at(FormulaStore& store, FormulaSlot& slot, double x) {
    double y = store.evaluate(x, &slot);
    return {y, store.indefinite != 0};
}

// One run of sample_curve: the function being sampled, its array and its running y range.
class SamplingRun {
public:
    SamplingRun(FormulaStore& store, CurveData& curves, const ProgressSink& sink, bool second)
        : store_(store),
          slot_(store.slot(second ? SlotId::second_function : SlotId::first_function)),
          curves_(curves),
          sink_(sink),
          points_(second ? curves.second_function : curves.function),
          second_(second),
          x0_(curves.x_begin),
          x1_(curves.x_end),
          samples_(std::max(curves.sample_count, 1)) {
        // The array normally comes allocated for this N; a run never works with fewer.
        std::size_t records = 2 * static_cast<std::size_t>(samples_);
        if (points_.size() < records) points_.resize(records);
    }

    bool run() {
        double dx = (x1_ - x0_) / samples_;
        bool finished = (x1_ - dx == x1_ || x0_ + dx == x0_) ? sample_plainly(dx) : sample_adaptively(dx);
        if (!finished) return false;
        if (second_) {
            curves_.second_function_count = n_;
            curves_.second_y_min = y_min_;
            curves_.second_y_max = y_max_;
        } else {
            curves_.function_count = n_;
            curves_.y_min = y_min_;
            curves_.y_max = y_max_;
            set_defined_range();
            curves_.lower_limit_edited = 0;
            curves_.upper_limit_edited = 0;
        }
        return true;
    }

private:
    Value f(double x) { return evaluate_at(store_, slot_, x); }

    // The regular sample at x, the next of the walk x0, x0 + dx, ...: the samples ahead are
    // evaluated a block at a time (each once, as before, only earlier), the searches between
    // them stay point by point. A walk that does not continue where the block left off
    // starts a new block at x.
    Value regular_sample(double x, double dx) {
        if (ahead_next_ == ahead_count_ || ahead_xs_[ahead_next_] != x) {
            ahead_xs_[0] = x;
            ahead_count_ = 1;
            while (ahead_count_ < kBlockPoints) {
                const double previous = ahead_xs_[ahead_count_ - 1];
                const double next = previous + dx;
                if (!(next > previous) || !(next <= x1_)) break;
                ahead_xs_[ahead_count_++] = next;
            }
            evaluate_slot_block(slot_, ahead_room_, ahead_xs_, kZeros, ahead_count_, store_.log_factor, ahead_ys_,
                                ahead_undefined_);
            ahead_next_ = 0;
        }
        const int k = ahead_next_++;
        return {ahead_ys_[k], ahead_undefined_[k] != 0};
    }

    // Writes every field, so no record keeps marks from an earlier run.
    void put(int i, double x, Value v, std::uint8_t keep) {
        if (static_cast<std::size_t>(i) >= points_.size()) {
            // A function that turns at almost every sample adds more than two points a sample.
            points_.resize(std::max(points_.size() * 2, static_cast<std::size_t>(i) + 1));
        }
        CurvePoint& p = points_[i];
        p.x = x;
        p.y = v.y;
        p.jump = 0;
        p.undefined = v.undefined ? 1 : 0;
        p.keep = keep;
        p.extremum = kNoExtremum;
    }
    void push(double x, Value v, std::uint8_t keep = 1) { put(n_++, x, v, keep); }

    void widen(double y) {
        y_min_ = std::min(y_min_, y);
        y_max_ = std::max(y_max_, y);
    }

    // A stopped first function is discarded by the dialog, on the user-interface thread.
    bool stop_requested() {
        if (!store_.stop) return false;
        if (second_) {
            g_second_function_flag = 0;
            free_second_function_array(curves_);
        }
        return true;
    }

    bool sample_adaptively(double dx) {
        const int keep_interval = std::max(store_.keep_interval, 1);
        const double margin = extremum_margin(samples_);
        double previous_value = kStartValue;
        std::uint8_t direction = kRising;
        std::uint8_t previous_direction = kRising;
        int turns = 0;  // turns in a row; the second of them is dropped
        long long sample = 0;
        for (double x = x0_; x <= x1_;) {
            ++sample;
            report_progress(x, sink_, kProgressXRange, curves_);
            if (stop_requested()) return false;
            Value v = regular_sample(x, dx);
            if (!v.undefined) {
                if (n_ > 0 && points_[n_ - 1].undefined) search_border(points_[n_ - 1].x, x, false);
                if (previous_value < v.y) direction = kRising;
                else if (previous_value > v.y) direction = kFalling;
                widen(v.y);
                previous_value = v.y;
                if (direction == previous_direction || x - 2 * dx < x0_ || n_ < 2 || points_[n_ - 2].undefined) {
                    turns = 0;
                    // A refined point may lie beyond this sample; the curve must not step back.
                    bool behind_refined = n_ > 0 && points_[n_ - 1].x >= x && !points_[n_ - 1].undefined;
                    if (!behind_refined) push(x, v, sample % keep_interval == 0 ? 1 : 0);
                } else if (++turns != 2) {
                    refine_turn(x, dx, previous_direction, margin);
                }
                previous_direction = direction;
            } else {
                if (n_ > 0 && !points_[n_ - 1].undefined) search_border(x - dx, x, true);
                push(x, v);
            }
            double next = x + dx;
            if (!(next > x)) break;  // a step too small to move x any further
            x = next;
        }
        push(x1_, f(x1_));
        return true;
    }

    // The border of an undefined stretch between `left` and `right`: the last defined x when
    // entering the stretch, the first defined x when leaving it. Stops early at an asymptote.
    void search_border(double left, double right, bool looking_for_undefined) {
        store_.border_left = left;
        store_.border_right = right;
        const double asymptote = (x1_ - x0_) * store_.border_tolerance;
        for (int call = 0; call < kBorderSearchCalls; ++call) {
            double old_left = store_.border_left, old_right = store_.border_right;
            double value = border_search(store_, slot_, looking_for_undefined);
            if (std::fabs(value) > asymptote) break;
            // A call on an unchanged bracket would only repeat this one.
            if (old_left == store_.border_left && old_right == store_.border_right) break;
        }
        double x = looking_for_undefined ? store_.border_left : store_.border_right;
        if (looking_for_undefined && n_ > 0 && x <= points_[n_ - 1].x) {
            // The last stored point is the last defined one (asin(x) ends right on the
            // sample at 1): it stands for the border, so the thinned drawing reaches the gap.
            points_[n_ - 1].keep = 1;
            return;
        }
        push(x, f(x));
    }

    template <typename Search>
    void run_turning_search(Search search) {
        for (int call = 0; call < kTurningSearchCalls; ++call) {
            double a = store_.turn_left, b = store_.turn_right, m = store_.turn_candidate;
            if (!search(store_, slot_)) return;
            if (a == store_.turn_left && b == store_.turn_right && m == store_.turn_candidate) return;
        }
    }

    void set_turning_bracket(double a, double b) {
        store_.turn_left = a;
        store_.turn_right = b;
        store_.turn_candidate = (a + b) / 2;
    }

    // The curve turned between the point before the last stored one and x: the last stored
    // point gives way to the turn refined from the left, followed by the turn refined from
    // the right and a third point just beyond it. The sample x itself is not stored.
    void refine_turn(double x, double dx, std::uint8_t direction_before, double margin) {
        const int count_before = n_;
        const int first = n_ - 1;
        const double a = n_ >= 3 ? points_[n_ - 2].x : x - 2 * dx;
        const double b = x;
        store_.direction_before_turn = direction_before;

        set_turning_bracket(a, b);
        run_turning_search(left_turning_search);
        const double d = store_.turn_candidate - store_.turn_left;
        const double left_x = store_.turn_candidate;
        put(first, left_x, f(left_x), 1);

        set_turning_bracket(a, b);
        run_turning_search(right_turning_search);
        const double right_x = store_.turn_candidate;
        put(first + 1, right_x, f(right_x), 1);

        mark_pair(first, count_before, margin);
        put(first + 2, d + right_x, f(d + right_x), 1);
        n_ += 2;
    }

    void mark_pair(int first, int count_before, double margin) {
        CurvePoint& p1 = points_[first];
        CurvePoint& p2 = points_[first + 1];
        if (p1.undefined || p2.undefined) return;  // no value, no mark
        if (std::fabs(p1.y - p2.y) > kJumpDifference || (p1.y > kHugeValue && p2.y > kHugeValue)) {
            if (count_before < 3 || !points_[first - 2].undefined) {
                p1.jump = p2.jump = 1;
                p1.keep = 1;
            }
            return;
        }
        if (first < 1 || points_[first - 1].undefined) return;
        const double before = points_[first - 1].y;
        std::uint8_t mark = p1.y - before > margin ? kMaximum : before - p1.y > margin ? kMinimum : kNoExtremum;
        p1.extremum = p2.extremum = mark;
    }

    // Ranges narrower than the resolution of X End (or of X Begin): the step doubles until
    // it moves both ends, then every step is one point. A step that cannot grow ends the run.
    bool sample_plainly(double dx) {
        if (dx == 0 && x1_ > x0_) dx = x1_ - x0_;  // the spacing underflowed
        while (x1_ - dx == x1_ || x0_ + dx == x0_) {
            double doubled = dx * 2;
            if (!(doubled > dx)) return true;
            dx = doubled;
        }
        for (double x = x0_; x <= x1_;) {
            report_progress(x, sink_, kProgressXRange, curves_);
            if (stop_requested()) return false;
            Value v = f(x);
            push(x, v);
            if (!v.undefined) widen(v.y);
            double next = x + dx;
            if (!(next > x)) break;
            x = next;
        }
        return true;
    }

    // The first stretch of defined points without jumps.
    void set_defined_range() {
        auto broken = [this](int i) { return points_[i].undefined || points_[i].jump; };
        int i = 0;
        while (i < n_ && !broken(i)) ++i;
        double begin = x0_, end = x1_;
        if (i == 0) {
            while (i < n_ && broken(i)) ++i;
            if (i < n_) {
                begin = points_[i].x;
                while (i < n_ && !broken(i)) ++i;
                if (i < n_) end = points_[i - 1].x;
            }
        } else if (i < n_) {
            end = points_[i - 1].x;
        }
        curves_.defined_begin = begin;
        curves_.defined_end = end;
    }

    FormulaStore& store_;
    FormulaSlot& slot_;
    CurveData& curves_;
    const ProgressSink& sink_;
    std::vector<CurvePoint>& points_;
    const bool second_;
    const double x0_, x1_;
    const int samples_;
    int n_ = 0;
    double y_min_ = kHugeValue, y_max_ = -kHugeValue;

    // The regular samples evaluated ahead (regular_sample).
    static constexpr double kZeros[kBlockPoints] = {};  // y of a 2D function
    ProgramBlockRoom ahead_room_;
    double ahead_xs_[kBlockPoints] = {};
    double ahead_ys_[kBlockPoints] = {};
    std::uint8_t ahead_undefined_[kBlockPoints] = {};
    int ahead_count_ = 0;
    int ahead_next_ = 0;
};

// A bracket the wrong way round or not made of numbers cannot be scanned.
bool usable_step(double step) { return step >= 0 && step <= std::numeric_limits<double>::max(); }

// The bracket of a turning search after the change was seen at x coming from the left
// (the turn lies in [x - 2 step, x]), kept inside the old bracket.
void narrow_from_left(FormulaStore& store, double x, double step) {
    double& a = store.turn_left;
    double& b = store.turn_right;
    double& m = store.turn_candidate;
    if (x - 2 * step < a) {
        if (x - step < a) {
            a = b = m = x;
        } else {
            a = x - step;
            b = x;
            m = a;
        }
    } else {
        a = x - 2 * step;
        m = x - step;
        b = x;
    }
}

// The mirror image: the change was seen at x coming from the right.
void narrow_from_right(FormulaStore& store, double x, double step) {
    double& a = store.turn_left;
    double& b = store.turn_right;
    double& m = store.turn_candidate;
    if (b < x + 2 * step) {
        if (b < x + step) {
            a = b = m = x;
        } else {
            a = x;
            b = x + step;
            m = b;
        }
    } else {
        a = x;
        m = x + step;
        b = x + 2 * step;
    }
}

}  // namespace

bool sample_curve(FormulaStore& store, CurveData& curves, const ProgressSink& sink) {
    SamplingRun run(store, curves, sink, g_second_function_flag);
    return run.run();
}

void reset_view_state_after_sampling(PiUnitSettings& pi_units, GridSettings& grid) {
    pi_units.x = false;
    pi_units.y = false;
    grid.text_shown = 'y';
    grid.tooltips = 'y';
    grid.y_step = -1;
}

double extremum_margin(std::int32_t sample_count) {
    double ratio = 10000.0 / std::max(sample_count, 1);
    return 1e-8 * ratio * ratio;
}

double border_search(FormulaStore& store, FormulaSlot& slot, bool looking_for_undefined) {
    double& left = store.border_left;
    double& right = store.border_right;
    const double step = (right - left) / kScanSteps;
    if (!usable_step(step)) return 0;
    auto value_at_kept_end = [&] { return evaluate_at(store, slot, looking_for_undefined ? left : right).y; };
    for (double x = left;;) {
        Value v = evaluate_at(store, slot, x);
        if (v.undefined == looking_for_undefined) {
            left = std::max(left, x - step);
            right = x;
            return looking_for_undefined ? value_at_kept_end() : v.y;
        }
        if (x >= right) return 0;
        double next = x + step;
        if (next == x) return value_at_kept_end();  // the bracket is down to the resolution of x
        x = std::min(next, right);                  // the last step lands on the right end itself
    }
}

// Scans rightwards for the first x where the curve no longer goes the way it went before
// the turn (equal values count as going on).
bool left_turning_search(FormulaStore& store, FormulaSlot& slot) {
    const double a = store.turn_left, b = store.turn_right;
    const std::uint8_t before = store.direction_before_turn;
    const double step = (b - a) / kScanSteps;
    if (!usable_step(step)) return false;
    double previous = evaluate_at(store, slot, a - kTurnOffset).y;
    for (double x = a;;) {
        Value v = evaluate_at(store, slot, x);
        if (v.undefined) return false;
        std::uint8_t direction = v.y > previous ? kRising : v.y < previous ? kFalling : before;
        if (direction != before || x >= b) {
            narrow_from_left(store, x, step);
            return true;
        }
        previous = v.y;
        double next = x + step;
        if (next == x) return false;
        x = std::min(next, b);  // the last step lands on b itself
    }
}

// Scans leftwards for the first x where the curve changes the way it goes, "rising" meaning
// that the value to the left is smaller. The way it goes right of the turn is taken from
// the scan itself: after a maximum or minimum it is the opposite of the direction before
// the turn, but beside a pole (falling, a jump up, falling again) it is the same.
bool right_turning_search(FormulaStore& store, FormulaSlot& slot) {
    const double a = store.turn_left, b = store.turn_right;
    const double step = (b - a) / kScanSteps;
    if (!usable_step(step)) return false;
    double previous = evaluate_at(store, slot, b + kTurnOffset).y;
    int after_turn = -1;  // the direction right of the turn, once two values differed
    for (double x = b;;) {
        Value v = evaluate_at(store, slot, x);
        if (v.undefined) return false;
        bool changed = false;
        if (v.y != previous) {
            int direction = v.y < previous ? kRising : kFalling;
            if (after_turn < 0) after_turn = direction;
            else changed = direction != after_turn;
        }
        if (changed || x <= a) {
            narrow_from_right(store, x, step);
            return true;
        }
        previous = v.y;
        double next = x - step;
        if (next == x) return false;
        x = std::max(next, a);
    }
}
