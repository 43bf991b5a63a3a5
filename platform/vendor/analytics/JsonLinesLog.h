// An append-only log of JSON objects, one a line, that survives being killed at any moment:
// lines gather in memory and go to the file in one write per flush, so a kill can only tear
// the last line, and a torn last line is cut off (and counted) when the log is next opened.
// Depends on: nothing of ours (POSIX files).
#pragma once

#include <cstddef>
#include <string>

namespace vx
{

class JsonLinesLog
{
public:
    JsonLinesLog() = default;
    ~JsonLinesLog();
    JsonLinesLog(const JsonLinesLog&) = delete;
    JsonLinesLog& operator=(const JsonLinesLog&) = delete;

    // Opens (creating the folders) and repairs the file. False with the reason in o_Error
    // when it cannot be opened; the log then keeps lines in memory and retries at each flush.
    bool Open(const std::string& i_Path, std::string& o_Error);
    const std::string& Path() const { return m_Path; }

    // One complete JSON object without a line break (the caller's serialiser guarantees it).
    void Append(const std::string& i_Line);
    // Writes what has gathered; false (and the lines kept for the next flush) when the write
    // fails, with the reason in o_Error.
    bool Flush(std::string& o_Error);

    std::size_t PendingBytes() const { return m_Pending.size(); }
    // Bytes of a torn last line cut off when the file was opened.
    std::size_t RepairedBytes() const { return m_RepairedBytes; }

private:
    bool Reopen(std::string& o_Error);

    std::string m_Path;
    std::string m_Pending;
    int m_Fd = -1;
    std::size_t m_RepairedBytes = 0;
};

} // namespace vx
