#ifndef CLI_CLI_OUTPUT_H
#define CLI_CLI_OUTPUT_H

// The point lines of `sample` and `solve`: fields formatted straight into one reused buffer
// that goes to standard output in large writes, so 400000 lines cost no allocation and no
// small write each.

#include <cstddef>
#include <cstdio>

class CliOutput {
public:
    explicit CliOutput(std::FILE* out = stdout) : out_(out) {}
    ~CliOutput() { flush(); }
    CliOutput(const CliOutput&) = delete;
    CliOutput& operator=(const CliOutput&) = delete;

    void number(double value);  // "%.17g", as cli_number
    void integer(int value);
    void character(char c);
    void flush();

private:
    // The longest field: a "%.17g" number or an int, with room to spare.
    static constexpr std::size_t kLongestField = 64;
    void make_room();

    std::FILE* out_;
    char buffer_[1 << 16];
    std::size_t used_ = 0;
};

#endif
