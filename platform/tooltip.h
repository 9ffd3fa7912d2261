#ifndef PLATFORM_TOOLTIP_H
#define PLATFORM_TOOLTIP_H

// A tooltip window: a small text box near the pointer that appears after its initial
// delay and hides itself after its show time. The program has two (the graph tooltip and
// the button tooltip), each with its own delays.

#include <memory>
#include <string>
#include <string_view>

class Tooltip {
public:
    // show_ms: how long a tooltip stays up; initial_ms: the delay before it appears;
    // reshow_ms: the delay instead of initial_ms while another text was just shown.
    Tooltip(int show_ms, int initial_ms, int reshow_ms);
    ~Tooltip();
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // Shows `text` below the screen point (after the delay), replacing any text shown.
    void show(std::string_view text, int screen_x, int screen_y);
    void hide();

    // The text shown or about to be shown ("" when none): what the user sees or will see.
    std::string text() const;
    // True while the text is on the screen.
    bool on_screen() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

#endif
