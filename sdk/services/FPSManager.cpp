/*
 * Turns steps of the game clock into frame-rate samples and a per-level mean, published through
 * static fields. Update gathers frames into a short window; when the window closes, its rate
 * becomes the latest sample and, during play, also joins the level sums. Those sums run on until
 * the level-start handler clears them, so the handler must stay subscribed while the component is
 * enabled.
 */
#include "sdk/services/FPSManager.h"

#include "platform/core/Time.h"
#include "sdk/core/GameManagerBase.h"

#include <cmath>

namespace TavroGamesSDKSlim
{

namespace
{
// Nearest integer, halves to even.
int RoundHalfEven(float i_Value)
{
    const float down = std::floor(i_Value);
    const float rest = i_Value - down;
    int result = static_cast<int>(down);
    if (rest > 0.5f || (rest == 0.5f && (result % 2) != 0))
        ++result;
    return result;
}
} // namespace

void FPSManager::OnEnable()
{
    FPSAverageLastUpdate = 0;
    // A new sampler has counted nothing yet.
    FPSTicksLastUpdate = 0;
    m_DeltaTimeSum = 0.0f;
    // Starting from the present time keeps any disabled spell out of the first frame's delta.
    m_LastTime = vx::Time::TimeSinceStart();
    GameManagerBase::OnLevelStarted.Add<&FPSManager::HandleLevelStarted>(this);
}

void FPSManager::OnDisable()
{
    GameManagerBase::OnLevelStarted.Remove<&FPSManager::HandleLevelStarted>(this);
}

void FPSManager::HandleLevelStarted()
{
    FPSAveragePreviousLevel = 0;
    FPSTickPreviousLevel = 0;
    m_FPSSumPreviousLevel = 0.0f;
}

void FPSManager::Update()
{
    const double now = vx::Time::TimeSinceStart();
    m_DeltaTime = static_cast<float>(now - m_LastTime);
    if (m_DeltaTime <= 0.0f)
        return;
    m_LastTime = now;
    m_DeltaTimeSum += m_DeltaTime;
    FPSTicksLastUpdate += 1;
    // At 5 updates per second the window is 0.2 s: frames of 0.03 s close it on the seventh,
    // giving 7 / 0.21 = 33.3, published as 33.
    if (m_DeltaTimeSum <= 1.0f / m_UpdatesPerSecond)
        return;
    const float sample = static_cast<float>(FPSTicksLastUpdate) / m_DeltaTimeSum;
    FPSAverageLastUpdate = RoundHalfEven(sample);
    FPSTicksLastUpdate = 0;
    m_DeltaTimeSum = 0.0f;
    const GameManagerBase* gm = GameManagerBase::BaseInstance();
    if (!gm || gm->GameState != eGameState::Playing)
        return;
    FPSTickPreviousLevel += 1;
    m_FPSSumPreviousLevel += sample;
    FPSAveragePreviousLevel = RoundHalfEven(m_FPSSumPreviousLevel / static_cast<float>(FPSTickPreviousLevel));
}

} // namespace TavroGamesSDKSlim
