// One bounded HTTP(S) GET with libcurl: a whole response body or one line saying why not.
// Blocking by design: callers run it on a worker thread of their own, never the frame thread.
// Only http and https are spoken (redirects included), the transfer is bounded in time and in
// size, and a cancel flag stops it within about 50 ms.
// Depends on: libcurl (in the .cpp only).
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace vx
{

struct HttpGetSettings
{
    // Whole transfer, connection included.
    long timeoutMs = 5000;
    long connectTimeoutMs = 3000;
    // A larger body is refused, whatever the server announces.
    std::size_t maxBytes = 1u << 20;
};

struct HttpGetResult
{
    bool ok = false;
    long status = 0;   // the HTTP status, 0 when none arrived
    std::string body;  // the whole body when ok
    std::string error; // why not, one line, when !ok
};

// i_Cancel (may be null) is polled during the transfer; once true the transfer stops.
HttpGetResult HttpGet(const std::string& i_Url, const HttpGetSettings& i_Settings,
                      const std::atomic<bool>* i_Cancel = nullptr);

} // namespace vx
