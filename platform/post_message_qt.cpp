// Posted messages: queued from any thread on one object that lives on the user-interface
// thread for the whole run, and handed to the window whose handle they carry.

#include <QCoreApplication>
#include <QEvent>

#include <atomic>

#include "platform/post_message.h"
#include "platform/window_host_qt.h"

namespace {

enum class PostedKind { message, progress, show_control, invalidate };

// One event type carries all four kinds of request. For a message, number is the message number;
// for progress and show_control it is the control, with the position or the visible flag in
// wparam.
class PostedEvent : public QEvent {
public:
    static QEvent::Type type() {
        // Registering gives a type number unique within the process. The static is initialized
        // once even when several threads post first at the same time.
        static const QEvent::Type registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    PostedEvent(PostedKind kind, WindowHandle window, int number, std::intptr_t wparam, std::intptr_t lparam)
        : QEvent(type()), kind(kind), window(window), number(number), wparam(wparam), lparam(lparam) {}

    PostedKind kind;
    WindowHandle window;
    int number;
    std::intptr_t wparam;
    std::intptr_t lparam;
};

// Qt runs event() on the thread the object belongs to, which is what carries a worker's post over
// to the user-interface thread.
class Dispatcher : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != PostedEvent::type()) return QObject::event(event);
        auto* posted = static_cast<PostedEvent*>(event);
        // The handle is resolved at delivery, not when posting, because the window may close while
        // the event waits in the queue.
        Window* window = find_window(posted->window);
        if (!window) return true;  // the window is gone: the message is dropped
        switch (posted->kind) {
            case PostedKind::message: {
                Event user;
                user.kind = EventKind::user;
                user.id = posted->number;
                user.wparam = posted->wparam;
                user.lparam = posted->lparam;
                window->host()->deliver(user);
                break;
            }
            case PostedKind::progress: window->set_position(posted->number, static_cast<int>(posted->wparam)); break;
            case PostedKind::show_control: window->show(posted->number, posted->wparam != 0); break;
            case PostedKind::invalidate: window->invalidate(posted->wparam != 0); break;
        }
        return true;
    }
};

// Made on the first post from the user-interface thread's start-up and never destroyed,
// so a worker can never post to an object that is gone.
std::atomic<Dispatcher*> g_dispatcher{nullptr};

// Returns null until the application object exists, and post then drops the request. Otherwise the
// first caller on any thread creates the dispatcher.
Dispatcher* dispatcher() {
    Dispatcher* current = g_dispatcher.load(std::memory_order_acquire);
    if (current || !QCoreApplication::instance()) return current;
    auto* made = new Dispatcher;
    // An object belongs to the thread that made it. Without this move, a dispatcher first made by
    // a worker would have its events handled on that worker.
    made->moveToThread(QCoreApplication::instance()->thread());
    Dispatcher* expected = nullptr;
    // If two threads get here together, one exchange succeeds. The other fails and loads the
    // winner into expected, so the loser deletes its own object and both use the same one.
    if (!g_dispatcher.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
        delete made;
        return expected;
    }
    return made;
}

void post(PostedKind kind, WindowHandle window, int number, std::intptr_t wparam, std::intptr_t lparam) {
    if (!window) return;
    if (Dispatcher* target = dispatcher()) {
        // postEvent takes ownership of the event and returns without waiting for its delivery.
        QCoreApplication::postEvent(target, new PostedEvent(kind, window, number, wparam, lparam));
    }
}

}  // namespace

void post_message(WindowHandle window, int number, std::intptr_t wparam, std::intptr_t lparam) {
    post(PostedKind::message, window, number, wparam, lparam);
}

// Bypasses the queue, so a sent message overtakes those already posted to the same window. A
// closed or unknown window gives 0, the same as a procedure that returns 0.
std::intptr_t send_message(WindowHandle window, int number, std::intptr_t wparam, std::intptr_t lparam) {
    Window* target = find_window(window);
    if (!target) return 0;
    Event user;
    user.kind = EventKind::user;
    user.id = number;
    user.wparam = wparam;
    user.lparam = lparam;
    return target->host()->deliver(user);
}

void post_progress(WindowHandle window, int control, int position) {
    post(PostedKind::progress, window, control, position, 0);
}

void post_show_control(WindowHandle window, int control, bool visible) {
    post(PostedKind::show_control, window, control, visible ? 1 : 0, 0);
}

void post_invalidate(WindowHandle window, bool erase) { post(PostedKind::invalidate, window, 0, erase ? 1 : 0, 0); }

// Lets the dispatcher be made ahead of the first post; further calls change nothing once it
// exists.
void ensure_message_dispatcher() { dispatcher(); }
