/*
 * Stores records in a ring that overwrites its oldest entry once full, while the total goes on
 * counting.
 */
#include "platform/haptics/HapticRecorder.h"

#include "platform/core/Assert.h"

namespace vx
{

void HapticRecorder::Add(const HapticRecord& i_Record)
{
    if (m_Count < k_Capacity)
    {
        m_Ring[(m_Head + m_Count) % k_Capacity] = i_Record;
        ++m_Count;
    }
    else
    {
        m_Ring[m_Head] = i_Record;
        // The next oldest becomes the head; from slot 255 it wraps to 0.
        m_Head = (m_Head + 1) % k_Capacity;
    }
    ++m_Total;
}

void HapticRecorder::Clear()
{
    m_Head = 0;
    m_Count = 0;
    m_Total = 0;
}

const HapticRecord& HapticRecorder::At(std::size_t i_Index) const
{
    VX_ASSERT(i_Index < m_Count, "a haptic record index must be below Count(); check Count() first");
    return m_Ring[(m_Head + i_Index) % k_Capacity];
}

} // namespace vx
