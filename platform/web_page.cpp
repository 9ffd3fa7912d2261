#include "platform/web_page.h"

#include <QDesktopServices>
#include <QStandardPaths>
#include <QUrl>

#include <utility>

namespace {

std::function<WebPageResult(const std::string&)>& opener() {
    static std::function<WebPageResult(const std::string&)> installed;
    return installed;
}

}  // namespace

WebPageResult open_web_address(const std::string& address) {
    if (opener()) return opener()(address);
    if (QDesktopServices::openUrl(QUrl(QString::fromStdString(address)))) return WebPageResult::opened;
    // The service says no both when it found nothing to open the page with and when the
    // opener it found did not start; the desktop's opener tells the two apart.
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty() ? WebPageResult::no_browser
                                                                                : WebPageResult::failed;
}

void set_web_page_opener(std::function<WebPageResult(const std::string&)> installed) {
    opener() = std::move(installed);
}
