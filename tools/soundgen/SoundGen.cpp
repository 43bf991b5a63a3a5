// Synthesises every sound of the game into 16-bit PCM mono WAV files: effects at 44.1 kHz,
// the music loop at 22.05 kHz (small, and it is soft background). Everything is made from
// sines, a few partials and seeded noise, so a run always writes the same bytes.
// Depends on: nothing.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr double k_Pi = 3.14159265358979323846;
constexpr int k_EffectRate = 44100;
constexpr int k_MusicRate = 22050;

struct Buffer
{
    int rate;
    std::vector<double> samples;
    // Wrapping buffers fold whatever runs past the end back onto the start, so a loop's note
    // tails ring on over the seam exactly as they would if the loop had been played twice.
    bool wraps = false;

    void Add(long i_Index, double i_Value)
    {
        if (i_Index < 0)
            return;
        const long size = static_cast<long>(samples.size());
        if (i_Index >= size)
        {
            if (!wraps)
                return;
            i_Index %= size;
        }
        samples[i_Index] += i_Value;
    }
};

Buffer Make(int i_Rate, double i_Seconds, bool i_Wraps = false)
{
    return Buffer{i_Rate, std::vector<double>(static_cast<std::size_t>(i_Rate * i_Seconds + 0.5), 0.0),
                  i_Wraps};
}

double Frequency(int i_Midi)
{
    return 440.0 * std::pow(2.0, (i_Midi - 69) / 12.0);
}

// A small deterministic noise source.
struct Noise
{
    std::uint32_t state = 0x9e3779b9u;
    double Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// A voice: partial amplitudes over a base frequency that glides exponentially from i_From to
// i_To, with a short attack and an exponential decay of i_Decay seconds.
struct Tone
{
    double from = 440.0;
    double to = 440.0;
    double seconds = 0.2;
    double attack = 0.004;
    double decay = 0.1;
    double gain = 0.5;
    std::vector<double> partials{1.0};
    double vibrato = 0.0; // depth in semitones, at 5.5 Hz
};

void AddTone(Buffer& io_Buffer, double i_Start, const Tone& i_Tone)
{
    const long first = static_cast<long>(i_Start * io_Buffer.rate);
    const long count = static_cast<long>(i_Tone.seconds * io_Buffer.rate);
    std::vector<double> phase(i_Tone.partials.size(), 0.0);
    for (long n = 0; n < count; ++n)
    {
        const double t = static_cast<double>(n) / io_Buffer.rate;
        const double glide = i_Tone.from * std::pow(i_Tone.to / i_Tone.from, t / i_Tone.seconds);
        const double freq = glide * std::pow(2.0, i_Tone.vibrato * std::sin(2.0 * k_Pi * 5.5 * t) / 12.0);
        double env = t < i_Tone.attack ? t / i_Tone.attack : std::exp(-(t - i_Tone.attack) / i_Tone.decay);
        // A short fade at the very end so no voice stops with a click.
        const double left = i_Tone.seconds - t;
        if (left < 0.01)
            env *= left / 0.01;
        double v = 0.0;
        for (std::size_t p = 0; p < i_Tone.partials.size(); ++p)
        {
            phase[p] += 2.0 * k_Pi * freq * static_cast<double>(p + 1) / io_Buffer.rate;
            if (freq * static_cast<double>(p + 1) < std::min(io_Buffer.rate * 0.45, 12000.0))
                v += i_Tone.partials[p] * std::sin(phase[p]);
        }
        io_Buffer.Add(first + n, i_Tone.gain * env * v);
    }
}

// Noise through a one-pole low-pass at i_Cutoff Hz, with the same envelope shape as a tone.
void AddNoise(Buffer& io_Buffer, double i_Start, double i_Seconds, double i_Cutoff, double i_Decay,
              double i_Gain, Noise& io_Noise, bool i_HighPass = false)
{
    const long first = static_cast<long>(i_Start * io_Buffer.rate);
    const long count = static_cast<long>(i_Seconds * io_Buffer.rate);
    const double a = 1.0 - std::exp(-2.0 * k_Pi * i_Cutoff / io_Buffer.rate);
    double low = 0.0;
    for (long n = 0; n < count; ++n)
    {
        const double t = static_cast<double>(n) / io_Buffer.rate;
        const double raw = io_Noise.Next();
        low += a * (raw - low);
        double env = std::min(1.0, t / 0.002) * std::exp(-t / i_Decay);
        const double left = i_Seconds - t;
        if (left < 0.005)
            env *= left / 0.005;
        io_Buffer.Add(first + n, i_Gain * env * (i_HighPass ? raw - low : low));
    }
}

// Scales to a peak of i_Peak and rounds softly into 16 bits.
std::vector<std::int16_t> Finish(const Buffer& i_Buffer, double i_Peak)
{
    double peak = 1e-9;
    for (double s : i_Buffer.samples)
        peak = std::max(peak, std::abs(s));
    std::vector<std::int16_t> out(i_Buffer.samples.size());
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double v = std::tanh(1.2 * i_Buffer.samples[i] / peak) / std::tanh(1.2) * i_Peak;
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    return out;
}

void Put32(std::FILE* f, std::uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, std::uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool Write(const std::string& i_Path, const Buffer& i_Buffer, double i_Peak)
{
    const std::vector<std::int16_t> pcm = Finish(i_Buffer, i_Peak);
    std::FILE* f = std::fopen(i_Path.c_str(), "wb");
    if (!f)
    {
        std::fprintf(stderr, "soundgen: cannot write %s\n", i_Path.c_str());
        return false;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, 1); // mono
    Put32(f, static_cast<std::uint32_t>(i_Buffer.rate));
    Put32(f, static_cast<std::uint32_t>(i_Buffer.rate * 2));
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    for (std::int16_t s : pcm)
        Put16(f, static_cast<std::uint16_t>(s));
    const bool ok = std::fclose(f) == 0;
    std::printf("%s: %.2f s\n", i_Path.c_str(), static_cast<double>(pcm.size()) / i_Buffer.rate);
    return ok;
}

// ---- Effects ----

// Soft rounded blip: a sine rising a fifth, with a touch of its octave.
Buffer Tap()
{
    Buffer b = Make(k_EffectRate, 0.09);
    AddTone(b, 0.0,
            {.from = 700,
             .to = 1050,
             .seconds = 0.09,
             .attack = 0.002,
             .decay = 0.025,
             .gain = 0.8,
             .partials = {1.0, 0.15}});
    return b;
}

// A dry wooden click: a very short noise tick over a high sine.
Buffer UIClick()
{
    Buffer b = Make(k_EffectRate, 0.06);
    Noise noise{0x1234567u};
    AddNoise(b, 0.0, 0.02, 4000, 0.004, 0.5, noise);
    AddTone(b, 0.0,
            {.from = 1600,
             .to = 1400,
             .seconds = 0.06,
             .attack = 0.001,
             .decay = 0.012,
             .gain = 0.6,
             .partials = {1.0, 0.3, 0.1}});
    return b;
}

// A light "pew": a falling sweep with a hollow timbre.
Buffer Shot()
{
    Buffer b = Make(k_EffectRate, 0.14);
    AddTone(b, 0.0,
            {.from = 1500,
             .to = 380,
             .seconds = 0.14,
             .attack = 0.002,
             .decay = 0.05,
             .gain = 0.7,
             .partials = {1.0, 0.0, 0.25, 0.0, 0.08}});
    return b;
}

// A crunchy knock: a low thump under a burst of mid noise.
Buffer VoxelHit()
{
    Buffer b = Make(k_EffectRate, 0.12);
    Noise noise{0xbeefu};
    AddNoise(b, 0.0, 0.1, 2200, 0.025, 1.0, noise);
    AddNoise(b, 0.0, 0.05, 6000, 0.008, 0.4, noise, true);
    AddTone(b, 0.0,
            {.from = 190,
             .to = 90,
             .seconds = 0.12,
             .attack = 0.001,
             .decay = 0.03,
             .gain = 0.8,
             .partials = {1.0, 0.3}});
    return b;
}

// A bright two-note ding with bell partials.
Buffer Coin()
{
    Buffer b = Make(k_EffectRate, 0.42);
    const std::vector<double> bell{1.0, 0.0, 0.35, 0.0, 0.12};
    AddTone(b, 0.0,
            {.from = Frequency(83),
             .to = Frequency(83),
             .seconds = 0.08,
             .attack = 0.001,
             .decay = 0.05,
             .gain = 0.5,
             .partials = bell});
    AddTone(b, 0.06,
            {.from = Frequency(88),
             .to = Frequency(88),
             .seconds = 0.36,
             .attack = 0.001,
             .decay = 0.12,
             .gain = 0.6,
             .partials = bell});
    return b;
}

// A little rising fanfare: a major arpeggio and its chord ringing out.
Buffer RevealComplete()
{
    Buffer b = Make(k_EffectRate, 1.1);
    const std::vector<double> pluck{1.0, 0.4, 0.2, 0.1};
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        AddTone(b, 0.09 * i,
                {.from = Frequency(notes[i]),
                 .to = Frequency(notes[i]),
                 .seconds = 0.5,
                 .attack = 0.003,
                 .decay = 0.15,
                 .gain = 0.45,
                 .partials = pluck});
    for (int note : {72, 76, 79, 84})
        AddTone(b, 0.36,
                {.from = Frequency(note),
                 .to = Frequency(note),
                 .seconds = 0.74,
                 .attack = 0.01,
                 .decay = 0.3,
                 .gain = 0.22,
                 .partials = pluck,
                 .vibrato = 0.08});
    return b;
}

// A cheerful jingle: a short melody landing on a warm chord.
Buffer LevelComplete()
{
    Buffer b = Make(k_EffectRate, 2.0);
    const std::vector<double> lead{1.0, 0.5, 0.25, 0.12, 0.06};
    const struct
    {
        double at;
        int note;
        double seconds;
    } melody[] = {{0.0, 67, 0.18},  {0.15, 72, 0.18}, {0.3, 76, 0.18}, {0.45, 79, 0.3},
                  {0.72, 76, 0.16}, {0.87, 79, 0.2},  {1.02, 84, 0.95}};
    for (const auto& m : melody)
        AddTone(b, m.at,
                {.from = Frequency(m.note),
                 .to = Frequency(m.note),
                 .seconds = m.seconds,
                 .attack = 0.005,
                 .decay = m.seconds * 0.8,
                 .gain = 0.4,
                 .partials = lead,
                 .vibrato = 0.05});
    for (int note : {48, 60, 64, 67})
        AddTone(b, 1.02,
                {.from = Frequency(note),
                 .to = Frequency(note),
                 .seconds = 0.95,
                 .attack = 0.02,
                 .decay = 0.5,
                 .gain = note == 48 ? 0.35 : 0.18,
                 .partials = {1.0, 0.3, 0.1}});
    return b;
}

// A sparkle: quick high pentatonic notes with shimmering bell partials over a soft swell.
Buffer Unlock()
{
    Buffer b = Make(k_EffectRate, 1.2);
    const std::vector<double> bell{1.0, 0.0, 0.4, 0.0, 0.2, 0.0, 0.08};
    const int notes[] = {84, 86, 88, 91, 93, 96, 93, 96, 100};
    for (int i = 0; i < 9; ++i)
        AddTone(b, 0.055 * i,
                {.from = Frequency(notes[i]),
                 .to = Frequency(notes[i]),
                 .seconds = 0.5,
                 .attack = 0.002,
                 .decay = 0.12,
                 .gain = 0.28,
                 .partials = bell});
    for (int note : {72, 79, 84})
        AddTone(b, 0.0,
                {.from = Frequency(note),
                 .to = Frequency(note),
                 .seconds = 1.2,
                 .attack = 0.35,
                 .decay = 0.4,
                 .gain = 0.15,
                 .partials = {1.0, 0.2},
                 .vibrato = 0.1});
    Noise noise{0x5a5au};
    AddNoise(b, 0.0, 0.8, 9000, 0.3, 0.04, noise, true);
    return b;
}

// ---- Music ----

// Eight bars at 120 beats a minute in C major (C, Am, F, G twice, the second time with a
// livelier melody): soft pad, round bass, a plucked melody, brushed hats and a gentle kick.
// Exactly 16 s; note tails wrap over the seam, so the loop joins without a gap or a click.
Buffer Music()
{
    constexpr double k_Beat = 0.5;
    Buffer b = Make(k_MusicRate, 16.0, true);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[4] = {36, 33, 29, 31};
    for (int bar = 0; bar < 8; ++bar)
    {
        const double start = bar * 4 * k_Beat;
        const int c = bar % 4;
        for (int note : chords[c])
            AddTone(b, start,
                    {.from = Frequency(note),
                     .to = Frequency(note),
                     .seconds = 4 * k_Beat + 0.3,
                     .attack = 0.25,
                     .decay = 2.5,
                     .gain = 0.07,
                     .partials = {1.0, 0.35, 0.1},
                     .vibrato = 0.06});
        for (int beat = 0; beat < 4; ++beat)
        {
            const int note = roots[c] + (beat == 2 ? 7 : 0);
            AddTone(b, start + beat * k_Beat,
                    {.from = Frequency(note),
                     .to = Frequency(note),
                     .seconds = 0.45,
                     .attack = 0.006,
                     .decay = 0.25,
                     .gain = 0.22,
                     .partials = {1.0, 0.5, 0.15}});
        }
    }
    // The melody as (beat, note, beats); a major pentatonic line that answers itself.
    const struct
    {
        double beat;
        int note;
        double beats;
    } melody[] = {
        {0, 76, 1},      {1, 79, 0.5},   {1.5, 76, 0.5},  {2, 74, 1},  {3, 72, 1},    {4, 76, 1},
        {5, 72, 0.5},    {5.5, 69, 0.5}, {6, 72, 2},      {8, 72, 1},  {9, 74, 0.5},  {9.5, 76, 0.5},
        {10, 77, 1},     {11, 76, 1},    {12, 74, 1},     {13, 71, 1}, {14, 74, 1.5}, {15.5, 79, 0.5},
        {16, 84, 1},     {17, 81, 0.5},  {17.5, 79, 0.5}, {18, 76, 1}, {19, 79, 1},   {20, 81, 0.5},
        {20.5, 79, 0.5}, {21, 76, 0.5},  {21.5, 72, 0.5}, {22, 76, 2}, {24, 77, 1},   {25, 76, 0.5},
        {25.5, 74, 0.5}, {26, 72, 1},    {27, 69, 1},     {28, 71, 1}, {29, 74, 1},   {30, 67, 2},
    };
    for (const auto& m : melody)
        AddTone(b, m.beat * k_Beat,
                {.from = Frequency(m.note),
                 .to = Frequency(m.note),
                 .seconds = m.beats * k_Beat + 0.25,
                 .attack = 0.004,
                 .decay = 0.18 + 0.12 * m.beats,
                 .gain = 0.16,
                 .partials = {1.0, 0.45, 0.25, 0.1, 0.05}});
    Noise noise{0xc0ffeeu};
    for (int eighth = 0; eighth < 64; ++eighth)
    {
        const double at = eighth * k_Beat / 2;
        AddNoise(b, at, 0.05, 7000, eighth % 2 ? 0.012 : 0.02, 0.05, noise, true);
        if (eighth % 4 == 0)
            AddTone(b, at,
                    {.from = 120, .to = 50, .seconds = 0.18, .attack = 0.002, .decay = 0.07, .gain = 0.3});
    }
    return b;
}

} // namespace

int main(int i_Argc, char** i_Argv)
{
    if (i_Argc != 2)
    {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER   (writes the game's sounds as WAV files)\n");
        return 2;
    }
    const std::string dir = i_Argv[1];
    bool ok = true;
    ok &= Write(dir + "/Tap.wav", Tap(), 0.7);
    ok &= Write(dir + "/UIClick.wav", UIClick(), 0.6);
    ok &= Write(dir + "/Shot.wav", Shot(), 0.55);
    ok &= Write(dir + "/VoxelHit.wav", VoxelHit(), 0.6);
    ok &= Write(dir + "/Coin.wav", Coin(), 0.55);
    ok &= Write(dir + "/RevealComplete.wav", RevealComplete(), 0.7);
    ok &= Write(dir + "/LevelComplete.wav", LevelComplete(), 0.75);
    ok &= Write(dir + "/Unlock.wav", Unlock(), 0.7);
    ok &= Write(dir + "/Music.wav", Music(), 0.5);
    return ok ? 0 : 1;
}
