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

namespace
{
// The last world asked for and its engine: the game asks on every tween it starts.
World* s_CachedWorld = nullptr;
TweenEngine* s_CachedEngine = nullptr;
} // namespace

WorldTweens::~WorldTweens()
{
    m_World.RemoveSystem(this);
    if (s_CachedEngine == &m_Engine)
    {
        s_CachedWorld = nullptr;
        s_CachedEngine = nullptr;
    }
}

TweenEngine& TweenEngine::Of(World& i_World)
{
    if (&i_World == s_CachedWorld)
        return *s_CachedEngine;
    WorldTweens* tweens = i_World.FindService<WorldTweens>();
    if (!tweens)
    {
        auto made = std::make_unique<WorldTweens>(i_World);
        tweens = made.get();
        i_World.SetService(std::move(made));
    }
    s_CachedWorld = &i_World;
    s_CachedEngine = &tweens->Engine();
    return *s_CachedEngine;
}

TweenEngine& TweenEngine::Current()
{
    return Of(World::Current());
}

} // namespace vx
