// The world's asset store: loads text and JSON by resource name ("config/GameConfig",
// "levels/Level_01") from one assets folder, caches parsed documents, and refuses names that
// could reach outside the folder. Configuration assets are read-only at run time, so a cached
// document never changes.
//
// The folder, first match wins: SetRoot (the app's --assets option); an "assets" folder next
// to the executable (an installed or packaged build); the source tree's assets folder baked in
// at build time (VOXLOOP_ASSETS_DIR), so builds and tests run from anywhere.
// Depends on: platform/core/World (as a world service), platform/json.
#pragma once

#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx
{

class AssetStore : public IWorldService
{
public:
    // Largest file read: the biggest shipped asset is 130 KB and a figure of the most voxels
    // allowed bakes to about 4 MB; a larger file is a mistake, and reading it would hold up the
    // start.
    static constexpr std::uintmax_t k_MaxFileBytes = 16u * 1024u * 1024u;

    AssetStore();
    ~AssetStore() override;

    // The store of the running world.
    static AssetStore& Current();
    // The folder used when nobody sets one (see the header comment).
    static std::string DefaultRoot();

    // Fails with AssetError when i_Root is not a folder. Clears the cache.
    void SetRoot(std::string i_Root);
    const std::string& Root() const { return m_Root; }

    // A resource name is a relative path of non-empty parts separated by "/", without ".",
    // "..", backslashes, control characters or a leading "/". On failure o_Why says why.
    static bool IsValidName(std::string_view i_Name, std::string* o_Why = nullptr);
    // Throws AssetError naming i_Name when it is not valid.
    void CheckName(std::string_view i_Name) const;

    // The path shown in messages and opened: <root>/<name><extension>.
    std::string PathOf(std::string_view i_Name, std::string_view i_Extension) const;
    bool Exists(std::string_view i_Name, std::string_view i_Extension = ".json") const;

    // The whole file <name><extension>, e.g. ReadText("models/Burger", ".vox"); a file larger
    // than k_MaxFileBytes is refused before it is read.
    std::string ReadText(std::string_view i_Name, std::string_view i_Extension) const;
    // The parsed document <name>.json, loaded once and kept for the store's lifetime.
    const JsonDocument& Json(std::string_view i_Name);
    // Forgets cached documents (tests rewriting files in a temporary assets folder).
    void ClearCache();

    // Resource names of every file with i_Extension under the folder i_Folder (recursive,
    // sorted), without the extension: ListNames("levels") -> "levels/Level_01", ...
    std::vector<std::string> ListNames(std::string_view i_Folder,
                                       std::string_view i_Extension = ".json") const;

private:
    std::string m_Root;
    std::unordered_map<std::string, std::unique_ptr<JsonDocument>> m_Documents;
};

} // namespace vx
