#ifndef VIEW2D_DISPLAY_ORDER_H
#define VIEW2D_DISPLAY_ORDER_H

// A new display order of the 2D curves as the 2D customization dialog builds it: the user
// clicks the curves in the order they are to be drawn, first to last. Each clicked curve
// takes the next place; the curves not clicked yet are numbered to follow in the fixed
// order second function, derivative, integral curve, function. Once a single curve is left
// unclicked its place is the last, and nothing more can be clicked.

#include <array>

// The curves of the display order, in the fixed order of the renumbering; kOrderLetters
// gives each one's letter in GraphView::display_order.
enum OrderCurve : int { kOrderSecondFunction = 0, kOrderDerivative = 1, kOrderIntegral = 2, kOrderFunction = 3 };
inline constexpr char kOrderLetters[4] = {'F', 'd', 'i', 'f'};

class DisplayOrderChoice {
public:
    // Starts from the current display order (up to four letters, an empty place ends it)
    // and the curves present.
    DisplayOrderChoice(const char* display_order, const std::array<bool, 4>& present);

    // The curve takes the next place; nothing happens when it cannot be clicked.
    void click(OrderCurve curve);
    // Back to the current order, nothing clicked.
    void reset();
    // Writes each present curve's letter at the place shown for it (1 to 4); the other
    // places of `display_order` keep their letters.
    void apply(char* display_order) const;

    // The place shown beside a curve's button, 1-based; 0 for an absent curve (a space).
    int place(OrderCurve curve) const { return place_[curve]; }
    bool clickable(OrderCurve curve) const;
    // With the function alone, the order cannot change.
    bool can_change() const { return present_count_ > 1; }

private:
    char current_[4] = {};
    std::array<bool, 4> present_{};
    std::array<bool, 4> clicked_{};
    std::array<int, 4> place_{};
    int present_count_ = 0;
    int clicked_count_ = 0;
};

#endif
