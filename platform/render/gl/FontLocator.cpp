/*
 * Picks one font file by trying sources in a fixed order and stops at the first that is set: the
 * override, the environment variable, then a fontconfig search. A path given explicitly but not
 * found is an error and does not fall through to the next source, so a mistyped setting shows up.
 * The system search accepts a font only if it contains a probe character.
 */
#include "platform/render/gl/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

namespace vx
{

namespace
{
// A character every caption of the game needs ("关卡").
constexpr FcChar32 k_ProbeChar = 0x5173;

bool HasProbeChar(FcPattern* i_Font)
{
    FcCharSet* set = nullptr;
    // The set belongs to the pattern and must not be freed here.
    return FcPatternGetCharSet(i_Font, FC_CHARSET, 0, &set) == FcResultMatch && set &&
           FcCharSetHasChar(set, k_ProbeChar);
}

bool TakeFile(FcPattern* i_Font, FontLocation& o_Font)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(i_Font, FC_FILE, 0, &file) != FcResultMatch || !file)
        return false;
    // Stays 0 when the pattern has no index.
    int index = 0;
    FcPatternGetInteger(i_Font, FC_INDEX, 0, &index);
    // The string belongs to the pattern, so it is copied before the caller destroys that pattern.
    o_Font.path = reinterpret_cast<const char*>(file);
    o_Font.faceIndex = index;
    return true;
}

bool FindSystemCjkFont(FontLocation& o_Font)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    // Both substitutions are needed before matching: they apply the user's configuration rules and
    // fill in what the pattern leaves open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    bool found = false;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result))
    {
        // fontconfig returns the nearest font even when it lacks the requested language, hence the
        // probe.
        found = HasProbeChar(match) && TakeFile(match, o_Font);
        FcPatternDestroy(match);
    }
    if (!found)
    {
        // The best match lacks Chinese: take the first font in preference order that has it.
        if (FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result))
        {
            for (int i = 0; i < set->nfont && !found; ++i)
            {
                // The sorted set holds bare font patterns; this merges one with the request into a
                // new pattern, which has to be destroyed separately.
                FcPattern* font = FcFontRenderPrepare(config, pattern, set->fonts[i]);
                if (font)
                {
                    found = HasProbeChar(font) && TakeFile(font, o_Font);
                    FcPatternDestroy(font);
                }
            }
            FcFontSetDestroy(set);
        }
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

bool CheckFile(const std::string& i_Path, const char* i_From, std::string& o_Error)
{
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(i_Path, ec))
        return true;
    o_Error =
        std::string("font file \"") + i_Path + "\" (from " + i_From + ") does not exist or is not a file";
    return false;
}
} // namespace

bool LocateFont(const std::string& i_Override, FontLocation& o_Font, std::string& o_Error)
{
    if (!i_Override.empty())
    {
        o_Font = FontLocation{i_Override, 0};
        return CheckFile(i_Override, "the font setting", o_Error);
    }
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("VOXLOOP_FONT"); env && *env)
    {
        // A path carries no face number, so the first face of a collection is used.
        o_Font = FontLocation{env, 0};
        return CheckFile(o_Font.path, "$VOXLOOP_FONT", o_Error);
    }
    if (FindSystemCjkFont(o_Font))
        return true;
    o_Error = "no system font with Chinese glyphs was found through fontconfig; install fonts-wqy-microhei "
              "or set VOXLOOP_FONT to a TTF/TTC file";
    return false;
}

} // namespace vx
