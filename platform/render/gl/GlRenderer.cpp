// The GL ES 3 renderer's window, context and frame.
//   ---- render targets ----      the multisampled scene target and its resolve
//   ---- window and context ----  Init (SDL video, the GL context, programs, font), Shutdown
//   ---- frames ----              BeginFrame / Submit / EndFrame, stats
//   ---- read-back ----           pixels and PNG screenshots
//   ---- text and queries ----    glyph metrics, the window, samples, the font in use
// The scene and shadow passes are in GlScenePass.cpp, the shader sources in GlShaders.cpp.
#include "platform/render/gl/GlRenderer.h"

#include "platform/render/RenderFrame.h"
#include "platform/render/RenderResources.h"
#include "platform/render/gl/FontLocator.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRendererImpl.h"
#include "platform/render/gl/GlShaders.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>

namespace vx
{

// The instance layout is uploaded as is; the shader reads the quaternion as x, y, z, w.
static_assert(sizeof(InstanceData) == 16 * sizeof(float), "InstanceData must stay tightly packed");
// GLM can be configured to store w first, which would silently scramble the rotations the shader
// reads.
static_assert(offsetof(glm::quat, x) == 0 && offsetof(glm::quat, w) == 12,
              "glm::quat must be stored x, y, z, w");

namespace
{
// A null text counts as no match, which covers glGetString returning nothing.
bool StartsWith(const char* i_Text, const char* i_Prefix)
{
    return i_Text && std::strncmp(i_Text, i_Prefix, std::strlen(i_Prefix)) == 0;
}
} // namespace

// ---- render targets -----------------------------------------------------------------

void GlRenderer::Impl::DestroyTargets()
{
    // GL ignores the name 0 when deleting, so this works before the targets exist or when only
    // some of them do.
    const GLuint fbos[2] = {msaaFbo, resolveFbo};
    const GLuint rbs[4] = {msaaColor, msaaDepth, resolveColor, resolveDepth};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    msaaFbo = msaaColor = msaaDepth = resolveFbo = resolveColor = resolveDepth = 0;
}

// Builds one of two layouts. With multisampling, the scene gets a multisampled colour and depth
// buffer and the resolve target holds colour only; without it, the resolve target also gets a
// depth buffer and is drawn into directly. Returns false when the resolve target is incomplete.
bool GlRenderer::Impl::CreateTargets(const glm::ivec2& i_Size)
{
    // The old targets go first, which also lets BeginFrame call this again for a new window size.
    DestroyTargets();
    size = i_Size;
    // The resolved image: what is shown, read back and saved.
    glGenFramebuffers(1, &resolveFbo);
    glGenRenderbuffers(1, &resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    if (samples > 1)
    {
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        // Colour and depth must have the same sample count, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            // Multisampling at this size is not available: draw single-sampled instead.
            glDeleteFramebuffers(1, &msaaFbo);
            const GLuint rbs[2] = {msaaColor, msaaDepth};
            glDeleteRenderbuffers(2, rbs);
            msaaFbo = msaaColor = msaaDepth = 0;
            // The lower count stays for later calls, so a resize does not try multisampling again.
            // It also makes the next block add the depth buffer that is now needed.
            samples = 1;
        }
    }
    // A separate test and not an else, because the block above may just have fallen back to one
    // sample.
    if (samples <= 1)
    {
        glGenRenderbuffers(1, &resolveDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves the framebuffer that the passes draw into bound, whichever layout was chosen.
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFbo());
    return ok;
}

// ---- window and context -------------------------------------------------------------

GlRenderer::GlRenderer() : m(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer()
{
    Shutdown();
}

// Starts from a clean state by shutting down first, so it can be called again on a running
// renderer. The steps build on each other: video, window, context, programs, font, targets. Any
// fatal failure goes through fail, which releases what was already made.
bool GlRenderer::Init(const RendererConfig& i_Config, std::string& o_Error)
{
    Shutdown();
    m->config = i_Config;
    // The message is taken by value and stored before Shutdown runs, because it may be built from
    // m->size or SDL's error text, and Shutdown replaces the Impl and calls SDL again.
    auto fail = [&](std::string i_Message)
    {
        o_Error = std::move(i_Message);
        Shutdown();
        return false;
    };

    // The caller's window must be an SDL_Window. Neither videoStarted nor ownsWindow is set on
    // this path, so Shutdown leaves the window and SDL video to the caller.
    if (i_Config.nativeWindow)
    {
        m->window = static_cast<SDL_Window*>(i_Config.nativeWindow);
    }
    else
    {
        bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        std::string why = started ? "" : SDL_GetError();
        // A driver chosen through SDL_VIDEODRIVER is respected: the fallback is tried only when
        // that variable is unset and the window is hidden.
        if (!started && i_Config.hidden && !SDL_getenv("SDL_VIDEODRIVER"))
        {
            // A hidden window needs no display: fall back to the offscreen (EGL) driver.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (!started)
                why += std::string("; offscreen driver: ") + SDL_GetError();
        }
        if (!started)
            return fail("cannot start SDL video: " + why +
                        " (without a display, set SDL_VIDEODRIVER=offscreen)");
        m->videoStarted = true;
    }
    // The scene is drawn into framebuffers of our own, so the window needs neither depth
    // nor multisampling.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    if (!m->window)
    {
        // With high DPI allowed, the drawable can have more pixels than the configured width and
        // height, so the targets are sized from DrawableSize instead.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= i_Config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        if (i_Config.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        // Width and height are raised to at least 1, so a zero or negative setting still gives a
        // window.
        m->window = SDL_CreateWindow(i_Config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, i_Config.width), std::max(1, i_Config.height), flags);
        if (!m->window)
            return fail(std::string("cannot create the window: ") + SDL_GetError());
        m->ownsWindow = true;
    }
    m->context = SDL_GL_CreateContext(m->window);
    if (!m->context)
        return fail(std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
    // GL calls act on the current context, so this comes before the version query and everything
    // after it.
    SDL_GL_MakeCurrent(m->window, m->context);
    SDL_GL_SetSwapInterval(i_Config.vsync ? 1 : 0);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Checks what the driver really delivered. Any 3.x version passes, since only the start of the
    // string is compared.
    if (!StartsWith(version, "OpenGL ES 3"))
        return fail(std::string("the GL context is not OpenGL ES 3 (got \"") +
                    (version ? version : "nothing") + "\")");

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Brings the request into the supported range: 8 samples on a driver with a maximum of 4
    // become 4, and 0 becomes 1. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp requires.
    m->samples = std::clamp(i_Config.msaaSamples, 1, std::max(1, static_cast<int>(maxSamples)));

    std::string err;
    m->sceneProgram = BuildGlProgram("scene", k_SceneVs, k_SceneFs, err);
    if (!m->sceneProgram)
        return fail(err);
    m->backgroundProgram = BuildGlProgram("background", k_BackgroundVs, k_BackgroundFs, err);
    if (!m->backgroundProgram)
        return fail(err);
    // A uniform the linker dropped gives -1, and GL ignores writes to that location.
    auto loc = [this](const char* i_Name)
    {
        return glGetUniformLocation(m->sceneProgram, i_Name);
    };
    // Filled by position, so the names must stay in the order in which SceneUniforms declares its
    // members.
    m->u =
        SceneUniforms{loc("u_ViewProj"),    loc("u_MainTexST"),   loc("u_Color"),      loc("u_Emission"),
                      loc("u_Gloss"),       loc("u_EdgeDarken"),  loc("u_Lit"),        loc("u_HasTex"),
                      loc("u_MainTex"),     loc("u_AmbSky"),      loc("u_AmbEquator"), loc("u_AmbGround"),
                      loc("u_LightCount"),  loc("u_LightDir"),    loc("u_LightColor"), loc("u_CameraPos"),
                      loc("u_Fog"),         loc("u_FogColor"),    loc("u_ShadowMap"),  loc("u_ShadowMatrix"),
                      loc("u_ShadowLight"), loc("u_ShadowParams")};
    m->shadowProgram = BuildGlProgram("shadow", k_ShadowVs, k_ShadowFs, err);
    if (!m->shadowProgram)
        return fail(err);
    m->shadowViewProj = glGetUniformLocation(m->shadowProgram, "u_LightViewProj");
    if (!m->CreateShadowMap())
    {
        // Scenes still draw, only without shadows.
        glDeleteFramebuffers(1, &m->shadowFbo);
        m->shadowFbo = 0;
    }
    m->bgTop = glGetUniformLocation(m->backgroundProgram, "u_Top");
    m->bgBottom = glGetUniformLocation(m->backgroundProgram, "u_Bottom");
    glGenVertexArrays(1, &m->emptyVao);
    glGenBuffers(1, &m->instanceBuffer);
    // The cache receives only the buffer's name; the renderer still owns the buffer and deletes it
    // in Shutdown.
    m->cache.SetInstanceBuffer(m->instanceBuffer);
    if (!m->overlay.Init(err))
        return fail(err);

    FontLocation font;
    if (!LocateFont(i_Config.fontPath, font, err))
        return fail(err);
    // Opening the font creates its atlas texture, so the context must already be current.
    if (!m->font.Open(font, err))
        return fail(err);
    m->fontPath = font.path;

    if (!m->CreateTargets(DrawableSize()))
        return fail("cannot create the render targets (" + std::to_string(m->size.x) + "x" +
                    std::to_string(m->size.y) + ")");
    // GL keeps an error recorded until it is read, so a check here can catch one raised by the
    // setup calls above.
    if (glGetError() != GL_NO_ERROR)
        return fail("OpenGL reported an error while starting the renderer");
    // Set last: BeginFrame, Submit, EndFrame and ReadPixels refuse to work until the whole setup
    // has succeeded.
    m->ready = true;
    return true;
}

// Releases things in reverse order of dependence: GL objects while their context lives, then the
// context, the window and SDL video. It copes with a partly finished Init, because each part is
// released only if it was created.
void GlRenderer::Shutdown()
{
    if (m->context)
    {
        // Deletes apply to the current context, and the application may have made another one
        // current since.
        SDL_GL_MakeCurrent(m->window, m->context);
        m->font.Close();
        m->overlay.Shutdown();
        m->cache.Clear();
        m->DestroyTargets();
        if (m->sceneProgram)
            glDeleteProgram(m->sceneProgram);
        if (m->backgroundProgram)
            glDeleteProgram(m->backgroundProgram);
        if (m->shadowProgram)
            glDeleteProgram(m->shadowProgram);
        if (m->shadowFbo)
            glDeleteFramebuffers(1, &m->shadowFbo);
        if (m->shadowMap)
            glDeleteTextures(1, &m->shadowMap);
        if (m->emptyVao)
            glDeleteVertexArrays(1, &m->emptyVao);
        if (m->instanceBuffer)
            glDeleteBuffers(1, &m->instanceBuffer);
        SDL_GL_DeleteContext(m->context);
    }
    if (m->window && m->ownsWindow)
        SDL_DestroyWindow(m->window);
    if (m->videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // A new Impl resets every field at once, so a second Shutdown finds nothing to release and
    // Init starts from defaults. References handed out by Stats and FontPath end here.
    m = std::make_unique<Impl>();
}

// ---- frames -------------------------------------------------------------------------

glm::ivec2 GlRenderer::DrawableSize() const
{
    // (0, 0) means there is no window, which differs from the minimum of (1, 1) for an existing
    // one.
    if (!m->window)
        return glm::ivec2(0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m->window, &w, &h);
    // A window can report a size of zero, and render targets without any area would be incomplete.
    return glm::ivec2(std::max(1, w), std::max(1, h));
}

// Opens a frame: fresh statistics, targets that match the window, and a cleared image. Calls to
// Submit are ignored until this has run.
void GlRenderer::BeginFrame()
{
    if (!m->ready)
        return;
    // The frame number is the one statistic that survives the reset. EndFrame adds one to it:
    // after frame 7, current starts at 7 and ends at 8.
    const std::uint64_t index = m->last.frameIndex;
    m->current = RenderStats{};
    m->current.frameIndex = index;
    m->inFrame = true;
    const glm::ivec2 size = DrawableSize();
    // Compares sizes each frame, so a resize needs no event handling; the targets are rebuilt at
    // the next BeginFrame.
    if (size != m->size)
        m->CreateTargets(size);
    glBindFramebuffer(GL_FRAMEBUFFER, m->TargetFbo());
    glViewport(0, 0, m->size.x, m->size.y);
    // The overlay pass leaves depth writes off, and glClear obeys that mask, so without this line
    // the depth buffer would keep the previous frame's values.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// May be called several times per frame, each call drawing over the ones before. Within a call the
// order is background, scene, overlay, so the overlay covers the scene.
void GlRenderer::Submit(const RenderFrame& i_Frame)
{
    if (!m->ready || !m->inFrame)
        return;
    ++m->current.submits;
    // Bound again each time, together with the viewport, so that a submit does not depend on what
    // earlier drawing left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, m->TargetFbo());
    glViewport(0, 0, m->size.x, m->size.y);
    // Without camera.clear the image so far is kept, which lets one submit be layered over
    // another.
    if (i_Frame.camera.clear)
        m->DrawBackground(i_Frame.camera);
    m->DrawScene(i_Frame);
    m->overlay.Draw(i_Frame.overlay, i_Frame.resources, m->font, m->cache, m->size, m->current);
}

// Brings the finished image to the window and publishes the statistics. The resolve target keeps
// its own copy, which ReadPixels uses after the swap.
void GlRenderer::EndFrame()
{
    if (!m->ready || !m->inFrame)
        return;
    const int w = m->size.x, h = m->size.y;
    if (m->samples > 1)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m->msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m->resolveFbo);
        // OpenGL ES resolves samples only between equal rectangles of matching colour formats. The
        // resolve target meets both conditions, while the window's format is up to the system,
        // hence the two steps.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m->resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(m->window);
    ++m->current.frameIndex;
    // Copied after the frame number went up, so Stats shows the finished frame with its final
    // count.
    m->last = m->current;
    m->inFrame = false;
    m->haveFrame = true;
}

// Gives the running counts between BeginFrame and EndFrame, and otherwise those of the last
// finished frame. The reference may therefore point at a different object from one call to the
// next.
const RenderStats& GlRenderer::Stats() const
{
    return m->inFrame ? m->current : m->last;
}

// ---- read-back ----------------------------------------------------------------------

bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& o_Rgba, int& o_Width, int& o_Height,
                            std::string& o_Error)
{
    // Fails until EndFrame has completed at least one frame, with a message that tells this case
    // from a renderer that is not running.
    if (!m->ready || !m->haveFrame)
    {
        o_Error = m->ready ? "no frame has been drawn yet" : "the renderer is not running";
        return false;
    }
    const int w = m->size.x, h = m->size.y;
    // Four bytes per pixel. The pack alignment of 1 below makes GL write rows without padding, as
    // this size assumes.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    o_Rgba.resize(row * static_cast<std::size_t>(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m->resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, o_Rgba.data());
    // GL's rows start at the bottom.
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in and stops at the middle: with 5 rows, 0 and 4 then 1 and 3
    // change places, and row 2 stays.
    for (int y = 0; y < h / 2; ++y)
    {
        std::uint8_t* a = o_Rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = o_Rgba.data() + static_cast<std::size_t>(h - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    o_Width = w;
    o_Height = h;
    return true;
}

// Writes the last frame as a PNG. The folder is checked before any pixels are read, so a wrong
// path gets its own message.
bool GlRenderer::Screenshot(const std::string& i_Path, std::string& o_Error)
{
    namespace fs = std::filesystem;
    const fs::path path(i_Path);
    std::error_code ec;
    // A bare file name has no parent and goes to the working directory. The ec overload returns
    // false on a file system error instead of throwing.
    if (path.has_parent_path() && !fs::is_directory(path.parent_path(), ec))
    {
        o_Error = "cannot write screenshot \"" + i_Path + "\": folder \"" + path.parent_path().string() +
                  "\" does not exist";
        return false;
    }
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h, o_Error))
    {
        // Puts the path in front of the reason ReadPixels gave.
        o_Error = "cannot write screenshot \"" + i_Path + "\": " + o_Error;
        return false;
    }
    // Screenshots are opaque whatever alpha the blending left behind.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    // The last argument is the row length in bytes, tightly packed as ReadPixels delivers it. A
    // result of 0 means failure.
    if (!stbi_write_png(i_Path.c_str(), w, h, 4, pixels.data(), w * 4))
    {
        o_Error = "cannot write screenshot \"" + i_Path + "\": the file could not be written";
        return false;
    }
    return true;
}

// ---- text and queries ---------------------------------------------------------------

float GlRenderer::Advance(char32_t i_CodePoint, float i_Size) const
{
    // Answers from the same font the overlay pass draws with, so text measured through the
    // renderer matches what appears on screen.
    return m->font.Advance(i_CodePoint, i_Size);
}

float GlRenderer::Kerning(char32_t i_Previous, char32_t i_CodePoint, float i_Size) const
{
    return m->font.Kerning(i_Previous, i_CodePoint, i_Size);
}

float GlRenderer::LineHeight(float i_Size) const
{
    return m->font.LineHeight(i_Size);
}

// Null until Init has created or adopted a window, and again after Shutdown.
void* GlRenderer::NativeWindow() const
{
    return m->window;
}

// The count really in use, which can be lower than the configured one after the clamp in Init or
// the fallback in CreateTargets.
int GlRenderer::Samples() const
{
    return m->samples;
}

// Set once the font has opened. The reference is valid only until the next Shutdown or Init, since
// both replace the Impl.
const std::string& GlRenderer::FontPath() const
{
    return m->fontPath;
}

} // namespace vx
