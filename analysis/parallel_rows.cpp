#include "analysis/parallel_rows.h"

#include <sched.h>

int process_cpu_count() {
    // The affinity mask of the calling thread, which the row threads it starts inherit: under
    // `taskset -c 0,1` that is two CPUs however many the machine has. The mask is asked for
    // in growing sizes, as a machine may have more CPUs than a cpu_set_t holds.
    for (int cpus = 1024; cpus <= 1 << 16; cpus *= 4) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (set == nullptr) break;
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const bool known = sched_getaffinity(0, size, set) == 0;
        const int count = known ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (count > 0) return count;
        if (known) break;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 1 : static_cast<int>(std::min<unsigned>(cores, 1u << 16));
}

int row_thread_count(int requested) {
    if (requested > 0) return std::min(requested, kMostRowThreads);
    return std::min(process_cpu_count(), kMostRowThreads);
}

int row_thread_count_for(int requested, long long points) {
    const int threads = row_thread_count(requested);
    if (requested > 0) return threads;
    const long long by_work = std::max(1LL, points / kPointsPerRowThread);
    return static_cast<int>(std::min<long long>(threads, by_work));
}
