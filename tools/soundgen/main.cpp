// Build-time sound generator: synthesises the game's sound effects and its looping music into
// 16-bit mono WAV files under the build's asset folder.
//   soundgen --resources DIR

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int SFX_RATE = 44100;
// Half the effects' rate, which halves the size of the long music file. Code that builds a buffer
// must use the same rate when it is written out.
constexpr int MUSIC_RATE = 22050;
constexpr double TAU = 6.283185307179586;

using Buffer = std::vector<float>;

// Small deterministic noise source: the same build gives the same files.
struct Noise {
    // The state must not be zero: the shifts and XORs below would then give zero for ever.
    uint32_t state = 0x12345678u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 spreads the 32-bit state over 0 to 2, and subtracting 1 centres it on
        // zero.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz and 57 gives 220 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Attack, then exponential decay with the given time constant.
double Envelope(double t, double attack, double decay) {
    // The attack rises in a straight line to 1, then the level falls to about 0.37 after each
    // further decay seconds. An attack of 0 is never divided by, because t would have to be
    // negative to get there.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Adds a tone into `out` starting at `start` seconds; wraps around when `wrap` is set (loops).
void AddTone(Buffer& out, int rate, double start, double length, double hz, double gain, double attack, double decay,
             double brightness, bool wrap = false) {
    const long n = static_cast<long>(length * rate);
    const long s0 = static_cast<long>(start * rate);
    for (long i = 0; i < n; ++i) {
        long idx = s0 + i;
        // With wrap, the part of a tone past the end is added at the start of the buffer; without
        // it, the next line drops that part.
        if (wrap) idx %= static_cast<long>(out.size());
        if (idx < 0 || idx >= static_cast<long>(out.size())) continue;
        const double t = static_cast<double>(i) / rate;
        // Fade the last 10 ms so no tone ends with a click.
        const double tail = std::min(1.0, (length - t) / 0.01);
        const double env = Envelope(t, attack, decay) * tail;
        const double ph = hz * t;
        // The top partial sits just off four times the pitch, 1764.4 Hz instead of 1760 Hz for a
        // 440 Hz tone, so it drifts against the others. With a brightness of 0 only the plain sine
        // is left.
        const double v = std::sin(TAU * ph) + brightness * 0.35 * std::sin(TAU * ph * 2) +
                         brightness * 0.12 * std::sin(TAU * ph * 4.01);
        out[idx] += static_cast<float>(gain * env * v);
    }
}

// A Schroeder reverb, run over the buffer; `loop` runs it twice over a repeating buffer so the
// tail of the end rings into the start and the loop stays seamless.
Buffer Reverb(const Buffer& dry, int rate, double mix, bool loop) {
    const int combLen[4] = {1557, 1617, 1491, 1422};
    const int apLen[2] = {225, 556};
    // The delay lengths are in samples at 44100 Hz and are scaled to keep the same time at other
    // rates: 1557 becomes 778 at 22050 Hz. At least one sample is kept, so the index arithmetic
    // never divides by zero.
    const double scale = rate / 44100.0;
    std::vector<Buffer> combs, aps;
    for (int l : combLen) combs.emplace_back(std::max(1, static_cast<int>(l * scale)), 0.0f);
    for (int l : apLen) aps.emplace_back(std::max(1, static_cast<int>(l * scale)), 0.0f);
    std::vector<size_t> ci(4, 0), ai(2, 0);
    Buffer wet(dry.size(), 0.0f);
    // The delay lines are not cleared between passes. The first pass fills them with the end of
    // the loop, and the second overwrites wet with the result that is kept.
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < dry.size(); ++i) {
            const float x = dry[i];
            float acc = 0;
            for (int c = 0; c < 4; ++c) {
                float& cell = combs[c][ci[c]];
                const float y = cell;
                // The old value is read before it is overwritten. The feedback of 0.80 must stay
                // below 1 or the echoes would grow instead of dying away.
                cell = x + y * 0.80f;
                ci[c] = (ci[c] + 1) % combs[c].size();
                acc += y;
            }
            acc *= 0.25f;
            for (int a = 0; a < 2; ++a) {
                float& cell = aps[a][ai[a]];
                const float y = cell;
                cell = acc + y * 0.5f;
                ai[a] = (ai[a] + 1) % aps[a].size();
                acc = y - acc * 0.5f;
            }
            wet[i] = acc;
        }
    }
    Buffer out(dry.size());
    // The wet part is doubled, so a mix of 0.25 gives 0.75 of the dry signal plus 0.5 of the
    // reverb. The output is as long as the input, so ringing past the end is cut.
    for (size_t i = 0; i < dry.size(); ++i) out[i] = static_cast<float>(dry[i] * (1 - mix) + wet[i] * mix * 2.0);
    return out;
}

void Normalise(Buffer& b, double peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    // A silent or empty buffer is left alone, which avoids dividing by zero.
    if (m <= 0) return;
    const float k = static_cast<float>(peak / m);
    for (float& v : b) v *= k;
}

// Effects end on silence: a short fade over the reverb's last ringing.
Buffer FadeOut(Buffer b, int rate, double seconds) {
    // The fade is never longer than the buffer. At 44100 Hz, 0.04 seconds is 1764 samples, and
    // since i counts back from the end, the very last sample is multiplied by 0.
    const size_t n = std::min(b.size(), static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
    return b;
}

bool WriteWav(const fs::path& path, const Buffer& samples, int rate) {
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, opening the file below
    // fails and reports it.
    fs::create_directories(path.parent_path(), ec);
    std::string bytes;
    // WAV numbers are little-endian, so the bytes are taken out by shifting, lowest first,
    // whatever the machine's own order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](uint16_t v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    bytes += "RIFF";
    // The size counts everything after this field: 36 more header bytes plus the samples.
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per sample frame and bits per sample. All three follow from
    // 16-bit mono and must change together.
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    for (float v : samples) {
        // Clamping comes before the conversion, since a value outside the 16-bit range would wrap
        // round to the opposite sign.
        const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    const fs::path tmp = path.string() + ".tmp";
    {
        // The data goes to a temporary file beside the target, and the inner block closes it
        // before the rename. A failed write therefore leaves an earlier target file as it was.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) std::fprintf(stderr, "soundgen: cannot rename %s\n", tmp.c_str());
    return !ec;
}

Buffer Click() {
    Buffer b(static_cast<size_t>(SFX_RATE * 0.09), 0.0f);
    Noise noise;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SFX_RATE;
        const double hz = 1500 - 700 * std::min(1.0, t / 0.03);
        // The noise fades four times faster than the tone, with 3 ms against 12 ms, so it only
        // colours the onset.
        b[i] = static_cast<float>(std::sin(TAU * hz * t) * Envelope(t, 0.001, 0.012) +
                                  0.25 * noise.Next() * Envelope(t, 0.0005, 0.003));
    }
    Normalise(b, 0.7);
    return b;
}

// Air rushing past: noise through a band-pass whose centre sweeps up and back.
Buffer Whoosh() {
    const double len = 0.32;
    Buffer b(static_cast<size_t>(SFX_RATE * len), 0.0f);
    Noise noise;
    double low = 0, band = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SFX_RATE;
        const double u = t / len;
        // The centre runs from 500 Hz up to 3100 Hz halfway through and back to 500 Hz.
        const double fc = 500 + 2600 * std::sin(M_PI * u);
        const double f = 2 * std::sin(M_PI * fc / SFX_RATE);
        const double q = 0.35;
        const double in = noise.Next();
        // One step of a state-variable filter. The order matters: low uses the previous band, high
        // uses the new low, and band then uses the new high. The smaller q is, the narrower the
        // band that gets through.
        low += f * band;
        const double high = in - low - q * band;
        band += f * high;
        // The power moves the loudest point forward from the middle to about 37% of the length,
        // near 0.12 seconds, and squaring the curve softens both ends.
        const double env = std::sin(M_PI * std::pow(u, 0.7));
        b[i] = static_cast<float>(band * env * env);
    }
    Normalise(b, 0.55);
    return b;
}

// A soft pop and a bright three-note chime.
Buffer Destroy() {
    Buffer b(static_cast<size_t>(SFX_RATE * 0.7), 0.0f);
    Noise noise;
    for (size_t i = 0; i < static_cast<size_t>(SFX_RATE * 0.05); ++i) {
        const double t = static_cast<double>(i) / SFX_RATE;
        b[i] += static_cast<float>(0.6 * std::sin(TAU * (300 - 2000 * t) * t) * Envelope(t, 0.001, 0.015) +
                                   0.2 * noise.Next() * Envelope(t, 0.0005, 0.006));
    }
    const int notes[3] = {88, 92, 95}; // E6, G#6, B6
    // The notes start at 0.02, 0.07 and 0.12 seconds. The last would run to 0.72, so its final
    // 0.02 seconds fall outside the buffer and are dropped.
    for (int k = 0; k < 3; ++k) AddTone(b, SFX_RATE, 0.02 + k * 0.05, 0.6, NoteHz(notes[k]), 0.35, 0.002, 0.16, 0.6);
    b = Reverb(b, SFX_RATE, 0.18, false);
    Normalise(b, 0.75);
    return b;
}

// Two quick bright notes and a sparkle on top.
Buffer GetCoin() {
    Buffer b(static_cast<size_t>(SFX_RATE * 0.6), 0.0f);
    AddTone(b, SFX_RATE, 0.0, 0.09, NoteHz(83), 0.5, 0.002, 0.08, 1.0);  // B5
    AddTone(b, SFX_RATE, 0.07, 0.45, NoteHz(88), 0.5, 0.002, 0.14, 1.0); // E6
    // The sparkle alternates between notes 100 and 104, with starts 45 ms apart from 0.1 to 0.235
    // seconds.
    for (int k = 0; k < 4; ++k)
        AddTone(b, SFX_RATE, 0.1 + k * 0.045, 0.2, NoteHz(100 + (k % 2) * 4), 0.12, 0.001, 0.05, 0.2);
    b = Reverb(b, SFX_RATE, 0.15, false);
    Normalise(b, 0.75);
    return b;
}

// A rising major arpeggio landing on a held chord.
Buffer Fanfare() {
    Buffer b(static_cast<size_t>(SFX_RATE * 2.0), 0.0f);
    const int arp[4] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) AddTone(b, SFX_RATE, k * 0.11, 0.5, NoteHz(arp[k]), 0.4, 0.004, 0.18, 0.8);
    // The chord enters at 0.46 seconds, just after the 0.44 where a fifth arpeggio step would
    // fall, and ends at 1.96, inside the 2-second buffer.
    for (int n : {72, 76, 79, 84, 88}) AddTone(b, SFX_RATE, 0.46, 1.5, NoteHz(n), 0.22, 0.01, 0.5, 0.6);
    AddTone(b, SFX_RATE, 0.46, 1.5, NoteHz(48), 0.3, 0.01, 0.45, 0.2);
    b = Reverb(b, SFX_RATE, 0.25, false);
    Normalise(b, 0.8);
    return b;
}

// Gentle 16-second loop: C - Am - F - G twice, a marimba-like melody, soft bass and pad.
Buffer Music() {
    const double beat = 0.5; // 120 beats per minute
    const int bars = 8;
    // The buffer holds exactly eight bars, 352800 samples or 16 seconds, so the wrapped tones land
    // on the beat when the loop repeats.
    Buffer b(static_cast<size_t>(MUSIC_RATE * beat * 4 * bars), 0.0f);
    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < bars; ++bar) {
        const int c = bar % 4;
        const double t0 = bar * 4 * beat;
        // Each chord lasts 2.3 seconds in a 2-second bar and so overlaps the next one. In the last
        // bar the overlap wraps into the first.
        for (int n : chords[c]) AddTone(b, MUSIC_RATE, t0, 4 * beat + 0.3, NoteHz(n), 0.07, 0.25, 1.6, 0.1, true);
        AddTone(b, MUSIC_RATE, t0, 1.8 * beat, NoteHz(roots[c]), 0.28, 0.01, 0.5, 0.3, true);
        // The second half of the bar plays the bass seven semitones higher, a fifth above the
        // root.
        AddTone(b, MUSIC_RATE, t0 + 2 * beat, 1.8 * beat, NoteHz(roots[c] + 7), 0.22, 0.01, 0.45, 0.3, true);
    }
    // Melody in eighth notes; 0 rests. Two phrases so the loop does not feel too short.
    const int melody[2][32] = {{76, 0, 79, 0, 81, 79, 76, 0, 72, 0, 76, 0, 74, 0, 72, 0,
                                69, 0, 72, 0, 74, 72, 69, 0, 71, 0, 74, 0, 79, 0, 0,  0},
                               {76, 0, 79, 81, 84, 0, 81, 0, 79, 0,  76, 0, 72, 0, 76, 0,
                                77, 0, 76, 74, 72, 0, 69, 0, 71, 72, 74, 0, 67, 0, 0,  0}};
    for (int half = 0; half < 2; ++half) {
        for (int k = 0; k < 32; ++k) {
            const int n = melody[half][k];
            // A rest has to be skipped, because note 0 would otherwise sound as a tone of about 8
            // Hz.
            if (n == 0) continue;
            // Each phrase is 32 eighth notes of 0.25 seconds, so the second one starts at 8
            // seconds.
            const double t = half * 16 * beat + k * beat / 2;
            AddTone(b, MUSIC_RATE, t, 0.6, NoteHz(n), 0.2, 0.004, 0.22, 0.7, true);
        }
    }
    // Soft off-beat shaker.
    Noise noise;
    for (int k = 0; k < bars * 4; ++k) {
        // The half beat puts the hits at 0.25, 0.75, 1.25 seconds and so on, between the beats.
        const long s0 = static_cast<long>((k + 0.5) * beat * MUSIC_RATE);
        for (long i = 0; i < static_cast<long>(0.05 * MUSIC_RATE); ++i) {
            const double t = static_cast<double>(i) / MUSIC_RATE;
            b[(s0 + i) % static_cast<long>(b.size())] +=
                static_cast<float>(0.04 * noise.Next() * Envelope(t, 0.002, 0.012));
        }
    }
    b = Reverb(b, MUSIC_RATE, 0.22, true);
    Normalise(b, 0.6);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    fs::path resources;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--resources" && i + 1 < argc)
            resources = argv[++i];
        else {
            std::fprintf(stderr, "soundgen: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (resources.empty()) {
        std::fprintf(stderr, "usage: soundgen --resources DIR\n");
        return 2;
    }
    const fs::path audio = resources / "Audio";
    bool ok = true;
    // The &= does not short-circuit, so the remaining files are still written after one fails, and
    // the exit code reports the failure at the end.
    ok &= WriteWav(audio / "click.wav", FadeOut(Click(), SFX_RATE, 0.04), SFX_RATE);
    ok &= WriteWav(audio / "Block_Fly.wav", FadeOut(Whoosh(), SFX_RATE, 0.04), SFX_RATE);
    ok &= WriteWav(audio / "Block_Destroy.wav", FadeOut(Destroy(), SFX_RATE, 0.04), SFX_RATE);
    ok &= WriteWav(audio / "GetCoin.wav", FadeOut(GetCoin(), SFX_RATE, 0.04), SFX_RATE);
    ok &= WriteWav(audio / "Game_Win.wav", FadeOut(Fanfare(), SFX_RATE, 0.04), SFX_RATE);
    // The music gets no fade, since silence at its end would be heard as a gap at each repeat.
    ok &= WriteWav(audio / "Music_1.wav", Music(), MUSIC_RATE);
    return ok ? 0 : 1;
}
