/*
 * Runs one blocking GET or POST through libcurl and turns each outcome into an HttpGetResult.
 * HttpGet and HttpPost both go to Perform, which sets up an easy handle, lets PerformCancellable
 * drive it and then translates curl's code and the HTTP status into ok or an error line. A
 * Transfer on Perform's stack links it to the callbacks: OnData fills the body and enforces the
 * size limit, OnProgress watches the cancel flag. HttpSafeUrl stands apart and only edits text.
 */
#include "platform/net/HttpGet.h"
#include "platform/net/HttpPost.h"

#include <curl/curl.h>

#include <mutex>

namespace vx
{

namespace
{

// curl_global_init is not safe to race with itself; every transfer goes through here first.
void InitCurlOnce()
{
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State curl hands back to both callbacks as a plain pointer, so it must stay in place until the
// transfer ends. The settings must be set before data arrives; a null cancel means the transfer
// cannot be cancelled.
struct Transfer
{
    const HttpGetSettings* settings = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    std::string body;
    bool tooLarge = false;
};

std::size_t OnData(char* i_Data, std::size_t i_Size, std::size_t i_Count, void* i_User)
{
    Transfer& t = *static_cast<Transfer*>(i_User);
    const std::size_t n = i_Size * i_Count;
    // Tested before appending, so body never grows past maxBytes. With a limit of 100 and 90 bytes
    // held, 10 more are accepted and 11 stop the transfer.
    if (t.body.size() + n > t.settings->maxBytes)
    {
        t.tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    t.body.append(i_Data, n);
    return n;
}

int OnProgress(void* i_User, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const Transfer& t = *static_cast<const Transfer*>(i_User);
    // A nonzero answer makes curl end with CURLE_ABORTED_BY_CALLBACK. Relaxed order is enough, as
    // no other data is read on the strength of the flag.
    return t.cancel && t.cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

// Runs the transfer in steps of at most 50 ms, so a cancel ends it that soon even while the
// server says nothing (curl's own progress callback may wait a second for that).
CURLcode PerformCancellable(CURL* i_Curl, const std::atomic<bool>* i_Cancel)
{
    CURLM* multi = curl_multi_init();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, i_Curl);
    CURLcode code = CURLE_OK;
    int running = 1;
    while (running > 0)
    {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
        {
            code = CURLE_FAILED_INIT;
            break;
        }
        // Leaving before the cancel test and the poll lets a finished transfer keep its own result
        // and return without another wait.
        if (running == 0)
            break;
        if (i_Cancel && i_Cancel->load(std::memory_order_relaxed))
        {
            // The same code that OnProgress brings about, so Perform reports "cancelled" whichever
            // of the two notices first.
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns early on socket activity; 50 ms is just the longest wait before the flag is
        // looked at again.
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    // curl_multi_perform reports on the multi handle alone; how the transfer itself ended comes in
    // a message. A cancel leaves running above 0, so its code is not overwritten here.
    if (running == 0)
    {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == i_Curl)
                code = msg->data.result;
    }
    // The easy handle is detached, not freed: Perform still reads the status from it and cleans it
    // up.
    curl_multi_remove_handle(multi, i_Curl);
    curl_multi_cleanup(multi);
    return code;
}

// One transfer: a GET, or a POST of i_Body when it is given.
HttpGetResult Perform(const std::string& i_Url, const HttpGetSettings& i_Settings,
                      const std::atomic<bool>* i_Cancel, const std::string* i_Body,
                      const std::string& i_ContentType)
{
    InitCurlOnce();
    HttpGetResult result;
    CURL* curl = curl_easy_init();
    if (!curl)
    {
        result.error = "cannot start a transfer";
        return result;
    }
    Transfer t;
    t.settings = &i_Settings;
    t.cancel = i_Cancel;
    // curl keeps the address of this buffer, so it has to outlive the handle. It starts empty,
    // which later tells whether curl wrote a text.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, i_Url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Signals are no way to time out on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // Three redirects are followed; a fourth ends the transfer with an error.
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, i_Settings.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, i_Settings.connectTimeoutMs);
    // Lets curl refuse a response whose announced length is too large before reading it. OnData
    // covers the ones that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(i_Settings.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // curl does not call the progress function unless this is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "voxloop/" VOXLOOP_VERSION);
    curl_slist* headers = nullptr;
    if (i_Body)
    {
        // The body stays the caller's for the whole transfer; curl reads it in place.
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, i_Body->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(i_Body->size()));
        // A redirect keeps it a POST with the same body rather than turning it into a GET.
        curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
        const std::string type = "Content-Type: " + i_ContentType;
        // curl_slist_append copies the line, so type may go out of scope before the transfer runs.
        headers = curl_slist_append(headers, type.c_str());
        // No "Expect: 100-continue" round trip before larger bodies.
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    const CURLcode code = PerformCancellable(curl, i_Cancel);
    // Must come before the cleanup, since the status lives in the handle. Without a response it
    // stays 0.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    // curl uses the header list in place, so it is freed after the handle. Freeing null, as for a
    // GET, does nothing.
    curl_slist_free_all(headers);

    const std::string limit = std::to_string(i_Settings.maxBytes);
    // tooLarge is tested first because a stop from OnData reaches us as a general write error,
    // whose text would not name the limit.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        result.error = "the response is larger than the limit of " + limit + " bytes";
    else if (code == CURLE_ABORTED_BY_CALLBACK)
        result.error = "cancelled";
    else if (code == CURLE_OPERATION_TIMEDOUT)
        result.error = "no whole answer within " + std::to_string(i_Settings.timeoutMs) + " ms";
    else if (code != CURLE_OK)
        result.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    else if (result.status < 200 || result.status >= 300)
        result.error = "the server answered with HTTP status " + std::to_string(result.status);
    else
    {
        // The body is handed over on success alone: a 404 gives its status and an error line, with
        // the body left empty.
        result.ok = true;
        result.body = std::move(t.body);
    }
    return result;
}

} // namespace

HttpGetResult HttpGet(const std::string& i_Url, const HttpGetSettings& i_Settings,
                      const std::atomic<bool>* i_Cancel)
{
    return Perform(i_Url, i_Settings, i_Cancel, nullptr, {});
}

HttpGetResult HttpPost(const std::string& i_Url, const std::string& i_Body, const std::string& i_ContentType,
                       const HttpGetSettings& i_Settings, const std::atomic<bool>* i_Cancel)
{
    // The pointer, not the length, selects a POST, so an empty body is still posted.
    return Perform(i_Url, i_Settings, i_Cancel, &i_Body, i_ContentType);
}

std::string HttpSafeUrl(const std::string& i_Url)
{
    // Query and fragment go first, so an "@" or "://" inside them cannot mislead the searches
    // below.
    std::string url = i_Url.substr(0, i_Url.find_first_of("?#"));
    const std::size_t scheme = url.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t pathStart = url.find('/', hostStart);
    const std::size_t at = url.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
    if (at != std::string::npos && at >= hostStart)
        url.erase(hostStart, at + 1 - hostStart);
    return url;
}

} // namespace vx
