#ifndef FORMULA_FLAG_H
#define FORMULA_FLAG_H

#include <atomic>
#include <cstdint>

// A one-byte switch shared between the user-interface thread and a worker (stop,
// running and cancel flags). Copying a structure that holds one copies its value.
class AtomicFlag {
public:
    AtomicFlag(std::uint8_t value = 0) : value_(value) {}
    AtomicFlag(const AtomicFlag& other) : value_(other.get()) {}
    AtomicFlag& operator=(const AtomicFlag& other) {
        set(other.get());
        return *this;
    }
    AtomicFlag& operator=(std::uint8_t value) {
        set(value);
        return *this;
    }

    std::uint8_t get() const { return value_.load(std::memory_order_acquire); }
    void set(std::uint8_t value) { value_.store(value, std::memory_order_release); }
    operator bool() const { return get() != 0; }

private:
    std::atomic<std::uint8_t> value_;
};

#endif
