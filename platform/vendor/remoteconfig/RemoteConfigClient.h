// Our own remote-configuration client. It reads a flat JSON object of key -> value, from a
// file (as if fetched) or over HTTP(S) from an address in the settings, and writes every value
// whose key and kind its in-app defaults know into the world's preference store. Anything else
// is one warning line on stderr that names the source and the key (the first 32, then how many
// more); a document that cannot be had or read as a whole (failed, timed out, too large, too
// deep, not JSON, not an object) writes nothing, so the stored values stay as they were.
//
// Threads: Fetch and Poll run on the frame thread; a network fetch downloads and parses on a
// worker thread of its own, and Poll writes its values and calls the completion on the frame
// thread. A file is read and written inside Fetch, so a file named before the first frame is in
// the store before that frame; its completion still arrives at the next Poll, as a network's
// would. Nothing is fetched while neither a file nor an address is set.
// Depends on: platform/core (World service), platform/prefs, platform/json, platform/net.
#pragma once

#include "platform/core/World.h"
#include "platform/net/HttpGet.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vx
{

class PrefsStore;

// How a value is kept in the store: a bool as the int 1 or 0.
enum class eRemoteValueKind
{
    Bool,
    Int,
    Float,
    String,
};

struct RemoteValueSpec
{
    std::string key;
    eRemoteValueKind kind = eRemoteValueKind::String;
};

struct RemoteConfigSettings
{
    std::string file; // read instead of the address when set
    std::string url;  // http:// or https://; empty: nothing is fetched
    HttpGetSettings http;
    // A flat object needs one level; a little room for values that are wrongly nested, which
    // are then refused one by one instead of as a whole.
    int maxDepth = 8;
};

// One value to write, already checked against its kind.
struct RemoteValueWrite
{
    std::string key;
    eRemoteValueKind kind = eRemoteValueKind::String;
    long long integer = 0; // Bool (0/1) and Int
    double number = 0.0;   // Float
    std::string text;      // String
};

struct RemoteConfigDocument
{
    bool ok = false; // the text was a JSON object within the limits
    std::vector<RemoteValueWrite> writes;
    std::vector<std::string> problems; // one line each, source named
};

// Reads i_Text as the flat object; i_Source names it in every problem line.
RemoteConfigDocument ParseRemoteConfig(std::string_view i_Text, const std::string& i_Source,
                                       const std::vector<RemoteValueSpec>& i_Known, int i_MaxDepth);
// Writes the checked values into the store.
void WriteRemoteValues(const std::vector<RemoteValueWrite>& i_Writes, PrefsStore& io_Store);

class RemoteConfigClient : public IWorldService
{
public:
    using Completion = std::function<void(bool i_IsUpdated)>;

    ~RemoteConfigClient() override;

    static RemoteConfigClient& Of(World& i_World) { return i_World.Service<RemoteConfigClient>(); }

    void Configure(const RemoteConfigSettings& i_Settings) { m_Settings = i_Settings; }
    const RemoteConfigSettings& Settings() const { return m_Settings; }
    // The keys and kinds it may write; values under other keys are refused.
    void SetDefaults(std::vector<RemoteValueSpec> i_Known) { m_Known = std::move(i_Known); }
    const std::vector<RemoteValueSpec>& Defaults() const { return m_Known; }

    // Starts a fetch; the completion runs at a later Poll, with true when the document was
    // read (its known values are then in the store) and false otherwise. A fetch asked for
    // while one is under way gets the same outcome.
    void Fetch(Completion i_Completion);
    // Frame thread, once per frame: hands over a finished fetch.
    void Poll();
    bool IsFetching() const { return m_Worker.joinable() || !m_Completions.empty(); }

    // Every problem line printed so far in this world.
    const std::vector<std::string>& Problems() const { return m_Problems; }

private:
    void Finish(RemoteConfigDocument& io_Document);
    void Problem(const std::string& i_Line);

    RemoteConfigSettings m_Settings;
    std::vector<RemoteValueSpec> m_Known;
    std::vector<Completion> m_Completions;
    std::vector<std::string> m_Problems;
    // A finished fetch waiting for Poll: the file's outcome or the worker's.
    bool m_HasOutcome = false;
    bool m_Outcome = false;

    // Worker state: the worker writes m_Fetched, then sets m_Done; the frame thread reads
    // m_Fetched only after seeing m_Done and joins.
    std::thread m_Worker;
    std::atomic<bool> m_Cancel{false};
    std::atomic<bool> m_Done{false};
    RemoteConfigDocument m_Fetched;
};

} // namespace vx
