#include "platform/network.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

unsigned long hex_value(const std::string& text) {
    unsigned long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

std::function<bool()>& query() {
    static std::function<bool()> installed;
    return installed;
}

// /proc/net/route: "Iface Destination Gateway Flags ..." in hex; a default route has
// destination 00000000 and the up flag (1).
bool ipv4_default_route() {
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // the header
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        if (iface == "lo" || destination != "00000000") continue;
        if (hex_value(flags) & 1u) return true;
    }
    return false;
}

// /proc/net/ipv6_route: destination, its prefix length, source, its prefix length, next
// hop, metric, use and reference counts, flags, interface. The default route is ::/0, up
// (flag 1) and not a reject route (flag 0x200), which the loopback carries.
bool ipv6_default_route() {
    std::ifstream routes("/proc/net/ipv6_route");
    std::string line;
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, source_prefix, hop, metric, uses, refs, flags, iface;
        if (!(fields >> destination >> prefix >> source >> source_prefix >> hop >> metric >> uses >> refs >> flags >>
              iface))
            continue;
        if (iface == "lo" || prefix != "00" || destination != std::string(32, '0')) continue;
        unsigned long bits = hex_value(flags);
        if ((bits & 1u) && !(bits & 0x200u)) return true;
    }
    return false;
}

}  // namespace

bool internet_connection_available() {
    if (query()) return query()();
    return ipv4_default_route() || ipv6_default_route();
}

void set_connection_query(std::function<bool()> installed) { query() = std::move(installed); }
