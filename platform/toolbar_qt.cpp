// The toolbar of a frame window, from its table.

#include <QFile>
#include <QHelpEvent>
#include <QLayout>
#include <QMainWindow>
#include <QTextStream>
#include <QToolButton>
#include <QToolTip>

#include "platform/toolbar.h"
#include "platform/window_host_qt.h"

namespace {

// An unknown command gives null, and looking it up with find adds no entry to the map. Separators
// are kept only in toolbar_entries, so they have no action here.
QAction* button(const Window& window, int command) {
    auto found = window.host()->toolbar_actions.find(command);
    return found == window.host()->toolbar_actions.end() ? nullptr : found->second;
}

std::string ask_tooltip(Window::Host* host, int command) {
    std::string text;
    Event event;
    event.kind = EventKind::tooltip_text;
    event.id = command;
    // The reply points at the local string, so the procedure has to write it before deliver
    // returns. If it writes nothing, the caller gets an empty text.
    event.reply = &text;
    host->deliver(event);
    return text;
}

// Screen readers name a picture button by its tooltip text, which follows the state
// (ERASE GRID or DRAW GRID): it is read again whenever the button's state changes.
void name_button(Window::Host* host, int command) {
    auto found = host->toolbar_actions.find(command);
    // Separators, passed as 0 when the toolbar is created, drop out here, as do unknown commands.
    if (found == host->toolbar_actions.end() || !host->toolbar) return;
    QWidget* widget = host->toolbar->widgetForAction(found->second);
    const std::string text = ask_tooltip(host, command);
    // An empty answer leaves the name the button already had.
    if (widget && !text.empty()) widget->setAccessibleName(to_qt(text));
}

// Asks the window's procedure for the text of the button under the pointer.
class TooltipFilter : public QObject {
public:
    // The parent is the button's widget, so the filter is deleted together with the button it
    // watches.
    TooltipFilter(Window::Host* host, int command, QObject* parent) : QObject(parent), host_(host), command_(command) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // False lets every other event go on to the button; the true below ends the tooltip event
        // here, so the button's own tooltip handling never runs.
        if (event->type() != QEvent::ToolTip) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        std::string text = ask_tooltip(host_.get(), command_);
        // Hides a tip that may still be showing from another button.
        if (text.empty()) QToolTip::hideText();
        else QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), to_qt(text), widget);
        return true;
    }

private:
    HostRef host_;
    int command_;
};

}  // namespace

bool create_toolbar(Window& window, int table, int icon_size) {
    Window::Host* host = window.host();
    QString path = resource_path("toolbars", table);
    // A window gets one toolbar: a second call returns false and leaves the first as it is.
    if (!host->client || path.isEmpty() || host->toolbar) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;

    // A frame window keeps its toolbar in its own toolbar area, drawn by the style in the
    // palette's colours; any other window along the top of its client area.
    auto* frame = qobject_cast<QMainWindow*>(host->top.data());
    // The parent chosen here is what in_client_area tests later to tell the two placements apart.
    auto* bar = new QToolBar(frame ? static_cast<QWidget*>(frame) : host->client.data());
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(icon_size, icon_size));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Keeps a right click from passing to the main window, whose default menu would let the user
    // hide the toolbar.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    QTextStream in(&file);
    while (!in.atEnd()) {
        QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // "button 40009 function.svg" gives three parts: the keyword, the command 40009 and the
        // image name. Repeated spaces make no empty parts, and since the trimmed line is not
        // empty, parts[0] exists.
        QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        if (parts[0] == "separator") {
            bar->addSeparator();
            host->toolbar_entries.push_back(0);
            continue;
        }
        // Lines with another keyword, or a button without a number, are skipped and leave no
        // entry.
        if (parts[0] != "button" || parts.size() < 2) continue;
        int command = parts[1].toInt();
        QIcon icon;
        if (parts.size() >= 3) icon = QIcon(":/bitmaps/toolbar/" + parts[2]);
        QAction* action = bar->addAction(icon, QString());
        action->setData(command);
        HostRef ref(host);
        QObject::connect(action, &QAction::triggered, action, [ref, action, command] {
            Window::Host* target = ref.get();
            // Qt flips a checkable action before it emits triggered, so the stored mark is put
            // back first: with false stored, a click makes it true and this line makes it false
            // again. The procedure then sees the state the program set. setChecked does not emit
            // triggered, so this does not run again.
            if (action->isCheckable()) action->setChecked(target->toolbar_checks[command]);
            target->deliver_command(command, Notification::clicked);
        });
        if (QWidget* widget = bar->widgetForAction(action))
            widget->installEventFilter(new TooltipFilter(host, command, widget));
        host->toolbar_actions[command] = action;
        host->toolbar_entries.push_back(command);
    }
    host->toolbar = bar;
    // Runs only once host->toolbar is set, because name_button returns early without it. The
    // window's procedure is therefore asked for tooltip texts during creation.
    for (int command : host->toolbar_entries) name_button(host, command);
    if (frame) {
        frame->addToolBar(Qt::TopToolBarArea, bar);
        bar->show();
        return true;
    }
    bar->move(0, 0);
    bar->show();
    toolbar_fit_width(window);
    return true;
}

void toolbar_enable(Window& window, int command, bool enabled) {
    if (QAction* action = button(window, command)) action->setEnabled(enabled);
    name_button(window.host(), command);
}

bool toolbar_enabled(const Window& window, int command) {
    QAction* action = button(window, command);
    return action && action->isEnabled();
}

void toolbar_check(Window& window, int command, bool checked) {
    QAction* action = button(window, command);
    if (!action) return;
    // Stored as well as set on the action, because the click handler restores the mark from here.
    window.host()->toolbar_checks[command] = checked;
    // Buttons start out not checkable and become so at their first toolbar_check; an action that
    // is not checkable cannot be checked.
    action->setCheckable(true);
    action->setChecked(checked);
    name_button(window.host(), command);
}

bool toolbar_checked(const Window& window, int command) {
    QAction* action = button(window, command);
    return action && action->isChecked();
}

void toolbar_show(Window& window, bool shown) {
    QToolBar* bar = window.host()->toolbar;
    if (!bar) return;
    bar->setVisible(shown);
    if (shown) toolbar_fit_width(window);
    // The client area takes the toolbar's room (or gives it back) at once, as its size
    // event tells the procedure.
    if (auto* frame = qobject_cast<QMainWindow*>(window.host()->top.data()); frame && frame->layout())
        frame->layout()->activate();
}

bool toolbar_visible(const Window& window) {
    QToolBar* bar = window.host()->toolbar;
    // isHidden rather than isVisible: a toolbar that is shown in a window not yet on the screen
    // still counts as visible.
    return bar && !bar->isHidden();
}

namespace {

// The toolbar lies inside the client area (not in a frame's toolbar area).
bool in_client_area(const Window::Host* host) { return host->toolbar && host->toolbar->parentWidget() == host->client; }

}  // namespace

void toolbar_fit_width(Window& window) {
    Window::Host* host = window.host();
    if (!in_client_area(host)) return;
    // Uses the same size hint as toolbar_height, so the height reported matches the height laid
    // out.
    host->toolbar->setGeometry(0, 0, host->client->width(), host->toolbar->sizeHint().height());
}

int toolbar_height(const Window& window) {
    QToolBar* bar = window.host()->toolbar;
    // in_client_area is false without a toolbar, so bar is not null when isHidden is called.
    if (!in_client_area(window.host()) || bar->isHidden()) return 0;
    return bar->sizeHint().height();
}

std::vector<int> toolbar_entries(const Window& window) { return window.host()->toolbar_entries; }

Rect toolbar_button_rect(const Window& window, int command) {
    Window::Host* host = window.host();
    QAction* action = button(window, command);
    if (!action || !host->toolbar) return {};
    QWidget* widget = host->toolbar->widgetForAction(action);
    if (!widget) return {};
    return {widget->x(), widget->y(), widget->width(), widget->height()};
}

int toolbar_command_at(const Window& window, int screen_x, int screen_y) {
    Window::Host* host = window.host();
    if (!host->toolbar || host->toolbar->isHidden()) return 0;
    for (const auto& [command, action] : host->toolbar_actions) {
        QWidget* widget = host->toolbar->widgetForAction(action);
        if (!widget) continue;
        // Both sides are in screen coordinates. A button 24 wide at x = 100 covers 100 to 123;
        // points over separators or gaps fall through to 0.
        QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        if (area.contains(screen_x, screen_y)) return command;
    }
    return 0;
}

Rect toolbar_screen_rect(const Window& window) {
    QToolBar* bar = window.host()->toolbar;
    if (!bar || bar->isHidden()) return {};
    QPoint corner = bar->mapToGlobal(QPoint(0, 0));
    return {corner.x(), corner.y(), bar->width(), bar->height()};
}

std::string toolbar_tooltip(Window& window, int command) {
    // Commands without a button are answered here, without asking the procedure.
    if (!button(window, command)) return {};
    return ask_tooltip(window.host(), command);
}

bool toolbar_press(Window& window, int command) {
    QAction* action = button(window, command);
    if (!action || !action->isEnabled()) return false;
    // Runs the same triggered handler as a mouse click, so the mark is restored and the command
    // delivered before this returns.
    action->trigger();
    return true;
}
