// The dialog host: loads a template, adopts its numbered controls and runs the dialog's
// procedure, modally or modelessly.

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUiLoader>
#include <QVBoxLayout>

#include "platform/dialog.h"
#include "platform/window_host_qt.h"

namespace {

// The function-local static is built on first use, and the returned reference lets
// set_dialog_driver replace the function in place while run_dialog tests and calls the same one.
std::function<void(Window&)>& driver() {
    static std::function<void(Window&)> installed;
    return installed;
}

// The top-level widget of every dialog: turns keys, the close box, right clicks and the
// mouse into events for the procedure.
class DialogWidget : public QDialog {
public:
    explicit DialogWidget(QWidget* parent) : QDialog(parent) {}

    HostRef host;

    // QDialog's own reject would hide the dialog and end its event loop. Here it only asks the
    // procedure, which may keep the dialog open.
    void reject() override { request_close(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        // Ignoring the event first stops Qt from closing the widget itself. The flags below keep a
        // close that arrives once the dialog has ended, or is being destroyed, from sending
        // another kCancel.
        event->ignore();
        if (host && !host->destroying && !host->ended) request_close();
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!host) return QDialog::keyPressEvent(event);
        switch (event->key()) {
            case Qt::Key_Escape: request_close(); return;
            case Qt::Key_Return:
            case Qt::Key_Enter: {
                if (qobject_cast<QPlainTextEdit*>(focusWidget())) return QDialog::keyPressEvent(event);
                int id = default_button();
                // A disabled default button swallows Enter: nothing is clicked, and the key is not
                // passed to QDialog, which could pick a button by its own rules.
                if (id != 0 && host->control(id) && host->control(id)->isEnabled()) host->window.click(id);
                return;
            }
            case Qt::Key_F1: {
                Event help;
                help.kind = EventKind::help;
                help.id = host->window.focused_control();
                host->deliver(help);
                return;
            }
            default: {
                Event key;
                key.kind = EventKind::key_down;
                key.value = key_of(event);
                key.buttons = modifiers_of(event);
                if (key.value != 0) host->deliver(key);
                return;
            }
        }
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!host) return;
        Event menu;
        menu.kind = EventKind::context_menu;
        // The control is looked up in client coordinates, but x and y below are screen
        // coordinates, unlike those of the mouse events.
        QPoint at = host->client ? host->client->mapFrom(this, event->pos()) : event->pos();
        menu.id = host->window.control_at(at.x(), at.y());
        menu.x = event->globalPos().x();
        menu.y = event->globalPos().y();
        host->deliver(menu);
    }

    void mousePressEvent(QMouseEvent* event) override {
        mouse(event, event->button() == Qt::LeftButton ? EventKind::left_down : EventKind::right_down);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        mouse(event, event->button() == Qt::LeftButton ? EventKind::left_up : EventKind::right_up);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mouse(event, EventKind::left_double_click); }
    void mouseMoveEvent(QMouseEvent* event) override { mouse(event, EventKind::mouse_move); }

private:
    // Esc, the close box and reject all come through here. Only a Cancel control that exists and
    // is disabled blocks the command; a template without one still gets kCancel.
    void request_close() {
        if (!host || host->destroying) return;
        QWidget* cancel = host->control(kCancel);
        if (cancel && !cancel->isEnabled()) return;
        host->deliver_command(kCancel, Notification::clicked);
    }

    // The first match in the order of host->controls wins, whether Qt's own default flag or the
    // template's property marks it. Without a match the result is kOk if that control exists, else
    // 0, which the Enter key treats as nothing to press.
    int default_button() const {
        for (const auto& [id, record] : host->controls) {
            auto* button = qobject_cast<QPushButton*>(record.widget.data());
            if (button && (button->isDefault() || button->property("default").toBool())) return id;
        }
        return host->control(kOk) ? kOk : 0;
    }

    void mouse(QMouseEvent* event, EventKind kind) {
        if (!host) return;
        Event e;
        e.kind = kind;
        QPoint at =
            host->client ? host->client->mapFrom(this, event->position().toPoint()) : event->position().toPoint();
        e.x = at.x();
        e.y = at.y();
        e.id = host->window.control_at(e.x, e.y);
        // On a release, Qt's buttons() no longer holds the button just let go, so the event's kind
        // has to tell which one it was.
        e.buttons = buttons_held(event->buttons(), event->modifiers());
        host->deliver(e);
    }
};

// Makes the root of every template a DialogWidget and keeps the widgets the template
// made, whose geometry is in dialog units.
class TemplateLoader : public QUiLoader {
public:
    QList<QWidget*> made;

    // QUiLoader calls this for each widget of the template. A null parent marks the root, and a
    // root of class QDialog or QWidget becomes a DialogWidget; a root of another class is built as
    // usual and then turned away by the cast in load_template.
    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override {
        QWidget* widget = nullptr;
        if (parent == nullptr && (class_name == "QDialog" || class_name == "QWidget")) {
            widget = new DialogWidget(parent);
            widget->setObjectName(name);
        } else {
            widget = QUiLoader::createWidget(class_name, parent, name);
        }
        if (widget) made.append(widget);
        return widget;
    }
};

DialogWidget* load_template(int template_number, QWidget* parent) {
    QString path = resource_path("dialogs", template_number);
    if (path.isEmpty()) return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    TemplateLoader loader;
    // Loaded without a parent even when one is given, because createWidget recognises the root by
    // its null parent.
    QWidget* root = loader.load(&file, nullptr);
    auto* dialog = dynamic_cast<DialogWidget*>(root);
    if (!dialog) {
        delete root;
        return nullptr;
    }
    // The flags are passed along because setParent with a parent alone resets them, which would
    // turn the dialog into a child drawn inside its parent.
    if (parent) dialog->setParent(parent, dialog->windowFlags());
    convert_dialog_units(dialog, loader.made);
    return dialog;
}

// A dialog window: a close button only, and the fixed size of its template (its controls
// stand where the template puts them, so a larger window would only show empty room).
void frame_dialog(QWidget* dialog) {
    dialog->setWindowFlags(kDialogFrame);
    // The size is already in pixels, since load_template converts the units before it returns.
    // Fixing it earlier would freeze the template's numbers.
    dialog->setFixedSize(dialog->size());
}

// Ties the loaded widget to a new host, but sends no event: the callers call send_init themselves,
// so run_dialog can set modal first. The dialog is both top and client, so mapping a point from it
// to the client leaves the point unchanged.
Window::Host* make_dialog_host(int template_number, Procedure procedure, const char* name, std::intptr_t parameter,
                               DialogWidget* widget) {
    auto* host = new Window::Host(name ? name : "");
    host->procedure = std::move(procedure);
    host->template_number = template_number;
    host->parameter = parameter;
    host->dialog = true;
    host->top = widget;
    host->client = widget;
    register_host(host);
    widget->host = HostRef(host);
    widget->setProperty("quorvane_host", QVariant::fromValue<qulonglong>(host->handle.value));
    host->adopt_template_controls();
    label_dialog_controls(widget);
    return host;
}

// Runs before the dialog is shown. The procedure may end or destroy the dialog while handling it,
// so callers check the host's flags afterwards.
void send_init(Window::Host* host) {
    Event init;
    init.kind = EventKind::init;
    init.lparam = host->parameter;
    host->deliver(init);
}

}  // namespace

bool dialog_template_exists(int template_number) { return !resource_path("dialogs", template_number).isEmpty(); }

void set_dialog_driver(std::function<void(Window&)> installed) { driver() = std::move(installed); }

std::intptr_t run_dialog(int template_number, Procedure procedure, const char* procedure_name, Window* owner,
                         std::intptr_t parameter) {
    QWidget* parent = owner && owner->host()->top ? owner->host()->top->window() : nullptr;
    DialogWidget* widget = load_template(template_number, parent);
    if (!widget) return -1;
    frame_dialog(widget);
    widget->setWindowModality(Qt::ApplicationModal);
    Window::Host* host = make_dialog_host(template_number, std::move(procedure), procedure_name, parameter, widget);
    host->modal = true;

    send_init(host);
    // A procedure that ends the dialog during init skips exec, and its result is returned without
    // the dialog being run.
    if (!host->ended && !host->destroying) {
        WindowHandle handle = host->handle;
        if (driver()) {
            // The zero timer fires once exec's event loop runs, when the dialog is up. The lambda
            // keeps the handle rather than a pointer and looks the window up again, and it tests
            // the driver again because it may have been removed meanwhile.
            QTimer::singleShot(0, widget, [handle] {
                if (Window* window = find_window(handle)) {
                    if (driver()) driver()(*window);
                }
            });
        }
        widget->exec();
    }
    // Read before tear_down, after which the host must not be relied on. The return value of exec
    // is not used.
    std::intptr_t result = host->result;
    host->tear_down();
    return result;
}

Window* create_dialog(int template_number, Procedure procedure, const char* procedure_name, Window* owner,
                      std::intptr_t parameter, int host_control) {
    QWidget* page = nullptr;
    if (owner && host_control != 0) {
        if (auto* tabs = qobject_cast<QTabWidget*>(owner->host()->control(host_control))) page = tabs->currentWidget();
        // A missing control, one that is not a tab control, or one without a current tab ends
        // here, before a widget is made.
        if (!page) return nullptr;
    }
    QWidget* parent = page ? page : (owner && owner->host()->top ? owner->host()->top->window() : nullptr);
    DialogWidget* widget = load_template(template_number, parent);
    if (!widget) return nullptr;
    if (page) {
        // Drops the window flags that load_template kept, so the dialog sits inside the page
        // instead of opening as a window of its own.
        widget->setWindowFlags(Qt::Widget);
        // The layout is made once per page; a later dialog on the same page joins the existing
        // one.
        if (!page->layout()) {
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        page->layout()->addWidget(widget);
    } else {
        frame_dialog(widget);
        widget->setWindowModality(Qt::NonModal);
    }
    Window::Host* host = make_dialog_host(template_number, std::move(procedure), procedure_name, parameter, widget);
    send_init(host);
    if (host->destroying) return nullptr;
    widget->show();
    // The window is part of its host, so the pointer is good only as long as the host lives.
    return &host->window;
}
