#ifndef FORMULA_FORMULA_STORE_H
#define FORMULA_FORMULA_STORE_H

// The formula store: the five compiled-formula slots, the validation message, the log
// base, the indefinite and stop flags and the computation settings of the analyses.
//
// A formula goes through remove_spaces -> validate (formula_validation.cpp) -> compile
// (formula_compile.cpp) -> evaluate (formula_evaluate.cpp). The compiled text is still a
// character string; compile also records the reduction of that text as a program of steps
// (formula_program.h), which evaluate runs in the slot's own value array, so a slot must
// never be evaluated by two threads at once.
// Code that evaluates on the user-interface thread while a worker owns g_formula works
// on a copy of the store taken before the worker started.

#include <atomic>
#include <cstdint>

#include "formula/flag.h"
#include "formula/formula_program.h"

// The longest text a box hands to the validator (boxes hold 70 or 99 characters).
inline constexpr int kMaxTypedLength = 99;

// Room in a slot: the bracketing adds at most one pair per operator plus the outer pair,
// so the bracketed form of any 99-character text fits.
inline constexpr int kSlotCapacity = 3 * kMaxTypedLength + 8;

// The validation message holds up to 111 characters.
inline constexpr int kMessageCapacity = 112;

struct FormulaSlot {
    std::int32_t length = 0;                     // text length right after bracketing; scan bound only
    char text[kSlotCapacity] = {};               // compiled text, overwritten and restored by evaluate
    char saved_text[kSlotCapacity] = {};         // copy taken at the start of each evaluation
    double constant_values[kSlotCapacity] = {};  // value of the `k` at each position
    double work_values[kSlotCapacity] = {};      // value of the bracket opened at each position
    FormulaProgram program;                      // the recorded reduction of `text`, run by evaluate
};

enum class SlotId : int { first_function = 0, number = 1, second_function = 2, spare = 3, equation = 4 };

enum class ValidationMode { number, function, second_function, equation };

// The slot that receives the compiled text of a validation mode.
SlotId slot_of_mode(ValidationMode mode);

// Use Prompts lets the letters of a name typed in full go over what its completion
// inserted (complete_prompt): the rest of the name and its "(" still to be typed over
// ("in(" right after "s" became "sin()"), the box position where the next of them would
// be typed, whether one has been typed over already, and the position of a first letter
// kept for now because it may also begin a name of its own ("a" in "tan(a"), -1 none.
// It holds only while the remembered text is `text`, the one it was last updated with.
struct PromptTypeOver {
    char rest[4] = {};
    int at = -1;
    bool started = false;
    int kept = -1;
    char text[kMaxTypedLength + 1] = {};
};

struct FormulaStore {
    FormulaSlot slot_array[5];  // not "slots": Qt keeps that word

    // Equation grid and its precision exponent (the solver works to 1e-N).
    std::int32_t equation_points_x = 500;
    std::int32_t equation_points_y = 500;
    std::int32_t precision_exponent = 5;
    // The Equation Solutions dialog's own precision exponent, set to the equation's on opening.
    std::int32_t solutions_precision_exponent = 5;
    // 3D surface grid.
    std::int32_t surface_points_x = 100;
    std::int32_t surface_points_y = 100;

    // 2D sampling state, used only while a sampling runs.
    std::uint8_t direction_before_turn = 0;
    double turn_left = 0, turn_right = 0, turn_candidate = 0;  // bracket of the turning search
    double border_left = 0, border_right = 0;                  // bracket of the border search
    std::int32_t border_tolerance = 10;                        // T, set by the 2D dialog before each run
    std::int32_t keep_interval = 10;                           // K, every K-th regular sample is always drawn

    PromptTypeOver type_over;  // the last completion's, for the box being typed in

    char validation_message[kMessageCapacity] = {};
    double log_base = 10;
    double log_factor = 1;  // 1 / log10(log base), always stored together with the base
    std::uint8_t indefinite = 0;
    AtomicFlag stop;  // the Stop button's request to end a running computation

    FormulaSlot& slot(SlotId id) { return slot_array[static_cast<int>(id)]; }
    const FormulaSlot& slot(SlotId id) const { return slot_array[static_cast<int>(id)]; }

    // Validates `text` in place (see formula_validation.cpp). On success the buffer holds
    // the compiled text, which is also copied into the slot of the mode (except under the
    // prompt check, which leaves every slot alone). On failure the validation message
    // names the fault and the slots are unchanged. `text` must have room for 100 chars.
    bool validate(char* text, ValidationMode mode, bool prompt_check = false);

    // Brackets by precedence and extracts the constants of a freshly validated slot, then
    // records its program.
    void compile(SlotId id);

    // Evaluates a compiled slot at x (and y). Without a slot the current 2D function is
    // used: the second function while the second-function flag is set, else the first.
    // The indefinite flag holds the outcome; when set, the returned number is meaningless.
    double evaluate(double x, FormulaSlot* slot = nullptr, double y = 0);
    double evaluate(double x, SlotId id, double y = 0) { return evaluate(x, &slot(id), y); }

    // Sets the log base and its factor together; a base that is not positive is refused
    // (false) and the base goes back to 10.
    bool set_log_base(double base);

    void set_message(const char* message);
};

// Deletes every space character in place; tabs and other blanks stay (and are rejected).
void remove_spaces(char* text);

// Shifts text[position .. length-1] one place right, puts `character` at `position`,
// terminates the text at length + 1 and returns the new length.
int insert_char(FormulaSlot& slot, int position, int length, char character);

void bracket_by_precedence(FormulaSlot& slot);
void extract_constants(FormulaSlot& slot);

// The bracket reducer itself on the slot's text: the reference the recorded program must
// agree with bit for bit (the differential test holds them together).
double reduce_slot_text(FormulaSlot& slot, double x, double y, double log_factor, std::uint8_t& indefinite);

// Evaluates a compiled slot with an explicit log factor and indefinite flag; this is what
// FormulaStore::evaluate runs, and what works on a private copy of a slot. It runs the
// slot's program, or reduces the text where no program is recorded.
inline double evaluate_slot(FormulaSlot& slot, double x, double y, double log_factor, std::uint8_t& indefinite) {
    if (slot.program.recorded) return run_program(slot.program, x, y, log_factor, indefinite);
    return reduce_slot_text(slot, x, y, log_factor, indefinite);
}

// Evaluates a compiled slot at the points (xs[k], ys[k]) for k < count, with the values and
// flags evaluate_slot gives at each of them: through the program a block of points at a
// time (formula_program.h), or point by point where no program is recorded. The grids'
// rows take this path; `room` is the calling thread's own.
inline void evaluate_slot_block(FormulaSlot& slot, ProgramBlockRoom& room, const double* xs, const double* ys,
                                int count, double log_factor, double* values, std::uint8_t* indefinite) {
    if (slot.program.recorded) {
        run_program_block(slot.program, room, xs, ys, count, log_factor, values, indefinite);
        return;
    }
    for (int k = 0; k < count; ++k) values[k] = reduce_slot_text(slot, xs[k], ys[k], log_factor, indefinite[k]);
}

// Use Prompts completion while typing: returns the caret position after a completion
// (apply `remembered` to the box and put the caret there) or a value below 1 (leave the
// box alone). `remembered` is the caller's copy of the box text as of the last change,
// with room for 100 characters. The same return asks the box to take back a character
// typed over a completion: a letter of the completed name or its "(", typed next
// (store.type_over), a "(" typed into the empty brackets right after a function name
// (once), or a ")" typed before a ")" that it would leave unpaired.
int complete_prompt(FormulaStore& store, ValidationMode mode, char* remembered, const char* box_text, bool prompts_on);

// The application's store and the 2D entry state kept beside it.
extern FormulaStore g_formula;
// Set while the second 2D function is the one being entered or processed.
extern AtomicFlag g_second_function_flag;
// The typed (not compiled) texts of the first and second 2D function.
extern char g_first_function_text[kMaxTypedLength + 1];
extern char g_second_function_text[kMaxTypedLength + 1];
// The typed equation or 3D formula, for the view's caption.
extern char g_equation_text[kMaxTypedLength + 1];

#endif
