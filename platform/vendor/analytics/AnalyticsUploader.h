// Sends the analytics clients' JSON lines to a collector, in batches, from a worker thread of
// its own: the frame thread only starts and stops it.
//
// Lines are taken from the client files (<folder>/<client>.jsonl, whole lines only) into an
// outbox of batch files (<folder>/outbox/), each at most a batch in size and named by its
// sequence number, its client and the client file's offset after it, so a batch written just
// before the process died is not taken a second time. The read offsets, the install's id and
// the counters live in <folder>/outbox/state, replaced whole (write, then rename).
//
// A batch is one POST of {"batch":"<install>-<sequence>","lines":[...]}; its file goes once
// the collector answers 2xx. Delivery is at least once: a process that dies after the answer
// and before the file goes sends the batch again with the same id, which the collector drops.
// A failed attempt (no answer, a 5xx, 408, 429) is retried with exponential backoff up to a
// cap; another 4xx refuses the batch for good, and it is dropped and counted as rejected.
//
// The outbox never holds more than its bound: the oldest batches go first, their lines are
// counted as dropped, and the counts are sent as a line of their own (client "uploader").
// Depends on: platform/net (HttpPost), platform/vendor/analytics (AnalyticsRecord).
#pragma once

#include "platform/net/HttpGet.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vx
{

struct AnalyticsUploaderSettings
{
    // An http:// or https:// address; the uploader does nothing without one.
    std::string url;
    // The folder of the client files (<data>/analytics).
    std::string folder;
    std::size_t batchLines = 100;
    std::size_t batchBytes = 64 * 1024;
    // What the batch files together may hold; at least one batch.
    std::size_t maxOutboxBytes = 4u << 20;
    // How often the client files are read for new lines.
    long scanIntervalMs = 10000;
    // The wait after the first failed attempt, doubled after each further one up to the cap.
    long retryBaseMs = 2000;
    long retryMaxMs = 300000;
    // One attempt's bounds; maxBytes bounds the collector's answer.
    HttpGetSettings http;
};

struct AnalyticsUploaderStatus
{
    std::uint64_t sentLines = 0;
    std::uint64_t sentBatches = 0;
    std::uint64_t failedAttempts = 0; // since the last delivered batch
    std::uint64_t droppedLines = 0;   // over the outbox bound, ever (kept across runs)
    std::uint64_t rejectedLines = 0;  // refused by the collector, ever (kept across runs)
    std::size_t outboxBytes = 0;
    std::size_t outboxBatches = 0;
    std::string lastError; // the last failed attempt's reason, empty once one succeeds
};

class AnalyticsUploader
{
public:
    explicit AnalyticsUploader(AnalyticsUploaderSettings i_Settings);
    ~AnalyticsUploader(); // stops
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    // Starts the worker; false with the reason when the settings cannot work (no folder, an
    // address that is not http or https, a bound smaller than a batch).
    bool Start(std::string& o_Error);
    // Ends an attempt in progress within about 50 ms and joins the worker. What is not
    // delivered stays in the outbox and the client files for the next run.
    void Stop();
    // Reads the client files now rather than at the next interval.
    void Kick();

    AnalyticsUploaderStatus Status() const;

private:
    struct Batch
    {
        std::uint64_t seq = 0;
        std::string client;
        std::uint64_t endOffset = 0;
        std::size_t lines = 0;
        std::size_t bytes = 0;
        std::string path;
    };

    void Run();
    void Recover();
    void Ingest();
    void IngestFile(const std::string& i_Client, const std::string& i_Path);
    bool Commit(const std::string& i_Client, std::uint64_t i_EndOffset, const std::string& i_Lines,
                std::size_t i_LineCount);
    void MakeRoom(std::size_t i_Bytes);
    void RecordDrops();
    // Sends batches oldest first until one fails or none is left; false on a failed attempt.
    bool SendAll();
    bool SaveState();
    // The outbox's size into the status.
    void Publish();
    void SetError(const std::string& i_Error);

    AnalyticsUploaderSettings m_Settings;
    std::string m_SafeUrl;
    std::string m_Outbox;

    // The worker's own.
    std::string m_Install;
    std::uint64_t m_NextSeq = 1;
    std::map<std::string, std::uint64_t> m_Offsets;
    std::vector<Batch> m_Batches; // oldest first
    // The counts the last line of the uploader's own carried.
    std::uint64_t m_DropsRecorded = 0;
    std::uint64_t m_RejectsRecorded = 0;

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Kicked = false;
    AnalyticsUploaderStatus m_Status;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

} // namespace vx
