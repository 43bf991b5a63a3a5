// A fresh temporary folder per test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vx::test
{

// Copying is deleted because two objects with the same path would both remove the folder.
class TempDir
{
public:
    TempDir()
    {
        const char* base = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the six X characters in
        // place, so it needs a writable buffer.
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/voxloop-test-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data()))
            m_Path = made;
    }
    ~TempDir()
    {
        std::error_code ec;
        // The path is empty when mkdtemp failed, and then nothing is removed. The error code
        // overload reports a failed removal without throwing from the destructor.
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string File(const std::string& i_Name) const { return m_Path + "/" + i_Name; }

    // A file that cannot be opened reads as an empty string.
    static std::string ReadAll(const std::string& i_Path)
    {
        std::ifstream in(i_Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteAll(const std::string& i_Path, const std::string& i_Bytes)
    {
        std::ofstream out(i_Path, std::ios::binary | std::ios::trunc);
        out.write(i_Bytes.data(), static_cast<std::streamsize>(i_Bytes.size()));
    }

private:
    std::string m_Path;
};

} // namespace vx::test
