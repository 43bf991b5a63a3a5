/*
 * Fills a MediationBehaviour from JSON, starting from the defaults in the struct and overwriting
 * what the document gives. LoadFile reads the text and hands the root to Parse, which reads the
 * shared settings and passes each ad format to ReadFormat. Chance and Seconds do the range checks,
 * so a value out of range stops the load instead of reaching the simulation.
 */
#include "platform/vendor/mediation/MediationBehaviour.h"

#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonValue.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vx
{

namespace
{
constexpr double k_LongestSeconds = 3600.0;

// The range is checked only when Get reports a value, so an absent key keeps its default. Both
// ends are allowed: 0 and 1 are valid chances.
void Chance(JsonObject& io_Object, std::string_view i_Key, double& io_Value)
{
    if (io_Object.Get(i_Key, io_Value))
        Check(io_Value >= 0.0 && io_Value <= 1.0, io_Object.Optional(i_Key), "a chance from 0 to 1");
}

// i_Min also picks the message, which fits only the two minimums in use, 0 and -3600; another
// minimum needs its own wording.
void Seconds(JsonObject& io_Object, std::string_view i_Key, double& io_Value, double i_Min)
{
    if (io_Object.Get(i_Key, io_Value))
        Check(io_Value >= i_Min && io_Value <= k_LongestSeconds, io_Object.Optional(i_Key),
              i_Min < 0.0 ? "seconds from -3600 to 3600" : "seconds from 0 to 3600");
}

void ReadFormat(const JsonValue& i_Value, AdFormatBehaviour& io_Format)
{
    if (!i_Value)
        return;
    JsonObject o(i_Value);
    Chance(o, "fill_rate", io_Format.fillRate);
    if (const JsonValue latency = o.Optional("load_latency_seconds"))
    {
        // The shape is checked before At(0) and At(1) are read. Both bounds come together, so [2,
        // 1] is refused and [1, 1] gives a fixed latency.
        Check(latency.IsArray() && latency.ArraySize() == 2, latency, "[min, max] in seconds");
        io_Format.loadLatencyMin = latency.At(0).AsDouble();
        io_Format.loadLatencyMax = latency.At(1).AsDouble();
        Check(io_Format.loadLatencyMin >= 0.0 && io_Format.loadLatencyMin <= io_Format.loadLatencyMax &&
                  io_Format.loadLatencyMax <= k_LongestSeconds,
              latency, "[min, max] with 0 <= min <= max <= 3600");
    }
    Chance(o, "load_failure_chance", io_Format.loadFailureChance);
    o.Get("load_failure_code", io_Format.loadFailureCode);
    o.Get("no_fill_code", io_Format.noFillCode);
    Chance(o, "display_failure_chance", io_Format.displayFailureChance);
    o.Get("display_failure_code", io_Format.displayFailureCode);
    Seconds(o, "display_latency_seconds", io_Format.displayLatency, 0.0);
    Seconds(o, "duration_seconds", io_Format.durationSeconds, 0.0);
    Seconds(o, "close_after_seconds", io_Format.closeAfterSeconds, 0.0);
    Seconds(o, "reward_before_hide_seconds", io_Format.rewardBeforeHideSeconds, -k_LongestSeconds);
    Chance(o, "viewer_skip_chance", io_Format.viewerSkipChance);
    o.Finish();
}
} // namespace

MediationBehaviour MediationBehaviour::Parse(const JsonValue& i_Root)
{
    MediationBehaviour b;
    JsonObject o(i_Root);
    // Two is the least because network outcomes and ad activity are delivered on separate threads.
    if (o.Get("threads", b.threads))
        Check(b.threads >= 2 && b.threads <= 8, o.Optional("threads"), "2 to 8 threads");
    double init = b.initLatencySeconds;
    Seconds(o, "init_latency_seconds", init, 0.0);
    b.initLatencySeconds = init;
    if (o.Get("consent_dialog_state", b.consentDialogState))
        Check(b.consentDialogState >= 0 && b.consentDialogState <= 2, o.Optional("consent_dialog_state"),
              "0 (unknown), 1 (applies) or 2 (does not apply)");
    ReadFormat(o.Optional("interstitial"), b.interstitial);
    ReadFormat(o.Optional("rewarded"), b.rewarded);
    ReadFormat(o.Optional("banner"), b.banner);
    o.Finish();
    return b;
}

MediationBehaviour MediationBehaviour::LoadFile(const std::string& i_Path)
{
    std::ifstream in(i_Path, std::ios::binary);
    // errno is read straight after the failed open, before another call can change it.
    if (!in)
        throw AssetError(i_Path + ": cannot read: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    const JsonDocument doc = JsonDocument::Parse(text.str(), i_Path);
    return Parse(doc.Root());
}

} // namespace vx
