/*
 * The result is at least 1, so contexts sized by it always satisfy run_rows.
 */
#include "analysis/parallel_rows.h"

int row_thread_count(int requested) {
    if (requested > 0) return std::min(requested, kMostRowThreads);
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores <= 1) return 1;
    return static_cast<int>(std::min<unsigned>(cores, kMostRowThreads));
}
