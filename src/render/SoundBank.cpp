/*
 * Builds the whole set of sounds once, in the constructor, and afterwards only looks them up. Add
 * stores each sound under its folded name; Resolve turns a clip name into a stored name, by exact
 * folded match first and by keyword second, and Find turns that into a pointer to the sound. The
 * map is not changed after construction, so those pointers stay good as long as the bank lives.
 */
#include "render/SoundBank.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

#include "render/FoldedName.h"
#include "render/SoundRecipes.h"

namespace render {

namespace {

// Calls make with 0 up to count - 1, so a recipe varies itself by take number. A count of zero or
// less gives no takes, which Sound::Take cannot handle, since it divides by their number.
std::vector<Samples> Takes(int count, const std::function<Samples(int)>& make) {
  std::vector<Samples> takes;
  takes.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int take = 0; take < count; ++take) takes.push_back(make(take));
  return takes;
}

std::vector<Samples> One(Samples samples) {
  std::vector<Samples> takes;
  // Moved in, because an initializer list would copy the whole buffer.
  takes.push_back(std::move(samples));
  return takes;
}

// One gun of the player's: its report, its reload (as long as the weapon's reload) and
// its empty click.
struct GunSounds {
  const char* name;
  recipes::Gun shot;
  int voices;
  recipes::ReloadKind reload;
  double reloadSeconds;
  // Scales the frequencies of both the reload and the empty click.
  double pitch;
};

}  // namespace

// Takes may differ in length: BulletImpact has three of 0.32 s and one of 0.55 s, so it reports
// about 0.55. No takes gives 0.
double Sound::seconds() const {
  size_t longest = 0;
  for (const Samples& take : takes) longest = std::max(longest, take.size());
  return static_cast<double>(longest) / synth::kRate;
}

SoundBank::SoundBank() {
  using recipes::ReloadKind;
  // The reload lengths match the kit player's guns, so the sound ends as the reload does.
  //   seconds crack  body  decay thump level tail  decay echo  drive action actionHz seed
  const GunSounds guns[] = {
      {"Pistol", {0.55, 2600, 1900, 48, 175, 0.55, 0.32, 9, 0.11, 1.8, -1, 0, 1}, 4, ReloadKind::Magazine, 1.4, 1.15},
      {"Rifle", {0.7, 2000, 1300, 36, 150, 0.75, 0.42, 7, 0.13, 2.2, 0.03, 3300, 2}, 6, ReloadKind::Magazine, 2.2, 1.0},
      {"Shotgun", {1.1, 1300, 780, 22, 115, 1.15, 0.6, 4.5, 0.16, 2.5, 0.5, 1500, 3}, 3, ReloadKind::Shells, 2.8, 0.9},
      {"SMG", {0.4, 2700, 2200, 62, 210, 0.4, 0.28, 12, 0.09, 1.7, 0.02, 3700, 4}, 7, ReloadKind::Magazine, 1.8, 1.1},
      {"Sniper", {1.9, 1700, 950, 24, 125, 1.05, 0.7, 3.2, 0.22, 2.7, 0.85, 2300, 5}, 2, ReloadKind::Bolt, 3.0, 0.95},
      {"LMG", {0.65, 1700, 1000, 30, 140, 0.9, 0.5, 7, 0.12, 2.3, 0.03, 2800, 6}, 6, ReloadKind::Belt, 4.5, 0.85},
  };
  // Steps by 10 before each use: the pistol's reload gets 110 and its click 120, the rifle's 130
  // and 140. A gun inserted in the middle of the table therefore changes the noise of those after
  // it.
  std::uint32_t seed = 100;
  for (const GunSounds& gun : guns) {
    std::string name = gun.name;
    recipes::Gun shot = gun.shot;
    Add(name + "Shot", gun.voices, Takes(3, [&](int take) { return recipes::Gunshot(shot, take); }));
    Add(name + "Reload", 1, One(recipes::Reload(gun.reload, gun.reloadSeconds, gun.pitch, seed += 10)));
    Add(name + "Empty", 1, One(recipes::DryFire(gun.pitch, seed += 10)));
  }
  Add("KnifeSwing", 2, Takes(3, recipes::KnifeSwing));
  Add("KnifeHit", 2, Takes(2, recipes::KnifeHit));
  Add("WeaponDraw", 1, One(recipes::WeaponDraw()));
  Add("AimIn", 1, One(recipes::AimIn()));

  // Enemies' guns: distinct from the player's, so a player tells the two apart.
  recipes::Gun enemyRifle{0.75, 2100, 1550, 38, 160, 0.6, 0.5, 6, 0.14, 2.0, -1, 0, 7};
  recipes::Gun enemyHeavy{0.75, 1600, 950, 30, 130, 0.85, 0.55, 6, 0.15, 2.2, -1, 0, 8};
  Add("EnemyRifleShot", 8, Takes(3, [&](int take) { return recipes::Gunshot(enemyRifle, take); }));
  Add("EnemyHeavyShot", 8, Takes(3, [&](int take) { return recipes::Gunshot(enemyHeavy, take); }));

  Add("Footstep", 4, Takes(4, [](int take) { return recipes::Footstep(take, false); }));
  Add("FootstepHeavy", 6, Takes(4, [](int take) { return recipes::Footstep(take, true); }));
  Add("Jump", 1, One(recipes::Jump()));
  Add("Land", 1, One(recipes::Land()));
  Add("BulletImpact", 8, Takes(4, recipes::BulletImpact));
  Add("BodyHit", 4, Takes(3, recipes::BodyHit));
  Add("EnemyDeath", 3, Takes(3, [](int take) {
        // Later takes are deeper: take 0 glides from 150 to 85 Hz, take 2 from 120 to 69. The body
        // lands at 0.55 s, after the 0.45 s cry.
        return recipes::Grunt({0.45, 150.0 - 15 * take, 85.0 - 8 * take, 620, 1050 + 80.0 * take, 0.55, 840u + static_cast<std::uint32_t>(take)});
      }));
  Add("PlayerHurt", 2, Takes(2, [](int take) {
        // The -1 leaves out the fall, as the player is still standing.
        return recipes::Grunt({0.22, 190.0 + 15 * take, 150, 700, 1200, -1, 850u + static_cast<std::uint32_t>(take)});
      }));
  Add("PlayerDeath", 1, One(recipes::Grunt({0.9, 170, 80, 600, 1000, 0.95, 860})));
  Add("Heartbeat", 1, One(recipes::Heartbeat()));
  Add("AmmoPickup", 2, One(recipes::AmmoPickup()));
  Add("WeaponPickup", 2, One(recipes::WeaponPickup()));
  // Add returns the stored sound, so a flag it has no parameter for can be set here.
  Add("Explosion", 3, Takes(2, recipes::Explosion)).ducksMusic = true;

  Add("HitTick", 3, One(recipes::HitTick()));
  Add("HeadShot", 2, One(recipes::HeadShotCue()));
  Add("HelmetHit", 3, One(recipes::HelmetHit()));
  Add("KillCue", 2, One(recipes::KillCue()));
  Add("CaptureProgress", 1, One(recipes::CaptureProgress()));
  Add("CaptureComplete", 1, One(recipes::CaptureComplete()));
  Add("BombBeep", 2, One(recipes::BombBeep()));
  Add("Click", 2, One(recipes::Click()));
  Add("Coin", 1, One(recipes::Coin()));

  Add("MenuTheme", 1, One(recipes::MenuTheme()));
  Add("LevelBed", 1, One(recipes::LevelBed()));
}

// The key is folded before the name is moved away. A second name that folds to the same key
// replaces the first one's name, voices and takes but keeps its ducksMusic.
Sound& SoundBank::Add(std::string name, int maxVoices, std::vector<Samples> takes) {
  Sound& sound = sounds_[FoldName(name)];
  sound.name = std::move(name);
  sound.maxVoices = maxVoices;
  sound.takes = std::move(takes);
  return sound;
}

std::string SoundBank::Resolve(std::string_view clipName) const {
  std::string folded = FoldName(clipName);
  // A name with nothing left after folding has no words to search either.
  if (folded.empty()) return "";
  if (auto found = sounds_.find(folded); found != sounds_.end()) return found->second.name;
  // Keywords match the start of a word of the name ("M4 Rifle Fire", "footstep_03",
  // "PlayerHurt"), or of two words run together ("Head Shot"), never its middle: "Birdsong"
  // is no song and "White noise" no hit. The first keyword in this order wins.
  static const std::pair<const char*, const char*> kKeywords[] = {
      // What happens beats what does it ("PistolReload" reloads, "bomb_explode" explodes).
      {"headshot", "HeadShot"},   {"reload", "RifleReload"}, {"footstep", "Footstep"}, {"step", "Footstep"},
      {"walk", "Footstep"},       {"explo", "Explosion"},    {"boom", "Explosion"},    {"beep", "BombBeep"},
      {"bomb", "BombBeep"},       {"click", "Click"},        {"button", "Click"},      {"music", "MenuTheme"},
      {"theme", "MenuTheme"},     {"song", "MenuTheme"},     {"hurt", "PlayerHurt"},   {"damage", "PlayerHurt"},
      {"pain", "PlayerHurt"},     {"hit", "BodyHit"},        {"pickup", "AmmoPickup"}, {"empty", "RifleEmpty"},
      {"coin", "Coin"},
      // Then the weapon, and last any shot at all.
      {"shotgun", "ShotgunShot"}, {"sniper", "SniperShot"},  {"pistol", "PistolShot"}, {"smg", "SMGShot"},
      {"uzi", "SMGShot"},         {"machinegun", "LMGShot"}, {"rifle", "RifleShot"},   {"blast", "Explosion"},
      {"knife", "KnifeSwing"},    {"shot", "RifleShot"},     {"shoot", "RifleShot"},   {"fire", "RifleShot"},
      {"gun", "RifleShot"},
  };

  std::vector<std::string> words;
  std::string word;
  char previous = 0;
  for (char c : clipName) {
    auto u = static_cast<unsigned char>(c);
    // A word ends at a character that is neither letter nor digit, at a capital after a small
    // letter, and where digits and other characters meet. "M4 Rifle Fire" gives m, 4, rifle, fire.
    // Capitals in a row stay together, so "SMGFire" is the one word smgfire, which still starts
    // with smg.
    bool boundary = !std::isalnum(u) || (std::isupper(u) && std::islower(static_cast<unsigned char>(previous))) ||
                    (std::isdigit(u) != 0) != (std::isdigit(static_cast<unsigned char>(previous)) != 0);
    if (boundary && !word.empty()) {
      words.push_back(word);
      word.clear();
    }
    if (std::isalnum(u)) word += static_cast<char>(std::tolower(u));
    previous = c;
  }
  if (!word.empty()) words.push_back(word);
  std::vector<std::string> candidates = words;
  // Joins neighbours, so "MyHeadShot2" also offers headshot and plays HeadShot; from its single
  // words alone it would reach only shot, a rifle's.
  for (size_t i = 0; i + 1 < words.size(); ++i) candidates.push_back(words[i] + words[i + 1]);
  // Keywords are the outer loop, so the table's order decides and not the order of words in the
  // name: "fire_button" is a Click, because button stands before fire.
  for (const auto& [keyword, sound] : kKeywords)
    for (const std::string& candidate : candidates)
      if (candidate.starts_with(keyword)) return sound;
  return "";
}

const Sound* SoundBank::Find(std::string_view clipName) const {
  std::string name = Resolve(clipName);
  if (name.empty()) return nullptr;
  // Resolve gives the display name, so it is folded again for the key. A keyword that points to a
  // sound the constructor does not add would make at() throw here.
  return &sounds_.at(FoldName(name));
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> all;
  for (const auto& [folded, sound] : sounds_) all.push_back(sound.name);
  // The map is ordered by folded name, which differs from the order of the names themselves: here
  // "SMGShot" comes before "ShotgunShot", as capitals sort before small letters.
  std::sort(all.begin(), all.end());
  return all;
}

}  // namespace render
