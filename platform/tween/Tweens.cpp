#include "platform/tween/Tweens.h"

#include "platform/core/World.h"

namespace vx
{

TweenEngine& Tweens::Engine()
{
    return World::Current().tweens();
}

} // namespace vx
