/*
 * Synthesises the game's sounds from noise, oscillators, filters and envelopes. A recipe starts
 * with a silent buffer of its full length, layers pieces into it at times given in seconds, and
 * sets the overall level at the end, so the gains inside a recipe only balance its layers against
 * each other. One-shot sounds mostly end in Finished, while loops treat their own ends so that the
 * seam stays smooth. The two music loops first render single notes and drum hits, then place them
 * on a grid of beats with AddWrapped. Seeds are fixed numbers or come from the take, so two layers
 * that should differ need different seeds.
 */
#include "render/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace render::recipes {

using namespace synth;

namespace {

// --- Small pieces many sounds share --------------------------------------------------------------

// A hard, short metallic contact: a broadband tick and a ringing band.
void AddClick(Samples& out, double at, double hz, float gain, std::uint32_t seed, double ring = 9) {
  Noise noise(seed);
  Biquad band = Biquad::BandPass(hz, ring);
  Biquad edge = Biquad::HighPass(hz * 0.6);
  size_t start = Frames(at);
  size_t length = Frames(0.06);
  // The second test cuts a piece off at the end of the buffer, so a late start is shortened or
  // dropped and does not write past it. The other Add helpers here do the same.
  for (size_t i = 0; i < length && start + i < out.size(); ++i) {
    double t = SecondsAt(i);
    float n = noise.Next();
    // The tick fades ten times as fast as the ringing band (900 against 90), so the contact is
    // heard first and the pitch after it.
    double tick = edge(n) * Strike(t, 0.0001, 900);
    double tone = band(n) * 3.0 * Strike(t, 0.0003, 90);
    out[start + i] += static_cast<float>((tick + tone) * gain);
  }
}

// A duller knock: a plastic or wooden part seating, or a magazine going home.
void AddClack(Samples& out, double at, double hz, float gain, std::uint32_t seed) {
  Noise noise(seed);
  Biquad body = Biquad::BandPass(hz, 2.5);
  OnePole low(hz * 0.5);
  size_t start = Frames(at);
  size_t length = Frames(0.08);
  for (size_t i = 0; i < length && start + i < out.size(); ++i) {
    double t = SecondsAt(i);
    float n = noise.Next();
    double knock = (body(n) * 2.2 + low(n) * 1.2) * Strike(t, 0.0004, 70);
    out[start + i] += static_cast<float>(knock * gain);
  }
  // The hard edge of the contact, 2 ms later and much higher: a clack at 900 Hz with gain 0.9 adds
  // a click at 2340 Hz with gain 0.315. Its seed is moved by 7 to keep its noise apart from the
  // knock's.
  AddClick(out, at + 0.002, hz * 2.6, gain * 0.35f, seed + 7, 6);
}

// Metal sliding on metal, or cloth: a band of noise that swells and fades.
void AddScrape(Samples& out, double at, double seconds, double hz, float gain, std::uint32_t seed, double q = 1.5) {
  Noise noise(seed);
  Noise grain(seed + 101);
  Biquad band = Biquad::BandPass(hz, q);
  size_t start = Frames(at);
  size_t length = Frames(seconds);
  float roughness = 1;
  for (size_t i = 0; i < length && start + i < out.size(); ++i) {
    double t = SecondsAt(i);
    // The roughness holds for 64 frames at a time; a new value for each sample would be just more
    // noise and not a grain.
    if (i % 64 == 0) roughness = 0.6f + 0.4f * grain.Unit();
    double shape = Swell(t, 0, seconds * 0.3, seconds);
    out[start + i] += static_cast<float>(band(noise.Next()) * 2.0 * shape * roughness * gain);
  }
}

// A body meeting something: a low sine and low noise, both falling fast.
void AddThud(Samples& out, double at, double hz, double decay, float gain, std::uint32_t seed) {
  Noise noise(seed);
  Biquad low = Biquad::LowPass(hz * 3, 0.8);
  Oscillator sine;
  size_t start = Frames(at);
  // A faster decay needs less time: 8 / 22 is 0.36 s. Rates below about 5.3 reach the 1.5 s limit.
  size_t length = Frames(std::min(8.0 / decay, 1.5));
  for (size_t i = 0; i < length && start + i < out.size(); ++i) {
    double t = SecondsAt(i);
    double env = Strike(t, 0.002, decay);
    // The pitch starts at 1.6 times hz and drops quickly, so 95 Hz begins at 152. The oscillator
    // carries its phase from sample to sample, which keeps the falling tone free of jumps.
    double tone = sine.Sine(hz * (1 + 0.6 * std::exp(-t * 40)));
    out[start + i] += static_cast<float>((tone * 0.9 + low(noise.Next()) * 1.4) * env * gain);
  }
}

// A whoosh: noise through a band whose centre follows the swing.
void AddWhoosh(Samples& out, double at, double seconds, double lowHz, double highHz, float gain, std::uint32_t seed) {
  Noise noise(seed);
  Biquad band = Biquad::BandPass(lowHz, 1.8);
  size_t start = Frames(at);
  size_t length = Frames(seconds);
  for (size_t i = 0; i < length && start + i < out.size(); ++i) {
    double t = SecondsAt(i);
    double shape = Swell(t, 0, seconds * 0.45, seconds);
    // The centre rises from lowHz to highHz and returns, following the same shape as the loudness,
    // so the whoosh is brightest when it is loudest. Retuning each 32 frames saves working out the
    // filter for every sample.
    if (i % 32 == 0) band.Retune(lowHz + (highHz - lowHz) * shape);
    out[start + i] += static_cast<float>(band(noise.Next()) * 2.5 * shape * gain);
  }
}

// A struck bell or plate: inharmonic partials each fading at its own rate.
void AddBell(Samples& out, double at, double hz, double decay, float gain, std::initializer_list<double> ratios) {
  size_t start = Frames(at);
  // Set by the slowest partial, the first; the later ones fade sooner and fit inside it.
  size_t length = Frames(std::min(7.0 / decay, 3.0));
  int k = 0;
  for (double ratio : ratios) {
    // Partial k has a gain of 1 / (1 + k) and a decay of 1 + 0.7k times the first one's. With a
    // decay of 9 the first three partials get gains 1, 0.5 and 0.33 and decays 9, 15.3 and 21.6,
    // so the high ones die away first.
    double partialGain = 1.0 / (1 + k);
    double partialDecay = decay * (1 + 0.7 * k);
    for (size_t i = 0; i < length && start + i < out.size(); ++i) {
      double t = SecondsAt(i);
      out[start + i] += static_cast<float>(std::sin(kTwoPi * hz * ratio * t) * Strike(t, 0.001, partialDecay) * partialGain * gain);
    }
    ++k;
  }
}

// The order matters: the offset goes first, so that the level is measured on a centred wave, and
// the ends are treated last. The peak is what sets one sound's loudness against another's, from
// 0.3 for AimIn to 0.97 for Explosion.
Samples Finished(Samples out, float peak) {
  RemoveOffset(out);
  Normalize(out, peak);
  Declick(out);
  return out;
}

}  // namespace

// --- Guns -------------------------------------------------------------------------------------

Samples Gunshot(const Gun& gun, int take) {
  // Guns are 97 apart and takes 13, so up to eight takes of one gun stay below the next gun's
  // seeds. Gun 1 gets 97, 110 and 123 for its first three takes.
  std::uint32_t seed = gun.seed * 97 + static_cast<std::uint32_t>(take) * 13;
  // Takes 0, 1 and 2 give 0.965, 1 and 1.035, a small shift of the body and thump; a fourth take
  // would repeat the first shift with other noise.
  double vary = 1 + 0.035 * ((take % 3) - 1);
  Samples out = Silence(gun.seconds);
  Noise noise(seed);
  Biquad crackFilter = Biquad::HighPass(gun.crackHz);
  Biquad bodyFilter = Biquad::BandPass(gun.bodyHz * vary, 0.8);
  Biquad tailFilter = Biquad::LowPass(2200, 0.6);
  Oscillator punch;
  // These envelopes advance by one sample on each Next, so each must be called exactly once per
  // pass of the loop.
  Envelope crackShape(0.0002, 650), blastShape(0.0006, gun.bodyDecay), thumpShape(0.0012, 15), tailShape(0.003, gun.tailDecay);
  Envelope sweep(0, 32), darken(0, 7);
  // The part of the thump above its resting 36 Hz. With thumpHz 175 and vary 1 it is 139, so the
  // pitch falls from 175 to 36 as sweep fades.
  const double thumpFrom = gun.thumpHz * vary - 36;
  for (size_t i = 0; i < out.size(); ++i) {
    float n = noise.Next();
    // Read on each pass, though it is used only on each 64th; called inside the test below, it
    // would run 64 times too slowly.
    double dark = darken.Next();
    // The tail darkens as it fades, as distance and walls take the highs away.
    if (i % 64 == 0) tailFilter.Retune(350 + 1900 * dark);
    // One noise value feeds the crack, blast and tail filters, so the three sound like parts of a
    // single report and not like separate hisses.
    double crack = crackFilter(n) * crackShape.Next() * 1.3;
    double blast = bodyFilter(n) * blastShape.Next() * 2.6;
    double thump = punch.Sine(36 + thumpFrom * sweep.Next()) * thumpShape.Next() * gun.thumpLevel;
    double tail = tailFilter(n) * gun.tailLevel * tailShape.Next();
    out[i] = static_cast<float>(crack + blast + thump + tail);
  }
  // Zero or less means no echo.
  if (gun.echoAt > 0) {
    // A far wall answers with a dark copy of the report, and then fainter again.
    Samples echo(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), Frames(0.15))));
    OnePole dark(900);
    for (float& s : echo) s = dark(s);
    Add(out, echo, gun.echoAt, 0.28f);
    // The echo was copied before anything was added, so this second one repeats the report and not
    // the first echo. With echoAt at 0.13 they fall at 0.13 and 0.24 s.
    Add(out, echo, gun.echoAt * 1.85, 0.12f);
  }
  // Drives report and echoes together. The action is added afterwards, so its small clicks are not
  // squashed under the blast.
  for (float& s : out) s = Saturate(s, static_cast<float>(gun.drive));
  // A negative time means no action sound, while 0 would be a valid start. The shotgun's 0.5 puts
  // a 1500 Hz click at 0.5 s and a 675 Hz clack at 0.55.
  if (gun.actionAt >= 0) {
    AddClick(out, gun.actionAt, gun.actionHz, 0.18f, seed + 3);
    AddClack(out, gun.actionAt + 0.05, gun.actionHz * 0.45, 0.14f, seed + 4);
  }
  return Finished(std::move(out), 0.95f);
}

// Two clicks 45 ms apart, the second higher and louder, with a clack just behind it. The clack's
// 80 ms end at 0.127 s, inside the 0.14 s buffer; moving it later would cut it off.
Samples DryFire(double pitch, std::uint32_t seed) {
  Samples out = Silence(0.14);
  AddClick(out, 0.0, 2300 * pitch, 0.6f, seed, 7);
  AddClick(out, 0.045, 3900 * pitch, 1.0f, seed + 1, 5);
  AddClack(out, 0.047, 1200 * pitch, 0.35f, seed + 2);
  return Finished(std::move(out), 0.55f);
}

Samples Reload(ReloadKind kind, double seconds, double pitch, std::uint32_t seed) {
  Samples out = Silence(seconds);
  // Events are placed by their share of the reload, so one pattern fits weapons of different
  // speed: a magazine seats at 0.6, which is 0.84 s for 1.4 s and 1.32 s for 2.2 s. The length of
  // each scrape or click stays fixed in seconds and does not stretch.
  auto at = [seconds](double share) { return seconds * share; };
  auto p = [pitch](double hz) { return hz * pitch; };
  AddScrape(out, 0, std::min(0.18, seconds * 0.12), p(1100), 0.25f, seed, 0.9);  // the hands and the cloth
  switch (kind) {
    case ReloadKind::Magazine:
      AddClick(out, at(0.14), p(2600), 0.6f, seed + 1);                        // release
      AddScrape(out, at(0.16), 0.12, p(1900), 0.5f, seed + 2);                  // out
      AddScrape(out, at(0.52), 0.1, p(1700), 0.45f, seed + 3);                  // in
      AddClack(out, at(0.6), p(900), 0.9f, seed + 4);                           // seated
      AddScrape(out, at(0.78), 0.07, p(2300), 0.5f, seed + 5);                  // bolt back
      AddClick(out, at(0.84), p(3000), 0.8f, seed + 6);
      AddClack(out, at(0.88), p(1300), 0.7f, seed + 7);                         // and home
      break;
    case ReloadKind::Belt:
      AddClick(out, at(0.1), p(2200), 0.7f, seed + 1);                          // cover up
      AddClack(out, at(0.2), p(700), 0.6f, seed + 2);                           // box out
      // Nine rounds of the belt rattle past at even steps, 0.081 s apart in a 4.5 s reload, over
      // three repeating pitches so that they do not sound like one click looped.
      for (int k = 0; k < 9; ++k) AddClick(out, at(0.4 + 0.018 * k), p(3300 + 140 * (k % 3)), 0.25f, seed + 10 + static_cast<std::uint32_t>(k), 12);
      AddClack(out, at(0.52), p(650), 0.8f, seed + 3);                          // box in
      AddClack(out, at(0.74), p(1000), 1.0f, seed + 4);                         // cover slammed
      AddScrape(out, at(0.84), 0.08, p(2000), 0.5f, seed + 5);
      AddClack(out, at(0.9), p(1200), 0.8f, seed + 6);                          // charged
      break;
    // The braces are needed because shells is initialised here, and the next case label may not
    // jump into its scope.
    case ReloadKind::Shells: {
      // About one shell each 0.42 s, less one to leave time for the pump, and at least two. For
      // 2.8 s: 6.67 is cut to 6, giving 5 shells.
      int shells = std::max(2, static_cast<int>(seconds / 0.42) - 1);
      for (int k = 0; k < shells; ++k) {
        // Spreads the shells evenly from 8% to 72% of the reload, first and last included. Five
        // shells in 2.8 s start at 0.224 s and follow every 0.448 s up to 2.016, before the pump
        // at 2.24.
        double when = at(0.08) + (at(0.72) - at(0.08)) * k / std::max(shells - 1, 1);
        AddScrape(out, when, 0.06, p(2100), 0.35f, seed + 20 + static_cast<std::uint32_t>(k));
        AddClick(out, when + 0.06, p(2700 + 90 * (k % 2)), 0.7f, seed + 40 + static_cast<std::uint32_t>(k), 7);
      }
      AddScrape(out, at(0.8), 0.08, p(1500), 0.6f, seed + 5);                   // pump back
      AddClack(out, at(0.86), p(800), 0.9f, seed + 6);
      AddScrape(out, at(0.89), 0.06, p(1700), 0.5f, seed + 7);                  // and forward
      // The latest event of any kind of reload. Its 0.08 s fits in the remaining 6% as long as the
      // reload lasts at least 1.34 s.
      AddClack(out, at(0.94), p(950), 1.0f, seed + 8);
      break;
    }
    case ReloadKind::Bolt:
      AddClick(out, at(0.08), p(2500), 0.7f, seed + 1);                         // bolt up
      AddScrape(out, at(0.11), 0.09, p(2200), 0.55f, seed + 2);                 // back
      AddClack(out, at(0.2), p(1100), 0.6f, seed + 3);
      AddScrape(out, at(0.36), 0.1, p(1600), 0.4f, seed + 4);                   // magazine
      AddClack(out, at(0.58), p(850), 0.9f, seed + 5);
      AddScrape(out, at(0.74), 0.08, p(2300), 0.55f, seed + 6);                 // forward
      AddClack(out, at(0.82), p(1250), 0.8f, seed + 7);
      AddClick(out, at(0.88), p(2900), 0.7f, seed + 8);                         // down
      break;
  }
  // The cloth scrape above belongs to every kind; a value without a case would give that alone.
  return Finished(std::move(out), 0.7f);
}

Samples KnifeSwing(int take) {
  Samples out = Silence(0.32);
  // Later takes start 10 ms later each and sweep higher: take 0 goes from 450 to 2300 Hz, take 2
  // from 570 to 2600.
  AddWhoosh(out, 0.01 * take, 0.26, 450 + 60 * take, 2300 + 150 * take, 1.0f, 300 + static_cast<std::uint32_t>(take));
  return Finished(std::move(out), 0.6f);
}

Samples KnifeHit(int take) {
  Samples out = Silence(0.3);
  std::uint32_t seed = 320 + static_cast<std::uint32_t>(take);
  AddThud(out, 0, 95 + 10 * take, 28, 1.0f, seed);
  Noise noise(seed + 1);
  Biquad slice = Biquad::HighPass(3500);
  // Writes without a bounds test, which holds while the buffer (0.3 s) is longer than this slice
  // of noise (0.08 s).
  for (size_t i = 0; i < Frames(0.08); ++i) out[i] += static_cast<float>(slice(noise.Next()) * Strike(SecondsAt(i), 0.0005, 45) * 0.7);
  return Finished(std::move(out), 0.75f);
}

Samples WeaponDraw() {
  Samples out = Silence(0.36);
  AddScrape(out, 0, 0.14, 1200, 0.5f, 350, 0.9);
  AddClick(out, 0.17, 2800, 0.7f, 351);
  AddClack(out, 0.22, 1100, 0.8f, 352);
  return Finished(std::move(out), 0.5f);
}

Samples AimIn() {
  Samples out = Silence(0.2);
  // The click below falls at 0.12 s, before this scrape ends at 0.14, so the movement and its stop
  // blend.
  AddScrape(out, 0, 0.14, 1400, 0.6f, 360, 1.0);
  AddClick(out, 0.12, 3100, 0.3f, 361);
  return Finished(std::move(out), 0.3f);
}

// --- Bodies and the world ------------------------------------------------------------------------

Samples Footstep(int take, bool heavy) {
  Samples out = Silence(0.22);
  // A step uses four seeds in a row, takes are 7 apart and heavy steps start 50 higher, so none of
  // the four takes of either kind share a seed.
  std::uint32_t seed = 400 + static_cast<std::uint32_t>(take) * 7 + (heavy ? 50 : 0);
  // Only the light step changes pitch with the take (85, 93, 101, 109 Hz); heavy ones stay at 70
  // and differ in toe timing, grit and noise.
  double low = heavy ? 70 : 85 + 8 * take;
  AddThud(out, 0, low, heavy ? 40 : 55, 0.8f, seed);                      // heel
  AddThud(out, 0.04 + 0.006 * take, low * 1.2, 70, 0.45f, seed + 1);      // toe
  // Grit under the sole: sparse grains of bright noise.
  Noise noise(seed + 2);
  Noise grains(seed + 3);
  Biquad bright = Biquad::BandPass(2600 + 300 * take, 1.2);
  float grain = 0;
  for (size_t i = 0; i < Frames(0.12); ++i) {
    // A grain sounds only when the first draw passes 0.55, and a separate second draw sets its
    // level. The rest stay at zero, which keeps the grit sparse.
    if (i % 40 == 0) grain = grains.Unit() > 0.55f ? grains.Unit() : 0.0f;
    out[i] += static_cast<float>(bright(noise.Next()) * grain * Strike(SecondsAt(i), 0.002, 30) * 0.6);
  }
  return Finished(std::move(out), heavy ? 0.55f : 0.45f);
}

Samples Jump() {
  Samples out = Silence(0.3);
  AddScrape(out, 0, 0.22, 1300, 0.7f, 450, 0.8);
  AddScrape(out, 0.02, 0.18, 650, 0.5f, 451, 2.0);  // a short breath out
  return Finished(std::move(out), 0.35f);
}

Samples Land() {
  Samples out = Silence(0.4);
  // The deep thud carries the weight for about 0.36 s; the one 12 ms later is higher and half as
  // long, giving the landing its edge.
  AddThud(out, 0, 58, 22, 1.0f, 460);
  AddThud(out, 0.012, 110, 45, 0.5f, 461);
  AddClick(out, 0.03, 3000, 0.15f, 462);  // the gear rattles
  AddClick(out, 0.06, 2500, 0.12f, 463);
  AddScrape(out, 0.01, 0.12, 900, 0.3f, 464, 0.8);
  return Finished(std::move(out), 0.7f);
}

Samples BulletImpact(int take) {
  // Take 3 is the ricochet and needs room for its whine, so the recipe expects takes numbered from
  // 0, with four of them for it to be heard.
  double seconds = take == 3 ? 0.55 : 0.32;
  Samples out = Silence(seconds);
  std::uint32_t seed = 500 + static_cast<std::uint32_t>(take) * 11;
  Noise noise(seed);
  Biquad crackFilter = Biquad::HighPass(2400);
  Biquad chunkFilter = Biquad::BandPass(1100 + 150 * take, 1.1);
  for (size_t i = 0; i < Frames(0.12); ++i) {
    double t = SecondsAt(i);
    float n = noise.Next();
    out[i] += static_cast<float>(crackFilter(n) * Strike(t, 0.0002, 420) * 1.2 + chunkFilter(n) * Strike(t, 0.0008, 55) * 2.0);
  }
  // Debris: grit and chips falling back.
  Noise scatter(seed + 1);
  for (int k = 0; k < 8; ++k) {
    // Multiplying two draws crowds the chips towards the start: two draws of 0.5 give 0.07 s,
    // where a single one would give 0.12.
    double when = 0.02 + 0.2 * scatter.Unit() * scatter.Unit();
    AddClick(out, when, 1800 + 3200 * scatter.Unit(), 0.25f * (1 - k / 10.0f), seed + 10 + static_cast<std::uint32_t>(k), 4);
  }
  if (take == 3) {
    // A ricochet: a whine falling away.
    Oscillator whine;
    for (size_t i = Frames(0.02); i < out.size(); ++i) {
      // Time counts from the whine's own start, so the glide begins at its top, 2900 Hz, and the
      // swell at zero. The swell's end, seconds - 0.02, is then exactly the end of the buffer.
      double t = SecondsAt(i) - 0.02;
      double hz = 1400 + 1500 * std::exp(-t * 5) + 60 * std::sin(kTwoPi * 28 * t);
      out[i] += static_cast<float>(whine.Sine(hz) * Swell(t, 0, 0.04, seconds - 0.02) * 0.35);
    }
  }
  return Finished(std::move(out), 0.8f);
}

Samples BodyHit(int take) {
  Samples out = Silence(0.22);
  std::uint32_t seed = 560 + static_cast<std::uint32_t>(take) * 5;
  AddThud(out, 0, 80 + 9 * take, 32, 1.0f, seed);
  Noise noise(seed + 1);
  // A narrow band near 850 Hz makes this hit dull, where KnifeHit adds noise above 3500 Hz for the
  // blade.
  Biquad wet = Biquad::BandPass(850 + 120 * take, 3);
  for (size_t i = 0; i < Frames(0.07); ++i) out[i] += static_cast<float>(wet(noise.Next()) * Strike(SecondsAt(i), 0.001, 70) * 1.6);
  return Finished(std::move(out), 0.75f);
}

Samples HelmetHit() {
  Samples out = Silence(0.35);
  // The ratios are not whole numbers, so the partials (2700, 6507 and 11151 Hz) ring as metal and
  // not as a note.
  AddBell(out, 0, 2700, 22, 0.8f, {1.0, 2.41, 4.13});
  AddClick(out, 0, 5200, 0.9f, 580, 3);
  AddThud(out, 0, 110, 40, 0.5f, 581);
  return Finished(std::move(out), 0.7f);
}

Samples Grunt(const Cry& cry) {
  // A negative thudAt means no fall. Otherwise the buffer runs 0.45 s past the thud: a 0.9 s cry
  // with its thud at 0.95 gives 1.4 s. It is at least as long as the cry, which the loop below
  // relies on.
  double length = cry.thudAt >= 0 ? std::max(cry.seconds, cry.thudAt + 0.45) : cry.seconds;
  Samples out = Silence(length);
  Noise noise(cry.seed);
  Noise jitter(cry.seed + 1);
  Oscillator glottis;
  Biquad f1 = Biquad::BandPass(cry.vowelF1, 5);
  Biquad f2 = Biquad::BandPass(cry.vowelF2, 6);
  Biquad f3 = Biquad::BandPass(2500, 8);
  Biquad breath = Biquad::BandPass(1500, 1);
  double wobble = 0;
  for (size_t i = 0; i < Frames(cry.seconds); ++i) {
    double t = SecondsAt(i);
    double share = t / cry.seconds;
    if (i % 256 == 0) wobble = 0.02 * jitter.Next();
    // The glide is even in pitch and not in Hz: from 170 to 80 it passes 117 halfway, where a
    // straight line would pass 125. Both frequencies must be above zero.
    double hz = cry.startHz * std::pow(cry.endHz / cry.startHz, share) * (1 + wobble);
    double pulse = glottis.Saw(hz);
    double env = Gate(t, cry.seconds, 0.025, cry.seconds * 0.5);
    // A voice in small: a buzzing saw goes through three bands side by side, the first two placed
    // by the vowel and the third fixed, each weaker than the one before.
    double voiced = f1(static_cast<float>(pulse)) * 1.0 + f2(static_cast<float>(pulse)) * 0.6 + f3(static_cast<float>(pulse)) * 0.2;
    out[i] += static_cast<float>((voiced * 3 + breath(noise.Next()) * 0.25) * env);
  }
  if (cry.thudAt >= 0) {
    AddThud(out, cry.thudAt, 55, 14, 0.9f, cry.seed + 2);
    AddClick(out, cry.thudAt + 0.02, 2600, 0.12f, cry.seed + 3);
    AddClack(out, cry.thudAt + 0.08, 900, 0.2f, cry.seed + 4);
  }
  return Finished(std::move(out), 0.7f);
}

Samples Heartbeat() {
  // 80 beats a minute; the loop is one beat.
  Samples out = Silence(0.75);
  AddThud(out, 0.004, 52, 20, 1.0f, 600);
  AddThud(out, 0.27, 62, 26, 0.7f, 601);
  // As a loop it does not use Finished, whose Declick is meant for sounds that stop. The second
  // thud is over by about 0.58 s, so the seam falls in silence.
  RemoveOffset(out, true);
  Normalize(out, 0.75f);
  return out;
}

Samples AmmoPickup() {
  Samples out = Silence(0.38);
  const double rounds[] = {0, 0.028, 0.05, 0.085, 0.11, 0.13};
  std::uint32_t seed = 620;
  // The sine only scatters the pitches without another noise source: the first three rounds come
  // out near 3400, 3691 and 2911 Hz. The uneven times above do the same for the rhythm.
  for (double when : rounds) AddClick(out, when, 3400 + 500 * std::sin(when * 90), 0.5f, seed++, 11);
  AddClack(out, 0.17, 750, 1.0f, seed++);
  return Finished(std::move(out), 0.6f);
}

Samples WeaponPickup() {
  Samples out = Silence(0.42);
  // The two scrapes join at 0.12 s and the click falls as the second ends, so the pieces read as
  // one movement.
  AddScrape(out, 0, 0.12, 1200, 0.5f, 640, 0.9);
  AddScrape(out, 0.12, 0.08, 2100, 0.6f, 641);
  AddClick(out, 0.2, 2900, 0.8f, 642);
  AddClack(out, 0.26, 1000, 1.0f, 643);
  return Finished(std::move(out), 0.65f);
}

Samples Explosion(int take) {
  double seconds = 3.0;
  Samples out = Silence(seconds);
  std::uint32_t seed = 700 + static_cast<std::uint32_t>(take) * 17;
  Noise noise(seed);
  Biquad crackFilter = Biquad::HighPass(300);
  Biquad blastFilter = Biquad::LowPass(2500, 0.7);
  Biquad rumbleFilter = Biquad::LowPass(110, 0.9);
  Oscillator boom;
  Envelope crackShape(0.0004, 90), blastShape(0.002, 4.5), boomShape(0.003, 3.2), rumbleShape(0.06, 1.2);
  Envelope closing(0, 4), sweep(0, 5);
  // The boom sinks to 26 Hz from 72 in take 0 and from about 74 in take 1.
  const double boomFrom = 46 * (1 + 0.05 * take);
  for (size_t i = 0; i < out.size(); ++i) {
    float n = noise.Next();
    double close = closing.Next();
    if (i % 64 == 0) blastFilter.Retune(250 + 2400 * close);
    double crack = crackFilter(n) * crackShape.Next() * 1.2;
    double blast = blastFilter(n) * blastShape.Next() * 2.2;
    double low = boom.Sine(26 + boomFrom * sweep.Next()) * boomShape.Next() * 1.3;
    double rumble = rumbleFilter(n) * rumbleShape.Next() * 3.5;
    out[i] = static_cast<float>(crack + blast + low + rumble);
  }
  // Comes before the debris, so that the crackles stay sharp on top of the driven blast.
  for (float& s : out) s = Saturate(s, 1.6f);
  // Debris coming down: crackles thinning out.
  Noise scatter(seed + 1);
  for (int k = 0; k < 28; ++k) {
    double when = 0.12 + 1.8 * scatter.Unit() * scatter.Unit();
    // Later crackles are softer: one at 0.57 s has a gain of about 0.18, against 0.30 for the
    // earliest at 0.12.
    AddClick(out, when, 900 + 3000 * scatter.Unit(), 0.35f * static_cast<float>(std::exp(-when * 1.2)), seed + 20 + static_cast<std::uint32_t>(k), 3);
  }
  // Applied after the debris, so blast and crackles share one space, and before Finished, because
  // it changes the level.
  Samples wet = Reverb(out, 0.9, 0.4, 0.25f, 0.0);
  return Finished(std::move(wet), 0.97f);
}

// --- Cues -------------------------------------------------------------------------------------

Samples HitTick() {
  Samples out = Silence(0.05);
  Noise noise(800);
  Biquad edge = Biquad::HighPass(3000);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = SecondsAt(i);
    // The noise edge fades far faster than the 3300 Hz tone (500 against 110), which leaves a tick
    // with a trace of pitch.
    out[i] = static_cast<float>(edge(noise.Next()) * Strike(t, 0.0002, 500) + std::sin(kTwoPi * 3300 * t) * Strike(t, 0.0008, 110) * 0.6);
  }
  return Finished(std::move(out), 0.5f);
}

Samples HeadShotCue() {
  Samples out = Silence(0.7);
  AddBell(out, 0, 1850, 9, 1.0f, {1.0, 2.76, 5.4, 8.93});  // a helmet ringing
  AddClick(out, 0, 4200, 0.8f, 810, 4);
  return Finished(std::move(out), 0.7f);
}

Samples KillCue() {
  Samples out = Silence(0.32);
  AddThud(out, 0, 120, 30, 0.9f, 820);
  AddBell(out, 0.0, 2400, 30, 0.35f, {1.0, 2.0});
  // The second note comes 70 ms later and a fourth higher (3200 to 2400 is 4 to 3), so the cue
  // rises.
  AddBell(out, 0.07, 3200, 30, 0.35f, {1.0, 2.0});
  return Finished(std::move(out), 0.6f);
}

Samples CaptureProgress() {
  // Half a second, looped: a soft electronic pulse; the zone raises its pitch as it fills.
  Samples out = Silence(0.5);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = SecondsAt(i);
    double blip = (std::sin(kTwoPi * 660 * t) + 0.35 * std::sin(kTwoPi * 1320 * t)) * Gate(t, 0.09, 0.004, 0.06);
    // The answer starts 0.25 s in, a fifth above the blip (990 to 660 is 3 to 2). Its gate closes
    // at 0.32 s, leaving quiet before the loop's seam at 0.5.
    double echo = std::sin(kTwoPi * 990 * (t - 0.25)) * Gate(t - 0.25, 0.07, 0.004, 0.05) * 0.45;
    out[i] = static_cast<float>(blip + echo);
  }
  RemoveOffset(out, true);
  Normalize(out, 0.4f);
  return out;
}

Samples CaptureComplete() {
  Samples out = Silence(1.3);
  const double notes[] = {880.0, 1108.7, 1318.5, 1760.0};  // A major, rising
  // Notes start 0.08 s apart but fade slowly, so they pile up into the full chord.
  for (int k = 0; k < 4; ++k) AddBell(out, 0.08 * k, notes[k], 5, 0.6f, {1.0, 2.0, 3.0});
  return Finished(std::move(out), 0.6f);
}

Samples BombBeep() {
  Samples out = Silence(0.14);
  Oscillator tone;
  // The gate closes at 0.12 s, inside the 0.14 s buffer; its short ramps keep the tone from
  // starting or stopping with a snap.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(tone.SoftSquare(1900) * Gate(SecondsAt(i), 0.12, 0.002, 0.015));
  return Finished(std::move(out), 0.5f);
}

Samples Coin() {
  Samples out = Silence(0.6);
  AddBell(out, 0, 1318.5, 9, 0.7f, {1.0, 2.0, 3.0});     // E6
  // A fifth above the first note, with a slower decay, so this is the one left ringing.
  AddBell(out, 0.075, 1975.5, 7, 0.8f, {1.0, 2.0, 3.0});  // then B6
  return Finished(std::move(out), 0.55f);
}

Samples Click() {
  Samples out = Silence(0.035);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = SecondsAt(i);
    // The 0.5 sets the loudness directly, as this recipe does not level itself. By 35 ms the decay
    // has brought the wave below 1% of its start.
    out[i] = static_cast<float>(std::sin(kTwoPi * 1900 * t) * std::exp(-t * 160) * 0.5);
  }
  Declick(out);
  return out;
}

// --- Music ----------------------------------------------------------------------------------------

namespace {

// Twelve semitones make an octave: -12 is 220 Hz, -24 is 110 and -36 is 55. Dividing by 12.0 keeps
// the fraction that an integer division would drop.
double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A plucked, filtered saw: bass and arpeggios.
Samples Pluck(double hz, double seconds, double brightness, double decay) {
  Samples note = Silence(seconds);
  Oscillator a;
  Oscillator b;
  Biquad tone = Biquad::LowPass(brightness, 1.2);
  // The filter closes 1.5 times as fast as the note fades, so a pluck starts bright and turns dull
  // before it goes.
  Envelope shape(0.003, decay), opening(0, decay * 1.5);
  // The last 0.02 s fade out, since a note may be cut while still sounding. The min keeps the
  // unsigned subtraction from wrapping: a note shorter than that fades over its whole length.
  const size_t fadeFrom = note.size() - std::min(note.size(), Frames(0.02));
  for (size_t i = 0; i < note.size(); ++i) {
    double open = opening.Next();
    // For a 55 Hz bass note with brightness 900 the cut-off falls from 982.5 Hz towards 82.5.
    if (i % 64 == 0) tone.Retune(hz * 1.5 + brightness * open);
    double saw = a.Saw(hz) * 0.6 + b.Saw(hz * 1.006) * 0.4;
    double fade = i < fadeFrom ? 1.0 : static_cast<double>(note.size() - i) / static_cast<double>(note.size() - fadeFrom);
    note[i] = static_cast<float>(tone(static_cast<float>(saw)) * shape.Next() * fade);
  }
  return note;
}

// A slow, soft chord: two detuned saws a note, darkened together.
Samples Pad(std::initializer_list<double> notes, double seconds, double brightness) {
  Samples chord = Silence(seconds);
  // Two for each note, since each detuned saw must keep its own phase from sample to sample.
  std::vector<Oscillator> oscillators(notes.size() * 2);
  Biquad tone = Biquad::LowPass(brightness, 0.7);
  double gate = 0;
  for (size_t i = 0; i < chord.size(); ++i) {
    // Rises over the first quarter and falls over the last 35%: in a 2 s bar, 0.5 s in and 0.7 s
    // out.
    if (i % 64 == 0) gate = Gate(SecondsAt(i), seconds, seconds * 0.25, seconds * 0.35);
    double sum = 0;
    size_t k = 0;
    for (double hz : notes) {
      sum += oscillators[k].Saw(hz * 0.997) + oscillators[k + 1].Saw(hz * 1.003);
      k += 2;
    }
    chord[i] = static_cast<float>(tone(static_cast<float>(sum)) * 0.5 * gate);
  }
  return chord;
}

// Notes the loops repeat are made once.
class NoteCache {
 public:
  // Returns a note already made with exactly these four values, or makes and keeps it. Comparing
  // doubles with == works because repeats are computed in the same way; a miss would only cost
  // another rendering.
  const Samples& Pluck(double hz, double seconds, double brightness, double decay) {
    for (const Entry& entry : entries_)
      if (entry.hz == hz && entry.seconds == seconds && entry.brightness == brightness && entry.decay == decay) return entry.samples;
    // The qualified name is needed, as the member Pluck hides the free function.
    entries_.push_back({hz, seconds, brightness, decay, recipes::Pluck(hz, seconds, brightness, decay)});
    return entries_.back().samples;
  }

 private:
  struct Entry {
    double hz, seconds, brightness, decay;
    Samples samples;
  };
  // A deque, because adding at its end leaves references to earlier entries valid; with a vector,
  // samples handed out before could move.
  std::deque<Entry> entries_;
};

Samples Kick() {
  Samples hit = Silence(0.35);
  Oscillator sine;
  for (size_t i = 0; i < hit.size(); ++i) {
    double t = SecondsAt(i);
    // The pitch drops from 158 to 48 Hz, most of it in the first tenth of a second.
    hit[i] = static_cast<float>(sine.Sine(48 + 110 * std::exp(-t * 35)) * Strike(t, 0.001, 11));
  }
  return hit;
}

Samples Snare(std::uint32_t seed) {
  Samples hit = Silence(0.25);
  Noise noise(seed);
  Biquad band = Biquad::BandPass(1900, 0.7);
  Oscillator body;
  for (size_t i = 0; i < hit.size(); ++i) {
    double t = SecondsAt(i);
    // The 190 Hz body fades sooner than the noise, leaving the rattle as the tail.
    hit[i] = static_cast<float>(band(noise.Next()) * 1.6 * Strike(t, 0.001, 18) + body.Sine(190) * Strike(t, 0.001, 30) * 0.5);
  }
  return hit;
}

Samples HiHat(std::uint32_t seed, double decay) {
  // The decay also sets the length: 45 gives 0.13 s for a closed hat, while 9 would give 0.67 and
  // is held to 0.4.
  Samples hit = Silence(std::min(6.0 / decay, 0.4));
  Noise noise(seed);
  Biquad edge = Biquad::HighPass(7000);
  for (size_t i = 0; i < hit.size(); ++i) hit[i] = static_cast<float>(edge(noise.Next()) * Strike(SecondsAt(i), 0.0005, decay));
  return hit;
}

Samples Tom(double hz) {
  Samples hit = Silence(0.6);
  Oscillator sine;
  Noise noise(905);
  OnePole low(400);
  for (size_t i = 0; i < hit.size(); ++i) {
    double t = SecondsAt(i);
    hit[i] = static_cast<float>(sine.Sine(hz * (1 + 0.5 * std::exp(-t * 25))) * Strike(t, 0.002, 6) + low(noise.Next()) * Strike(t, 0.001, 30) * 0.5);
  }
  return hit;
}

}  // namespace

Samples MenuTheme() {
  constexpr double kBeat = 0.5;  // 120 beats a minute
  constexpr int kBars = 8;
  // Exactly eight bars, 16 s, so the beat runs on unbroken when the loop restarts.
  Samples out = Silence(kBeat * 4 * kBars);
  // Am, F, C, G, Am, F, G, E: roots as semitones from A4, and each chord's third.
  const int roots[kBars] = {-24, -28, -21, -26, -24, -28, -26, -29};
  // Semitones above the root: 3 makes the chord minor and 4 major. The fifth is 7 for both and
  // needs no table. Both tables need an entry for each bar, as a missing one would silently count
  // as 0.
  const int thirds[kBars] = {3, 4, 4, 4, 3, 4, 4, 4};
  Samples kick = Kick();
  Samples snare = Snare(910);
  Samples closed = HiHat(911, 45);
  Samples open = HiHat(912, 9);
  NoteCache notes;
  for (int bar = 0; bar < kBars; ++bar) {
    double barAt = bar * 4 * kBeat;
    int root = roots[bar];
    // Drums: kick on one and three (and a push into the next bar), snare on two and four.
    AddWrapped(out, kick, barAt, 0.9f);
    AddWrapped(out, kick, barAt + 2 * kBeat, 0.9f);
    if (bar % 2 == 1) AddWrapped(out, kick, barAt + 3.5 * kBeat, 0.6f);
    AddWrapped(out, snare, barAt + kBeat, 0.45f);
    AddWrapped(out, snare, barAt + 3 * kBeat, 0.45f);
    for (int eighth = 0; eighth < 8; ++eighth) {
      bool last = bar == kBars - 1 && eighth == 7;
      // The open hat leads back into bar one. It starts at 15.75 s and lasts 0.4, so 0.15 s runs
      // past the end; AddWrapped is used for such tails.
      AddWrapped(out, last ? open : closed, barAt + eighth * kBeat / 2, eighth % 2 ? 0.12f : 0.18f);
    }
    // Bass: driving eighths on the root, the octave on the last.
    for (int eighth = 0; eighth < 8; ++eighth) {
      // For A the bass is -36, 55 Hz, and its last eighth 110.
      int note = root - 12 + (eighth == 7 ? 12 : 0);
      AddWrapped(out, notes.Pluck(NoteHz(note), kBeat / 2, 900, 9), barAt + eighth * kBeat / 2, 0.5f);
    }
    // Pad: the chord over the bar.
    AddWrapped(out, Pad({NoteHz(root + 12), NoteHz(root + 12 + thirds[bar]), NoteHz(root + 19)}, 4 * kBeat, 1400), barAt, 0.13f);
    // Arpeggio in the second half of the loop: the chord's tones in sixteenths.
    if (bar >= 4) {
      const int pattern[8] = {0, 7, 12, 7, thirds[bar], 7, 12, 19};
      for (int step = 0; step < 16; ++step) {
        // Two octaves above the root: in the Am bar the pattern starts at 0, which is 440 Hz. Its
        // eight steps play twice in a bar.
        int note = root + 24 + pattern[step % 8];
        AddWrapped(out, notes.Pluck(NoteHz(note), kBeat / 4, 2600, 14), barAt + step * kBeat / 4, 0.14f);
      }
    }
  }
  // The mix must be complete here, as the reverb covers the whole loop; levelling follows because
  // the reverb adds to it.
  ReverbLoop(out, 0.5, 0.5, 0.18f);
  RemoveOffset(out, true);
  Normalize(out, 0.6f);
  return out;
}

Samples LevelBed() {
  constexpr double kBeat = 0.5;  // 120 a minute, felt in half time
  constexpr int kBars = 12;
  const double barSeconds = 4 * kBeat;
  Samples out = Silence(barSeconds * kBars);
  // Am for four bars, F and E for two each, Am for two, then D and E lead back round.
  const int roots[kBars] = {-24, -24, -24, -24, -28, -28, -29, -29, -24, -24, -31, -29};
  Samples tom = Tom(70);
  Samples tick = HiHat(920, 60);
  NoteCache notes;
  // A low drone on A under everything, breathing slowly.
  {
    Oscillator a;
    Oscillator b;
    Biquad tone = Biquad::LowPass(300, 0.8);
    // Swings between 0.4 and 1.0, three times in the 24 s loop, so one breath takes 8 s.
    double breath = 1;
    for (size_t i = 0; i < out.size(); ++i) {
      // Whole cycles over the loop, so the breath meets itself at the seam.
      if (i % 64 == 0) breath = 0.7 + 0.3 * std::sin(kTwoPi * SecondsAt(i) * 3 / (barSeconds * kBars));
      double drone = a.Triangle(NoteHz(-36)) * 0.7 + b.Saw(NoteHz(-36) * 1.002) * 0.3;
      out[i] += static_cast<float>(tone(static_cast<float>(drone)) * 0.22 * breath);
    }
  }
  for (int bar = 0; bar < kBars; ++bar) {
    double barAt = bar * barSeconds;
    // One root serves three registers: for -24 the pulse plays 55 Hz and the string 440 and 659
    // Hz.
    int root = roots[bar];
    // A muted pulse in eighths: the tension.
    for (int eighth = 0; eighth < 8; ++eighth)
      AddWrapped(out, notes.Pluck(NoteHz(root - 12), 0.2, 500, 16), barAt + eighth * kBeat / 2, eighth % 4 == 0 ? 0.55f : 0.35f);
    // Low toms: one, and the "and" of two.
    AddWrapped(out, tom, barAt, 0.5f);
    AddWrapped(out, tom, barAt + 1.5 * kBeat, 0.3f);
    // Only in bars 4, 8 and 12, half a beat before the next group of four begins.
    if (bar % 4 == 3) AddWrapped(out, tom, barAt + 3.5 * kBeat, 0.35f);
    // Quiet ticks in sixteenths.
    for (int step = 0; step < 16; ++step) AddWrapped(out, tick, barAt + step * kBeat / 4, step % 4 == 2 ? 0.09f : 0.04f);
    // A high string swelling over each pair of bars.
    if (bar % 2 == 0) {
      // Root and fifth only, so the same shape fits minor and major bars. It takes the root of the
      // pair's first bar; in the last pair it holds D while the pulse moves to E.
      AddWrapped(out, Pad({NoteHz(root + 24), NoteHz(root + 31)}, 2 * barSeconds, 1800), barAt, 0.06f);
    }
  }
  ReverbLoop(out, 0.8, 0.4, 0.25f);
  RemoveOffset(out, true);
  // Below the menu theme's 0.6, as this bed lies under the sounds of play.
  Normalize(out, 0.45f);
  return out;
}

}  // namespace render::recipes
