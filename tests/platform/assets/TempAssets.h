// A temporary copy of the shipped configuration assets (config/, levels/ and the money
// animations in Animation/) that a test may break on purpose, removed afterwards. Used by the
// sdk and game suites as well.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace vx::test
{

class TempAssets
{
public:
    TempAssets()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/voxloop-assets-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data()))
            m_Root = made;
        namespace fs = std::filesystem;
        for (const char* folder : {"config", "levels", "Animation"})
            fs::copy(fs::path(VOXLOOP_ASSETS_DIR) / folder, fs::path(m_Root) / folder,
                     fs::copy_options::recursive);
    }
    ~TempAssets()
    {
        std::error_code ec;
        if (!m_Root.empty())
            std::filesystem::remove_all(m_Root, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::string& Root() const { return m_Root; }
    std::string PathOf(const std::string& i_Name) const { return m_Root + "/" + i_Name + ".json"; }

    void Write(const std::string& i_Name, const std::string& i_Text) const
    {
        std::filesystem::create_directories(std::filesystem::path(PathOf(i_Name)).parent_path());
        std::ofstream out(PathOf(i_Name), std::ios::binary | std::ios::trunc);
        out << i_Text;
    }
    std::string Read(const std::string& i_Name) const
    {
        std::ifstream in(PathOf(i_Name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Rewrites one JSON asset through i_Change.
    void Edit(const std::string& i_Name, const std::function<void(nlohmann::json&)>& i_Change) const
    {
        nlohmann::json doc = nlohmann::json::parse(Read(i_Name));
        i_Change(doc);
        Write(i_Name, doc.dump(2));
    }

private:
    std::string m_Root;
};

} // namespace vx::test
