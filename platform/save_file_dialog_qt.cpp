#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/save_file_dialog.h"
#include "platform/window_host_qt.h"

namespace {

// Icons and types from a file's name and kind alone. The default provider asks the MIME
// database, which reads the first bytes of a file whose name says nothing (every file in
// /proc), and such a read can block for ever (/proc/kmsg).
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override {
        switch (type) {
            case Computer: return standard(QStyle::SP_ComputerIcon);
            case Desktop: return standard(QStyle::SP_DesktopIcon);
            case Trashcan: return standard(QStyle::SP_TrashIcon);
            case Network: return standard(QStyle::SP_DriveNetIcon);
            case Drive: return standard(QStyle::SP_DriveHDIcon);
            case Folder: return standard(QStyle::SP_DirIcon);
            case File: return standard(QStyle::SP_FileIcon);
        }
        return standard(QStyle::SP_FileIcon);
    }
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) return icon(Drive);
        if (info.isDir()) return icon(Folder);
        return info.isSymLink() ? standard(QStyle::SP_FileLinkIcon) : icon(File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
    }

private:
    static QIcon standard(QStyle::StandardPixmap pixmap) { return QApplication::style()->standardIcon(pixmap); }
};

// The folders where a save failed in this run. The chooser's list of recent folders (which
// Qt also keeps in its own settings file for the next run) leaves them out.
QStringList& failed_folders() {
    static QStringList folders;
    return folders;
}

QStringList without_failed_folders(const QStringList& folders) {
    QStringList kept;
    for (const QString& folder : folders)
        if (!failed_folders().contains(QDir::cleanPath(folder))) kept.append(folder);
    return kept;
}

std::function<std::string(const SaveFileRequest&)>& responder() {
    static std::function<std::string(const SaveFileRequest&)> installed;
    return installed;
}

}  // namespace

std::string ask_save_file_name(const SaveFileRequest& request) {
    if (responder()) return responder()(request);
    QWidget* owner = request.owner ? static_cast<QWidget*>(request.owner->native_widget()) : nullptr;
    QFileDialog dialog(owner, to_qt(request.title));
    // Qt's own dialog, so that the icon provider below is the one that lists the folder.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    NameOnlyIconProvider icons;
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileFilter& filter : request.filters) filters.append(to_qt(filter_text(filter)));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(to_qt(request.filters.front().suffix));
    }
    // A name typed without a suffix takes the one of the filter chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
        const qsizetype i = filters.indexOf(chosen);
        if (i >= 0) dialog.setDefaultSuffix(to_qt(request.filters[static_cast<std::size_t>(i)].suffix));
    });
    if (!request.initial_name.empty()) {
        // A name without a folder lies in the current folder, not in the folder Qt
        // remembers from the last dialog (which may be one where the save failed).
        const QFileInfo initial(to_qt(request.initial_name));
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    dialog.setHistory(without_failed_folders(dialog.history()));
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (chosen && request.chosen_filter)
        *request.chosen_filter = std::max<int>(0, dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    const std::string path = chosen ? from_qt(dialog.selectedFiles().first()) : std::string();
    dialog.setHistory(without_failed_folders(dialog.history()));  // what Qt keeps for the next run
    return path;
}

std::string filter_text(const FileFilter& filter) {
    std::string upper = filter.suffix;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return filter.caption + " (*." + filter.suffix + " *." + upper + ")";
}

std::string name_after_failed_save(const std::string& failed, const std::string& offered) {
    const QString folder_failed = QDir::cleanPath(QFileInfo(to_qt(failed)).absolutePath());
    if (!failed_folders().contains(folder_failed)) failed_folders().append(folder_failed);
    const std::size_t failed_slash = failed.find_last_of('/');
    const std::size_t offered_slash = offered.find_last_of('/');
    const std::string folder = offered_slash == std::string::npos ? "" : offered.substr(0, offered_slash + 1);
    return folder + (failed_slash == std::string::npos ? failed : failed.substr(failed_slash + 1));
}

void set_save_file_responder(std::function<std::string(const SaveFileRequest&)> installed) {
    responder() = std::move(installed);
}
