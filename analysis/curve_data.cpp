/*
 * Replaces or frees the two functions' point arrays, zeroing the matching count each time so that
 * it cannot describe discarded records.
 */
#include "analysis/curve_data.h"

#include <cstddef>

CurveData g_curves;

namespace {

std::size_t records_for(std::int32_t sample_count) {
    // Zero or negative counts still give 2 records, so the empty() test below means "not
    // allocated".
    return 2 * static_cast<std::size_t>(sample_count > 0 ? sample_count : 1);
}

}  // namespace

void allocate_curve_arrays(CurveData& curves, std::int32_t sample_count) {
    if (sample_count == curves.sample_count && !curves.function.empty()) return;
    curves.sample_count = sample_count;
    std::vector<CurvePoint>(records_for(sample_count)).swap(curves.function);
    curves.function_count = 0;
}

void allocate_second_function_array(CurveData& curves) {
    std::vector<CurvePoint>(records_for(curves.sample_count)).swap(curves.second_function);
    curves.second_function_count = 0;
}

void free_second_function_array(CurveData& curves) {
    // Swapping with an empty temporary releases the memory; clear() would keep the capacity.
    std::vector<CurvePoint>().swap(curves.second_function);
    curves.second_function_count = 0;
}
