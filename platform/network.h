#ifndef PLATFORM_NETWORK_H
#define PLATFORM_NETWORK_H

// The internet-connection query, asked only to decide whether starting the browser makes
// sense: true when the system has a default route (IPv4 or IPv6) through an interface.

#include <functional>

bool internet_connection_available();

// Tests: the answer to give instead of asking the system; an empty function removes it.
void set_connection_query(std::function<bool()> query);

#endif
