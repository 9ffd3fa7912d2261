// A new display order built by clicking the curves, its renumbering and Reset.

#include "view2d/display_order.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The constants carry the letters of the order strings, so the tables below can list clicks as {i,
// f} next to "ifFd". The loop in places() relies on this fixed order too.
constexpr OrderCurve F = kOrderSecondFunction, d = kOrderDerivative, i = kOrderIntegral, f = kOrderFunction;

// The places shown beside the four buttons (F, d, i, f), and which can be clicked.
std::string places(const DisplayOrderChoice& choice) {
    // Two characters are added per curve: its place, or a blank for place 0 when it is absent,
    // then + or -. With only d and f present the result is " -1+ -2+". One digit is enough because
    // there are at most four places.
    std::string shown;
    for (OrderCurve curve : {F, d, i, f}) {
        shown += choice.place(curve) == 0 ? ' ' : static_cast<char>('0' + choice.place(curve));
        shown += choice.clickable(curve) ? '+' : '-';
    }
    return shown;
}

// Returns what apply makes of a given order string. The buffer holds four letters and a
// terminator, and since it starts zeroed, a shorter order such as "df" stays terminated after the
// copy.
std::string applied(const DisplayOrderChoice& choice, const char* order) {
    char display_order[5] = {};
    for (int k = 0; k < 4 && order[k] != 0; ++k) display_order[k] = order[k];
    choice.apply(display_order);
    return display_order;
}

TEST(DisplayOrderChoice, ClicksTakeTheNextPlaceAndTheRestFollowInTheFixedOrder) {
    struct Case {
        const char* what;
        std::array<bool, 4> present;  // F, d, i, f
        const char* order;
        std::vector<OrderCurve> clicks;
        const char* places;  // place and clickable (+) of F, d, i, f
        const char* result;
    };
    // In "integral first", i takes place 1 and the unclicked F, d and f move to 2, 3 and 4 in the
    // fixed order, giving "2+3+1-4+" and "iFdf". Once a single unclicked curve is left, its place
    // is settled and it stops being clickable, which is why one click decides a pair and three
    // clicks decide all four.
    const Case cases[] = {
        {"function alone", {false, false, false, true}, "f", {}, " - - -1-", "f"},
        {"function alone, a click changes nothing", {false, false, false, true}, "f", {f}, " - - -1-", "f"},
        {"function and derivative as opened", {false, true, false, true}, "df", {}, " -1+ -2+", "df"},
        {"one click on Derivative fixes the order", {false, true, false, true}, "df", {d}, " -1- -2-", "df"},
        {"one click on Function puts it first", {false, true, false, true}, "df", {f}, " -2- -1-", "fd"},
        {"all four as opened", {true, true, true, true}, "Fdif", {}, "1+2+3+4+", "Fdif"},
        {"integral first", {true, true, true, true}, "Fdif", {i}, "2+3+1-4+", "iFdf"},
        {"integral, function", {true, true, true, true}, "Fdif", {i, f}, "3+4+1-2-", "ifFd"},
        {"three clicks leave the last place", {true, true, true, true}, "Fdif", {i, f, d}, "4-3-1-2-", "ifdF"},
        {"a clicked curve cannot be clicked again", {true, true, true, true}, "Fdif", {i, i}, "2+3+1-4+", "iFdf"},
        {"an order changed before is shown", {true, false, false, true}, "fF", {}, "2+ - -1+", "fF"},
        {"second function and function", {true, false, false, true}, "Ff", {f}, "2- - -1-", "fF"},
        {"an absent curve cannot be clicked", {false, true, false, true}, "df", {i}, " -1+ -2+", "df"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayOrderChoice choice(c.order, c.present);
        for (OrderCurve curve : c.clicks) choice.click(curve);
        // The places are checked as well as the applied string, because the string alone can't
        // show whether a further click would be accepted.
        EXPECT_EQ(places(choice), c.places);
        EXPECT_EQ(applied(choice, c.order), c.result);
    }
}

TEST(DisplayOrderChoice, ResetShowsTheCurrentOrderAgain) {
    DisplayOrderChoice choice("Fdif", {true, true, true, true});
    choice.click(f);
    choice.click(i);
    choice.reset();
    EXPECT_EQ(places(choice), "1+2+3+4+");
    EXPECT_EQ(applied(choice, "Fdif"), "Fdif");
    // If reset kept the two earlier clicks, d would get place 3. It gets 1 instead, and F, i and f
    // follow as 2, 3 and 4.
    choice.click(d);  // clicking starts over from the first place
    EXPECT_EQ(places(choice), "2+1-3+4+");
}

TEST(DisplayOrderChoice, TheOrderCanChangeOnlyWithAnotherCurve) {
    // A lone function has no other curve to change places with; the integral beside it is already
    // enough.
    EXPECT_FALSE(DisplayOrderChoice("f", {false, false, false, true}).can_change());
    EXPECT_TRUE(DisplayOrderChoice("if", {false, false, true, true}).can_change());
}

}  // namespace
