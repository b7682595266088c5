// Writes the game's sound clips as WAV files (16-bit mono, 22050 Hz) into the folder given:
// every clip is synthesised here, from fixed seeds, so each build makes the same files.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Clips are mixed in buffers of doubles: a clip function starts from silence and sums notes,
// low-passed noise and thumps into it at start times given in seconds. A mix may pass 1.0 while it
// is being built, because write() scales loud clips down before it turns them into 16-bit samples
// behind a WAV header. main() pairs file names with clip functions and runs them one after
// another. Clips share no state: noise comes from a generator seeded inside the call that uses it.
constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;
using Samples = std::vector<double>;

Samples silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * rate), 0.0); }

// Equal temperament: twelve semitones double the frequency, so 0 gives 440 Hz, 12 gives 880 and -2
// about 392.
double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A plucked or blown note: a few harmonics under an attack and an exponential fall.
void addNote(Samples& out, double start, double length, double hz, double level, double decay = 4,
             double brightness = 0.35) {
  const auto first = static_cast<std::size_t>(start * rate);
  const auto count = static_cast<std::size_t>(length * rate);
  // The second test cuts a note at the buffer's end, so a clip keeps the length silence() gave it.
  // The start must not be negative, as it becomes an unsigned index.
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Rising from zero over 8 ms (about 176 samples) and falling to zero over the last 30 ms keeps
    // the wave from jumping, which would be heard as a click.
    const double attack = std::min(1.0, t / 0.008);
    const double release = std::min(1.0, (length - t) / 0.03);
    const double envelope = attack * release * std::exp(-decay * t);
    const double phase = 2 * pi * hz * t;
    // Brightness weights the overtones: at 0.35 the second harmonic has 0.35 of the fundamental's
    // strength and the third 0.14.
    const double tone = std::sin(phase) + brightness * std::sin(2 * phase) + brightness * 0.4 * std::sin(3 * phase);
    out[first + i] += level * envelope * tone;
  }
}

void addNoise(Samples& out, double start, double length, double level, double decay, double smoothing,
              std::uint32_t seed) {
  // A fresh generator per call makes the noise depend on the seed alone, not on which clips ran
  // earlier.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> white(-1, 1);
  const auto first = static_cast<std::size_t>(start * rate);
  const auto count = static_cast<std::size_t>(length * rate);
  double low = 0;
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    low += (white(random) - low) * smoothing;  // one-pole low-pass: smaller is darker
    out[first + i] += level * std::exp(-decay * t) * low;
  }
}

void addThump(Samples& out, double start, double length, double hz, double level, double decay) {
  const auto first = static_cast<std::size_t>(start * rate);
  const auto count = static_cast<std::size_t>(length * rate);
  for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // With hz at 60, sweep starts at 180 and is down to about 66 after 0.1 s.
    const double sweep = hz * (1 + 2 * std::exp(-30 * t));  // the pitch falls as a drum's does
    out[first + i] += level * std::exp(-decay * t) * std::sin(2 * pi * sweep * t);
  }
}

Samples gunShot() {
  Samples s = silence(0.45);
  addNoise(s, 0, 0.45, 0.9, 14, 0.6, 1);
  addThump(s, 0, 0.3, 60, 0.8, 12);
  return s;
}

Samples reload() {
  Samples s = silence(0.45);
  for (double at : {0.0, 0.2}) {
    // The seed comes from the start time, 2 for the first click and 22 for the second, so the two
    // do not repeat the same noise.
    addNoise(s, at, 0.06, 0.5, 60, 0.9, static_cast<std::uint32_t>(at * 100) + 2);
    addNote(s, at, 0.08, 2300, 0.25, 50, 0.1);
  }
  return s;
}

Samples footsteps() {
  Samples s = silence(0.8);
  for (double at : {0.0, 0.4}) {
    addThump(s, at, 0.15, 80, 0.5, 25);
    addNoise(s, at, 0.1, 0.25, 40, 0.15, static_cast<std::uint32_t>(at * 10) + 3);
  }
  return s;
}

Samples failed() {
  Samples s = silence(1.1);
  const int notes[] = {-2, -5, -9};
  for (int i = 0; i < 3; ++i) addNote(s, i * 0.25, i == 2 ? 0.8 : 0.3, noteHz(notes[i]), 0.35, 2.5, 0.6);
  return s;
}

Samples coins() {
  Samples s = silence(0.5);
  addNote(s, 0, 0.12, noteHz(14), 0.35, 8, 0.2);
  // The second note enters at 0.09 s, just as the first begins its 30 ms release, so one fades
  // into the other.
  addNote(s, 0.09, 0.4, noteHz(19), 0.35, 6, 0.2);
  return s;
}

Samples life() {
  Samples s = silence(0.8);
  const int notes[] = {3, 7, 10, 15};
  // Notes start 0.1 s apart but last 0.4 s, so they pile up into a chord.
  for (int i = 0; i < 4; ++i) addNote(s, i * 0.1, 0.4, noteHz(notes[i]), 0.3, 5);
  return s;
}

Samples fanfare() {
  Samples s = silence(1.4);
  const int notes[] = {-2, 2, 5, 10};
  for (int i = 0; i < 4; ++i) addNote(s, i * 0.15, i == 3 ? 0.9 : 0.2, noteHz(notes[i]), 0.3, 2, 0.5);
  // Sounds under the last note of the run, with the same start and length.
  addNote(s, 0.45, 0.9, noteHz(2), 0.2, 2, 0.5);
  return s;
}

// A door's hinge: a creak that bends up and down, then the knock of the door at its stop.
Samples doorSwing() {
  Samples s = silence(0.7);
  for (std::size_t i = 0; i < static_cast<std::size_t>(0.5 * rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double hz = 180 + 90 * std::sin(2 * pi * 3 * t);
    const double saw = 2 * std::fmod(hz * t, 1.0) - 1;
    // The half-sine envelope is zero at 0 and at 0.5 s, so the creak is silent again when the
    // knock below starts.
    s[i] += 0.18 * saw * std::sin(pi * t / 0.5);
  }
  addThump(s, 0.5, 0.2, 110, 0.6, 30);
  addNoise(s, 0.5, 0.1, 0.2, 50, 0.3, 11);
  return s;
}

Samples wind() {
  // Eight seconds whose swell goes round a whole number of times, so the loop does not jump.
  Samples s = silence(8);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> white(-1, 1);
  double low = 0;
  double lower = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    low += (white(random) - low) * 0.02;
    // A second low-pass fed by the first takes off more of the hiss; the factor 2.2 below wins
    // back some of the lost level.
    lower += (low - lower) * 0.05;
    // Swings between 0.1 and 1 every four seconds.
    const double swell = 0.55 + 0.45 * std::sin(2 * pi * t / 4);
    s[i] = 2.2 * lower * swell;
  }
  // Blend the last half second into the first, so the end meets the start.
  const std::size_t fade = rate / 2;
  for (std::size_t i = 0; i < fade; ++i) {
    const double w = static_cast<double>(i) / fade;
    // At i = 0 this is wholly the sample that followed the last one kept after the resize, so the
    // loop's seam joins two neighbours. The clip ends up 7.5 seconds long.
    s[i] = s[i] * w + s[s.size() - fade + i] * (1 - w);
  }
  s.resize(s.size() - fade);
  return s;
}

// A looping tune: bass on each beat, a chord's notes in eighths above, over four chords.
Samples tune(double bpm, int root, const std::vector<std::vector<int>>& chords, double brightness) {
  const double beat = 60 / bpm;
  const int beatsPerChord = 4;
  // Four chords of four beats, played twice, make 32 beats: about 17.1 s at 112 bpm.
  Samples s = silence(beat * beatsPerChord * static_cast<double>(chords.size()) * 2);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t c = 0; c < chords.size(); ++c) {
      const double start = (static_cast<double>(pass * chords.size() + c)) * beatsPerChord * beat;
      const std::vector<int>& chord = chords[c];
      for (int b = 0; b < beatsPerChord; ++b) {
        // The bass is the chord's first note two octaves down, so a chord must not be empty.
        addNote(s, start + b * beat, beat * 0.9, noteHz(root + chord[0] - 24), 0.3, 3, 0.2);
      }
      for (int e = 0; e < beatsPerChord * 2; ++e) {
        // Eighths cycle through the chord, and each fourth one goes up an octave: a triad plays 0,
        // 1, 2, 0 raised, 1, 2, 0, 1 raised.
        const int note = chord[static_cast<std::size_t>(e) % chord.size()] + (e % 4 == 3 ? 12 : 0);
        addNote(s, start + e * beat / 2, beat * 0.45, noteHz(root + note), 0.13, 6, brightness);
      }
    }
  }
  return s;
}

void write(const std::filesystem::path& file, const Samples& samples) {
  double peak = 0;
  for (double v : samples) peak = std::max(peak, std::abs(v));
  // Only loud clips are scaled, to a peak of 0.95; quiet ones keep their level. A silent clip gets
  // gain 1, so nothing divides by zero.
  const double gain = peak > 0.95 ? 0.95 / peak : 1;
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) pcm[i] = static_cast<std::int16_t>(samples[i] * gain * 32767);
  std::ofstream out(file, std::ios::binary);
  const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, then below it bytes per sample frame and bits per sample; all three must
  // change together with the sample format.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sounds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::vector<std::pair<const char*, std::function<Samples()>>> clips = {
      {"GunShot", gunShot},
      {"Reload", reload},
      {"Footsteps", footsteps},
      {"Failed", failed},
      {"CoinsPurchased", coins},
      {"LifePurchased", life},
      {"LastStage", fanfare},
      {"AmbientLoop", wind},
      {"DoorSwing", doorSwing},
      {"MorningRun", [] { return tune(112, 3, {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}}, 0.35); }},
      {"Rooftops", [] { return tune(96, -2, {{0, 3, 7}, {5, 8, 12}, {-4, 0, 3}, {-2, 2, 5}}, 0.5); }},
  };
  for (const auto& [name, make] : clips) write(folder / (std::string(name) + ".wav"), make());
  return 0;
}
