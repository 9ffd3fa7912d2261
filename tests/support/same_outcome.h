#ifndef TESTS_SUPPORT_SAME_OUTCOME_H
#define TESTS_SUPPORT_SAME_OUTCOME_H

// One evaluation's outcome, and the comparison the recorded program and the text reducer
// must pass: the same bits and the same indefinite flag. The differential test and the
// formula fuzz target share it.

#include <cmath>
#include <cstdint>
#include <cstring>

struct Outcome {
    double value;
    std::uint8_t indefinite;
};

// The same bits, but any two NaNs agree: the compiler keeps no NaN's sign through its
// arithmetic (a sanitizer build turned one path's nan into -nan), and no caller reads it.
inline bool same_outcome(const Outcome& a, const Outcome& b) {
    bool same_value =
        std::memcmp(&a.value, &b.value, sizeof a.value) == 0 || (std::isnan(a.value) && std::isnan(b.value));
    return same_value && a.indefinite == b.indefinite;
}

#endif
