// The desktop's own service for web pages (QDesktopServices), run for real on the xcb
// platform (the offscreen one has no such service), with an opener of the test's own on
// PATH: with none and no browser there the page cannot be opened; with one, the opener
// gets the address as its one argument.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/application.h"
#include "platform/web_page.h"
#include "shell/settings.h"

namespace {

TEST(WebPageTest, TheDesktopsServiceHandsTheAddressToItsOpener) {
    const std::filesystem::path bin =
        std::filesystem::temp_directory_path() / ("quorvane_opener_" + std::to_string(::getpid()));
    std::filesystem::create_directories(bin);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", bin.c_str(), 1);
    for (const char* name : {"BROWSER", "DEFAULT_BROWSER"}) unsetenv(name);

    EXPECT_EQ(open_web_address(kMakerWebPage), WebPageResult::no_browser);

    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.ran.tmp\" && /bin/mv \"$0.ran.tmp\" \"$0.ran\"\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    EXPECT_EQ(open_web_address(kMakerWebPage), WebPageResult::opened);
    for (int waited = 0; waited < 5000 && !std::filesystem::exists(bin / "xdg-open.ran"); waited += 10)
        process_events(10);
    std::ifstream ran(bin / "xdg-open.ran");
    std::stringstream arguments;
    arguments << ran.rdbuf();
    EXPECT_EQ(arguments.str(), std::string("1\n") + kMakerWebPage + "\n");

    setenv("PATH", old_path.c_str(), 1);
    std::filesystem::remove_all(bin);
}

}  // namespace
