// The shipped gameplay screen carries the game's upgrade row, whose components the SDK does not
// know. SDK tests that load the shipped screens build an empty row under the piece's name first,
// so the screens load without the game.
#pragma once

#include "platform/assets/Prefab.h"
#include "platform/json/JsonDocument.h"

namespace ScreenKit
{

inline void StandInForGamePieces()
{
    static const vx::JsonDocument s_EmptyRow =
        vx::JsonDocument::Parse(R"({"name": "UpgradeButtons", "components": [{"type": "RectTransform"}]})",
                                "UI/Pieces/UpgradeButtons.json");
    vx::PrefabLibrary::Current().Build("UI/Pieces/UpgradeButtons", s_EmptyRow);
}

} // namespace ScreenKit
