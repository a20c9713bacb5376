// A connection delegate for tests that records every event as a line, and a pump that delivers
// events on the calling (main) thread until a condition holds or a few seconds passed.
#pragma once

#include "Platform/Foundation/URLConnection.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

inline bool PumpURLConnectionsUntil(const std::function<bool()>& done, double seconds = 10.0)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        URLConnection::DeliverPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
