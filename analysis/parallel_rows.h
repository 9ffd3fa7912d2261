#ifndef ANALYSIS_PARALLEL_ROWS_H
#define ANALYSIS_PARALLEL_ROWS_H

// Splitting the rows of a grid computation (the equation solver, the 3D surface) across
// threads.
//
// The rows 0 .. row_count - 1 are cut into blocks of consecutive rows. Every thread owns
// one context, the caller's per-thread state: its own copy of the formula slot (a slot must
// never be evaluated by two threads at once), its own indefinite flag and whatever it
// collects. A thread takes the next free block and calls the row function for each row of
// the block in increasing order, so a row function that carries state from one row to the
// next (the row above, in the solver) finds the previous row in its context most of the
// time, and must recompute it when the row before was another thread's.
//
// The row function returns false when it noticed the stop request inside the row (it should
// look at `running` at every point, so Stop still ends the work within one row); the helper
// also looks at `running` before every row. Once stopped, every thread ends after its
// current row and run_rows returns false.
//
// Progress: after each finished row, `rows_done` is called with the number of rows finished
// so far, under a lock and in increasing order, from whichever thread finished it (so a
// progress sink must be safe to call from any thread, as the dialogs' sinks that post
// messages are). It is also called with 0 before the first row.
//
// What a context collects is merged by the caller after run_rows returns: the threads have
// ended by then. The caller's thread works as one of the threads.
//
//     std::vector<RowContext> contexts(row_thread_count(requested), RowContext{slot});
//     bool finished = run_rows(rows, contexts,
//         [&](RowContext& c, int row) { return solve_row(c, row); }, running,
//         [&](int done) { report(done); });

#include <algorithm>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "formula/flag.h"

// The number of threads for a grid: `requested` when it is positive (at most
// kMostRowThreads), else the number of CPUs the process may run on (process_cpu_count).
inline constexpr int kMostRowThreads = 256;
int row_thread_count(int requested = 0);

// The number of threads for a grid of `points` evaluations: as row_thread_count, but when
// no count is requested at most one thread per kPointsPerRowThread points, since starting
// and joining a thread costs more than the rows of a small grid (the default 100 x 100
// surface is done on one thread sooner than on all of them).
inline constexpr long long kPointsPerRowThread = 65536;
int row_thread_count_for(int requested, long long points);

// The CPUs the calling thread may run on (its affinity mask, sched_getaffinity), else the
// machine's (std::thread::hardware_concurrency); at least one.
int process_cpu_count();

// Runs row_function(context, row) for every row on contexts.size() threads (one thread per
// context; at least one context). False when `running` was cleared or a row function
// returned false.
template <typename Context, typename RowFunction>
bool run_rows(int row_count, std::vector<Context>& contexts, RowFunction row_function, const AtomicFlag& running,
              const std::function<void(int rows_done)>& rows_done = {}) {
    const int threads = static_cast<int>(contexts.size());
    if (threads == 0) return false;
    // Four blocks per thread: a thread slowed by the rest of the machine leaves its later
    // blocks to the others, while a solver recomputes the row above only once per block.
    const int block_rows = std::max(1, row_count / (threads * 4));
    std::mutex lock;
    int next_row = 0;
    int finished_rows = 0;
    bool stopped = false;

    if (rows_done) rows_done(0);
    auto work = [&](Context& context) {
        for (;;) {
            int first, last;
            {
                std::lock_guard guard(lock);
                if (stopped || next_row >= row_count) return;
                first = next_row;
                last = std::min(row_count, first + block_rows);
                next_row = last;
            }
            for (int row = first; row < last; ++row) {
                bool ok = running && row_function(context, row);
                std::lock_guard guard(lock);
                if (!ok || stopped) {
                    stopped = true;
                    return;
                }
                ++finished_rows;
                if (rows_done) rows_done(finished_rows);
            }
        }
    };

    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads - 1));
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work, std::ref(contexts[static_cast<std::size_t>(t)]));
    work(contexts[0]);
    for (std::thread& helper : helpers) helper.join();
    return !stopped;
}

#endif
