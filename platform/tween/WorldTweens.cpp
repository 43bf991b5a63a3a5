// A world's tween engine: a world service, made on first use, that the world runs as a
// system in its tween phase and tells about destroyed objects, so the core never names it.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"

namespace vx
{

class WorldTweens final : public IWorldService, public IWorldSystem
{
public:
    explicit WorldTweens(World& io_World) : m_World(io_World)
    {
        m_Engine.m_World = &io_World;
        io_World.AddSystem(this);
    }
    ~WorldTweens() override;

    TweenEngine& Engine() { return m_Engine; }

    void OnTweenPhase(float i_ScaledDelta, float i_UnscaledDelta) override
    {
        m_Engine.Update(i_ScaledDelta, i_UnscaledDelta);
    }
    void OnObjectDestroyed(GameObject* i_Object) override
    {
        m_Engine.OnTargetDestroyed(i_Object);
        m_Engine.OnTargetDestroyed(i_Object->transform());
        for (const auto& c : i_Object->Components())
            m_Engine.OnTargetDestroyed(c.get());
    }
    void OnComponentDestroyed(Component* i_Component) override { m_Engine.OnTargetDestroyed(i_Component); }

private:
    World& m_World;
    TweenEngine m_Engine;
};

WorldTweens::~WorldTweens()
{
    m_World.RemoveSystem(this);
}

TweenEngine& TweenEngine::Of(World& i_World)
{
    if (WorldTweens* tweens = i_World.FindService<WorldTweens>())
        return tweens->Engine();
    auto made = std::make_unique<WorldTweens>(i_World);
    TweenEngine& engine = made->Engine();
    i_World.SetService(std::move(made));
    return engine;
}

TweenEngine& TweenEngine::Current()
{
    return Of(World::Current());
}

} // namespace vx
