#include <QFileDialog>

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
    if (!request.initial_name.empty()) dialog.selectFile(to_qt(request.initial_name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return from_qt(dialog.selectedFiles().first());
}

void set_save_file_responder(std::function<std::string(const SaveFileRequest&)> installed) {
    responder() = std::move(installed);
}
