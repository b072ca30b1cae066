// gen_sounds: synthesises every sound the game loads by resource path into
// <out>/Sound/<name>.wav (16-bit mono PCM, 22050 Hz). Runs at build time; the game ships no
// recorded audio. Plain C++ with no dependencies; the output is the same on every run
// (fixed noise seed per sound), so builds are reproducible.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each sound is built as a buffer of doubles: small generators make tones, filtered noise,
// strikes, plucks and crowds, and mixInto layers them. The table returned by sounds() pairs a file
// name with a deferred recipe and a target peak. The main function runs the recipes in turn,
// scales the result to its peak, fades the edges of one-shots and writes the WAV. Layers may
// exceed 1.0 along the way, because level is settled only by normalize, which has to run before
// writeWav clamps. Randomness comes from seeded Noise objects local to each render, so recipes
// share no state and their order does not matter.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

/// Deterministic noise source (xorshift), so each sound comes out the same every build.
struct Noise {
    std::uint32_t s;
    // Zero is replaced by 1 because a xorshift state of zero stays zero for good, which would turn
    // the noise into a constant -1.
    explicit Noise(std::uint32_t seed) : s(seed ? seed : 1) {}
    double next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The state is never zero, so it spans 1 to 4294967295 and the result lies just above -1
        // up to exactly 1.
        return (s / 4294967295.0) * 2.0 - 1.0;
    }
};

// The fraction is dropped, so 0.25 s gives 5512 samples, not 5512.5. Buffer lengths and mixing
// positions both come from here, which keeps them rounded the same way.
int samples(double seconds) { return static_cast<int>(seconds * kRate); }

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz and 60 about 261.6 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

/// Attack / exponential-decay envelope.
double percEnv(double t, double attack, double decay) {
    // Negative times are silent, so a caller can delay a layer by passing t minus an offset, as
    // arrow_shoot does. This test also means an attack of zero never reaches the division below.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // The level is 1 at the end of the attack and falls to about 0.37 after each further decay
    // seconds. It never quite reaches zero, so the end of the buffer cuts off what is left.
    return std::exp(-(t - attack) / decay);
}

/// Attack / hold / release envelope over a note of length len.
double noteEnv(double t, double len, double attack, double release) {
    // The note sounds for len plus release seconds in total. A tone carrying this envelope needs a
    // buffer at least that long for the release to finish.
    if (t < 0 || t > len + release) return 0;
    double a = t < attack ? t / attack : 1.0;
    double r = t > len ? 1.0 - (t - len) / release : 1.0;
    return a * std::max(r, 0.0);
}

/// Resonant state-variable filter (trapezoidal form: stays stable at any cutoff and Q).
struct Svf {
    // Filter memory carried from one sample to the next. Use one Svf per signal and call it once
    // per sample: a second call, even for another output, advances the state again.
    double ic1 = 0, ic2 = 0;
    /// Returns {low, band, high} for one input sample.
    void step(double in, double cutoffHz, double q, double& lo, double& bp, double& hi) {
        // The cutoff is held between 10 Hz and 9922.5 Hz (0.45 of the rate), since the tangent
        // grows without bound towards half the rate. Sweeps passed in by callers may therefore run
        // past either end.
        const double g = std::tan(kPi * std::clamp(cutoffHz, 10.0, kRate * 0.45) / kRate);
        // Damping is the inverse of q, and the floor of 0.1 prevents a division by zero. The band
        // output is not scaled by it, so a higher q also makes the band louder around its centre.
        const double k = 1.0 / std::max(q, 0.1);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // The two states are updated only after v1 and v2 are both computed from the old values;
        // updating earlier would feed new state into the same sample.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        lo = v2;
        bp = v1;
        hi = in - k * v1 - v2;
    }
    double lowpass(double in, double hz, double q = 0.7) {
        double l, b, h;
        step(in, hz, q, l, b, h);
        return l;
    }
    double bandpass(double in, double hz, double q = 2.0) {
        double l, b, h;
        step(in, hz, q, l, b, h);
        return b;
    }
    double highpass(double in, double hz, double q = 0.7) {
        double l, b, h;
        step(in, hz, q, l, b, h);
        return h;
    }
};

/// Band-limited-enough waveforms for a small synth.
double sine(double phase) { return std::sin(2 * kPi * phase); }
// The phase counts cycles, not radians, and only its fraction matters. The wave starts at its top,
// 1 at phase 0 and -1 at 0.5, so a tone made with it needs an attack to avoid a jump at the start.
double tri(double phase) {
    double p = phase - std::floor(phase);
    return 4.0 * std::fabs(p - 0.5) - 1.0;
}
// The sine is driven into tanh, giving flat tops near 0.995 with rounded edges, which weakens the
// high harmonics a hard square would have.
double softSquare(double phase) { return std::tanh(3.0 * sine(phase)); }
double saw(double phase) {
    // a few harmonics: bright but without the aliasing of a naive ramp at 22 kHz
    double v = 0;
    // The eighth harmonic stays under half the sample rate only for fundamentals up to about 1378
    // Hz. The highest use here is near 880 Hz, whose eighth harmonic is 7040 Hz.
    for (int k = 1; k <= 8; ++k) v += sine(phase * k) / k;
    return v * 0.6;
}

// Adds src into dst from sample at, without ever growing dst. What runs past the end is dropped,
// or with wrap carried round to the start, which is how a song's last notes ring into its first
// bar. Wrapping needs a non-empty dst, as the index is taken modulo its size.
void mixInto(Buffer& dst, const Buffer& src, int at, double gain, bool wrap = false) {
    for (std::size_t i = 0; i < src.size(); ++i) {
        std::size_t j = at + i;
        if (wrap) j %= dst.size();
        if (j < dst.size()) dst[j] += src[i] * gain;
    }
}

/// A pitched tone with a glide from f0 to f1 (Hz) over its length.
Buffer tone(double seconds, double f0, double f1, const std::function<double(double)>& wave,
            const std::function<double(double)>& env) {
    Buffer b(samples(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double f = f0 + (f1 - f0) * (t / seconds);
        // The phase is summed step by step because the frequency changes. Computing it as f times
        // t would bend the pitch further than asked, since a changed f would also apply to the
        // time already passed.
        phase += f / kRate;
        b[i] = wave(phase) * env(t);
    }
    return b;
}

/// Plucked string (Karplus-Strong) at hz; a natural-sounding twang.
Buffer pluck(double seconds, double hz, std::uint32_t seed, double damping = 0.996) {
    Noise n(seed);
    // The ring holds one period of the string, so 196 Hz gives 112 slots. At least two are needed
    // for the averaging below to have a distinct neighbour.
    int period = std::max(2, static_cast<int>(kRate / hz));
    std::vector<double> ring(period);
    for (double& v : ring) v = n.next();
    Buffer b(samples(seconds));
    int idx = 0;
    for (double& s : b) {
        int nextIdx = (idx + 1) % period;
        // Each pass round the ring averages neighbours and scales by damping. Averaging wears away
        // high frequencies first, so the noise settles into a mellow pitch, and a smaller damping
        // makes it die sooner. The old value is output before it is overwritten.
        double v = 0.5 * (ring[idx] + ring[nextIdx]) * damping;
        s = ring[idx];
        ring[idx] = v;
        idx = nextIdx;
    }
    return b;
}

/// Metallic strike: inharmonic partials with their own decays.
Buffer bell(double seconds, const std::vector<std::pair<double, double>>& partials, double decay) {
    Buffer b(samples(seconds));
    for (std::size_t k = 0; k < partials.size(); ++k) {
        auto [hz, amp] = partials[k];
        // Later partials die faster, so list them from low to high. With a decay of 0.35 the first
        // keeps 0.35 s while the fourth gets 0.35 / 2.8, or 0.125 s, and the strike mellows as it
        // rings.
        double d = decay / (1.0 + 0.6 * k);
        for (std::size_t i = 0; i < b.size(); ++i) {
            double t = double(i) / kRate;
            b[i] += amp * std::sin(2 * kPi * hz * t) * percEnv(t, 0.002, d);
        }
    }
    return b;
}

/// Filtered noise burst; cutoff follows cutoff(t).
Buffer noiseBurst(double seconds, std::uint32_t seed, const std::function<double(double)>& cutoff,
                  const std::function<double(double)>& env, int mode /*0 low,1 band,2 high*/, double q = 0.8) {
    // The noise and the filter live only for this burst, so the same arguments give the same
    // samples. Any mode other than 0 or 1 is taken as high-pass.
    Noise n(seed);
    Svf f;
    Buffer b(samples(seconds));
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double x = n.next();
        double c = cutoff(t);
        double v = mode == 0 ? f.lowpass(x, c, q) : mode == 1 ? f.bandpass(x, c, q) : f.highpass(x, c, q);
        b[i] = v * env(t);
    }
    return b;
}

/// Low thump for kicks and impacts: a falling sine.
Buffer thump(double seconds, double f0, double f1, double decay) {
    Buffer b(samples(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        // The pitch drops with a time constant of 0.4 of the loudness decay, so most of the fall
        // happens while the hit is still loud. For 180 to 55 Hz with decay 0.09, it is near 101 Hz
        // after 0.036 s.
        double f = f1 + (f0 - f1) * std::exp(-t / (decay * 0.4));
        phase += f / kRate;
        b[i] = std::sin(2 * kPi * phase) * percEnv(t, 0.001, decay);
    }
    return b;
}

/// A crowd: many detuned, wandering "voices" under band-limited noise. The modulations
/// are whole cycles of the length, so the result loops without a seam when loop is set.
Buffer crowd(double seconds, std::uint32_t seed, double excitement, bool loop,
             const std::function<double(double)>& swell) {
    // One generator feeds every voice and then the hiss, so the order and number of draws matter:
    // adding one changes everything drawn after it. Both branches of the wobble rate draw once, so
    // loop does not shift the sequence.
    Noise n(seed);
    Buffer b(samples(seconds));
    const int voices = 28;
    for (int v = 0; v < voices; ++v) {
        double base = 140 + 260 * (0.5 + 0.5 * n.next());
        // For a loop the rate is rounded to whole cycles over the length, with at least one. At
        // 6.5 s the raw value is 1.95 to 4.55 cycles, giving 2 to 5.
        double wobbleHz = loop ? std::max(1.0, std::round((0.3 + n.next() * 0.2 + 0.2) * seconds)) / seconds
                               : 0.3 + 0.3 * std::fabs(n.next());
        double wobblePhase = std::fabs(n.next());
        double amp = 0.3 + 0.7 * std::fabs(n.next());
        double phase = std::fabs(n.next());
        // Each voice gets its own filter, since sharing one would mix the voices through its
        // memory.
        Svf formant;
        double formantHz = 600 + 900 * std::fabs(n.next());
        for (std::size_t i = 0; i < b.size(); ++i) {
            double t = double(i) / kRate;
            // One slow wave drives pitch, formant and loudness together, so a voice gets higher,
            // brighter and louder at the same moment. Excitement widens only the pitch swing, to 8
            // percent either way at 1.0.
            double wob = std::sin(2 * kPi * (wobbleHz * t + wobblePhase));
            double f = base * (1.0 + 0.08 * excitement * wob);
            phase += f / kRate;
            double raw = saw(phase);
            double shaped = formant.bandpass(raw, formantHz * (1 + 0.2 * wob), 3.0);
            // The level moves between 0.1 and 1.0 of the voice's own amplitude, so no voice drops
            // out entirely.
            double level = amp * (0.55 + 0.45 * wob);
            b[i] += shaped * level * swell(t) / voices * 6.0;
        }
    }
    Svf hiss;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        double murmur = 0.8 + 0.2 * std::sin(2 * kPi * (loop ? 2.0 / seconds : 0.7) * t);
        b[i] += hiss.bandpass(n.next(), 1400, 0.9) * 0.35 * murmur * swell(t) * (0.6 + 0.4 * excitement);
    }
    return b;
}

/// Cuts a seamless loop of loopSeconds out of a longer render by cross-fading the overhang
/// onto the start.
Buffer makeLoop(const Buffer& longer, double loopSeconds) {
    const std::size_t n = samples(loopSeconds);
    // The caller must pass at least loopSeconds of audio, because the subtraction is unsigned. The
    // fade takes the whole overhang, up to a quarter of the loop.
    const std::size_t xf = std::min(longer.size() - n, n / 4);
    Buffer out(longer.begin(), longer.begin() + n);
    for (std::size_t i = 0; i < xf; ++i) {
        double w = double(i) / xf;
        // At the start the output is entirely longer[n], the sample that follows the loop's last
        // one, so playback continues naturally when it jumps back. The weight then shifts until
        // the plain start of the render takes over.
        out[i] = longer[i] * w + longer[n + i] * (1 - w);
    }
    return out;
}

// The outermost sample at each end becomes exactly zero. Sounds shorter than a fade are handled by
// the size checks, and a fade of zero samples skips its loop, so nothing is divided by zero.
void fadeEdges(Buffer& b, double in, double out) {
    int ni = samples(in), no = samples(out);
    for (int i = 0; i < ni && i < int(b.size()); ++i) b[i] *= double(i) / ni;
    for (int i = 0; i < no && i < int(b.size()); ++i) b[b.size() - 1 - i] *= double(i) / no;
}

void normalize(Buffer& b, double peak) {
    double m = 0;
    for (double v : b) m = std::max(m, std::fabs(v));
    // A silent buffer is left as it is, since scaling it would divide by zero.
    if (m <= 0) return;
    // Quiet sounds are raised as well as loud ones lowered, so gains inside a recipe set only the
    // balance between its layers, not the final loudness.
    for (double& v : b) v *= peak / m;
}

// ---- music --------------------------------------------------------------------------

struct Song {
    // Beats per minute, with four beats to a bar: at 96 a beat is 0.625 s, a bar 2.5 s and four
    // bars 10 s.
    double bpm;
    int bars;
    // The list repeats if it is shorter than the number of bars, so it must not be empty. The
    // first note of a chord is the bass root, so no chord may be empty either.
    std::vector<std::vector<int>> chords;  // one chord (midi notes) per bar
    // Eight entries fill a bar, so the four-bar songs here have 32. Entries beyond the last bar
    // would wrap round and sound over the start.
    std::vector<int> melody;               // one entry per eighth note; -1 rests
    bool drive;                            // busier drums for the in-game tracks
};

/// Renders a loop of whole bars; every note tail wraps around to the start so the last
/// bar flows into the first without a click.
Buffer renderSong(const Song& s, std::uint32_t seed) {
    const double beat = 60.0 / s.bpm;
    const double bar = beat * 4;
    Buffer out(samples(bar * s.bars), 0.0);
    Noise n(seed);
    for (int b = 0; b < s.bars; ++b) {
        const auto& chord = s.chords[b % s.chords.size()];
        const int at = samples(b * bar);
        // Pad: soft triangle chord.
        for (int note : chord) {
            double hz = midiHz(note);
            auto pad = tone(bar, hz, hz, [](double p) { return 0.6 * tri(p) + 0.4 * sine(p * 2) * 0.3; },
                            [&](double t) { return noteEnv(t, bar - 0.15, 0.08, 0.3); });
            mixInto(out, pad, at, 0.10, true);
        }
        // Bass: root on every beat, octave on the off-beats when driving.
        for (int q = 0; q < 4; ++q) {
            // The bass plays an octave below the chord's first note: root 60 gives 48. When
            // driving, odd q, the second and fourth beats, go back up to 60.
            double hz = midiHz(chord[0] - 12 + ((s.drive && q % 2) ? 12 : 0));
            // The note lasts 0.6 of a beat plus a 0.1 s release, within a tone of 0.9 of a beat.
            // The release fits up to 180 beats per minute; a faster song would cut it short.
            auto bass = tone(beat * 0.9, hz, hz, [](double p) { return softSquare(p) * 0.7 + sine(p) * 0.3; },
                             [&](double t) { return noteEnv(t, beat * 0.6, 0.005, 0.1); });
            mixInto(out, bass, at + samples(q * beat), 0.28, true);
        }
        // Drums.
        for (int e = 0; e < 8; ++e) {
            int pos = at + samples(e * beat / 2);
            // With e counting eighths from 0, the kick falls on beats one and three, and on beat
            // four as well when driving, where it lands together with the snare.
            if (e % 4 == 0 || (s.drive && e == 6)) mixInto(out, thump(0.25, 150, 45, 0.12), pos, 0.55, true);
            if (e == 2 || e == 6) {
                // The current noise state plus an offset serves as the seed, so hits differ from
                // one another yet repeat on every run. The n.next() at the end of each eighth
                // moves the state on.
                auto snare = noiseBurst(0.18, n.s + e, [](double) { return 2500; },
                                        [](double t) { return percEnv(t, 0.001, 0.05); }, 1, 0.7);
                mixInto(out, snare, pos, 0.35, true);
            }
            auto hat = noiseBurst(0.05, n.s + 100 + e, [](double) { return 7000; },
                                  [](double t) { return percEnv(t, 0.001, 0.012); }, 2);
            mixInto(out, hat, pos, s.drive ? 0.16 : 0.09, true);
            n.next();
        }
    }
    // Lead melody: plucky square with a little vibrato.
    const double eighth = beat / 2;
    for (std::size_t i = 0; i < s.melody.size(); ++i) {
        int note = s.melody[i];
        if (note < 0) continue;
        double hz = midiHz(note);
        Buffer lead(samples(eighth * 1.6));
        double phase = 0;
        for (std::size_t k = 0; k < lead.size(); ++k) {
            double t = double(k) / kRate;
            // The vibrato bends the pitch by 0.4 percent 5.5 times a second. It goes through the
            // summed phase, so the wave stays continuous as the pitch moves.
            phase += hz * (1 + 0.004 * std::sin(2 * kPi * 5.5 * t)) / kRate;
            // The envelope ends after 1.5 eighths, inside the buffer of 1.6, so each note fades
            // fully while overlapping the next.
            lead[k] = (0.55 * softSquare(phase) + 0.45 * tri(phase)) * noteEnv(t, eighth * 0.8, 0.006, eighth * 0.7);
        }
        mixInto(out, lead, samples(i * eighth), 0.22, true);
    }
    return out;
}

// ---- the sounds ---------------------------------------------------------------------

struct SoundDef {
    const char* name;
    // A recipe rather than a finished buffer, so main renders and writes one sound at a time
    // instead of holding them all in memory.
    std::function<Buffer()> make;
    double peak = 0.8;
};

// All parts start together and the longest sets the length. A part that should start later must
// carry its own silence, as the drop in kill does.
Buffer sum(std::initializer_list<std::pair<Buffer, double>> parts) {
    std::size_t len = 0;
    for (auto& p : parts) len = std::max(len, p.first.size());
    Buffer out(len, 0.0);
    for (auto& p : parts) mixInto(out, p.first, 0, p.second);
    return out;
}

Buffer arpeggio(const std::vector<int>& notes, double step, double hold, double gain, bool sparkle) {
    double total = step * notes.size() + hold + 0.3;
    Buffer out(samples(total), 0.0);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        double hz = midiHz(notes[i]);
        // The last note is held for hold seconds; the others last 1.2 steps, so they run slightly
        // into the next. The extra 0.3 s of tone leaves room for the 0.25 s release.
        double len = (i + 1 == notes.size()) ? hold : step * 1.2;
        auto b = tone(len + 0.3, hz, hz, [](double p) { return 0.6 * sine(p) + 0.25 * sine(p * 2) + 0.15 * tri(p * 3); },
                      [&](double t) { return noteEnv(t, len, 0.005, 0.25) * (0.7 + 0.3 * std::exp(-t * 6)); });
        mixInto(out, b, samples(i * step), gain);
        if (sparkle) mixInto(out, bell(len + 0.3, {{hz * 4, 0.3}, {hz * 6.01, 0.15}}, 0.15), samples(i * step), gain * 0.5);
    }
    return out;
}

// The name becomes the file name, and its prefix tells main whether the sound loops. The seed
// numbers given to the noise recipes all differ, so a new sound should take an unused one to avoid
// repeating another's noise.
std::vector<SoundDef> sounds() {
    std::vector<SoundDef> d;
    // -- football --
    d.push_back({"shoot", [] {
                     return sum({{thump(0.3, 180, 55, 0.09), 1.0},
                                 {noiseBurst(0.08, 11, [](double) { return 3000; }, [](double t) { return percEnv(t, 0.0005, 0.01); }, 1), 0.7}});
                 }});
    d.push_back({"goalkeeper_catch", [] {
                     return sum({{noiseBurst(0.3, 12, [](double t) { return 1800 - 3000 * t; }, [](double t) { return percEnv(t, 0.002, 0.05); }, 0, 1.2), 1.0},
                                 {thump(0.25, 120, 70, 0.06), 0.6}});
                 }});
    d.push_back({"whistle", [] {
                     // pea whistle: bright tone with the pea's fast flutter
                     return tone(0.9, 2900, 2850, [](double p) { return sine(p) + 0.15 * sine(p * 2); }, [](double t) {
                         // The flutter moves the level between 0.5 and 1.0, 28 times a second, and
                         // the envelope ends at 0.85 s, inside the 0.9 s tone.
                         return noteEnv(t, 0.75, 0.02, 0.1) * (0.75 + 0.25 * std::sin(2 * kPi * 28 * t));
                     });
                 }, 0.6});
    d.push_back({"crowd_goal", [] {
                     // The cheer swells over 0.25 s, holds until 2.2 s and then dies away to about
                     // a tenth by the end.
                     return crowd(3.2, 13, 1.0, false, [](double t) { return std::min(1.0, t / 0.25) * (t > 2.2 ? std::exp(-(t - 2.2) * 2.2) : 1.0); });
                 }});
    d.push_back({"crowd_out", [] {
                     auto groan = crowd(2.2, 14, 0.3, false, [](double t) { return std::min(1.0, t / 0.3) * std::exp(-t * 0.9); });
                     // the collective "ohh": a falling, vowel-like chorus
                     auto ohh = tone(2.0, 260, 170, [](double p) { return 0.6 * sine(p) + 0.3 * sine(p * 2) + 0.1 * sine(p * 3); },
                                     [](double t) { return noteEnv(t, 1.4, 0.2, 0.6); });
                     return sum({{groan, 1.0}, {ohh, 0.35}});
                 }});
    d.push_back({"button", [] {
                     return tone(0.09, 1200, 1500, [](double p) { return sine(p) + 0.2 * tri(p * 2); },
                                 [](double t) { return percEnv(t, 0.002, 0.025); });
                 }, 0.6});
    d.push_back({"ball_hit_bar", [] {
                     return sum({{bell(1.2, {{520, 1.0}, {1384, 0.6}, {2412, 0.35}, {3620, 0.2}}, 0.35), 1.0},
                                 {thump(0.2, 160, 80, 0.05), 0.5}});
                 }});
    d.push_back({"ball_hit_net", [] {
                     return noiseBurst(0.5, 15, [](double t) { return 5000 - 6000 * t; },
                                       [](double t) { return percEnv(t, 0.03, 0.12); }, 2, 0.6);
                 }, 0.6});
    d.push_back({"ball_hit_player_wall", [] {
                     return sum({{thump(0.25, 110, 60, 0.07), 1.0},
                                 {noiseBurst(0.12, 16, [](double) { return 900; }, [](double t) { return percEnv(t, 0.001, 0.03); }, 0, 1.0), 0.8}});
                 }});
    d.push_back({"ball_hit_goal_signal", [] { return arpeggio({72, 76, 79}, 0.09, 0.35, 1.0, false); }, 0.7});
    d.push_back({"ball_hit_goal_extra_signal", [] { return arpeggio({72, 76, 79, 84, 88}, 0.08, 0.5, 1.0, true); }, 0.7});
    d.push_back({"BG_crowd", [] {
                     // The render is 0.5 s longer than the 6 s loop, and makeLoop folds that
                     // overhang into the start.
                     return makeLoop(crowd(6.5, 17, 0.4, true, [](double) { return 1.0; }), 6.0);
                 }, 0.5});
    d.push_back({"BG_Football_Menu", [] {
                     Song s{108, 4, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
                            {72, -1, 76, 79, 77, -1, 76, 74, 72, -1, 69, 72, 76, -1, 74, -1,
                             69, -1, 72, 77, 76, -1, 74, 72, 71, -1, 74, 79, 77, 76, 74, -1},
                            false};
                     return renderSong(s, 18);
                 }, 0.6});
    d.push_back({"BG_Football_Fast", [] {
                     Song s{140, 4, {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59}},
                            {69, 72, 76, 72, 81, 76, 72, 76, 65, 69, 72, 69, 77, 72, 69, 72,
                             67, 71, 74, 71, 79, 74, 71, 74, 64, 68, 71, 74, 76, -1, 71, -1},
                            true};
                     return renderSong(s, 19);
                 }, 0.6});
    // -- the rest of the game --
    d.push_back({"sword_hit", [] {
                     return sum({{bell(0.6, {{1850, 1.0}, {2730, 0.7}, {4210, 0.4}, {5100, 0.2}}, 0.12), 1.0},
                                 {noiseBurst(0.15, 20, [](double) { return 4000; }, [](double t) { return percEnv(t, 0.001, 0.03); }, 2), 0.6}});
                 }});
    d.push_back({"sword_swing", [] {
                     // The filter's centre sweeps from 600 Hz up to 4100 Hz and back, with the
                     // loudness peaking at the same middle moment, like a blade passing by.
                     return noiseBurst(0.35, 21, [](double t) { return 600 + 3500 * std::sin(kPi * t / 0.35); },
                                       [](double t) { return std::pow(std::sin(kPi * std::min(t / 0.35, 1.0)), 2); }, 1, 2.5);
                 }, 0.6});
    d.push_back({"detect", [] {
                     // the alarm sting when a guard spots the player: two rising brass-like stabs
                     Buffer out(samples(0.7), 0.0);
                     for (int i = 0; i < 2; ++i) {
                         double hz = midiHz(i == 0 ? 74 : 81);
                         // Each stab slides up the last 3 percent to its note, and the second
                         // starts at 0.11 s, while the first is still sounding.
                         mixInto(out, tone(0.25, hz * 0.97, hz, [](double p) { return 0.5 * saw(p) + 0.5 * softSquare(p); },
                                           [](double t) { return percEnv(t, 0.004, 0.09); }),
                                 samples(i * 0.11), 1.0);
                     }
                     return out;
                 }, 0.55});
    d.push_back({"hurt", [] {
                     // a body blow: a dull thud with a short breathy grunt
                     Buffer grunt = noiseBurst(0.22, 31, [](double t) { return 900 - 1500 * t; },
                                               [](double t) { return percEnv(t, 0.01, 0.06); }, 1, 1.6);
                     Buffer voice = tone(0.22, 190, 120, [](double p) { return 0.7 * sine(p) + 0.3 * saw(p); },
                                         [](double t) { return percEnv(t, 0.01, 0.07); });
                     return sum({{thump(0.3, 140, 55, 0.08), 1.0}, {grunt, 0.5}, {voice, 0.35}});
                 }, 0.7});
    d.push_back({"kill", [] {
                     // a takedown: a swift cut and a heavy drop
                     Buffer cut = noiseBurst(0.25, 32, [](double t) { return 5500 - 14000 * t; },
                                             [](double t) { return percEnv(t, 0.003, 0.05); }, 2, 1.2);
                     Buffer drop(samples(0.8), 0.0);
                     // The thud and its noise both start at 0.22 s, when the cut has almost faded,
                     // so the two events are heard one after the other.
                     mixInto(drop, thump(0.45, 110, 40, 0.15), samples(0.22), 1.0);
                     mixInto(drop, noiseBurst(0.2, 33, [](double) { return 400; }, [](double t) { return percEnv(t, 0.002, 0.05); }, 0),
                             samples(0.22), 0.6);
                     return sum({{cut, 0.8}, {drop, 1.0}});
                 }, 0.75});
    d.push_back({"bow_ready", [] {
                     // the string drawn taut: a rising creak
                     return noiseBurst(0.4, 34, [](double t) { return 700 + 2500 * t; },
                                       [](double t) { return std::sin(kPi * std::min(t / 0.4, 1.0)); }, 1, 6.0);
                 }, 0.4});
    d.push_back({"coin", [] {
                     Buffer a = tone(0.08, midiHz(83), midiHz(83), softSquare, [](double t) { return noteEnv(t, 0.07, 0.002, 0.01); });
                     Buffer b = tone(0.35, midiHz(88), midiHz(88), softSquare, [](double t) { return percEnv(t, 0.002, 0.12); });
                     // The second, higher note starts on the exact sample where the first ends, so
                     // the length is the sum of both.
                     Buffer out(a.size() + b.size(), 0.0);
                     mixInto(out, a, 0, 1.0);
                     mixInto(out, b, int(a.size()), 1.0);
                     return out;
                 }, 0.5});
    d.push_back({"win", [] { return arpeggio({67, 72, 76, 79, 84}, 0.13, 0.7, 1.0, true); }, 0.7});
    d.push_back({"fail", [] {
                     Buffer out(samples(1.2), 0.0);
                     int notes[] = {67, 64, 60, 55};
                     for (int i = 0; i < 4; ++i) {
                         double hz = midiHz(notes[i]);
                         double len = i == 3 ? 0.5 : 0.16;
                         // The first three notes hold their pitch and overlap the next. The last
                         // is held longer and sags towards 0.94 of its pitch, about a semitone.
                         mixInto(out, tone(len + 0.2, hz, i == 3 ? hz * 0.94 : hz, tri, [&](double t) { return noteEnv(t, len, 0.01, 0.15); }),
                                 samples(i * 0.2), 1.0);
                     }
                     return out;
                 }, 0.6});
    d.push_back({"footstep", [] {
                     return sum({{noiseBurst(0.12, 22, [](double) { return 700; }, [](double t) { return percEnv(t, 0.002, 0.025); }, 0, 1.0), 1.0},
                                 {thump(0.1, 90, 50, 0.03), 0.5}});
                 }, 0.5});
    d.push_back({"locked", [] {
                     // a locked door tried twice: two dull knocks, each with the latch's tick
                     Buffer out(samples(0.3), 0.0);
                     for (int i = 0; i < 2; ++i) {
                         const int at = int(samples(i * 0.12));
                         // The second knock starts 30 Hz lower than the first, and its tick uses
                         // another seed, so the pair does not sound like a copy.
                         mixInto(out, thump(0.12, 260 - 30 * i, 150, 0.035), at, 1.0);
                         mixInto(out, noiseBurst(0.04, 41 + i, [](double) { return 3400; },
                                                 [](double t) { return percEnv(t, 0.0005, 0.008); }, 1, 2.0),
                                 at, 0.45);
                     }
                     return out;
                 }, 0.55});
    d.push_back({"click", [] {
                     return tone(0.04, 2200, 1800, sine, [](double t) { return percEnv(t, 0.0005, 0.008); });
                 }, 0.5});
    d.push_back({"arrow_shoot", [] {
                     Buffer twang = pluck(0.5, 196, 23, 0.993);
                     // The plucked string has no envelope of its own, so this shortens its ring.
                     // The whoosh below waits 0.05 s and peaks at 0.1 s, just after the release of
                     // the string.
                     for (std::size_t i = 0; i < twang.size(); ++i) twang[i] *= percEnv(double(i) / kRate, 0.001, 0.15);
                     return sum({{twang, 1.0},
                                 {noiseBurst(0.3, 24, [](double t) { return 2500 + 3000 * t; }, [](double t) { return percEnv(t - 0.05, 0.05, 0.08); }, 1, 1.5), 0.5}});
                 }});
    d.push_back({"arrow_hit", [] {
                     return sum({{thump(0.2, 240, 120, 0.04), 1.0},
                                 {pluck(0.25, 330, 25, 0.98), 0.3},
                                 {noiseBurst(0.06, 26, [](double) { return 1500; }, [](double t) { return percEnv(t, 0.0005, 0.01); }, 1), 0.6}});
                 }});
    d.push_back({"fruit_smash", [] {
                     // The cutoff falls from 2750 Hz towards 250 Hz, and the raised q makes the
                     // sweep itself audible as a wet sound.
                     Buffer squelch = noiseBurst(0.45, 27, [](double t) { return 2500 * std::exp(-t * 6) + 250; },
                                                 [](double t) { return percEnv(t, 0.003, 0.1); }, 0, 3.0);
                     Buffer blob = tone(0.25, 300, 90, sine, [](double t) { return percEnv(t, 0.002, 0.06); });
                     return sum({{squelch, 1.0}, {blob, 0.6}});
                 }});
    d.push_back({"explosion", [] {
                     Buffer roar = noiseBurst(1.6, 28, [](double t) { return 3000 * std::exp(-t * 2.5) + 120; },
                                              [](double t) { return percEnv(t, 0.005, 0.45); }, 0, 0.9);
                     Buffer boom = thump(1.4, 90, 30, 0.4);
                     return sum({{roar, 1.0}, {boom, 0.9}});
                 }, 0.85});
    d.push_back({"music_menu", [] {
                     Song s{96, 4, {{62, 65, 69}, {58, 62, 65}, {60, 64, 67}, {57, 61, 64}},
                            {74, -1, 72, 74, 77, -1, 76, 74, 70, -1, 72, 74, 74, -1, -1, -1,
                             72, -1, 76, 79, 77, -1, 76, 72, 73, -1, 76, -1, 81, -1, -1, -1},
                            false};
                     return renderSong(s, 29);
                 }, 0.6});
    d.push_back({"music_game", [] {
                     Song s{128, 4, {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}},
                            {72, 74, 76, 79, 76, 74, 72, -1, 71, 74, 79, 74, 71, -1, 67, -1,
                             69, 72, 76, 72, 81, 79, 76, -1, 77, 76, 74, 72, 74, -1, 76, -1},
                            true};
                     return renderSong(s, 30);
                 }, 0.6});
    return d;
}

bool writeWav(const std::filesystem::path& path, const Buffer& b) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    // Bytes are written lowest first by shifting, as WAV requires, so the file is the same
    // whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v) {
        unsigned char c[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(c, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v) {
        unsigned char c[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(c, 1, 2, f);
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header minus 8 gives 36. A 10 s
    // song has 220500 samples, 441000 data bytes and a size field of 441036.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per frame, then bits per sample. All three follow from mono
    // 16-bit audio and must change together with the format.
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (double v : b) {
        // Clamping comes before the conversion so that a value beyond full scale is held at 32767
        // or -32767 instead of wrapping to the opposite sign.
        long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    }
    // Output is buffered, so a full disk may show up only when closing flushes it; the result of
    // fclose is therefore part of the answer.
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds <assets-out-dir>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Sound";
    std::error_code ec;
    // A directory that already exists is not an error, so the tool can run again over its earlier
    // output.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen_sounds: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    for (const SoundDef& s : sounds()) {
        Buffer b = s.make();
        // The level is set before the fade. Fading can only lower samples, so the peak still
        // cannot exceed the one asked for.
        normalize(b, s.peak);
        // one-shots get a tiny fade so they never start or end on a click; loops are
        // seamless by construction and must not be faded
        const std::string name = s.name;
        // This tests for names that start with either prefix. A new looping sound needs one of
        // them, or its edges are faded and a dip is heard at every repeat.
        const bool loops = name.rfind("BG_", 0) == 0 || name.rfind("music_", 0) == 0;
        if (!loops) fadeEdges(b, 0.001, 0.01);
        if (!writeWav(dir / (name + ".wav"), b)) {
            std::fprintf(stderr, "gen_sounds: cannot write %s.wav\n", s.name);
            // The first failure ends the run with status 1, which a build can detect; files
            // already written stay in place.
            return 1;
        }
    }
    return 0;
}
