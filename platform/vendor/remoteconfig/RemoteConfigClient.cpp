/*
 * Turns a JSON object of settings into preference writes in two stages: checking, which touches no
 * member and so can run on a worker thread, and applying, which happens on the thread that calls
 * Fetch and Poll. File and download both end in a RemoteConfigDocument; Finish reports its
 * problems, stores its writes and records an outcome, and Poll hands that outcome to the waiting
 * completions. The completion list, the worker and the outcome flag together tell Fetch whether a
 * request is still open. Without calls to Poll, a download's values never reach the store and no
 * completion runs.
 */
#include "platform/vendor/remoteconfig/RemoteConfigClient.h"

#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"
#include "platform/prefs/PrefsService.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace vx
{

namespace
{

constexpr const char* k_Prefix = "remote configuration: ";
// A problem line quotes what it found; a broken document could make that a megabyte.
constexpr std::size_t k_MaxLine = 300;
// A document of thousands of wrong keys says the first ones and how many more.
constexpr std::size_t k_MaxKeyProblems = 32;

std::string Clip(std::string i_Line)
{
    // The three dots count towards the limit: a line of 1000 characters keeps its first 297 and
    // ends up at exactly 300.
    if (i_Line.size() > k_MaxLine)
        i_Line = i_Line.substr(0, k_MaxLine - 3) + "...";
    // Keys and error texts can contain line breaks; as spaces, they leave each problem on one line
    // of stderr.
    for (char& c : i_Line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return i_Line;
}

const char* KindName(eRemoteValueKind i_Kind)
{
    switch (i_Kind)
    {
    case eRemoteValueKind::Bool:
        return "true or false";
    case eRemoteValueKind::Int:
        return "a whole number from -2147483648 to 2147483647";
    case eRemoteValueKind::Float:
        return "a number";
    case eRemoteValueKind::String:
        return "a string";
    }
    return "?";
}

std::string Found(const nlohmann::json& i_Value)
{
    // Short, so a wrongly placed object does not print itself.
    switch (i_Value.type())
    {
    // Scalars are dumped as JSON, so a string keeps its quotes and "5" can be told from 5 in the
    // problem line. A long string comes back whole here and is shortened by Clip in the caller.
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::null:
        return "null";
    default:
        return i_Value.dump();
    }
}

// The value checked against its kind; false leaves o_Write unspecified.
bool Check(const nlohmann::json& i_Value, eRemoteValueKind i_Kind, RemoteValueWrite& o_Write)
{
    switch (i_Kind)
    {
    case eRemoteValueKind::Bool:
        if (!i_Value.is_boolean())
            return false;
        o_Write.integer = i_Value.get<bool>() ? 1 : 0;
        return true;
    case eRemoteValueKind::Int:
        // The JSON library keeps non-negative integers as unsigned, so these are tested before any
        // signed conversion. Read as signed, 18446744073709551615 would turn into -1 and pass the
        // range test below.
        if (i_Value.is_number_unsigned())
        {
            const auto v = i_Value.get<unsigned long long>();
            if (v > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
                return false;
            o_Write.integer = static_cast<long long>(v);
            return true;
        }
        // Only negative integers normally get this far. A number written with a fraction or an
        // exponent, such as 3.0, is a float to the library and is refused for an Int.
        if (!i_Value.is_number_integer())
            return false;
        o_Write.integer = i_Value.get<long long>();
        return o_Write.integer >= std::numeric_limits<int>::min() &&
               o_Write.integer <= std::numeric_limits<int>::max();
    case eRemoteValueKind::Float:
    {
        // Whole numbers count too, so a plain 2 is accepted for a Float key.
        if (!i_Value.is_number())
            return false;
        o_Write.number = i_Value.get<double>();
        // The store receives a float, so the narrowed value is what must be finite: 1e39 fits a
        // double but becomes infinite as a float and is refused.
        return std::isfinite(static_cast<float>(o_Write.number));
    }
    case eRemoteValueKind::String:
        if (!i_Value.is_string())
            return false;
        o_Write.text = i_Value.get<std::string>();
        return true;
    }
    return false;
}

// What the source may be called in a line: an address loses its user part and its query,
// which may carry credentials.
std::string SourceName(const RemoteConfigSettings& i_Settings)
{
    if (!i_Settings.file.empty())
        return i_Settings.file;
    std::string url = i_Settings.url;
    // The query goes first, so that an '@' inside it cannot be taken for the end of a user part.
    const auto cut = url.find_first_of("?#");
    if (cut != std::string::npos)
        url.resize(cut);
    const auto scheme = url.find("://");
    const auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const auto at = url.find('@', hostStart);
    const auto slash = url.find('/', hostStart);
    // An '@' counts only before the first slash; a later one belongs to the path and stays. For
    // name@host/p the host starts at 0 and the '@' is at 4, so five characters go and host/p
    // remains.
    if (at != std::string::npos && (slash == std::string::npos || at < slash))
        url.erase(hostStart, at + 1 - hostStart);
    return url;
}

// The whole file, or false with the reason; larger than i_MaxBytes is refused unread.
bool ReadFile(const std::string& i_Path, std::size_t i_MaxBytes, std::string& o_Text, std::string& o_Error)
{
    struct stat st = {};
    if (::stat(i_Path.c_str(), &st) != 0)
    {
        o_Error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode))
    {
        o_Error = "expected a regular file";
        return false;
    }
    // Tested before the buffer is allocated, so the limit also bounds the memory used.
    if (static_cast<unsigned long long>(st.st_size) > i_MaxBytes)
    {
        o_Error = "expected at most " + std::to_string(i_MaxBytes) + " bytes, found " +
                  std::to_string(static_cast<long long>(st.st_size));
        return false;
    }
    std::FILE* f = std::fopen(i_Path.c_str(), "rb");
    if (!f)
    {
        o_Error = std::strerror(errno);
        return false;
    }
    o_Text.assign(static_cast<std::size_t>(st.st_size), '\0');
    const std::size_t got = std::fread(o_Text.data(), 1, o_Text.size(), f);
    // One byte past the expected size is asked for: a file that grew since stat still has one,
    // while one that shrank gives a short count. An empty file passes with empty text.
    const bool more = std::fgetc(f) != EOF;
    std::fclose(f);
    if (got != o_Text.size() || more)
    {
        o_Error = "the file changed while it was read";
        return false;
    }
    return true;
}

} // namespace

RemoteConfigDocument ParseRemoteConfig(std::string_view i_Text, const std::string& i_Source,
                                       const std::vector<RemoteValueSpec>& i_Known, int i_MaxDepth)
{
    RemoteConfigDocument doc;
    // Held outside the try block because root below refers into it and must stay valid through the
    // whole loop.
    std::optional<JsonDocument> parsed;
    try
    {
        parsed.emplace(JsonDocument::Parse(i_Text, i_Source, i_MaxDepth));
    }
    catch (const AssetError& e)
    {
        doc.problems.push_back(Clip(std::string(e.what()) + "; keeping the stored values"));
        return doc;
    }
    const nlohmann::json& root = parsed->Raw();
    if (!root.is_object())
    {
        doc.problems.push_back(Clip(i_Source + ": /: expected an object of key -> value, found " +
                                    Found(root) + "; keeping the stored values"));
        return doc;
    }
    // Set before any key is looked at: an object whose keys are all refused still counts as read,
    // and its completions get true with nothing written.
    doc.ok = true;
    // The library's object is sorted by key, so writes and problems follow key order, not the
    // order in the text.
    for (const auto& [key, value] : root.items())
    {
        const RemoteValueSpec* spec = nullptr;
        // The search runs to the end, so if a key is listed twice in i_Known the last entry
        // decides its kind.
        for (const RemoteValueSpec& s : i_Known)
            if (s.key == key)
                spec = &s;
        if (!spec)
        {
            doc.problems.push_back(Clip(i_Source + ": /" + key + ": unknown key, ignored"));
            continue;
        }
        RemoteValueWrite write;
        write.key = key;
        write.kind = spec->kind;
        if (!Check(value, spec->kind, write))
        {
            doc.problems.push_back(Clip(i_Source + ": /" + key + ": expected " + KindName(spec->kind) +
                                        ", found " + Found(value) + "; keeping the stored value"));
            continue;
        }
        doc.writes.push_back(std::move(write));
    }
    if (doc.problems.size() > k_MaxKeyProblems)
    {
        // With 40 problems, 32 are kept and one line reports 8 more, 33 lines in all.
        const std::size_t more = doc.problems.size() - k_MaxKeyProblems;
        doc.problems.resize(k_MaxKeyProblems);
        doc.problems.push_back(i_Source + ": " + std::to_string(more) + " more keys left out");
    }
    return doc;
}

void WriteRemoteValues(const std::vector<RemoteValueWrite>& i_Writes, PrefsStore& io_Store)
{
    for (const RemoteValueWrite& w : i_Writes)
    {
        switch (w.kind)
        {
        case eRemoteValueKind::Bool:
        case eRemoteValueKind::Int:
            // The cast loses nothing for writes made by ParseRemoteConfig, since Check has bounded
            // the integer; writes built elsewhere must keep to the same range.
            io_Store.SetInt(w.key, static_cast<int>(w.integer));
            break;
        case eRemoteValueKind::Float:
            io_Store.SetFloat(w.key, static_cast<float>(w.number));
            break;
        case eRemoteValueKind::String:
            io_Store.SetString(w.key, w.text);
            break;
        }
    }
}

RemoteConfigClient::~RemoteConfigClient()
{
    // The worker uses members of this object, so it has to end before they are destroyed, and
    // destroying a joinable std::thread would terminate the program. The flag is raised before the
    // join because HttpGet was given its address. Completions still waiting are dropped uncalled.
    m_Cancel = true;
    if (m_Worker.joinable())
        m_Worker.join();
}

void RemoteConfigClient::Problem(const std::string& i_Line)
{
    const std::string line = k_Prefix + i_Line;
    std::fprintf(stderr, "%s\n", line.c_str());
    m_Problems.push_back(line);
}

// Runs on the frame thread for both sources, as it touches the problem list and the store without
// a lock. Values are stored before the outcome is recorded, so a completion already finds them
// there.
void RemoteConfigClient::Finish(RemoteConfigDocument& io_Document)
{
    for (const std::string& p : io_Document.problems)
        Problem(p);
    if (io_Document.ok)
        WriteRemoteValues(io_Document.writes, PrefsService::Current());
    m_HasOutcome = true;
    m_Outcome = io_Document.ok;
}

void RemoteConfigClient::Fetch(Completion i_Completion)
{
    m_Completions.push_back(std::move(i_Completion));
    // The new completion is already in the list, so a size above 1 means an earlier one is still
    // waiting. An empty completion counts as well; Poll just skips the call.
    if (m_Completions.size() > 1 || m_Worker.joinable() || m_HasOutcome)
        return; // the fetch under way answers every completion
    if (!m_Settings.file.empty())
    {
        RemoteConfigDocument doc;
        std::string text, error;
        // The byte limit of the HTTP settings applies to the file too.
        if (ReadFile(m_Settings.file, m_Settings.http.maxBytes, text, error))
            doc = ParseRemoteConfig(text, m_Settings.file, m_Known, m_Settings.maxDepth);
        else
            doc.problems.push_back(Clip(m_Settings.file + ": " + error + "; keeping the stored values"));
        Finish(doc);
        return;
    }
    if (m_Settings.url.empty())
    {
        // Nothing names a source: nothing is fetched and nothing changes.
        m_HasOutcome = true;
        // Completions still get false at the next Poll, and no problem line is printed.
        m_Outcome = false;
        return;
    }
    // Cleared before the thread starts: a true left from the previous download would make Poll
    // join a worker still at work and stall the frame.
    m_Done = false;
    m_Cancel = false;
    // Settings and known keys are copied into the worker, so Configure or SetDefaults during a
    // download affects only later fetches.
    m_Worker = std::thread(
        [this, settings = m_Settings, known = m_Known]
        {
            const std::string source = SourceName(settings);
            const HttpGetResult got = HttpGet(settings.url, settings.http, &m_Cancel);
            RemoteConfigDocument doc;
            if (got.ok)
                doc = ParseRemoteConfig(got.body, source, known, settings.maxDepth);
            else
                doc.problems.push_back(Clip(source + ": " + got.error + "; keeping the stored values"));
            m_Fetched = std::move(doc);
            // Last step of the worker: the release store makes m_Fetched visible to the acquire
            // load in Poll, and the join there has next to nothing left to wait for.
            m_Done.store(true, std::memory_order_release);
        });
}

void RemoteConfigClient::Poll()
{
    // m_Done stays true after a download has been handed over; the joinable test keeps that old
    // value from triggering a second Finish.
    if (m_Worker.joinable() && m_Done.load(std::memory_order_acquire))
    {
        m_Worker.join();
        Finish(m_Fetched);
        m_Fetched = {};
    }
    if (!m_HasOutcome)
        return;
    // Cleared before the callbacks run, or a Fetch made inside one would be taken as part of this
    // finished request and start nothing.
    m_HasOutcome = false;
    // Completions may ask for another fetch; that one starts afresh.
    std::vector<Completion> completions;
    // Callbacks may add to m_Completions, which would invalidate a loop running over it; the swap
    // also leaves it empty, so the first new Fetch sees a size of 1.
    completions.swap(m_Completions);
    for (Completion& c : completions)
        if (c)
            c(m_Outcome);
}

} // namespace vx
