#ifndef FORMULA_ENTRY_BOXES_H
#define FORMULA_ENTRY_BOXES_H

// The range boxes of the entry dialogs and the Math dialog's limit boxes, read and checked
// in one place: every dialog and every quorvane-cli verb takes its ranges through these
// readers, so they accept and refuse the same texts with the same messages.

#include <string>
#include <string_view>

struct FormulaStore;

// A box text as the box holds it, spaces removed, into `out` (room for 100 characters).
// A text no box can hold (more than 99 characters, or a NUL inside) is refused with the
// validation message "INVALID ENTRY" rather than cut short.
bool take_box_text(FormulaStore& store, std::string_view typed, char* out);

// A range is usable when both ends are numbers, the begin lies below the end and the
// width is finite, so that a sample step can be taken across it.
bool range_is_usable(double begin, double end);

// What a reading found. An accepted reading has an empty message; a refused one names
// the box that gets the focus and the message to show. `validation` tells a box whose
// text failed validation (the dialogs offer Help on those) from a refused value.
struct BoxRefusal {
    int box = 0;
    bool validation = false;
    std::string message;
    bool accepted() const { return message.empty(); }
};

// The ranges are checked in this order, each refusal saying what is wrong: each end a
// finite number (171! is infinite, 171!-171! not a number), the begin below the end, and
// a finite width.

// The Function dialog's X Begin (box 0) and X End (box 1).
BoxRefusal read_function_range(FormulaStore& store, std::string_view begin_text, std::string_view end_text,
                               double& begin, double& end);

// The Equation and ThreeD Function dialog's X Begin, X End, Y Begin and Y End (boxes 0 to
// 3, in that order): the four boxes first, then the x range, then the y range.
BoxRefusal read_region(FormulaStore& store, const std::string_view texts[4], double ranges[4]);

// The Math dialog's integral limits, lower (box 0) and upper (box 1), finite, inside the
// graph's [x_begin, x_end] and in order. A box's value replaces its limit only when the user has
// edited it; otherwise the limit keeps its full precision (the box shows it rounded).
struct LimitBoxes {
    std::string_view lower_text, upper_text;
    bool lower_edited = true, upper_edited = true;
};
BoxRefusal read_integral_limits(FormulaStore& store, const LimitBoxes& boxes, double x_begin, double x_end, double& a,
                                double& b);

#endif
