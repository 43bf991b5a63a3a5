// Keeps what the haptics service played or would have played, newest last, in a fixed ring so
// that a long run holds only the latest records and allocates nothing as it plays.
// Depends on: HapticEffect, IHapticDevice (eHapticSupport).
#pragma once

#include "platform/haptics/HapticEffect.h"
#include "platform/haptics/IHapticDevice.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vx
{

enum class eHapticOutput : std::uint8_t
{
    Effect,  // the effect as asked for
    Buzz,    // the effect's timing on an on/off vibrator, at full strength
    Vibrate, // a plain vibration instead
};

struct HapticRecord
{
    double time = 0.0; // the world's unscaled time when it was asked for
    int kind = -1;     // the effect's kind number
    eHapticOutput output = eHapticOutput::Effect;
    eHapticSupport support = eHapticSupport::Shaped; // of the device it was decided for
    bool defaultToRegularVibrate = false;
    bool allowVibrationOnLegacyDevices = false;
    bool reachedDevice = false; // a connected device played it
    HapticEffect effect;        // what ran, pulse by pulse
};

class HapticRecorder
{
public:
    static constexpr std::size_t k_Capacity = 256;

    void Add(const HapticRecord& i_Record);
    void Clear();

    // Records held now (at most k_Capacity), oldest first.
    std::size_t Count() const { return m_Count; }
    const HapticRecord& At(std::size_t i_Index) const;
    const HapticRecord* Last() const { return m_Count ? &At(m_Count - 1) : nullptr; }
    // Every record since the last Clear, the ones the ring has let go included.
    std::uint64_t TotalCount() const { return m_Total; }

private:
    std::array<HapticRecord, k_Capacity> m_Ring{};
    std::size_t m_Head = 0; // index of the oldest
    std::size_t m_Count = 0;
    std::uint64_t m_Total = 0;
};

} // namespace vx
