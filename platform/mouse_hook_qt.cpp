// The mouse hooks: one application-wide event filter hands every mouse event to them.

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <map>
#include <string>
#include <utility>

#include "platform/mouse_hook.h"
#include "platform/window_host_qt.h"

namespace {

// The name is stored next to the callable because run_guarded is given it on each call.
struct InstalledHook {
    std::string name;
    MouseHook hook;
};

// The map is built on first use. It is ordered by hook number, so hooks run in the order they were
// installed.
std::map<int, InstalledHook>& hooks() {
    static std::map<int, InstalledHook> installed;
    return installed;
}

// Watches without consuming: every path of eventFilter returns false, so the event still goes on
// to its widget whatever the hooks did with it.
class HookFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        EventKind kind;
        switch (event->type()) {
            case QEvent::MouseMove: kind = EventKind::mouse_move; break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // Anything but the right button, the middle one included, is reported as left. A
                // double-click's second press arrives as QEvent::MouseButtonDblClick and counts as
                // an ordinary press, so hooks still see down and up in pairs.
                kind = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? EventKind::right_down
                                                                                     : EventKind::left_down;
                break;
            case QEvent::MouseButtonRelease:
                kind = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? EventKind::right_up
                                                                                     : EventKind::left_up;
                break;
            case QEvent::Wheel: kind = EventKind::wheel; break;
            default: return false;
        }
        // An application-wide filter also sees events sent to objects that are not widgets; those
        // are passed over before the duplicate check records anything.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        auto* input = static_cast<QSinglePointEvent*>(event);
        // An event the widget ignores travels on to its parents and passes here again.
        QPoint screen = input->globalPosition().toPoint();
        // Time, type and position must all match for an event to count as a repeat. A press at
        // time 5000 on (10, 20) that a child ignores reaches its parent with the same three values
        // and stops here; the release that follows differs in type and goes through.
        if (input->timestamp() == last_time_ && event->type() == last_type_ && screen == last_screen_) return false;
        last_time_ = input->timestamp();
        last_type_ = event->type();
        last_screen_ = screen;

        MouseHookEvent hook_event;
        hook_event.kind = kind;
        hook_event.screen_x = screen.x();
        hook_event.screen_y = screen.y();
        hook_event.buttons = buttons_held(input->buttons(), input->modifiers());
        hook_event.time_ms = static_cast<std::int64_t>(input->timestamp());
        if (kind == EventKind::wheel) hook_event.wheel_delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Over a widget that belongs to no host, the hooks still run, with window, control, x and
        // y left at their defaults.
        if (Window::Host* host = host_of_widget(widget)) {
            hook_event.window = host->handle;
            hook_event.control = host->control_of(widget);
            QPoint local = host->client ? host->client->mapFromGlobal(screen) : screen;
            hook_event.x = local.x();
            hook_event.y = local.y();
        }
        run_mouse_hooks(hook_event);
        return false;
    }

private:
    quint64 last_time_ = 0;
    QEvent::Type last_type_ = QEvent::None;
    QPoint last_screen_;
};

// Numbers start at 1 and are not handed out again after a removal, so a stale number cannot remove
// a later hook.
int& next_hook() {
    static int value = 0;
    return value;
}

}  // namespace

int install_mouse_hook(const char* procedure_name, MouseHook hook) {
    static HookFilter* filter = nullptr;
    // Without an application object the hook is still recorded, but the filter is attached only by
    // a later install made once qApp exists.
    if (!filter && qApp) {
        filter = new HookFilter;
        qApp->installEventFilter(filter);
    }
    int number = ++next_hook();
    hooks()[number] = InstalledHook{procedure_name ? procedure_name : "", std::move(hook)};
    return number;
}

void remove_mouse_hook(int hook) { hooks().erase(hook); }

void run_mouse_hooks(const MouseHookEvent& event) {
    // A hook may remove itself or install another; walk a copy of the numbers.
    std::vector<int> numbers;
    for (const auto& [number, installed] : hooks()) numbers.push_back(number);
    for (int number : numbers) {
        // Looking the number up again skips a hook that an earlier one removed during this event.
        // A hook installed meanwhile is not among the copied numbers and first runs at the next
        // event.
        auto found = hooks().find(number);
        if (found == hooks().end()) continue;
        MouseHook hook = found->second.hook;
        run_guarded(found->second.name.c_str(), [&] {
            hook(event);
            return std::intptr_t{0};
        });
    }
}
