#include "platform/thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace {

struct WorkerCount {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

// Never destroyed: a worker still ending while the program exits must not meet a count
// that the exit has already torn down.
WorkerCount& workers() {
    static WorkerCount& count = *new WorkerCount;
    return count;
}

std::thread::id& interface_thread() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

}  // namespace

void start_worker(std::function<void()> body) {
    WorkerCount& count = workers();
    {
        std::lock_guard lock(count.mutex);
        ++count.running;
    }
    std::thread([body = std::move(body)]() mutable {
        body();
        body = nullptr;  // its captures are gone before anyone is told the worker ended
        WorkerCount& done = workers();
        std::lock_guard lock(done.mutex);
        --done.running;
        done.ended.notify_all();
    }).detach();
}

void wait_for_workers() {
    WorkerCount& count = workers();
    std::unique_lock lock(count.mutex);
    count.ended.wait(lock, [&] { return count.running == 0; });
}

int running_workers() {
    WorkerCount& count = workers();
    std::lock_guard lock(count.mutex);
    return count.running;
}

void mark_user_interface_thread() { interface_thread() = std::this_thread::get_id(); }

bool on_user_interface_thread() { return std::this_thread::get_id() == interface_thread(); }
