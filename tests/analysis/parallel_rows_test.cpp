// The row threads: how many a grid gets.

#include "analysis/parallel_rows.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>
#include <vector>

namespace {

// The CPUs of the calling thread's affinity mask.
std::vector<int> allowed_cpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

bool restrict_to(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

TEST(RowThreads, CountTheCpusOfTheAffinityMaskNotTheMachines) {
    const std::vector<int> all = allowed_cpus();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(process_cpu_count(), static_cast<int>(all.size()));
    // Masks of one and two CPUs (as under `taskset -c 0` and `taskset -c 0,1`), set on a
    // thread of the test's own and given back before it ends; a thread started from there
    // inherits the mask and counts the same.
    std::thread restricted([&] {
        for (std::size_t size : {std::size_t{1}, std::size_t{2}}) {
            if (size > all.size()) continue;
            const std::vector<int> some(all.begin(), all.begin() + static_cast<long>(size));
            ASSERT_TRUE(restrict_to(some));
            EXPECT_EQ(row_thread_count(), static_cast<int>(size));
            int in_child = 0;
            std::thread([&] { in_child = row_thread_count(); }).join();
            EXPECT_EQ(in_child, static_cast<int>(size));
            // A count asked for is kept whatever the mask.
            EXPECT_EQ(row_thread_count(3), 3);
            EXPECT_EQ(row_thread_count(1000), kMostRowThreads);
        }
        EXPECT_TRUE(restrict_to(all));
        EXPECT_EQ(row_thread_count(), std::min(static_cast<int>(all.size()), kMostRowThreads));
    });
    restricted.join();
    EXPECT_EQ(allowed_cpus(), all);
}

TEST(RowThreads, ASmallGridGetsFewerThreads) {
    // One thread per kPointsPerRowThread points at most, at least one; a count asked for
    // stands.
    const int cpus = row_thread_count();
    EXPECT_EQ(row_thread_count_for(0, 101 * 101), 1);  // the default surface
    EXPECT_EQ(row_thread_count_for(0, 0), 1);
    EXPECT_EQ(row_thread_count_for(0, 3 * kPointsPerRowThread), std::min(cpus, 3));
    EXPECT_EQ(row_thread_count_for(0, 2001LL * 2001),
              std::min(cpus, static_cast<int>(2001LL * 2001 / kPointsPerRowThread)));
    EXPECT_EQ(row_thread_count_for(5, 10), 5);
}

}  // namespace
