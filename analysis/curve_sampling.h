#ifndef ANALYSIS_CURVE_SAMPLING_H
#define ANALYSIS_CURVE_SAMPLING_H

// Sampling a 2D function over [X Begin, X End] into its point array.
//
// Every sample is stored as defined or undefined, and the array is enriched where a plain
// grid would draw the curve wrongly:
// - at the border of an undefined stretch the last (or first) defined x is searched for
//   and added (the border search), so ln(x) starts right at 0 and Sqr(1-x^2) reaches -1 and 1;
// - where the curve turns between samples, the turning point is bracketed from both sides
//   (the left and the right turning search) and added, so extreme values are exact to
//   near machine precision and carry a maximum or minimum mark;
// - where the two refined neighbours of a turn differ wildly (a pole), both are marked as
//   a jump pair, so the curve is not drawn across it.
// Ranges narrower than the resolution of X End are sampled plainly, one point per step
// that X can take.

#include <cstdint>

#include "analysis/curve_data.h"
#include "analysis/progress.h"
#include "formula/display_settings.h"
#include "formula/formula_store.h"

// Samples the current function (the second function while g_second_function_flag is set,
// else the first) over curves.x_begin .. x_end with curves.sample_count samples into its
// array, and sets that function's point count and y range (defined points only; ymin >
// ymax when none is defined). A first-function run also sets the defined range and clears
// the Math dialog's edited-limit flags. The array is grown when a run needs more than its
// records, so no point is ever dropped.
//
// Runs on the sampling worker. The store's stop flag, set from any thread, ends the run at
// the next sample with false. The array is then partly overwritten and the point count is
// left as it was: the 2D dialog discards the first function (count 0) when it learns of
// the stop; a stopped second-function run frees the second function's array (count 0)
// and clears the second-function flag itself.
bool sample_curve(FormulaStore& store, CurveData& curves, const ProgressSink& sink);

// After a finished run, on the user-interface thread (the main window reads these at any
// time): PI units of x and y off, grid labels and grid tooltips back on, and the Y grid
// step back to not chosen.
void reset_view_state_after_sampling(PiUnitSettings& pi_units = g_pi_units, GridSettings& grid = g_grid);

// The margin by which a refined turning value must exceed (or fall below) the sample before
// it to be marked as a maximum (minimum). That sample lies within two sample steps of the
// turn, so the difference shrinks with the square of the spacing: 1e-8 at 10000 samples.
double extremum_margin(std::int32_t sample_count);

// The building blocks of sample_curve, one call each; they work on the sampling state in
// the store and evaluate `slot`.
inline constexpr int kBorderSearchCalls = 501;
inline constexpr int kTurningSearchCalls = 11;

// The scans of the searches take 50 steps across their bracket, the last one landing on the
// far end itself, so that end is always looked at however the steps round.
//
// Narrows [border_left, border_right] around the place where the function becomes
// undefined (looking_for_undefined) or defined; the right end must already be so. Returns
// the value at the end that keeps the defined side (left, resp. right).
double border_search(FormulaStore& store, FormulaSlot& slot, bool looking_for_undefined);

// Narrow the turning bracket [turn_left, turn_right] with its candidate turn_candidate by
// a factor of 25, scanning from the left (the direction before the turn is
// direction_before_turn) or from the right. False when another call cannot help.
bool left_turning_search(FormulaStore& store, FormulaSlot& slot);
bool right_turning_search(FormulaStore& store, FormulaSlot& slot);

inline constexpr std::uint8_t kFalling = 0;
inline constexpr std::uint8_t kRising = 1;

#endif
