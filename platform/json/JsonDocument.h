// A parsed JSON document with the name of the file it came from, so that every error raised
// while reading it can name the file. Parsing caps the nesting depth before anything deeper
// is built (a hostile or broken file is an error, never a stack overflow), rejects a key
// that appears twice in one object (the second would silently win) and caps string lengths.
// Depends on: platform/json/JsonValue, nlohmann-json (in the .cpp only).
#pragma once

#include "platform/json/JsonValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace vx
{

class JsonDocument
{
public:
    static constexpr int k_DefaultMaxDepth = 64;
    // Longest string value or key: names, captions and notes are a line or a paragraph; a
    // longer one is a broken or hostile file.
    static constexpr std::size_t k_MaxStringBytes = 4096;

    // Throws AssetError "<file>: line L, column C: expected valid JSON, found ..." on a syntax
    // error, "<file>: <pointer>: expected at most N levels of nesting, found deeper" and
    // "<file>: <pointer>: expected a string of at most N bytes, found M bytes".
    static JsonDocument Parse(std::string_view i_Text, std::string i_File,
                              int i_MaxDepth = k_DefaultMaxDepth);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    const std::string& File() const { return *m_File; }
    JsonValue Root() const;
    const nlohmann::json& Raw() const { return *m_Root; }

private:
    JsonDocument();
    // Both live on the heap so that JsonValues handed out stay valid when the document moves.
    std::unique_ptr<nlohmann::json> m_Root;
    std::unique_ptr<std::string> m_File;
};

} // namespace vx
