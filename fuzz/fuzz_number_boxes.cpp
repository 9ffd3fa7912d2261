// Number boxes and the range readers of the dialogs on arbitrary box texts: read_number_box,
// read_function_range, read_region and read_integral_limits, and the labels and full
// precision texts of what they read. Checks: nothing outside a buffer or undefined in the
// arithmetic, and every answer consistent: an accepted range is usable (numbers, begin
// below end, finite width), accepted limits lie in order inside the graph's range, a
// refusal names one of the reading's boxes and a message, a validation refusal carries
// the store's validation message, and a label fits its 10 characters.
//
// Input: the first byte holds the flags (bit 0: lower limit edited, bit 1: upper limit
// edited, bit 2: labels in PI units); the rest is up to eight box texts separated by
// '\n': X Begin and X End of the Function dialog, the four boxes of the Equation dialog,
// and the Math dialog's lower and upper limit (a missing text is an empty box).

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formula/entry_boxes.h"
#include "formula/formula_store.h"
#include "formula/number_display.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void check_refusal(const FormulaStore& store, const BoxRefusal& refusal, int boxes, const char* reading) {
    if (refusal.accepted()) return;
    if (refusal.box < 0 || refusal.box >= boxes) fail("a refusal names a box the reading does not have", reading);
    if (refusal.validation) {
        const std::string& message = refusal.message;
        const std::string expected = store.validation_message;
        if (message.size() < expected.size() ||
            message.compare(message.size() - expected.size(), expected.size(), expected) != 0)
            fail("a validation refusal without the validation message", message);
    }
}

void check_formats(double value, bool pi_units) {
    char label[11];
    const int length = format_label_units(label, value, pi_units);
    if (length < 0 || length > 10 || static_cast<std::size_t>(length) != std::strlen(label))
        fail("a label longer than 10 characters or of a wrong length", label);
    char text[512];
    format_full_precision(text, sizeof text, value);
    format_pi_units(text, sizeof text, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t flags = data[0];
    std::vector<std::string_view> texts;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    while (texts.size() < 8) {
        const std::size_t line_end = rest.find('\n');
        texts.push_back(rest.substr(0, line_end));
        if (line_end == std::string_view::npos) break;
        rest.remove_prefix(line_end + 1);
    }
    texts.resize(8);

    auto store = std::make_unique<FormulaStore>();
    const bool pi_units = (flags & 4) != 0;

    for (std::string_view text : texts) {
        double value = 0;
        if (read_number_box(*store, text, value)) check_formats(value, pi_units);
    }

    double x_begin = 0, x_end = 0;
    const BoxRefusal function_range = read_function_range(*store, texts[0], texts[1], x_begin, x_end);
    check_refusal(*store, function_range, 2, "read_function_range");
    if (function_range.accepted() && !range_is_usable(x_begin, x_end))
        fail("an accepted function range that is not usable", std::string(texts[0]) + " " + std::string(texts[1]));

    double region[4] = {};
    const std::string_view region_texts[4] = {texts[2], texts[3], texts[4], texts[5]};
    const BoxRefusal region_reading = read_region(*store, region_texts, region);
    check_refusal(*store, region_reading, 4, "read_region");
    if (region_reading.accepted() && (!range_is_usable(region[0], region[1]) || !range_is_usable(region[2], region[3])))
        fail("an accepted region that is not usable", "read_region");

    // The limits as the Math dialog proposes them, the graph's own range, unless edited.
    if (function_range.accepted()) {
        double a = x_begin, b = x_end;
        const LimitBoxes boxes{texts[6], texts[7], (flags & 1) != 0, (flags & 2) != 0};
        const BoxRefusal limits = read_integral_limits(*store, boxes, x_begin, x_end, a, b);
        check_refusal(*store, limits, 2, "read_integral_limits");
        if (limits.accepted() && !(x_begin <= a && a < b && b <= x_end))
            fail("accepted limits outside the range or out of order",
                 std::string(texts[6]) + " " + std::string(texts[7]));
        if (limits.accepted()) {
            check_formats(a, pi_units);
            check_formats(b, pi_units);
        }
    }
    return 0;
}
