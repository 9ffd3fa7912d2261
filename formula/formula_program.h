#ifndef FORMULA_FORMULA_PROGRAM_H
#define FORMULA_FORMULA_PROGRAM_H

// The compiled program of a slot: the reduction the bracket reducer performs for that
// formula, recorded once by compile as a flat list of steps over a small value array. Each
// step is one operation of the reducer (a term added, a factor multiplied in, a divisor, a
// power step, a factorial, a function letter), in the order the reducer takes it, so
// running the program gives the very doubles and the very indefinite flag that reducing
// the text gives, without scanning or copying any text.
//
// Values: 0 is x, 1 is y, then the constants, then one value per step. A step reads one or
// two values and writes its own. A bracket of constants is reduced once while recording
// and becomes a constant; the steps that would raise the indefinite flag, and the log
// letter (whose factor may change after compiling), are always run.

#include <cstdint>
#include <vector>

inline constexpr int kProgramStepCapacity = 256;
inline constexpr int kProgramValueCapacity = 384;

enum class ProgramOp : std::uint8_t {
    add,                 // a + b
    add_negated,         // a + -b
    sum_of_two,          // (0 + a) + b: the first two terms of a sum, which starts from 0
    sum_of_two_negated,  // (0 + a) + -b
    multiply,            // a * b
    divide,              // a times the divisor b, with the division-by-zero rules
    square,              // a * a: an integer exponent 2 while the flag is known to be clear
    power_integer,       // pow(a, b): a constant integer exponent while the flag is known to be clear
    power,               // a ^ b with the sign rules and the flag check, b written without x or y
    power_variable,      // the same, b written with x or y
    factorial,
    sin,
    cos,
    tan,
    atan,
    asin,
    acos,
    ln,
    log,
    sqrt,
};

struct ProgramStep {
    ProgramOp op;
    std::uint16_t a;
    std::uint16_t b;
};

struct FormulaProgram {
    bool recorded = false;  // false until compile records it, and again after a new validation
    std::uint16_t step_count = 0;
    std::uint16_t first_step_value = 2;  // the value written by step 0
    std::uint16_t result = 0;            // the value that is the formula's
    ProgramStep steps[kProgramStepCapacity] = {};
    double values[kProgramValueCapacity] = {};
};

struct FormulaSlot;

// Records the program of a freshly compiled slot (bracketed, constants extracted). A
// formula too long for the program's room is left unrecorded; it is then reduced as text.
void record_program(FormulaSlot& slot);

// Runs a recorded program at x and y. The indefinite flag is cleared first and holds the
// outcome; the program's values are overwritten, so a program must never run on two
// threads at once (each thread works on its own copy of the slot).
double run_program(FormulaProgram& program, double x, double y, double log_factor, std::uint8_t& indefinite);

// Running a program over a block of points: each step is taken for every point of the block
// before the next step, so the step dispatch is paid once a block instead of once a point,
// and the arithmetic steps run as vector loops. Every value and every indefinite flag is the
// one run_program gives at that point, bit for bit: the same operations on the same doubles,
// the flag kept per point (a power step reads the flag its own point has so far).
inline constexpr int kBlockPoints = 64;

// The room a block run works in: one row of kBlockPoints doubles for every value of the
// program. Each thread keeps its own; it grows on first use and then allocates no more.
struct ProgramBlockRoom {
    std::vector<double> rows;
};

// Runs a recorded program at the points (xs[k], ys[k]) for k < count, any count (taken
// kBlockPoints at a time): values[k] and indefinite[k] are the outcome at point k. The
// program itself is only read, so the slot's own evaluation may go on beside it on the
// same thread.
void run_program_block(const FormulaProgram& program, ProgramBlockRoom& room, const double* xs, const double* ys,
                       int count, double log_factor, double* values, std::uint8_t* indefinite);

#endif
