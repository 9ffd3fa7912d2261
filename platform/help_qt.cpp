// The help window over Qt Help: the engine reads the compiled help file through a
// collection kept in the cache directory.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "packaging/program_identity.h"
#include "platform/help.h"
#include "platform/process.h"
#include "platform/window_host_qt.h"

namespace {

HelpViewer& viewer() {
    static HelpViewer installed;
    return installed;
}

std::string& file_path() {
    static std::string path;
    return path;
}

// The page browser: pages come out of the help file.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QHelpEngine* engine) : engine_(engine) { setOpenExternalLinks(false); }

    QVariant loadResource(int type, const QUrl& name) override {
        if (name.scheme() == "qthelp") return engine_->fileData(name);
        return QTextBrowser::loadResource(type, name);
    }

private:
    QHelpEngine* engine_;
};

class HelpWindow : public QWidget {
public:
    // One window for the run; made again only when the help file's path changed. It is
    // never deleted at the end: widgets must not outlive the application object.
    static HelpWindow* open() {
        HelpWindow*& window = made();
        if (window && window->help_file_ == QString::fromStdString(help_file_path())) return window;
        if (current() == window) current() = nullptr;
        delete window;
        window = new HelpWindow;
        if (!window->ready_) {
            delete window;
            window = nullptr;
        }
        return window;
    }

    static HelpWindow*& made() {
        static HelpWindow* window = nullptr;
        return window;
    }

    static HelpWindow*& current() {
        static HelpWindow* shown = nullptr;
        return shown;
    }

    void show_page(const QString& page) {
        QUrl url("qthelp://" + namespace_ + "/doc/" + page);
        browser_->setSource(url);
        sync_contents(browser_->source());
        stack_over_modal_window();
        if (!placed_) place_on_screen();
        show();
        raise();
        activateWindow();
        current() = this;
    }

    QString page_title() const { return browser_->documentTitle(); }

    QString page() const {
        QUrl url = browser_->source();
        QString name = url.fileName();
        if (url.hasFragment()) name += "#" + url.fragment();
        return name;
    }

private:
    HelpWindow() {
        help_file_ = QString::fromStdString(help_file_path());
        if (!QFileInfo(help_file_).isReadable()) return;
        QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (cache.isEmpty()) cache = QDir::tempPath();
        QDir().mkpath(cache);
        engine_ = new QHelpEngine(cache + "/QuorvaneHelp.qhc", this);
        engine_->setReadOnly(false);
        if (!engine_->setupData()) return;
        namespace_ = QHelpEngineCore::namespaceName(help_file_);
        if (namespace_.isEmpty()) return;
        // Register the file afresh, so a rebuilt or moved help file is the one shown.
        if (engine_->registeredDocumentations().contains(namespace_)) engine_->unregisterDocumentation(namespace_);
        if (!engine_->registerDocumentation(help_file_)) return;
        engine_->setupData();
        build();
        engine_->searchEngine()->reindexDocumentation();
        ready_ = true;
    }

    void build() {
        setWindowTitle("Quorvane Help");
        setObjectName("DezIviro");
        resize(900, 650);
        browser_ = new HelpBrowser(engine_);

        auto* panes = new QTabWidget;
        panes->setTabPosition(QTabWidget::North);
        panes->addTab(engine_->contentWidget(), "Contents");
        panes->addTab(engine_->indexWidget(), "Index");
        auto* search = new QWidget;
        auto* search_layout = new QVBoxLayout(search);
        search_layout->setContentsMargins(2, 2, 2, 2);
        search_layout->addWidget(engine_->searchEngine()->queryWidget());
        search_layout->addWidget(engine_->searchEngine()->resultWidget(), 1);
        panes->addTab(search, "Search");
        panes_ = panes;

        auto* splitter = new QSplitter;
        splitter->addWidget(panes);
        splitter->addWidget(browser_);
        splitter->setStretchFactor(1, 1);
        splitter->setSizes({150, 750});

        auto* tools = new QToolBar;
        QAction* expand = tools->addAction("Hide");
        QObject::connect(expand, &QAction::triggered, this, [this, expand] {
            panes_->setVisible(!panes_->isVisible());
            expand->setText(panes_->isVisible() ? "Hide" : "Show");
        });
        QAction* back = tools->addAction("Back");
        QObject::connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
        QObject::connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        QAction* forward = tools->addAction("Forward");
        QObject::connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
        QObject::connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
        back->setEnabled(false);
        forward->setEnabled(false);
        QAction* print = tools->addAction("Print");
        QObject::connect(print, &QAction::triggered, this, [this] {
            QPrinter printer;
            QPrintDialog dialog(&printer, this);
            if (dialog.exec() == QDialog::Accepted) browser_->print(&printer);
        });

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tools);
        layout->addWidget(splitter, 1);

        // The desktop's keys that close a window of this kind.
        for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            auto* shortcut = new QShortcut(key, this);
            QObject::connect(shortcut, &QShortcut::activated, this, &QWidget::hide);
        }

        QObject::connect(engine_->contentWidget(), &QHelpContentWidget::linkActivated, browser_,
                         [this](const QUrl& url) { browser_->setSource(url); });
        QObject::connect(engine_->indexWidget(), &QHelpIndexWidget::documentActivated, browser_,
                         [this](const QHelpLink& link, const QString&) { browser_->setSource(link.url); });
        QObject::connect(engine_->indexWidget(), &QHelpIndexWidget::documentsActivated, browser_,
                         [this](const QList<QHelpLink>& links, const QString&) {
                             if (!links.isEmpty()) browser_->setSource(links.first().url);
                         });
        QHelpSearchEngine* searching = engine_->searchEngine();
        QObject::connect(searching->queryWidget(), &QHelpSearchQueryWidget::search, searching,
                         [searching] { searching->search(searching->queryWidget()->searchInput()); });
        QObject::connect(searching->resultWidget(), &QHelpSearchResultWidget::requestShowLink, browser_,
                         [this](const QUrl& url) { browser_->setSource(url); });
        // The browser announces the new page before its source() returns it, so the
        // contents pane takes the address the signal carries.
        QObject::connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { sync_contents(url); });
        QObject::connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
            engine_->contentWidget()->expandToDepth(0);  // the topics under the contents page
            sync_contents(browser_->source());
        });
    }

    // A modal dialog or message box blocks every window that is not its own, so help
    // asked for inside one could be neither raised nor used. The help window becomes a
    // transient window of the topmost modal window: it is not blocked by it (nor by the
    // ones below, whose transient that one is) and the window manager keeps it above it.
    // Without one it is the main window's transient, so that it never goes behind the
    // maximized main window; when the window it hangs on goes, it hangs on the next.
    void stack_over_modal_window() {
        QWindow* over = QGuiApplication::modalWindow();
        if (!over) over = main_window();
        winId();  // the native window, to hang the transient parent on
        QWindow* own = windowHandle();
        if (!own || own->transientParent() == over) return;
        // The window manager reads the transient parent when the window is mapped.
        const bool shown = isVisible();
        const QPoint at = pos();
        if (shown) hide();
        own->setTransientParent(over);
        if (shown) {
            move(at);
            show();
        }
        if (over) {
            QObject::connect(over, &QObject::destroyed, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    if (isVisible()) stack_over_modal_window();
                });
            });
        }
    }

    // The first frame window made, the main window.
    static QWindow* main_window() {
        for (Window* window : open_windows()) {
            auto* widget = static_cast<QWidget*>(window->native_widget());
            if (!window->is_dialog() && widget && widget->isWindow()) return widget->windowHandle();
        }
        return nullptr;
    }

    // Fully on the screen's free area, frame included, centred on it.
    void place_on_screen() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect free = screen->availableGeometry();
        // Room for a caption and borders of any window manager.
        const QSize frame(16, 48);
        resize(std::min(width(), free.width() - frame.width()), std::min(height(), free.height() - frame.height()));
        move(free.x() + (free.width() - width() - frame.width()) / 2,
             free.y() + (free.height() - height() - frame.height()) / 2);
        placed_ = true;
    }

    // The contents pane marks the page at `url`, the one shown.
    void sync_contents(QUrl url) {
        url.setFragment(QString());
        QModelIndex index = engine_->contentWidget()->indexOf(url);
        if (index.isValid()) engine_->contentWidget()->setCurrentIndex(index);
    }

    QString help_file_;
    QString namespace_;
    QHelpEngine* engine_ = nullptr;
    HelpBrowser* browser_ = nullptr;
    QWidget* panes_ = nullptr;
    bool ready_ = false;
    bool placed_ = false;
};

}  // namespace

std::vector<std::string> help_file_places() {
    const QString program = QString::fromStdString(program_directory());
    const QString data = QDir::cleanPath(program + "/" + QString::fromUtf8(kDataDirectoryFromProgram));
    return {from_qt(program + "/QuorvaneHelp.qch"), from_qt(data + "/QuorvaneHelp.qch")};
}

std::string help_file_path() {
    if (!file_path().empty()) return file_path();
    const std::vector<std::string> places = help_file_places();
    for (const std::string& place : places) {
        if (QFileInfo(QString::fromStdString(place)).isReadable()) return place;
    }
    return places.front();
}

void set_help_file_path(std::string path) { file_path() = std::move(path); }

bool show_help_page(std::string_view page) {
    if (viewer()) return viewer()(page);
    HelpWindow* window = HelpWindow::open();
    if (!window) return false;
    window->show_page(to_qt(page));
    return true;
}

std::string help_window_page() {
    HelpWindow* window = HelpWindow::current();
    return window && window->isVisible() ? from_qt(window->page()) : std::string();
}

std::string help_window_page_title() {
    HelpWindow* window = HelpWindow::current();
    return window && window->isVisible() ? from_qt(window->page_title()) : std::string();
}

bool help_window_open() {
    HelpWindow* window = HelpWindow::current();
    return window && window->isVisible();
}

void close_help_window() {
    if (HelpWindow* window = HelpWindow::current()) window->hide();
}

void set_help_viewer(HelpViewer installed) { viewer() = std::move(installed); }
