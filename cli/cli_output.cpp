/*
 * Appends each field to one buffer and writes it out first when fewer than 64 of its 65536 bytes
 * remain, so fields reach the stream whole and in call order.
 */
#include "cli/cli_output.h"

#include <charconv>

#include "formula/c_format.h"

void CliOutput::make_room() {
    if (used_ + kLongestField > sizeof buffer_) flush();
}

void CliOutput::number(double value) {
    make_room();
    used_ += static_cast<std::size_t>(format_general17(buffer_ + used_, kLongestField, value));
}

void CliOutput::integer(int value) {
    make_room();
    used_ =
        static_cast<std::size_t>(std::to_chars(buffer_ + used_, buffer_ + used_ + kLongestField, value).ptr - buffer_);
}

void CliOutput::character(char c) {
    make_room();
    buffer_[used_++] = c;
}

void CliOutput::flush() {
    if (used_ > 0) std::fwrite(buffer_, 1, used_, out_);
    used_ = 0;
}
