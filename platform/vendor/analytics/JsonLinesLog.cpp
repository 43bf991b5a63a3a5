/*
 * Gathers lines in memory and appends them to a file, keeping that file made of whole lines.
 * Append only adds to the pending text; Flush opens the file if it is not open yet and writes the
 * text out. An unfinished last line is cut off both on opening and after a partly failed write,
 * and the pending text is trimmed to match.
 */
#include "platform/vendor/analytics/JsonLinesLog.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx
{

namespace
{
std::string Reason(const std::string& i_Path, const char* i_What)
{
    return i_Path + ": " + i_What + ": " + std::strerror(errno);
}

// Cuts the file back to just after its last line break; returns the bytes cut.
std::size_t CutTornTail(int i_Fd)
{
    struct stat st
    {
    };
    if (fstat(i_Fd, &st) != 0 || st.st_size == 0)
        return 0;
    const off_t size = st.st_size;
    char buffer[4096];
    off_t end = size;
    while (end > 0)
    {
        const off_t start =
            end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
        const ssize_t got = pread(i_Fd, buffer, static_cast<std::size_t>(end - start), start);
        if (got <= 0)
            return 0;
        for (ssize_t i = got - 1; i >= 0; --i)
            if (buffer[i] == '\n')
            {
                // For "abc\ndefghi", 10 bytes, the last break is at 3, so 4 bytes are kept and 6
                // are reported cut.
                const off_t keep = start + i + 1;
                if (keep == size)
                    return 0;
                return ftruncate(i_Fd, keep) == 0 ? static_cast<std::size_t>(size - keep) : 0;
            }
        end = start;
    }
    // No line break at all: the only line is torn.
    return ftruncate(i_Fd, 0) == 0 ? static_cast<std::size_t>(size) : 0;
}
} // namespace

JsonLinesLog::~JsonLinesLog()
{
    if (m_Fd >= 0)
        close(m_Fd);
}

bool JsonLinesLog::Open(const std::string& i_Path, std::string& o_Error)
{
    m_Path = i_Path;
    return Reopen(o_Error);
}

bool JsonLinesLog::Reopen(std::string& o_Error)
{
    if (m_Fd >= 0)
        return true;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(m_Path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    if (ec)
    {
        o_Error = folder.string() + ": cannot create the folder: " + ec.message();
        return false;
    }
    // Read access is needed because CutTornTail looks back through the file; O_APPEND puts the
    // next write at the new end after a cut.
    const int fd = open(m_Path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        o_Error = Reason(m_Path, "cannot open");
        return false;
    }
    // Done before any write, or the first new line would be joined to the torn one.
    m_RepairedBytes += CutTornTail(fd);
    m_Fd = fd;
    return true;
}

void JsonLinesLog::Append(const std::string& i_Line)
{
    m_Pending += i_Line;
    m_Pending += '\n';
}

bool JsonLinesLog::Flush(std::string& o_Error)
{
    if (m_Pending.empty())
        return true;
    if (!Reopen(o_Error))
        return false;
    std::size_t done = 0;
    while (done < m_Pending.size())
    {
        const ssize_t n = write(m_Fd, m_Pending.data() + done, m_Pending.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // The reason is built first, since the calls below may change errno.
            o_Error = Reason(m_Path, "cannot write");
            // A partial write leaves a torn line in the file: cut it so the file stays whole,
            // and keep every pending line for the next flush.
            if (done > 0)
            {
                m_RepairedBytes += CutTornTail(m_Fd);
                // With "aa\nbbb\n" pending and 5 bytes written, the file is cut back to "aa\n".
                // The search from index 4 finds the break at 2, so 3 bytes are erased and "bbb\n"
                // waits for the next flush, neither lost nor written twice.
                const std::size_t lastBreak = m_Pending.rfind('\n', done - 1);
                m_Pending.erase(0, lastBreak == std::string::npos ? 0 : lastBreak + 1);
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    m_Pending.clear();
    return true;
}

} // namespace vx
