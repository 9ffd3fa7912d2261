/*
 * Gets a save path from a modal QFileDialog, or from the installed responder before any dialog is
 * built. The request's texts become dialog settings, exec blocks until the user is done, and the
 * path and filter are then read back. On cancel the result is empty and chosen_filter is left
 * untouched.
 */
#include <QFileDialog>

#include <algorithm>
#include <utility>

#include "platform/save_file_dialog.h"
#include "platform/window_host_qt.h"

namespace {

std::function<std::string(const SaveFileRequest&)>& responder() {
    static std::function<std::string(const SaveFileRequest&)> installed;
    return installed;
}

}  // namespace

std::string ask_save_file_name(const SaveFileRequest& request) {
    if (responder()) return responder()(request);
    QWidget* owner = request.owner ? static_cast<QWidget*>(request.owner->native_widget()) : nullptr;
    QFileDialog dialog(owner, to_qt(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.filter.empty()) dialog.setNameFilter(to_qt(request.filter));
    if (!request.default_suffix.empty()) dialog.setDefaultSuffix(to_qt(request.default_suffix));
    // A name typed without a suffix takes the one of the filter chosen ("*.png": png).
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const qsizetype star = filter.indexOf(QStringLiteral("*."));
        if (star < 0) return;
        // Takes the letters and digits after the first "*.": "Images (*.PNG *.jpg)" gives "png".
        // For "*.*" nothing is collected and the earlier suffix stays.
        qsizetype end = star + 2;
        while (end < filter.size() && filter[end].isLetterOrNumber()) ++end;
        if (end > star + 2) dialog.setDefaultSuffix(filter.mid(star + 2, end - star - 2).toLower());
    });
    if (!request.initial_name.empty()) dialog.selectFile(to_qt(request.initial_name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // A filter not found in the list has index -1, which is reported as 0.
    if (request.chosen_filter)
        *request.chosen_filter = std::max<int>(0, dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return from_qt(dialog.selectedFiles().first());
}

void set_save_file_responder(std::function<std::string(const SaveFileRequest&)> installed) {
    responder() = std::move(installed);
}
