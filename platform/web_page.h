#ifndef PLATFORM_WEB_PAGE_H
#define PLATFORM_WEB_PAGE_H

// Opening a web page in the user's browser through the desktop's own service
// (QDesktopServices: xdg-open on a desktop, the desktop portal inside a sandbox), which
// hands the address over as one argument, never through a shell.

#include <functional>
#include <string>

enum class WebPageResult {
    opened,      // handed to the browser
    no_browser,  // the desktop has no opener and no browser at all
    failed,      // an opener is there but did not start
};

WebPageResult open_web_address(const std::string& address);

// Tests: the opener takes every open_web_address instead of the desktop; an empty
// function removes it.
void set_web_page_opener(std::function<WebPageResult(const std::string& address)> opener);

#endif
