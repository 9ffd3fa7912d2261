// The application object, the message loop and the message-box presenter.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>

#include <clocale>
#include <utility>

#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/thread.h"
#include "platform/window_host_qt.h"

namespace {

void (*g_open_help)(int topic) = nullptr;

bool g_loop_running = false;
bool g_quit_requested = false;
int g_exit_code = 0;

std::function<void(bool)>& session_end_handler() {
    static std::function<void(bool)> handler;
    return handler;
}

std::vector<std::string>& session_restart_options() {
    static std::vector<std::string> options;
    return options;
}

// The session manager's request to save before the session ends. The interaction it
// grants is handed back once the question has been answered.
void on_commit_data_request(QSessionManager& manager) {
    QStringList restart = manager.restartCommand();
    for (const std::string& option : session_restart_options()) restart << QString::fromStdString(option);
    manager.setRestartCommand(restart);
    if (!session_end_handler()) return;
    const bool may_ask = manager.allowsInteraction();
    session_end_handler()(may_ask);
    if (may_ask) manager.release();
}

QMessageBox::Icon box_icon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::error: return QMessageBox::Critical;
        case BoxIcon::warning: return QMessageBox::Warning;
        case BoxIcon::information: return QMessageBox::Information;
        case BoxIcon::question: return QMessageBox::Question;
        case BoxIcon::none: break;
    }
    return QMessageBox::NoIcon;
}

// Shows the box with the program's own texts and buttons and waits for the answer.
BoxResult present_box(const MessageBoxRequest& request) {
    QWidget* owner = nullptr;
    if (auto* window = static_cast<Window*>(request.owner)) {
        if (QWidget* widget = static_cast<QWidget*>(window->native_widget())) owner = widget->window();
    }
    QMessageBox box(owner);
    box.setWindowFlags(kDialogFrame);
    box.setIcon(box_icon(request.icon));
    QString caption = to_qt(request.caption);
    if (caption.isEmpty() && request.icon == BoxIcon::error) caption = "Error";
    // An empty caption stays empty: the program uses such boxes on purpose.
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
    box.setText(to_qt(request.text));
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* help = nullptr;
    switch (request.buttons) {
        case BoxButtons::ok: box.setStandardButtons(QMessageBox::Ok); break;
        case BoxButtons::ok_cancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case BoxButtons::yes_no: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case BoxButtons::yes_no_cancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case BoxButtons::ok_help:
            box.setStandardButtons(QMessageBox::Ok);
            help = box.addButton(QMessageBox::Help);
            help->setText("&Help");
            box.setEscapeButton(QMessageBox::Ok);  // Esc closes the box as OK does
            // Help opens the topic and leaves the box up, as the desktop's Help button does.
            help->disconnect();
            QObject::connect(help, &QAbstractButton::clicked, &box, [&request] {
                if (g_open_help) g_open_help(request.help_topic);
            });
            break;
    }
    int answer = box.exec();
    switch (answer) {
        case QMessageBox::Cancel: return BoxResult::cancel;
        case QMessageBox::Yes: return BoxResult::yes;
        case QMessageBox::No: return BoxResult::no;
        default: break;
    }
    // The close box of a Yes/No box counts as No, of others as Cancel or OK.
    if (box.clickedButton() == nullptr) {
        if (request.buttons == BoxButtons::yes_no) return BoxResult::no;
        if (request.buttons == BoxButtons::ok_cancel || request.buttons == BoxButtons::yes_no_cancel)
            return BoxResult::cancel;
    }
    return BoxResult::ok;
}

}  // namespace

void init_platform() {
    std::setlocale(LC_NUMERIC, "C");
    mark_user_interface_thread();
    ensure_message_dispatcher();
    set_message_box_presenter(present_box);
    QApplication::setQuitOnLastWindowClosed(false);
    static bool session_connected = false;
    if (!session_connected && qApp) {
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, on_commit_data_request, Qt::DirectConnection);
        session_connected = true;
    }
}

void create_application(int& argc, char** argv) {
    static QApplication* application = nullptr;
    if (!application) application = new QApplication(argc, argv);
    init_platform();
}

void set_application_identity(const char* application_id, const char* version, int icon) {
    QGuiApplication::setDesktopFileName(QString::fromUtf8(application_id));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(version));
    QApplication::setWindowIcon(load_icon_resource(icon));
}

int run_message_loop() {
    if (g_quit_requested) {
        g_quit_requested = false;
        return g_exit_code;
    }
    g_loop_running = true;
    int code = QApplication::exec();
    g_loop_running = false;
    return code;
}

void quit_message_loop(int exit_code) {
    // An end asked for outside the loop (before it runs, or in tests that drive the events
    // themselves) must not reach the toolkit: its quit would end every dialog's loop too.
    if (!g_loop_running) {
        g_quit_requested = true;
        g_exit_code = exit_code;
        return;
    }
    QMetaObject::invokeMethod(
        qApp, [exit_code] { QCoreApplication::exit(exit_code); }, Qt::QueuedConnection);
}

void process_events(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, std::max(1, milliseconds));
    } while (clock.elapsed() < milliseconds);
}

void set_message_box_help(void (*open_help)(int topic)) { g_open_help = open_help; }

void set_session_end_handler(std::function<void(bool may_ask)> save) { session_end_handler() = std::move(save); }

void set_session_restart_options(std::vector<std::string> options) { session_restart_options() = std::move(options); }
