// A material for canvas images with named float properties; the only one drawing looks at
// is "_Desaturate" (0: as is, 1: grey), which disabled buttons use. Shared by pointer:
// every image that holds the same material changes with it; Copy() makes a private one.
// Depends on: the standard library only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx
{

class UiMaterial
{
public:
    static constexpr const char* k_Desaturate = "_Desaturate";

    explicit UiMaterial(std::string i_Name = "UI") : m_Name(std::move(i_Name)) {}

    const std::string& Name() const { return m_Name; }
    float GetFloat(std::string_view i_Property) const
    {
        for (const auto& p : m_Floats)
            if (p.first == i_Property)
                return p.second;
        return 0.0f;
    }
    void SetFloat(std::string_view i_Property, float i_Value)
    {
        for (auto& p : m_Floats)
            if (p.first == i_Property)
            {
                p.second = i_Value;
                return;
            }
        m_Floats.emplace_back(std::string(i_Property), i_Value);
    }
    std::shared_ptr<UiMaterial> Copy() const { return std::make_shared<UiMaterial>(*this); }

private:
    std::string m_Name;
    std::vector<std::pair<std::string, float>> m_Floats;
};

} // namespace vx
