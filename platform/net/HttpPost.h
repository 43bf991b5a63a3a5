// One bounded HTTP(S) POST with libcurl, with the same bounds and answers as HttpGet: a body of
// the caller's with its content type, and the whole response body or one line saying why not.
// Blocking by design: callers run it on a worker thread of their own, never the frame thread.
// Depends on: platform/net/HttpGet (its settings and result), libcurl (in the .cpp only).
#pragma once

#include "platform/net/HttpGet.h"

namespace vx
{

// A 2xx answer is ok; anything else (another status, no answer in time, a refused connection,
// a response over the size limit, a cancel) is not, with the status when one arrived.
HttpGetResult HttpPost(const std::string& i_Url, const std::string& i_Body, const std::string& i_ContentType,
                       const HttpGetSettings& i_Settings, const std::atomic<bool>* i_Cancel = nullptr);

// The address fit for a log line: without user name, password, query or fragment, which may
// carry credentials.
std::string HttpSafeUrl(const std::string& i_Url);

} // namespace vx
