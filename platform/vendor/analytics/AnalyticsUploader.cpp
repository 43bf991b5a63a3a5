/*
 * Moves whole lines from the client files into numbered batch files and posts those in order, all
 * on one worker thread. The worker rebuilds its lists from disk, then loops: take new lines,
 * record changed drop counts, send what is due, sleep until the next scan, retry or kick. A batch
 * file is written before the state that mentions it, so the file names can bring a stale state up
 * to date. The batch list, offsets and sequence number are used by the worker without a lock; the
 * mutex guards the status and the kick flag, which other threads also reach.
 */
#include "platform/vendor/analytics/AnalyticsUploader.h"

#include "platform/net/HttpPost.h"
#include "platform/vendor/analytics/AnalyticsRecord.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* k_UploaderClient = "uploader";
// Recover compares this whole line, so a changed text makes it set an existing state aside.
constexpr const char* k_StateHeader = "voxloop-outbox 1";

// The narrow character set matters: a dot would break the split in ParseBatchName, a space would
// break the fields of the state file, and a slash would change a batch's path.
bool IsClientName(const std::string& i_Name)
{
    if (i_Name.empty())
        return false;
    for (const char c : i_Name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Writes a whole file under a temporary name and renames it into place, so a reader (or the
// next run) sees the old file or the new one, never a part.
bool WriteWhole(const std::string& i_Path, const std::string& i_Data, std::string& o_Error)
{
    const std::string tmp = i_Path + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        o_Error = tmp + ": cannot create: " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < i_Data.size())
    {
        const ssize_t n = write(fd, i_Data.data() + done, i_Data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            o_Error = tmp + ": cannot write: " + std::strerror(errno);
            close(fd);
            unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data is forced to disk before the rename, so the final name does not come to stand for
    // contents that a power cut could still lose.
    const bool synced = fsync(fd) == 0;
    close(fd);
    if (!synced || rename(tmp.c_str(), i_Path.c_str()) != 0)
    {
        o_Error = i_Path + ": cannot replace: " + std::strerror(errno);
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Batch 7 of client "ads", 40 lines ending at offset 5120, becomes
// "0000000000000007.ads.5120.40.jsonl". ParseBatchName reads the same four fields back, so the two
// must change together.
std::string BatchName(std::uint64_t i_Seq, const std::string& i_Client, std::uint64_t i_End,
                      std::size_t i_Lines)
{
    char seq[32];
    std::snprintf(seq, sizeof seq, "%016llu", static_cast<unsigned long long>(i_Seq));
    return std::string(seq) + "." + i_Client + "." + std::to_string(i_End) + "." + std::to_string(i_Lines) +
           ".jsonl";
}

bool ParseNumber(const std::string& i_Text, std::uint64_t& o_Value)
{
    // Nineteen digits at most, since 9999999999999999999 still fits in 64 bits and a twentieth
    // digit could overflow. After a false return o_Value may hold a partial number and must not be
    // used.
    if (i_Text.empty() || i_Text.size() > 19)
        return false;
    o_Value = 0;
    for (const char c : i_Text)
    {
        if (c < '0' || c > '9')
            return false;
        o_Value = o_Value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

// <seq>.<client>.<end offset>.<lines>.jsonl; false for any other name.
bool ParseBatchName(const std::string& i_Name, std::uint64_t& o_Seq, std::string& o_Client,
                    std::uint64_t& o_End, std::uint64_t& o_Lines)
{
    const std::string suffix = ".jsonl";
    if (i_Name.size() <= suffix.size() ||
        i_Name.compare(i_Name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::vector<std::string> parts;
    std::stringstream in(i_Name.substr(0, i_Name.size() - suffix.size()));
    // Two dots in a row give an empty part, which IsClientName or ParseNumber then turns down.
    for (std::string part; std::getline(in, part, '.');)
        parts.push_back(part);
    if (parts.size() != 4 || !IsClientName(parts[1]))
        return false;
    o_Client = parts[1];
    return ParseNumber(parts[0], o_Seq) && ParseNumber(parts[2], o_End) && ParseNumber(parts[3], o_Lines);
}

std::string NewInstallId()
{
    std::random_device device;
    char text[33];
    // Four values of 8 hex digits fill 32 characters, and the 33rd is the terminator. Lower-case
    // hex also passes IsClientName, which Recover applies when it reads the id back.
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", device(), device(), device(), device());
    return text;
}

// Wall-clock time, for stamping records. The waits in Run use steady_clock instead, so setting the
// system clock does not stretch or shorten them.
std::int64_t NowMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

// The URL and folder are read from m_Settings, not from the moved-from argument. This works
// because m_Settings is declared, and so initialized, first.
AnalyticsUploader::AnalyticsUploader(AnalyticsUploaderSettings i_Settings)
    : m_Settings(std::move(i_Settings)), m_SafeUrl(HttpSafeUrl(m_Settings.url)),
      m_Outbox((fs::path(m_Settings.folder) / "outbox").string())
{
}

// The worker uses this object through its captured pointer, so it must be joined before the
// members go.
AnalyticsUploader::~AnalyticsUploader()
{
    Stop();
}

bool AnalyticsUploader::Start(std::string& o_Error)
{
    const std::string& url = m_Settings.url;
    // rfind with position 0 tests the start of the string and nothing else; the match is
    // case-sensitive.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
    {
        o_Error = "analytics collector: \"" + m_SafeUrl + "\" is not an http:// or https:// address";
        return false;
    }
    if (m_Settings.folder.empty())
    {
        o_Error = "analytics collector: no analytics folder";
        return false;
    }
    // With the defaults the bound of 4194304 bytes holds 64 full batches of 65536. Under a bound
    // smaller than a batch, MakeRoom could empty the outbox and still not have enough room.
    if (m_Settings.batchLines < 1 || m_Settings.batchBytes < 1 ||
        m_Settings.maxOutboxBytes < m_Settings.batchBytes)
    {
        o_Error = "analytics collector: the outbox bound of " + std::to_string(m_Settings.maxOutboxBytes) +
                  " bytes is smaller than one batch of " + std::to_string(m_Settings.batchBytes) + " bytes";
        return false;
    }
    std::error_code ec;
    fs::create_directories(m_Outbox, ec);
    if (ec)
    {
        o_Error = m_Outbox + ": cannot create the folder: " + ec.message();
        return false;
    }
    // A second Start leaves the running worker alone; assigning over a joinable std::thread would
    // end the process. After Stop the thread is no longer joinable and Start works again.
    if (m_Thread.joinable())
        return true;
    m_Stop = false;
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void AnalyticsUploader::Stop()
{
    {
        // The flag is atomic, but it is still set under the mutex: otherwise the worker could test
        // it, miss the notify just before it blocks, and sleep through to its timeout.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

// The flag stays set if the worker is busy, so its next wait returns at once and the files are
// read again. A kick does not shorten the wait after a failed attempt, because Run still checks
// nextAttempt.
void AnalyticsUploader::Kick()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Kicked = true;
    }
    m_Wake.notify_all();
}

AnalyticsUploaderStatus AnalyticsUploader::Status() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Status;
}

void AnalyticsUploader::Run()
{
    using Clock = std::chrono::steady_clock;
    Recover();
    std::minstd_rand jitter(std::random_device{}());
    // Starts as already due, so batches left by an earlier run go out on the first round. After a
    // success it stays in the past, and new batches are sent in the round that takes them in.
    Clock::time_point nextAttempt = Clock::now();
    std::uint64_t failures = 0;
    while (!m_Stop)
    {
        Ingest();
        RecordDrops();
        if (!m_Batches.empty() && Clock::now() >= nextAttempt)
        {
            if (SendAll())
                failures = 0;
            else if (!m_Stop)
            {
                ++failures;
                // Doubling up to the cap, less up to a fifth at random so that many players
                // whose collector came back do not all retry in the same second.
                const int shift = static_cast<int>(std::min<std::uint64_t>(failures - 1, 30));
                // With the default base of 2000 ms the delays run 2000, 4000, 8000 and so on; the
                // eighth failure gives 256000 and the ninth, 512000, is cut to 300000. Holding the
                // shift at 30 keeps the product within 64 bits however long the collector is away.
                const long long delay = std::min<long long>(
                    static_cast<long long>(m_Settings.retryBaseMs) << shift, m_Settings.retryMaxMs);
                // For a delay of 2000 the spread is 400, so the wait falls between 1601 and 2000
                // ms. A delay under 5 ms has no spread, and the check avoids a modulo by zero.
                const long long spread = delay / 5;
                const long long wait = delay - (spread > 0 ? static_cast<long long>(jitter() % spread) : 0);
                nextAttempt = Clock::now() + std::chrono::milliseconds(wait);
            }
        }
        std::unique_lock<std::mutex> lock(m_Mutex);
        // New lines are still taken into the outbox while a retry is pending, since the earlier of
        // the next scan and the next attempt ends the sleep.
        Clock::time_point wake = Clock::now() + std::chrono::milliseconds(m_Settings.scanIntervalMs);
        if (!m_Batches.empty() && nextAttempt < wake)
            wake = nextAttempt;
        // The predicate keeps a spurious wakeup from ending the wait. The lock is held again when
        // the kick flag is cleared, so a kick arriving later is kept for the next round.
        m_Wake.wait_until(lock, wake, [this] { return m_Stop.load() || m_Kicked; });
        m_Kicked = false;
    }
}

void AnalyticsUploader::Publish()
{
    std::size_t bytes = 0;
    for (const Batch& b : m_Batches)
        bytes += b.bytes;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Status.outboxBatches = m_Batches.size();
    m_Status.outboxBytes = bytes;
}

// Rebuilds the worker's members from disk before the first scan. The state file is read first,
// because its next number decides which batch files are newer than it.
void AnalyticsUploader::Recover()
{
    // A restart of this object reads everything again, as a new run would.
    m_Install.clear();
    m_NextSeq = 1;
    m_Offsets.clear();
    m_Batches.clear();
    m_DropsRecorded = 0;
    m_RejectsRecorded = 0;
    // The state: the install's id, the next batch number, the counters and the read offsets.
    const std::string statePath = m_Outbox + "/state";
    std::ifstream in(statePath);
    if (in)
    {
        std::string header;
        std::getline(in, header);
        // Values are gathered in locals and taken over together at the end, so one malformed line
        // or unknown key rejects the whole state rather than leaving half of it in use.
        bool good = header == k_StateHeader;
        std::map<std::string, std::uint64_t> offsets;
        std::string install;
        std::uint64_t next = 1, dropped = 0, rejected = 0, recorded = 0, recordedRejects = 0;
        for (std::string line; good && std::getline(in, line);)
        {
            std::istringstream fields(line);
            std::string key, a, b;
            fields >> key >> a >> b;
            std::uint64_t n = 0, m = 0;
            if (key == "install" && IsClientName(a))
                install = a;
            else if (key == "next" && ParseNumber(a, n))
                next = n;
            else if (key == "dropped" && ParseNumber(a, n))
                dropped = n;
            else if (key == "rejected" && ParseNumber(a, n))
                rejected = n;
            else if (key == "recorded" && ParseNumber(a, n) && ParseNumber(b, m))
            {
                recorded = n;
                recordedRejects = m;
            }
            else if (key == "offset" && IsClientName(a) && ParseNumber(b, n))
                offsets[a] = n;
            else
                good = false;
        }
        if (good && !install.empty())
        {
            m_Install = install;
            m_NextSeq = next;
            m_Offsets = std::move(offsets);
            m_DropsRecorded = recorded;
            m_RejectsRecorded = recordedRejects;
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Status.droppedLines = dropped;
            m_Status.rejectedLines = rejected;
        }
        else
        {
            // Kept for a look; the batches still on disk give back the offsets they reach, so at
            // worst the lines after them are sent again, never lost.
            const std::string aside = statePath + ".damaged";
            std::rename(statePath.c_str(), aside.c_str());
            std::fprintf(stderr, "voxloop: %s: not an outbox state; set aside as %s\n", statePath.c_str(),
                         aside.c_str());
        }
    }
    // After a lost state the numbering may start again at 1; a new id keeps those batch ids apart
    // from the ones already sent.
    if (m_Install.empty())
        m_Install = NewInstallId();

    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Outbox, ec))
    {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
        {
            fs::remove(entry.path(), ec); // a write the last run did not finish
            continue;
        }
        Batch b;
        std::uint64_t lines = 0;
        // Other names in the folder, the state file among them, fail the parse and are left where
        // they are.
        if (!ParseBatchName(name, b.seq, b.client, b.endOffset, lines))
            continue;
        b.lines = static_cast<std::size_t>(lines);
        b.bytes = static_cast<std::size_t>(entry.file_size(ec));
        b.path = entry.path().string();
        m_Batches.push_back(b);
    }
    // Directory order is unspecified, while SendAll and MakeRoom both treat the front as the
    // oldest batch.
    std::sort(m_Batches.begin(), m_Batches.end(),
              [](const Batch& a, const Batch& b) { return a.seq < b.seq; });
    // A batch written after the state was last saved (the process died in between) still
    // tells how far its client file was taken.
    for (const Batch& b : m_Batches)
        if (b.seq >= m_NextSeq)
        {
            // If the state says next is 12 and batch 12 ends at offset 5120, next becomes 13 and
            // reading resumes at 5120. Ascending order lets the highest batch of a client decide
            // its offset.
            m_NextSeq = b.seq + 1;
            if (b.client != k_UploaderClient)
                m_Offsets[b.client] = b.endOffset;
        }
    Publish();
    SaveState();
}

void AnalyticsUploader::Ingest()
{
    std::error_code ec;
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_Settings.folder, ec))
    {
        const fs::path& p = entry.path();
        const std::string client = p.stem().string();
        if (p.extension() == ".jsonl" && IsClientName(client) && client != k_UploaderClient &&
            entry.is_regular_file(ec))
            files.emplace_back(client, p.string());
    }
    // Sorted so that clients are taken in the same order at each scan, whatever order the
    // directory gives.
    std::sort(files.begin(), files.end());
    for (const auto& [client, path] : files)
        if (!m_Stop)
            IngestFile(client, path);
}

void AnalyticsUploader::IngestFile(const std::string& i_Client, const std::string& i_Path)
{
    const int fd = open(i_Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st
    {
    };
    if (fstat(fd, &st) != 0)
    {
        close(fd);
        return;
    }
    // The size is read once, so the loop ends even while the client keeps appending; later lines
    // wait for the next scan.
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // A reference into the map, starting at 0 for a new client. Commit updates the same entry, so
    // this offset moves with each batch written.
    std::uint64_t& offset = m_Offsets[i_Client];
    // A file shorter than what was taken of it has been replaced: its lines are all new.
    if (size < offset)
        offset = 0;
    const std::uint64_t first = offset;

    std::string batch;
    std::size_t batchLines = 0;
    std::string carry;          // the start of a line whose end is not read yet
    std::uint64_t pos = offset; // after the last whole line taken into the batch
    std::uint64_t readAt = offset;
    char buffer[64 * 1024];
    bool failed = false;
    while (readAt < size && !failed && !m_Stop)
    {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, size - readAt));
        const ssize_t got = pread(fd, buffer, want, static_cast<off_t>(readAt));
        if (got <= 0)
            break;
        // From here carry begins at file offset pos. Given "abc\nde", the first line moves pos to
        // 4 and "de" stays in carry; if its end is not found in this scan, it is read from the
        // file again in the next.
        readAt += static_cast<std::uint64_t>(got);
        carry.append(buffer, static_cast<std::size_t>(got));
        std::size_t start = 0;
        for (std::size_t brk; (brk = carry.find('\n', start)) != std::string::npos; start = brk + 1)
        {
            const std::size_t length = brk + 1 - start;
            if (length > m_Settings.maxOutboxBytes)
            {
                // No outbox could hold it: dropped like the oldest lines, and counted.
                std::lock_guard<std::mutex> lock(m_Mutex);
                ++m_Status.droppedLines;
            }
            else if (length > 1)
            {
                // A line longer than batchBytes gets a batch to itself, because the limits are
                // tested only once the batch holds something. With the default of 100 lines, the
                // 101st line commits the first 100.
                if (batchLines > 0 &&
                    (batchLines + 1 > m_Settings.batchLines || batch.size() + length > m_Settings.batchBytes))
                {
                    // pos has not yet moved past the current line, so it is the right end offset
                    // for the lines gathered before it.
                    if (!Commit(i_Client, pos, batch, batchLines))
                    {
                        // The offset still stands after the last committed batch, so the
                        // uncommitted lines are read again at the next scan.
                        failed = true;
                        break;
                    }
                    batch.clear();
                    batchLines = 0;
                }
                batch.append(carry, start, length);
                ++batchLines;
            }
            // While a batch is being gathered only pos moves. Moving the offset too would let a
            // saved state skip lines that are not yet in the outbox.
            pos += length;
            if (batchLines == 0)
                offset = pos; // skipped lines (empty or too long) need no batch to be passed
        }
        carry.erase(0, start);
    }
    close(fd);
    // Reached on a stop as well: whole lines already gathered are committed rather than read
    // again.
    if (!failed && batchLines > 0)
        Commit(i_Client, pos, batch, batchLines);
    else if (offset != first)
        SaveState(); // only lines that needed no batch were passed
}

// Makes room, writes the batch file, then updates the lists and saves the state, in that order. If
// the process dies after the file is written, Recover takes the number and offset from its name.
// On a failed write neither advances, so the same number is used again.
bool AnalyticsUploader::Commit(const std::string& i_Client, std::uint64_t i_EndOffset,
                               const std::string& i_Lines, std::size_t i_LineCount)
{
    MakeRoom(i_Lines.size());
    Batch b;
    b.seq = m_NextSeq;
    b.client = i_Client;
    b.endOffset = i_EndOffset;
    b.lines = i_LineCount;
    b.bytes = i_Lines.size();
    b.path = m_Outbox + "/" + BatchName(b.seq, b.client, b.endOffset, b.lines);
    std::string error;
    if (!WriteWhole(b.path, i_Lines, error))
    {
        SetError(error);
        return false;
    }
    m_Batches.push_back(b);
    Publish();
    ++m_NextSeq;
    if (i_Client != k_UploaderClient)
        m_Offsets[i_Client] = i_EndOffset;
    SaveState();
    return true;
}

// Deletes from the front until the new batch fits. With a bound of 4194304, a total of 4190000 and
// 65536 bytes coming, one batch of 65000 goes and the sum is 4190536. IngestFile's batches fit the
// bound on their own, so an empty outbox has room for them.
void AnalyticsUploader::MakeRoom(std::size_t i_Bytes)
{
    std::size_t total = 0;
    for (const Batch& b : m_Batches)
        total += b.bytes;
    std::size_t dropped = 0;
    while (!m_Batches.empty() && total + i_Bytes > m_Settings.maxOutboxBytes)
    {
        const Batch& oldest = m_Batches.front();
        std::error_code ec;
        fs::remove(oldest.path, ec);
        total -= oldest.bytes;
        // The uploader's own count lines are carried by the next one, not counted again.
        if (oldest.client != k_UploaderClient)
            dropped += oldest.lines;
        m_Batches.erase(m_Batches.begin());
    }
    // Publish takes m_Mutex itself, and so do SaveState and SetError, so none of them may be
    // called with it held.
    Publish();
    if (dropped > 0)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Status.droppedLines += dropped;
    }
}

// Writes running totals, not differences: after 40 drops the line says 40, and if 60 more follow
// the next says 100. A count line that is itself dropped is therefore covered by a later one.
void AnalyticsUploader::RecordDrops()
{
    for (;;)
    {
        std::uint64_t dropped = 0, rejected = 0;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            dropped = m_Status.droppedLines;
            rejected = m_Status.rejectedLines;
        }
        if (dropped == m_DropsRecorded && rejected == m_RejectsRecorded)
            return;
        // The totals so far, as a line of the uploader's own; making room for it may drop
        // more, which the next round records.
        const std::string line =
            AnalyticsLine(0.0, NowMillis(), k_UploaderClient, "Dropped", "outbox",
                          {AnalyticsParam::Long("droppedLines", static_cast<std::int64_t>(dropped)),
                           AnalyticsParam::Long("rejectedLines", static_cast<std::int64_t>(rejected))}) +
            "\n";
        // Set before Commit because Commit saves them in the state. Saved afterwards, a restart
        // could report the same totals again.
        m_DropsRecorded = dropped;
        m_RejectsRecorded = rejected;
        if (!Commit(k_UploaderClient, 0, line, 1))
            return;
    }
}

bool AnalyticsUploader::SendAll()
{
    while (!m_Batches.empty() && !m_Stop)
    {
        // A copy, since the front element is erased below while its line count and client are
        // still needed.
        const Batch b = m_Batches.front();
        std::ifstream in(b.path, std::ios::binary);
        // Lines are spliced in unquoted and joined with commas, which relies on each being a JSON
        // value already.
        std::string body = "{\"batch\":\"" + m_Install + "-" + std::to_string(b.seq) + "\",\"lines\":[";
        bool first = true;
        for (std::string line; std::getline(in, line);)
        {
            if (line.empty())
                continue;
            if (!first)
                body += ',';
            body += line;
            first = false;
        }
        body += "]}";
        const HttpGetResult r = HttpPost(m_Settings.url, body, "application/json", m_Settings.http, &m_Stop);
        // An attempt cut short by Stop is not noted as an error, and its batch stays. If the
        // answer had already come, the batch is finished as usual.
        if (m_Stop && !r.ok)
            return false;
        // Batches go strictly in order, so one the collector will not take has to leave the queue
        // or it would hold up all those behind it.
        const bool refused = r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429;
        if (!r.ok && !refused)
        {
            SetError(r.error);
            return false;
        }
        std::error_code ec;
        fs::remove(b.path, ec);
        m_Batches.erase(m_Batches.begin());
        Publish();
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // The uploader's own refused line is not counted as rejected: that would change the
            // totals, and RecordDrops would write another line for each refusal.
            if (r.ok)
            {
                m_Status.sentLines += b.lines;
                ++m_Status.sentBatches;
            }
            else if (b.client != k_UploaderClient)
                m_Status.rejectedLines += b.lines;
        }
        if (refused)
            std::fprintf(stderr, "voxloop: analytics collector %s refused a batch of %zu lines: %s\n",
                         m_SafeUrl.c_str(), b.lines, r.error.c_str());
        // A refusal also clears the error, as the collector did answer. The state is saved after
        // this, so a failed save stays visible in lastError.
        SetError({});
        SaveState();
    }
    return true;
}

// Writes the keys Recover reads, one per line, with the header first; a key added here must be
// known there or the next run rejects the file. The sent counts are not kept.
bool AnalyticsUploader::SaveState()
{
    std::string text =
        std::string(k_StateHeader) + "\ninstall " + m_Install + "\nnext " + std::to_string(m_NextSeq) + "\n";
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        text += "dropped " + std::to_string(m_Status.droppedLines) + "\nrejected " +
                std::to_string(m_Status.rejectedLines) + "\n";
    }
    text += "recorded " + std::to_string(m_DropsRecorded) + " " + std::to_string(m_RejectsRecorded) + "\n";
    for (const auto& [client, offset] : m_Offsets)
        text += "offset " + client + " " + std::to_string(offset) + "\n";
    std::string error;
    if (!WriteWhole(m_Outbox + "/state", text, error))
    {
        SetError(error);
        return false;
    }
    return true;
}

// Called for failed disk writes as well as failed posts, so failedAttempts counts both; an empty
// text resets it.
void AnalyticsUploader::SetError(const std::string& i_Error)
{
    std::string previous;
    {
        // The earlier text is taken under the lock and compared after it, so printing does not
        // hold up a caller of Status.
        std::lock_guard<std::mutex> lock(m_Mutex);
        previous = m_Status.lastError;
        m_Status.lastError = i_Error;
        if (i_Error.empty())
            m_Status.failedAttempts = 0;
        else
            ++m_Status.failedAttempts;
    }
    // Said once when delivery stops and once when it resumes, not at every retry.
    if (previous.empty() && !i_Error.empty())
        std::fprintf(stderr, "voxloop: analytics collector %s: %s; lines are kept and retried\n",
                     m_SafeUrl.c_str(), i_Error.c_str());
    else if (!previous.empty() && i_Error.empty())
        std::fprintf(stderr, "voxloop: analytics collector %s: delivering again\n", m_SafeUrl.c_str());
}

} // namespace vx
