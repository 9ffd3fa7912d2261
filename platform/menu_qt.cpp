// Menu bars, context menus and accelerators built from the program's tables.

#include <QFile>
#include <QKeySequence>
#include <QMainWindow>
#include <QSet>
#include <QTextStream>

#include <cctype>
#include <utility>

#include "platform/menu.h"
#include "platform/window_host_qt.h"

namespace {

// Built on first use and shared by set_popup_menu_responder, which replaces it, and
// show_popup_menu, which tests whether it is empty.
PopupMenuResponder& popup_responder() {
    static PopupMenuResponder installed;
    return installed;
}

// One line of a menu table: its keyword, its command number and its quoted caption.
struct MenuLine {
    std::string keyword;
    int command = 0;
    QString caption;
};

// Keeps only what stands between double quotes, so text without quotes gives an empty caption.
// Inside them a backslash and t become a tab, and a backslash before another character yields that
// character: "Undo\tCtrl+Z" becomes Undo, a tab, Ctrl+Z.
QString unquote(const QString& text) {
    QString out;
    bool inside = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == '"') {
            inside = !inside;
            continue;
        }
        if (!inside) continue;
        // Taking the next character here moves `i` past it, so an escaped quote never reaches the
        // test above and does not end the caption. A backslash at the very end of the text stands
        // for itself.
        if (c == '\\' && i + 1 < text.size()) {
            QChar next = text[++i];
            out += next == 't' ? QChar('\t') : next;
            continue;
        }
        out += c;
    }
    return out;
}

// A file that cannot be opened reads as an empty table. The line item 40009 "Two D Graph" splits
// at its first space into the keyword and a rest, and the rest splits again after 40009, leaving
// the quoted caption for unquote.
std::vector<MenuLine> read_table(const QString& path) {
    std::vector<MenuLine> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        MenuLine entry;
        qsizetype space = line.indexOf(' ');
        entry.keyword = from_qt(space < 0 ? line : line.left(space));
        QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
        // Only a rest that starts with a digit has a number, so popup "File" keeps command 0 and
        // its whole rest is the caption.
        if (!rest.isEmpty() && rest[0].isDigit()) {
            qsizetype end = rest.indexOf(' ');
            entry.command = (end < 0 ? rest : rest.left(end)).toInt();
            rest = end < 0 ? QString() : rest.mid(end + 1);
        }
        entry.caption = unquote(rest);
        lines.push_back(entry);
    }
    return lines;
}

// Marks the keys of one menu level and of every popup below it.
void assign_access_keys(const QList<QAction*>& actions) {
    // One set serves the whole level and each recursive call starts with an empty one, so a key
    // used here can be used again inside a popup below.
    QSet<QChar> taken;
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        action->setText(with_access_key(plain_caption(action->text()), taken));
        if (action->menu()) assign_access_keys(action->menu()->actions());
    }
}

// Looks only among the menu bar's items; those of a context menu live in a map local to
// show_popup_menu and are not found here.
QAction* item(const Window& window, int command) {
    auto found = window.host()->menu_items.find(command);
    return found == window.host()->menu_items.end() ? nullptr : found->second;
}

// The parent must be the QMenu or QMenuBar that shows the action, because menu_reachable and
// menu_set_caption find the surrounding level through it. The command number stored as data is
// what menu_commands, collect_enabled and show_popup_menu read back.
QAction* make_item(Window::Host* host, QObject* parent, int command, const QString& caption) {
    auto* action = new QAction(caption, parent);
    action->setData(command);
    if (!host) return action;  // a context menu: the choice is returned, not sent
    HostRef ref(host);
    QObject::connect(action, &QAction::triggered, action, [ref, action, command] {
        // A click toggles a checked item; the mark is the program's to set, so it goes back.
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        // Sent after the mark is restored, so the procedure sees the check state the program last
        // set. setChecked does not emit triggered, so restoring it does not run this handler
        // again.
        ref->deliver_command(command, Notification::clicked);
    });
    return action;
}

// Fills `menu` with the table's lines from `at` up to the matching end.
void fill_popup(Window::Host* host, QMenu* menu, const std::vector<MenuLine>& lines, std::size_t& at,
                std::map<int, QAction*>* items) {
    // `at` is shared with the nested calls: each consumes the lines of its own popup including its
    // end, and the caller goes on right after it. Running out of lines closes the popup as well.
    while (at < lines.size()) {
        const MenuLine& line = lines[at++];
        if (line.keyword == "end") return;
        if (line.keyword == "separator") {
            menu->addSeparator();
        } else if (line.keyword == "item") {
            QAction* action = make_item(host, menu, line.command, line.caption);
            menu->addAction(action);
            // When a command occurs twice, the map keeps the later action.
            if (items) (*items)[line.command] = action;
        } else if (line.keyword == "popup") {
            QMenu* sub = menu->addMenu(line.caption);
            fill_popup(host, sub, lines, at, items);
        }
    }
}

// Positions count every entry, separators and plain items included: after an item and a separator,
// a nested popup is at position 2. A position that holds something other than a popup, or lies out
// of range, gives nullptr.
QMenu* nested_popup(const Window& window, int top_position, int popup_position) {
    const auto& menus = window.host()->top_menus;
    if (top_position < 0 || top_position >= static_cast<int>(menus.size()) || !menus[top_position]) return nullptr;
    int index = 0;
    for (QAction* action : menus[top_position]->actions()) {
        if (action->isSeparator()) {
            ++index;
            continue;
        }
        if (index == popup_position) return action->menu();
        ++index;
    }
    return nullptr;
}

// Depth first, so the commands come out in the order in which the menu shows them.
void collect_enabled(QMenu* menu, std::vector<int>& commands) {
    for (QAction* action : menu->actions()) {
        if (action->menu()) collect_enabled(action->menu(), commands);
        else if (!action->isSeparator() && action->isEnabled()) commands.push_back(action->data().toInt());
    }
}

}  // namespace

bool load_menu_bar(Window& window, int table) {
    Window::Host* host = window.host();
    auto* frame = qobject_cast<QMainWindow*>(host->top.data());
    QString path = resource_path("menus", table);
    if (!frame || path.isEmpty()) return false;
    std::vector<MenuLine> lines = read_table(path);
    auto* bar = new QMenuBar(frame);
    // These containers hold plain pointers into the old bar, which setMenuBar below disposes of,
    // so they are emptied before the new entries go in.
    host->top_menus.clear();
    host->top_actions.clear();
    host->menu_items.clear();
    std::size_t at = 0;
    while (at < lines.size()) {
        const MenuLine& line = lines[at++];
        if (line.keyword == "popup") {
            QMenu* menu = bar->addMenu(line.caption);
            fill_popup(host, menu, lines, at, &host->menu_items);
            host->top_menus.push_back(menu);
            host->top_actions.push_back(menu->menuAction());
        } else if (line.keyword == "command") {
            QAction* action = make_item(host, bar, line.command, line.caption);
            bar->addAction(action);
            host->menu_items[line.command] = action;
            // top_menus and top_actions stay in step, one element per top-level entry; a null menu
            // marks an entry that is itself a command.
            host->top_menus.push_back(nullptr);
            host->top_actions.push_back(action);
        }
    }
    // Runs once the whole bar is filled, since the keys of a level are chosen with all its entries
    // present.
    assign_access_keys(bar->actions());
    frame->setMenuBar(bar);
    host->menu_bar = bar;
    return true;
}

bool load_accelerators(Window& window, int table) {
    Window::Host* host = window.host();
    QString path = resource_path("menus", table);
    if (!host->top || path.isEmpty()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    // The old shortcuts go only after the new table has been opened, so a failed load leaves the
    // window's accelerators as they were.
    for (QShortcut* shortcut : host->shortcuts) delete shortcut;
    host->shortcuts.clear();
    host->accelerator_keys.clear();
    QTextStream in(&file);
    while (!in.atEnd()) {
        QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        // A line has a key and a command, with an optional third word "always", as in Ctrl+A 40009
        // always; lines of another shape are skipped.
        if (parts.size() != 2 && (parts.size() != 3 || parts[2] != "always")) continue;
        int command = parts[1].toInt();
        const bool always = parts.size() == 3;
        auto* shortcut = new QShortcut(QKeySequence(parts[0]), host->top.data());
        shortcut->setContext(Qt::WindowShortcut);
        // Holding the key down sends the command once rather than repeatedly.
        shortcut->setAutoRepeat(false);
        HostRef ref(host);
        // Reachability is tested at each press, so later graying counts without reloading the
        // table. A command that has no menu item is sent regardless, and "always" skips the test.
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [ref, command, always] {
            Window::Host* target = ref.get();
            // A key whose menu item is grayed (or lies in a grayed entry) does nothing.
            if (!always && menu_has_item(target->window, command) && !menu_reachable(target->window, command)) return;
            target->deliver_command(command, Notification::clicked);
        });
        host->shortcuts.push_back(shortcut);
        // Stored in QKeySequence's own spelling, the form accelerator_command converts its
        // argument to before comparing.
        host->accelerator_keys[command] = from_qt(QKeySequence(parts[0]).toString());
    }
    return true;
}

void menu_enable(Window& window, int command, bool enabled) {
    if (QAction* action = item(window, command)) action->setEnabled(enabled);
}

// Tells the item's own state only; menu_reachable also takes the entries around it into account.
bool menu_enabled(const Window& window, int command) {
    QAction* action = item(window, command);
    return action && action->isEnabled();
}

void menu_check(Window& window, int command, bool checked) {
    // Only a checked item is checkable, so that unchecked ones show no empty mark.
    if (QAction* action = item(window, command)) {
        // Checkable is set first because a mark counts only on a checkable action; turning it off
        // also makes menu_checked report false.
        action->setCheckable(checked);
        action->setChecked(checked);
    }
}

bool menu_checked(const Window& window, int command) {
    QAction* action = item(window, command);
    return action && action->isChecked();
}

// The item's siblings are found through its parent, a popup or the bar itself. Its own access key
// is left out of `taken`, so the new caption can keep it.
void menu_set_caption(Window& window, int command, std::string_view caption) {
    QAction* action = item(window, command);
    if (!action) return;
    QSet<QChar> taken;
    QList<QAction*> level;
    if (auto* menu = qobject_cast<QMenu*>(action->parent())) level = menu->actions();
    else if (auto* bar = qobject_cast<QMenuBar*>(action->parent())) level = bar->actions();
    for (QAction* sibling : level) {
        if (sibling != action && !access_key(sibling->text()).isNull()) taken.insert(access_key(sibling->text()));
    }
    action->setText(with_access_key(to_qt(caption), taken, access_key(action->text())));
}

std::string menu_caption(const Window& window, int command) {
    QAction* action = item(window, command);
    return action ? from_qt(plain_caption(action->text())) : std::string();
}

bool menu_has_item(const Window& window, int command) { return item(window, command) != nullptr; }

std::vector<int> menu_commands(const Window& window) {
    std::vector<int> commands;
    // A std::function, because the lambda has to call itself for nested popups. Grayed commands
    // are listed too.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->menu()) walk(action->menu()->actions());
            else if (!action->isSeparator()) commands.push_back(action->data().toInt());
        }
    };
    for (QAction* top : window.host()->top_actions) {
        if (top->menu()) walk(top->menu()->actions());
        else commands.push_back(top->data().toInt());
    }
    return commands;
}

void menu_enable_top(Window& window, int position, bool enabled) {
    auto& actions = window.host()->top_actions;
    // Changes the entry's own action and leaves the items inside untouched; a position out of
    // range is ignored.
    if (position >= 0 && position < static_cast<int>(actions.size())) actions[position]->setEnabled(enabled);
}

bool menu_top_enabled(const Window& window, int position) {
    auto& actions = window.host()->top_actions;
    return position >= 0 && position < static_cast<int>(actions.size()) && actions[position]->isEnabled();
}

int menu_top_count(const Window& window) { return static_cast<int>(window.host()->top_actions.size()); }

std::string menu_top_caption(const Window& window, int position) {
    auto& actions = window.host()->top_actions;
    if (position < 0 || position >= static_cast<int>(actions.size())) return {};
    return from_qt(plain_caption(actions[position]->text()));
}

void menu_enable_popup(Window& window, int top_position, int popup_position, bool enabled) {
    if (QMenu* popup = nested_popup(window, top_position, popup_position)) popup->menuAction()->setEnabled(enabled);
}

bool menu_popup_enabled(const Window& window, int top_position, int popup_position) {
    QMenu* popup = nested_popup(window, top_position, popup_position);
    return popup && popup->menuAction()->isEnabled();
}

bool menu_reachable(const Window& window, int command) {
    QAction* action = item(window, command);
    if (!action || !action->isEnabled()) return false;
    // Walk up through the popups the item lies in.
    QObject* parent = action->parent();
    // Each nested QMenu has the menu above it as parent, so the walk climbs one level a turn and
    // stops at the QMenuBar, where the cast gives null. A top-level command has the bar as parent
    // and skips the loop.
    while (auto* menu = qobject_cast<QMenu*>(parent)) {
        if (!menu->menuAction()->isEnabled()) return false;
        parent = menu->parent();
    }
    return true;
}

bool menu_choose(Window& window, int command) {
    if (!menu_reachable(window, command)) return false;
    // trigger runs the handler connected in make_item, the same path as a click.
    item(window, command)->trigger();
    return true;
}

int accelerator_command(const Window& window, std::string_view key) {
    // Normalizing both sides lets "ctrl+a" match a table's "Ctrl+A".
    QString wanted = QKeySequence(to_qt(key)).toString();
    for (const auto& [command, text] : window.host()->accelerator_keys) {
        if (to_qt(text) == wanted) return command;
    }
    return 0;
}

bool press_accelerator(Window& window, std::string_view key) {
    QKeySequence wanted(to_qt(key));
    for (QShortcut* shortcut : window.host()->shortcuts) {
        if (shortcut->key() == wanted) {
            // Runs the handler connected in load_accelerators, which may still send nothing for a
            // grayed item; the result is true all the same, because it tells only that the key is
            // in the table.
            emit shortcut->activated();
            return true;
        }
    }
    return false;
}

void set_popup_menu_responder(PopupMenuResponder responder) { popup_responder() = std::move(responder); }

int show_popup_menu(Window& window, int table, int popup, int screen_x, int screen_y, bool align_right,
                    const std::vector<int>& grayed) {
    QString path = resource_path("menus", table);
    if (path.isEmpty()) return 0;
    std::vector<MenuLine> lines = read_table(path);
    // Find the popup'th top-level popup of the table.
    std::size_t at = 0;
    // Starts at -1 so that the first popup raises it to 0. Only top-level popups count, not
    // commands.
    int index = -1;
    while (at < lines.size()) {
        const MenuLine& line = lines[at++];
        if (line.keyword != "popup") continue;
        if (++index == popup) break;
        // Nested popups raise the depth and each end lowers it, so the skip stops just past this
        // popup's own end. With one popup nested in it the depth runs 1, 2, 1, 0, and the next
        // popup line read is again a top-level one.
        int depth = 1;  // skip this popup
        while (at < lines.size() && depth > 0) {
            if (lines[at].keyword == "popup") ++depth;
            if (lines[at].keyword == "end") --depth;
            ++at;
        }
    }
    if (index != popup) return 0;

    Window::Host* host = window.host();
    QMenu menu(host->top.data());
    std::map<int, QAction*> items;
    // With no host the actions send nothing themselves; the choice is delivered once, at the end.
    // The break above left `at` on the first line inside the wanted popup.
    fill_popup(nullptr, &menu, lines, at, &items);
    assign_access_keys(menu.actions());
    for (auto& [command, action] : items) {
        for (int gray : grayed) {
            if (gray == command) action->setEnabled(false);
        }
    }

    int chosen = 0;
    if (popup_responder()) {
        std::vector<int> enabled;
        collect_enabled(&menu, enabled);
        chosen = popup_responder()(table, popup, enabled);
    } else {
        QPoint at_point(screen_x, screen_y);
        // The menu opens with its left edge at the given x, so its width is taken off: a menu 180
        // wide at x 500 opens at 320.
        if (align_right) at_point.rx() -= menu.sizeHint().width();
        QAction* picked = menu.exec(at_point);
        // exec returns null when the menu is dismissed, which becomes 0 and sends nothing.
        chosen = picked ? picked->data().toInt() : 0;
    }
    if (chosen != 0) host->deliver_command(chosen, Notification::clicked);
    return chosen;
}
