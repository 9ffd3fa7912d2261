#ifndef FORMULA_LOG_BASE_H
#define FORMULA_LOG_BASE_H

struct FormulaStore;

// The Log Base dialog's "Other" box: the text must be a plain decimal number (digits, at
// most one point, a minus sign only first). Returns nullptr when the base was set, or the
// message to show: "ENTER A VALID NUMBER", or "LOG BASE MUST BE A POSITIVE NUMBER" or
// "LOG BASE MUST NOT BE 1" (the base then goes back to 10).
const char* set_log_base_text(FormulaStore& store, const char* text);

#endif
