// The wiring of controls: each toolkit signal of a control becomes the command, notify or
// scroll event its window's procedure expects, and canvas controls get paint and mouse
// events of their own.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "platform/surface.h"
#include "platform/window_host_qt.h"

namespace {

// Translates the toolkit's slider action into the program's scroll code; an action without a
// counterpart is reported as a plain change.
ScrollCode scroll_code(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: return ScrollCode::line_up;
        case QAbstractSlider::SliderSingleStepAdd: return ScrollCode::line_down;
        case QAbstractSlider::SliderPageStepSub: return ScrollCode::page_up;
        case QAbstractSlider::SliderPageStepAdd: return ScrollCode::page_down;
        case QAbstractSlider::SliderToMinimum: return ScrollCode::top;
        case QAbstractSlider::SliderToMaximum: return ScrollCode::bottom;
        case QAbstractSlider::SliderMove: return ScrollCode::thumb_track;
        default: return ScrollCode::changed;
    }
}

// Sends one scroll event with the position in its value. Nothing is sent while the host's quiet
// count is above zero.
void deliver_scroll(const HostRef& host, int id, ScrollCode code, int position) {
    if (host->quiet > 0) return;
    Event event;
    event.kind = EventKind::scroll;
    event.id = id;
    event.scroll = code;
    event.value = position;
    host->deliver(event);
}

// Events of a control that its signals do not carry: the focus of edit boxes, the mouse
// and keys of list views, the painting and mouse of canvases.
class ControlFilter : public QObject {
public:
    // The parent is the watched control, so the filter is deleted together with it and needs no
    // other owner.
    ControlFilter(Window::Host* host, int id, QObject* parent) : QObject(parent), host_(host), id_(id) {}

    // The kind is looked up by id for each event, so one filter class serves three kinds of
    // control. False lets the control handle the event as usual; only canvas events are answered
    // with true and stop here.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (host_->kind(id_)) {
            case ControlKind::edit: return edit_event(event);
            case ControlKind::list_view: return list_view_event(watched, event);
            case ControlKind::canvas: return canvas_event(watched, event);
            default: return false;
        }
    }

private:
    // Focus changes are only observed: false lets the edit box go on to handle them itself, for
    // its cursor and selection.
    bool edit_event(QEvent* event) {
        if (event->type() == QEvent::FocusIn) host_->deliver_command(id_, Notification::focus_gained);
        if (event->type() == QEvent::FocusOut) host_->deliver_command(id_, Notification::focus_lost);
        return false;
    }

    // The filter watches two objects of one list: the view, which receives the keys, and its
    // viewport, which receives the mouse. The comparison with `watched` tells them apart and
    // ignores the rest, and false leaves selecting and scrolling to the toolkit.
    bool list_view_event(QObject* watched, QEvent* event) {
        auto* view = qobject_cast<QTreeWidget*>(host_->control(id_));
        if (!view) return false;
        if (watched == view && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            Event notify;
            notify.kind = EventKind::notify;
            notify.id = id_;
            notify.code = Notification::list_key_down;
            notify.value = key_of(key);
            notify.buttons = modifiers_of(key);
            // key_of gives 0 for a key the program has no code for, and such a key is not
            // reported. The quiet count is tested here because this event goes straight to
            // deliver.
            if (host_->quiet == 0 && notify.value != 0) host_->deliver(notify);
            return false;
        }
        if (watched != view->viewport()) return false;
        if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The mouse position is relative to the viewport, which is what itemAt expects. A click
        // below the last row finds no item and is reported as row -1.
        QTreeWidgetItem* item = view->itemAt(mouse->position().toPoint());
        int row = item ? view->indexOfTopLevelItem(item) : -1;
        // A click is reported on release. The toolkit sends press, release, double click, release
        // for a double click, so the window gets list_clicked, list_double_clicked and
        // list_clicked again, in that order.
        if (mouse->button() == Qt::LeftButton) {
            host_->deliver_notify(id_,
                                  event->type() == QEvent::MouseButtonDblClick ? Notification::list_double_clicked
                                                                               : Notification::list_clicked,
                                  row);
        } else if (mouse->button() == Qt::RightButton && event->type() == QEvent::MouseButtonRelease) {
            // Screen coordinates, unlike the client coordinates of the canvas events, go with a
            // right click, together with the row under the mouse.
            QPoint screen = mouse->globalPosition().toPoint();
            Event notify;
            notify.kind = EventKind::notify;
            notify.id = id_;
            notify.code = Notification::list_right_clicked;
            notify.value = row;
            notify.x = screen.x();
            notify.y = screen.y();
            host_->deliver(notify);
        }
        return false;
    }

    // Paint and mouse events are handled completely here, so the widget's own handlers do not run
    // for them. Other events pass through.
    bool canvas_event(QObject* watched, QEvent* event) {
        auto* canvas = qobject_cast<QWidget*>(watched);
        if (!canvas) return false;
        switch (event->type()) {
            case QEvent::Paint: {
                // The first paint creates an empty entry here, whose size differs from the canvas,
                // so the white image below is made then too.
                QImage& backing = host_->canvas_backing[id_];
                if (backing.size() != canvas->size()) {
                    // The picture outlives a resize: the old one is copied to the top left of a
                    // white image of the new size. From 100 by 80 to 120 by 60, the upper 60 rows
                    // are kept and the 20 new columns are white. The minimum of 1 by 1 is there
                    // because an image with no width or height is null and cannot be painted on.
                    QImage grown(canvas->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
                    grown.fill(Qt::white);
                    if (!backing.isNull()) {
                        // The painter lives only in this block, so it has finished with the new
                        // image before that is assigned to the backing.
                        QPainter copy(&grown);
                        copy.drawImage(0, 0, backing);
                    }
                    backing = grown;
                }
                paint_through_backing(host_.get(), canvas, backing, static_cast<QPaintEvent*>(event)->rect(), id_);
                return true;
            }
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: {
                auto* mouse = static_cast<QMouseEvent*>(event);
                Event e;
                e.id = id_;
                QPoint at = mouse->position().toPoint();
                // The window's procedure expects mouse positions in its client area, so a point at
                // (5, 5) of a canvas placed at (100, 40) is sent as (105, 45). Without a client
                // widget the canvas's own position is kept.
                if (host_->client) at = canvas->mapTo(host_->client.data(), at);
                e.x = at.x();
                e.y = at.y();
                // These are the buttons still held after the event, so a released button is no
                // longer among them; the event kind below comes from the button that changed.
                e.buttons = buttons_held(mouse->buttons(), mouse->modifiers());
                bool left = mouse->button() == Qt::LeftButton;
                if (event->type() == QEvent::MouseMove) e.kind = EventKind::mouse_move;
                else if (event->type() == QEvent::MouseButtonPress)
                    e.kind = left ? EventKind::left_down : EventKind::right_down;
                else if (event->type() == QEvent::MouseButtonRelease)
                    e.kind = left ? EventKind::left_up : EventKind::right_up;
                else e.kind = EventKind::left_double_click;
                host_->deliver(e);
                return true;
            }
            default: return false;
        }
    }

    HostRef host_;
    int id_;
};

// The order of the tests matters, because the casts also accept derived classes: check boxes and
// radio buttons are abstract buttons too, and a scroll bar is an abstract slider, so the special
// class must be tested before the general one. A widget that matches no test becomes a canvas,
// which the program paints itself.
ControlKind kind_of_widget(QWidget* widget) {
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) return ControlKind::edit;
    if (qobject_cast<QCheckBox*>(widget)) return ControlKind::check_box;
    if (qobject_cast<QRadioButton*>(widget)) return ControlKind::radio;
    if (qobject_cast<QAbstractButton*>(widget)) return ControlKind::button;
    if (qobject_cast<QGroupBox*>(widget)) return ControlKind::group_box;
    if (qobject_cast<QComboBox*>(widget)) return ControlKind::combo_box;
    if (qobject_cast<QListWidget*>(widget)) return ControlKind::list_box;
    if (qobject_cast<QTreeWidget*>(widget)) return ControlKind::list_view;
    if (qobject_cast<QSpinBox*>(widget)) return ControlKind::up_down;
    if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
        return bar->orientation() == Qt::Vertical ? ControlKind::vertical_scroll_bar
                                                  : ControlKind::horizontal_scroll_bar;
    }
    if (qobject_cast<QAbstractSlider*>(widget)) return ControlKind::slider;
    if (qobject_cast<QProgressBar*>(widget)) return ControlKind::progress_bar;
    if (qobject_cast<QTabWidget*>(widget)) return ControlKind::tab_control;
    if (qobject_cast<QLabel*>(widget)) return ControlKind::static_text;
    return ControlKind::canvas;
}

}  // namespace

// Letters and digits become their character codes whatever the shift state, so both "a" and "A"
// give 'A'. F5 is 1 + 4, function key 5. Return and the keypad's Enter are one key to the program,
// and 0 means that it has no code for the key.
int key_of(const QKeyEvent* event) {
    int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return Key::function(1 + key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return Key::backspace;
        case Qt::Key_Tab: return Key::tab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return Key::enter;
        case Qt::Key_Escape: return Key::escape;
        case Qt::Key_Space: return Key::space;
        case Qt::Key_Delete: return Key::del;
        case Qt::Key_Insert: return Key::insert;
        case Qt::Key_PageUp: return Key::page_up;
        case Qt::Key_PageDown: return Key::page_down;
        case Qt::Key_End: return Key::end;
        case Qt::Key_Home: return Key::home;
        case Qt::Key_Left: return Key::left;
        case Qt::Key_Up: return Key::up;
        case Qt::Key_Right: return Key::right;
        case Qt::Key_Down: return Key::down;
        default: return 0;
    }
}

// Only Shift and Control are passed on; Alt and the other modifiers are left out.
int modifiers_of(const QKeyEvent* event) {
    int buttons = 0;
    if (event->modifiers() & Qt::ShiftModifier) buttons |= Buttons::shift;
    if (event->modifiers() & Qt::ControlModifier) buttons |= Buttons::control;
    return buttons;
}

// The button is the connection's context, so the connection ends with the button. The clicked
// signal comes from a click, not from setChecked, so a box the program ticks sends no command.
void wire_button(Window::Host* owner, QAbstractButton* button, int id) {
    HostRef host(owner);
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [host, id] { host->deliver_command(id, Notification::clicked); });
}

void wire_slider(Window::Host* owner, QAbstractSlider* slider, int id) {
    HostRef host(owner);
    // The code of the user's last action goes with the position it produced.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [host, slider, id](int action) {
        // The toolkit emits actionTriggered after it has moved sliderPosition but before value
        // follows, so value() would still give the position before the action.
        deliver_scroll(host, id, scroll_code(action), slider->sliderPosition());
    });
    // Letting go of the thumb sends two events in this order with the same position: first where
    // the thumb was dropped, then the end of the scrolling.
    QObject::connect(slider, &QAbstractSlider::sliderReleased, slider, [host, slider, id] {
        deliver_scroll(host, id, ScrollCode::thumb_position, slider->sliderPosition());
        deliver_scroll(host, id, ScrollCode::end_scroll, slider->sliderPosition());
    });
}

// Records the control under its id, replacing an earlier record of that id, and connects the
// signals its kind needs. Each case casts the widget first, so a widget of another class than the
// kind suggests is recorded but gets no signals connected.
void Window::Host::add_control(int id, QWidget* widget, ControlKind control_kind) {
    ControlRecord record;
    record.widget = widget;
    record.kind = control_kind;
    controls[id] = record;
    widget->setProperty("quorvane_control", id);
    // Right clicks on controls reach the window's procedure as its context menu event.
    widget->setContextMenuPolicy(control_kind == ControlKind::list_view ? Qt::PreventContextMenu : Qt::NoContextMenu);
    HostRef host(this);

    switch (control_kind) {
        case ControlKind::button:
        case ControlKind::picture_button:
        case ControlKind::check_box:
        case ControlKind::radio:
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) wire_button(this, button, id);
            break;
        case ControlKind::edit:
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                QObject::connect(edit, &QLineEdit::textChanged, edit,
                                 [host, id] { host->deliver_command(id, Notification::text_changed); });
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
                QObject::connect(plain, &QPlainTextEdit::textChanged, plain,
                                 [host, id] { host->deliver_command(id, Notification::text_changed); });
            }
            widget->installEventFilter(new ControlFilter(this, id, widget));
            break;
        case ControlKind::combo_box:
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                // The activated signal comes only when the user picks an entry, even the one
                // already chosen; an index set by the program sends nothing.
                QObject::connect(combo, &QComboBox::activated, combo, [host, id](int index) {
                    host->deliver_command(id, Notification::selection_changed, index);
                });
                // This is tested once, here, so a combo box must already be editable when it is
                // added for its typing to be reported.
                if (combo->isEditable()) {
                    QObject::connect(combo, &QComboBox::editTextChanged, combo,
                                     [host, id] { host->deliver_command(id, Notification::text_changed); });
                }
            }
            break;
        case ControlKind::list_box:
            if (auto* list = qobject_cast<QListWidget*>(widget)) {
                list->setSelectionMode(QAbstractItemView::SingleSelection);
                // Unlike the combo box's signal, this one also comes when the program itself
                // changes the selection.
                QObject::connect(list, &QListWidget::itemSelectionChanged, list, [host, list, id] {
                    host->deliver_command(id, Notification::selection_changed, list->currentRow());
                });
                QObject::connect(list, &QListWidget::itemDoubleClicked, list, [host, list, id](QListWidgetItem* item) {
                    host->deliver_command(id, Notification::double_clicked, list->row(item));
                });
            }
            break;
        case ControlKind::list_view:
            if (auto* view = qobject_cast<QTreeWidget*>(widget)) {
                // These settings turn the tree into a flat table: there is nothing to expand and
                // whole rows are selected one at a time. A row number is therefore simply the
                // index of a top-level item.
                view->setRootIsDecorated(false);
                view->setItemsExpandable(false);
                view->setUniformRowHeights(true);
                view->setAllColumnsShowFocus(true);
                view->setSelectionMode(QAbstractItemView::SingleSelection);
                view->setSelectionBehavior(QAbstractItemView::SelectRows);
                view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
                view->header()->setStretchLastSection(false);
                view->header()->setSectionsMovable(false);
                // A template without columns still has the toolkit's one column labelled "1".
                int columns = view->columnCount();
                // The property keeps the program's count of columns, which can differ from the
                // widget's: a list without columns is recorded as 0, while the widget keeps one
                // column with an empty heading.
                if (columns == 1 && view->headerItem()->text(0) == "1") columns = 0;
                view->setProperty("quorvane_columns", columns);
                if (columns == 0) {
                    view->setColumnCount(1);
                    view->headerItem()->setText(0, QString());
                }
                // One filter is installed on both objects, since keys reach the view and mouse
                // events its viewport.
                auto* filter = new ControlFilter(this, id, view);
                view->installEventFilter(filter);
                view->viewport()->installEventFilter(filter);
                QObject::connect(view, &QTreeWidget::itemSelectionChanged, view, [host, view, id] {
                    QList<QTreeWidgetItem*> selected = view->selectedItems();
                    // Clearing the selection is reported as well, with row -1.
                    int row = selected.isEmpty() ? -1 : view->indexOfTopLevelItem(selected.first());
                    host->deliver_notify(id, Notification::list_selection_changed, row);
                });
            }
            break;
        case ControlKind::up_down:
            if (auto* up_down = qobject_cast<QSpinBox*>(widget)) {
                // The signal carries only the new value, so the previous one is kept in a property
                // to work out the step: from 5 to 8 the window gets the value 8 and the change 3.
                up_down->setProperty("quorvane_last", up_down->value());
                QObject::connect(up_down, &QSpinBox::valueChanged, up_down, [host, up_down, id](int value) {
                    int last = up_down->property("quorvane_last").toInt();
                    // Stored before the window is told, so that if its handler sets the value
                    // again, the nested change is measured from this value.
                    up_down->setProperty("quorvane_last", value);
                    host->deliver_notify(id, Notification::updown_changed, value, value - last);
                    int buddy = up_down->property("buddy").toInt();
                    // The number's text has an id of its own, and a change of value is a change of
                    // that text too, so the window also gets the command an edit box would send.
                    if (buddy != 0) host->deliver_command(buddy, Notification::text_changed);
                });
                int buddy = up_down->property("buddy").toInt();
                if (buddy != 0) {
                    // The spin box is arrows and edit box in one widget. This second record lists
                    // it under the text's id as an edit control, and buddy_of leads back to the
                    // arrows' id.
                    ControlRecord text;
                    text.widget = up_down;
                    text.kind = ControlKind::edit;
                    text.buddy_of = id;
                    buddies[buddy] = text;
                }
                // A typed number outside the range becomes its nearest end when the box
                // is left, as the arrows would stop there.
                up_down->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
            }
            break;
        case ControlKind::slider:
        case ControlKind::vertical_scroll_bar:
        case ControlKind::horizontal_scroll_bar:
            if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) wire_slider(this, slider, id);
            break;
        case ControlKind::progress_bar:
            if (auto* bar = qobject_cast<QProgressBar*>(widget)) bar->setTextVisible(false);
            break;
        case ControlKind::tab_control:
            if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
                // The index is -1 when the last tab has been removed.
                QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                                 [host, id](int index) { host->deliver_notify(id, Notification::tab_changed, index); });
            }
            break;
        case ControlKind::canvas:
            // Without tracking, the toolkit would send moves only while a button is held down.
            widget->setMouseTracking(true);
            // The canvas is painted from its backing image, so the toolkit need not clear the
            // background before each paint.
            widget->setAttribute(Qt::WA_OpaquePaintEvent);
            widget->installEventFilter(new ControlFilter(this, id, widget));
            break;
        case ControlKind::static_text:
        case ControlKind::group_box: break;
    }
}

// Registers the controls of a window built from a template, at any depth below the client widget,
// which must exist by then. Widgets without an id, or with one that reads as 0, are passed over;
// these include the inner parts toolkit widgets make for themselves, such as the line edit in a
// spin box.
void Window::Host::adopt_template_controls() {
    if (!client) return;
    const QList<QWidget*> widgets = client->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        QVariant id = widget->property("id");
        if (!id.isValid() || id.toInt() == 0) continue;
        add_control(id.toInt(), widget, kind_of_widget(widget));
    }
}

// Reads from the backing image, not the screen, so a canvas that has not been painted yet gives
// -1, as does a point outside the image.
std::int64_t Window::control_pixel(int id, int x, int y) const {
    auto found = host_->canvas_backing.find(id);
    if (found == host_->canvas_backing.end()) return -1;
    const QImage& backing = found->second;
    if (backing.isNull() || x < 0 || y < 0 || x >= backing.width() || y >= backing.height()) return -1;
    // The mask drops the alpha byte and leaves red, green and blue from high to low, so pure red
    // is 0xFF0000. The result lies between 0 and 0xFFFFFF and cannot be confused with -1.
    return static_cast<std::int64_t>(backing.pixel(x, y) & 0xFFFFFFu);
}
