/*
 * Keeps one place number per curve: reset derives the numbers from a copy of the order passed in,
 * click renumbers them, and apply turns them back into letters. The caller's order changes only in
 * apply.
 */
#include "view2d/display_order.h"

DisplayOrderChoice::DisplayOrderChoice(const char* display_order, const std::array<bool, 4>& present)
    : present_(present) {
    for (int i = 0; i < 4 && display_order[i] != 0; ++i) current_[i] = display_order[i];
    for (bool p : present_) present_count_ += p ? 1 : 0;
    reset();
}

void DisplayOrderChoice::reset() {
    clicked_ = {};
    clicked_count_ = 0;
    for (int curve = 0; curve < 4; ++curve) {
        place_[curve] = 0;
        if (!present_[curve]) continue;
        for (int i = 0; i < 4; ++i) {
            if (current_[i] == kOrderLetters[curve]) {
                place_[curve] = i + 1;
                break;
            }
        }
    }
}

bool DisplayOrderChoice::clickable(OrderCurve curve) const {
    return present_[curve] && !clicked_[curve] && present_count_ - clicked_count_ > 1;
}

void DisplayOrderChoice::click(OrderCurve curve) {
    if (!clickable(curve)) return;
    clicked_[curve] = true;
    place_[curve] = ++clicked_count_;
    int next = clicked_count_;
    // With all four curves present, clicking the function gives places function 1, second function
    // 2, derivative 3, integral 4; clicking the derivative next moves it to 2 and the second
    // function to 3.
    for (int other = 0; other < 4; ++other) {
        if (present_[other] && !clicked_[other]) place_[other] = ++next;
    }
}

void DisplayOrderChoice::apply(char* display_order) const {
    for (int curve = 0; curve < 4; ++curve) {
        if (present_[curve] && place_[curve] >= 1) display_order[place_[curve] - 1] = kOrderLetters[curve];
    }
}
