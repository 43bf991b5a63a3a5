/*
 * Maps resource names to files under one root folder and hands back their text or parsed JSON.
 * ReadText checks the name, joins the path and enforces the size limit; Json puts a cache keyed by
 * name on top of it. A reference from Json holds until SetRoot or ClearCache empties that cache.
 * Reading a bad name or a missing file throws AssetError, whereas Exists just answers false.
 */
#include "platform/assets/AssetStore.h"

#include "platform/json/AssetError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace vx
{

namespace
{

bool IsDirectory(const fs::path& i_Path)
{
    // With an error code passed in, a missing or unreadable path gives false instead of an
    // exception.
    std::error_code ec;
    return fs::is_directory(i_Path, ec);
}

} // namespace

AssetStore::AssetStore() : m_Root(DefaultRoot()) {}
AssetStore::~AssetStore() = default;

AssetStore& AssetStore::Current()
{
    return World::Current().Service<AssetStore>();
}

std::string AssetStore::DefaultRoot()
{
    std::error_code ec;
    // This link to the running executable exists on Linux; where it cannot be read, the search
    // moves on to the next candidate.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
    {
        const fs::path beside = exe.parent_path() / "assets";
        if (IsDirectory(beside))
            return beside.string();
    }
#ifdef VOXLOOP_ASSETS_DIR
    if (IsDirectory(VOXLOOP_ASSETS_DIR))
        return VOXLOOP_ASSETS_DIR;
#endif
    // Relative to the working directory and not checked here, so a missing folder first shows when
    // an asset is read.
    return "assets";
}

void AssetStore::SetRoot(std::string i_Root)
{
    // Drops trailing slashes but keeps a lone one: "data//" becomes "data", while "/" stays as it
    // is.
    while (i_Root.size() > 1 && i_Root.back() == '/')
        i_Root.pop_back();
    // Checked before any member changes, so a failed call keeps the old root and its cached
    // documents.
    if (!IsDirectory(i_Root))
        throw AssetError(i_Root + ": expected an assets folder, found " +
                         (fs::exists(i_Root) ? "something that is not a folder" : "nothing"));
    m_Root = std::move(i_Root);
    // The same names may mean other files under the new root. References handed out by Json end
    // here.
    m_Documents.clear();
}

bool AssetStore::IsValidName(std::string_view i_Name, std::string* o_Why)
{
    auto why = [&](const char* i_Reason)
    {
        // Returns false in every case, so each check below can report its reason and leave in one
        // statement.
        if (o_Why)
            *o_Why = i_Reason;
        return false;
    };
    if (i_Name.empty())
        return why("an empty name");
    if (i_Name.front() == '/')
        return why("an absolute path");
    for (char c : i_Name)
    {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and
        // pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return why("a control character");
        if (c == '\\')
            return why("a backslash");
    }
    std::size_t start = 0;
    // The bound includes the size so that a trailing slash is caught: for "a/" the second pass
    // starts at 2, finds an empty part and refuses the name.
    while (start <= i_Name.size())
    {
        std::size_t end = i_Name.find('/', start);
        if (end == std::string_view::npos)
            end = i_Name.size();
        const std::string_view part = i_Name.substr(start, end - start);
        if (part.empty())
            return why("an empty path part");
        if (part == "." || part == "..")
            return why("a \".\" or \"..\" path part");
        start = end + 1;
    }
    return true;
}

void AssetStore::CheckName(std::string_view i_Name) const
{
    std::string why;
    if (!IsValidName(i_Name, &why))
        throw AssetError(m_Root + ": \"" + std::string(i_Name) +
                         "\": expected a resource name inside the assets folder, found " + why);
}

std::string AssetStore::PathOf(std::string_view i_Name, std::string_view i_Extension) const
{
    // Joins without checking; the callers here validate the name before they open the result.
    std::string path = m_Root;
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += i_Name;
    path += i_Extension;
    return path;
}

bool AssetStore::Exists(std::string_view i_Name, std::string_view i_Extension) const
{
    if (!IsValidName(i_Name))
        return false;
    std::error_code ec;
    return fs::is_regular_file(PathOf(i_Name, i_Extension), ec);
}

std::string AssetStore::ReadText(std::string_view i_Name, std::string_view i_Extension) const
{
    CheckName(i_Name);
    const std::string path = PathOf(i_Name, i_Extension);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        throw AssetError(path + ": expected an asset file, found " +
                         (fs::exists(path, ec) ? "something that is not a file" : "nothing"));
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > k_MaxFileBytes)
        throw AssetError(path + ": expected a file of at most " + std::to_string(k_MaxFileBytes) +
                         " bytes, found " + std::to_string(size) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw AssetError(path + ": expected a readable file, found " + std::strerror(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw AssetError(path + ": expected a readable file, found a read error");
    return text;
}

const JsonDocument& AssetStore::Json(std::string_view i_Name)
{
    const std::string key(i_Name);
    auto it = m_Documents.find(key);
    if (it != m_Documents.end())
        return *it->second;
    // Reading and parsing come before the insert, so a file that fails leaves no entry and is
    // tried again on the next call.
    const std::string text = ReadText(i_Name, ".json");
    auto doc = std::make_unique<JsonDocument>(JsonDocument::Parse(text, PathOf(i_Name, ".json")));
    // Taken before the pointer moves into the map; the document itself stays where it is on the
    // heap.
    const JsonDocument& ref = *doc;
    m_Documents.emplace(key, std::move(doc));
    return ref;
}

void AssetStore::ClearCache()
{
    m_Documents.clear();
}

std::vector<std::string> AssetStore::ListNames(std::string_view i_Folder, std::string_view i_Extension) const
{
    // Refuses an empty name too, so the root itself cannot be listed.
    CheckName(i_Folder);
    std::vector<std::string> out;
    const fs::path base = fs::path(m_Root);
    std::error_code ec;
    fs::recursive_directory_iterator it(base / std::string(i_Folder), ec);
    // A folder that is not there counts as one without files.
    if (ec)
        return out;
    for (const fs::directory_entry& entry : it)
    {
        if (!entry.is_regular_file(ec))
            continue;
        // Relative to the root and with "/" separators, so the result can go straight back into
        // Json or ReadText.
        std::string rel = entry.path().lexically_relative(base).generic_string();
        if (rel.size() <= i_Extension.size() ||
            rel.compare(rel.size() - i_Extension.size(), i_Extension.size(), i_Extension) != 0)
            continue;
        // "levels/Level_01.json" has 20 characters; taking off the 5 of ".json" leaves
        // "levels/Level_01".
        rel.resize(rel.size() - i_Extension.size());
        out.push_back(std::move(rel));
    }
    // Directory iteration has no set order; sorting gives the same list on every run.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace vx
