#include "platform/tween/Tweens.h"

namespace vx
{

TweenEngine& Tweens::Engine()
{
    return TweenEngine::Current();
}

} // namespace vx
