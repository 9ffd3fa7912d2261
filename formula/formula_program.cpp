// Recording and running the compiled program of a slot (see formula_program.h). The
// recorder runs the bracket reducer once over value references: every step it would compute
// becomes a program step, unless its operands are all constants and the step cannot raise
// the indefinite flag, in which case it is computed now with the reducer's own arithmetic.

#include "formula/formula_program.h"

#include <array>
#include <cmath>
#include <cstring>

#include "formula/bracket_reduction.h"
#include "formula/formula_store.h"

namespace {

// A value reference while recording: x, y, a constant (2 upwards), a step's value, or a
// sum begun from 0 whose first addition waits for the second term, so that the two make
// one step.
using ValueRef = std::uint16_t;
constexpr ValueRef kX = 0;
constexpr ValueRef kY = 1;
constexpr ValueRef kFirstConstant = 2;
constexpr ValueRef kStepFlag = 0x8000;
constexpr ValueRef kPendingFlag = 0x4000;

bool is_step(ValueRef v) { return (v & kStepFlag) != 0; }
bool is_pending(ValueRef v) { return (v & kStepFlag) == 0 && (v & kPendingFlag) != 0; }

bool raises_flag(char code) { return code == 'S' || code == 'C' || code == 'l' || code == 'L' || code == 'q'; }

ProgramOp function_op(char code) {
    switch (code) {
        case 's': return ProgramOp::sin;
        case 'c': return ProgramOp::cos;
        case 't': return ProgramOp::tan;
        case 'T': return ProgramOp::atan;
        case 'S': return ProgramOp::asin;
        case 'C': return ProgramOp::acos;
        case 'l': return ProgramOp::ln;
        case 'L': return ProgramOp::log;
        default: return ProgramOp::sqrt;
    }
}

// The reducer's arithmetic on value references: writes the steps down.
class ProgramRecorder {
public:
    using Value = ValueRef;

    explicit ProgramRecorder(FormulaProgram& program) : program_(program) {}

    Value zero() { return constant(0); }
    Value one() { return constant(1); }
    Value x() const { return kX; }
    Value y() const { return kY; }

    Value constant(double value) {
        for (int i = 0; i < constant_count_; ++i) {
            if (std::memcmp(&constants_[i], &value, sizeof value) == 0) return static_cast<Value>(kFirstConstant + i);
        }
        if (constant_count_ == kProgramValueCapacity) {
            full_ = true;
            return kFirstConstant;
        }
        constants_[constant_count_] = value;
        return static_cast<Value>(kFirstConstant + constant_count_++);
    }

    // Additions carry no flag, so the first one of a sum may wait for the second term.
    Value add(Value sum, Value term) {
        term = settled(term);
        if (is_pending(sum)) return step(ProgramOp::sum_of_two, pending_[sum & ~kPendingFlag], term);
        if (known(sum) && known(term)) return constant(value_of(sum) + value_of(term));
        if (known(sum) && value_of(sum) == 0 && !std::signbit(value_of(sum))) return pending(term);
        return step(ProgramOp::add, sum, term);
    }

    Value add_negated(Value sum, Value term) {
        term = settled(term);
        if (is_pending(sum)) return step(ProgramOp::sum_of_two_negated, pending_[sum & ~kPendingFlag], term);
        if (known(sum) && known(term)) return constant(value_of(sum) + -value_of(term));
        return step(ProgramOp::add_negated, sum, term);
    }

    Value multiply(Value product, Value factor) {
        product = settled(product);
        factor = settled(factor);
        if (known(product) && known(factor)) return constant(value_of(product) * value_of(factor));
        // 1 * f is f to the bit, so a product's first factor needs no step.
        if (known(product) && value_of(product) == 1) return factor;
        return step(ProgramOp::multiply, product, factor);
    }

    Value divide(Value product, Value divisor) {
        product = settled(product);
        divisor = settled(divisor);
        if (known(divisor) && value_of(divisor) != 0) {
            // The reducer multiplies by the reciprocal; a constant's reciprocal is one now.
            return multiply(product, constant(1 / value_of(divisor)));
        }
        if (known(product) && known(divisor) && value_of(product) != 0) {
            std::uint8_t flag = 0;
            return constant(divide_step(value_of(product), value_of(divisor), flag));
        }
        may_be_indefinite_ = true;
        return step(ProgramOp::divide, product, divisor);
    }

    Value power(Value base, Value exponent, bool variable) {
        base = settled(base);
        exponent = settled(exponent);
        if (known(exponent) && !variable && is_integer_exponent(value_of(exponent))) {
            // The sign rule cannot refuse this exponent; only an earlier raised flag can stop the step.
            if (may_be_indefinite_) return step(ProgramOp::power, base, exponent);
            if (known(base)) return constant(raise(value_of(base), value_of(exponent)));
            if (value_of(exponent) == 2) return step(ProgramOp::square, base, base);
            return step(ProgramOp::power_integer, base, exponent);
        }
        if (known(base) && known(exponent) && !may_be_indefinite_ && value_of(base) > 0) {
            return constant(raise(value_of(base), value_of(exponent)));
        }
        may_be_indefinite_ = true;
        return step(variable ? ProgramOp::power_variable : ProgramOp::power, base, exponent);
    }

    Value factorial(Value operand) {
        operand = settled(operand);
        if (known(operand)) return constant(factorial_by_product(value_of(operand)));
        return step(ProgramOp::factorial, operand, operand);
    }

    Value function(char code, Value argument) {
        argument = settled(argument);
        if (known(argument) && code != 'L') {  // the log factor may change after compiling
            std::uint8_t flag = 0;
            double value = function_step(code, value_of(argument), 1, flag);
            if (flag == 0) return constant(value);
        }
        if (raises_flag(code)) may_be_indefinite_ = true;
        return step(function_op(code), argument, argument);
    }

    // Lays the values out (x, y, constants, steps) and turns the references into indices.
    bool finish(Value result) {
        result = settled(result);
        if (full_ || kFirstConstant + constant_count_ + step_count_ > kProgramValueCapacity) return false;
        const int first_step_value = kFirstConstant + constant_count_;
        auto index = [&](Value v) {
            return static_cast<std::uint16_t>(is_step(v) ? first_step_value + (v & ~kStepFlag) : v);
        };
        for (int i = 0; i < step_count_; ++i) {
            program_.steps[i].a = index(program_.steps[i].a);
            program_.steps[i].b = index(program_.steps[i].b);
        }
        for (int i = 0; i < constant_count_; ++i) program_.values[kFirstConstant + i] = constants_[i];
        program_.step_count = static_cast<std::uint16_t>(step_count_);
        program_.first_step_value = static_cast<std::uint16_t>(first_step_value);
        program_.result = index(result);
        return true;
    }

private:
    bool known(Value v) const { return !is_step(v) && !is_pending(v) && v >= kFirstConstant; }
    double value_of(Value v) const { return constants_[v - kFirstConstant]; }

    // A sum 0 + term that waits for its next term.
    Value pending(Value term) {
        if (pending_count_ == kProgramStepCapacity) {
            full_ = true;
            return kX;
        }
        pending_[pending_count_] = term;
        return static_cast<Value>(kPendingFlag | pending_count_++);
    }

    // A waiting sum used as anything but a sum gets its own step.
    Value settled(Value v) {
        if (!is_pending(v)) return v;
        return step(ProgramOp::add, zero(), pending_[v & ~kPendingFlag]);
    }

    Value step(ProgramOp op, Value a, Value b) {
        if (step_count_ == kProgramStepCapacity) {
            full_ = true;
            return kX;
        }
        program_.steps[step_count_] = {op, a, b};
        return static_cast<Value>(kStepFlag | step_count_++);
    }

    FormulaProgram& program_;
    double constants_[kProgramValueCapacity] = {};
    int constant_count_ = 0;
    int step_count_ = 0;
    Value pending_[kProgramStepCapacity] = {};
    int pending_count_ = 0;
    bool may_be_indefinite_ = false;  // some step recorded so far can raise the flag
    bool full_ = false;
};

// n! for 0 <= n <= 170, multiplied up exactly as the reducer does.
const std::array<double, 171>& factorial_table() {
    static const std::array<double, 171> table = [] {
        std::array<double, 171> t{};
        for (int n = 0; n <= 170; ++n) t[static_cast<std::size_t>(n)] = factorial_by_product(n);
        return t;
    }();
    return table;
}

double factorial_from_table(double operand) {
    double n = std::trunc(operand);
    if (n > 170) return HUGE_VAL;
    if (!(n >= 2)) return 1;  // below 2, and not a number
    return factorial_table()[static_cast<std::size_t>(n)];
}

}  // namespace

void record_program(FormulaSlot& slot) {
    FormulaProgram& program = slot.program;
    program.recorded = false;
    char text[kSlotCapacity];
    std::memcpy(text, slot.text, sizeof text);
    text[kSlotCapacity - 1] = '\0';
    int length = static_cast<int>(std::strlen(text));
    int limit = slot.length < length ? slot.length : length;
    if (limit < 0) limit = 0;

    ProgramRecorder recorder(program);
    ValueRef work[kSlotCapacity];
    const ValueRef zero = recorder.zero();  // the work values start at 0, as compile leaves them
    for (ValueRef& w : work) w = zero;
    BracketReduction<ProgramRecorder> reduction{recorder, text, slot.text, slot.constant_values, work, limit};
    program.recorded = recorder.finish(reduction.run());
    factorial_table();  // built here, not in the middle of a run
}

double run_program(FormulaProgram& program, double x, double y, double log_factor, std::uint8_t& indefinite) {
    double* v = program.values;
    v[0] = x;
    v[1] = y;
    double* out = v + program.first_step_value;
    std::uint8_t flag = 0;
    const ProgramStep* steps = program.steps;
    for (int i = 0, n = program.step_count; i < n; ++i) {
        const ProgramStep& s = steps[i];
        const double a = v[s.a];
        double r;
        switch (s.op) {
            case ProgramOp::add: r = a + v[s.b]; break;
            case ProgramOp::add_negated: r = a + -v[s.b]; break;
            case ProgramOp::sum_of_two: r = (0.0 + a) + v[s.b]; break;
            case ProgramOp::sum_of_two_negated: r = (0.0 + a) + -v[s.b]; break;
            case ProgramOp::multiply: r = a * v[s.b]; break;
            case ProgramOp::divide: r = divide_step(a, v[s.b], flag); break;
            case ProgramOp::square: r = a * a; break;
            case ProgramOp::power_integer: r = std::pow(a, v[s.b]); break;
            case ProgramOp::power: r = power_step(a, v[s.b], false, flag); break;
            case ProgramOp::power_variable: r = power_step(a, v[s.b], true, flag); break;
            case ProgramOp::factorial: r = factorial_from_table(a); break;
            case ProgramOp::sin: r = std::sin(a); break;
            case ProgramOp::cos: r = std::cos(a); break;
            case ProgramOp::tan: r = std::tan(a); break;
            case ProgramOp::atan: r = std::atan(a); break;
            case ProgramOp::asin: r = function_step('S', a, log_factor, flag); break;
            case ProgramOp::acos: r = function_step('C', a, log_factor, flag); break;
            case ProgramOp::ln: r = function_step('l', a, log_factor, flag); break;
            case ProgramOp::log: r = function_step('L', a, log_factor, flag); break;
            case ProgramOp::sqrt: r = function_step('q', a, log_factor, flag); break;
            default: r = 0; break;
        }
        out[i] = r;
    }
    indefinite = flag;
    return v[program.result];
}

namespace {

// One step over the points of a block: r[k] = op(a[k], b[k]). A step's row is never one it
// reads, so the loops vectorize.
template <typename Op>
inline void each_point(int n, double* __restrict r, const double* __restrict a, const double* __restrict b, Op op) {
    for (int k = 0; k < n; ++k) r[k] = op(a[k], b[k]);
}

// The same for a power step, which reads the flag its point has so far and may raise it.
template <typename Op>
inline void each_point_flagged(int n, double* __restrict r, const double* __restrict a, const double* __restrict b,
                               std::uint8_t* __restrict flag, Op op) {
    for (int k = 0; k < n; ++k) r[k] = op(a[k], b[k], flag[k]);
}

// The steps of a program over one block of n <= kBlockPoints points. `rows` holds a row
// per value: the constants already spread over their rows, the steps' rows written here;
// x and y are read where the caller keeps them.
void run_steps_on_block(const FormulaProgram& program, double* rows, const double* xs, const double* ys, int n,
                        double log_factor, double* values, std::uint8_t* indefinite) {
    auto row = [&](std::uint16_t v) -> const double* {
        if (v == 0) return xs;
        if (v == 1) return ys;
        return rows + static_cast<std::size_t>(v) * kBlockPoints;
    };
    std::uint8_t flag[kBlockPoints] = {};
    double* out = rows + static_cast<std::size_t>(program.first_step_value) * kBlockPoints;
    for (int i = 0, steps = program.step_count; i < steps; ++i, out += kBlockPoints) {
        const ProgramStep& s = program.steps[i];
        const double* a = row(s.a);
        const double* b = row(s.b);
        switch (s.op) {
            case ProgramOp::add: each_point(n, out, a, b, [](double p, double q) { return p + q; }); break;
            case ProgramOp::add_negated: each_point(n, out, a, b, [](double p, double q) { return p + -q; }); break;
            case ProgramOp::sum_of_two:
                each_point(n, out, a, b, [](double p, double q) { return (0.0 + p) + q; });
                break;
            case ProgramOp::sum_of_two_negated:
                each_point(n, out, a, b, [](double p, double q) { return (0.0 + p) + -q; });
                break;
            case ProgramOp::multiply: each_point(n, out, a, b, [](double p, double q) { return p * q; }); break;
            case ProgramOp::divide:
                // divide_step in two passes, so that the first vectorizes: the reciprocal's
                // product everywhere, then the points whose divisor is exactly 0.
                each_point(n, out, a, b, [](double p, double q) { return p * (1 / q); });
                for (int k = 0; k < n; ++k) {
                    if (b[k] == 0) out[k] = divide_step(a[k], b[k], flag[k]);
                }
                break;
            case ProgramOp::square: each_point(n, out, a, a, [](double p, double) { return p * p; }); break;
            case ProgramOp::power_integer:
                each_point(n, out, a, b, [](double p, double q) { return std::pow(p, q); });
                break;
            case ProgramOp::power:
                each_point_flagged(n, out, a, b, flag,
                                   [](double p, double q, std::uint8_t& f) { return power_step(p, q, false, f); });
                break;
            case ProgramOp::power_variable:
                each_point_flagged(n, out, a, b, flag,
                                   [](double p, double q, std::uint8_t& f) { return power_step(p, q, true, f); });
                break;
            case ProgramOp::factorial:
                each_point(n, out, a, a, [](double p, double) { return factorial_from_table(p); });
                break;
            case ProgramOp::sin: each_point(n, out, a, a, [](double p, double) { return std::sin(p); }); break;
            case ProgramOp::cos: each_point(n, out, a, a, [](double p, double) { return std::cos(p); }); break;
            case ProgramOp::tan: each_point(n, out, a, a, [](double p, double) { return std::tan(p); }); break;
            case ProgramOp::atan: each_point(n, out, a, a, [](double p, double) { return std::atan(p); }); break;
            case ProgramOp::asin:
            case ProgramOp::acos:
            case ProgramOp::ln:
            case ProgramOp::log:
            case ProgramOp::sqrt: {
                const char code = s.op == ProgramOp::asin   ? 'S'
                                  : s.op == ProgramOp::acos ? 'C'
                                  : s.op == ProgramOp::ln   ? 'l'
                                  : s.op == ProgramOp::log  ? 'L'
                                                            : 'q';
                for (int k = 0; k < n; ++k) out[k] = function_step(code, a[k], log_factor, flag[k]);
                break;
            }
            default:
                for (int k = 0; k < n; ++k) out[k] = 0;
                break;
        }
    }
    const double* result = row(program.result);
    for (int k = 0; k < n; ++k) {
        values[k] = result[k];
        indefinite[k] = flag[k];
    }
}

}  // namespace

void run_program_block(const FormulaProgram& program, ProgramBlockRoom& room, const double* xs, const double* ys,
                       int count, double log_factor, double* values, std::uint8_t* indefinite) {
    const std::size_t row_count = static_cast<std::size_t>(program.first_step_value) + program.step_count;
    if (room.rows.size() < row_count * kBlockPoints) room.rows.resize(row_count * kBlockPoints);
    double* rows = room.rows.data();
    for (std::uint16_t v = 2; v < program.first_step_value; ++v) {
        double* constant = rows + static_cast<std::size_t>(v) * kBlockPoints;
        for (int k = 0; k < kBlockPoints; ++k) constant[k] = program.values[v];
    }
    for (int first = 0; first < count; first += kBlockPoints) {
        const int n = count - first < kBlockPoints ? count - first : kBlockPoints;
        run_steps_on_block(program, rows, xs + first, ys + first, n, log_factor, values + first, indefinite + first);
    }
}
