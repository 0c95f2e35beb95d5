/*
 * Runs the gun shop: browsing, buying and equipping. ActiveGun is the gun on display and indexes
 * the parallel lists of names, prices, stats and objects, while the static SelectedGun is the one
 * equipped. Start fetches the menu and shows the first gun; the commands then move ActiveGun and
 * redraw through the display helpers. Ownership and coins live in Prefs, which Update reads again
 * each frame to keep the status and shortfall texts current.
 */
#include "game/menu/GunSelection.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManagerKAVO.h"
#include "game/menu/MainMenuManager.h"
#include "game/state/CrossSceneState.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedProgress.h"

namespace game {

using engine::Prefs;

namespace {

template <class T>
const T& At(const std::vector<T>& list, int index) {
  // A negative index becomes a huge size_t, so at() throws std::out_of_range for it just as it
  // does for an index past the end.
  return list.at(static_cast<size_t>(index));
}

bool Owns(int gun) { return Prefs::GetInt(SavedKeys::Gun(gun)) == SavedKeys::kOwned; }

// The price as the shop wrote it: plain decimal, nothing else.
int ParsePrice(const std::string& text) {
  int price = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
  // Both tests are needed: "1,200" parses as 1 without an error but stops at the comma, while a
  // number too large for an int is consumed whole and reported in error.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument("the gun price \"" + text + "\" is no whole number of coins");
  }
  return price;
}

}  // namespace

SP_CROSS_SCENE_STATE(GunSelection) { GunSelection::SelectedGun = 0; }

SP_REGISTER_COMPONENT(GunSelection) {
  type.Field("GunsParent", &GunSelection::GunsParent);
  type.Field("Guns", &GunSelection::Guns);
  type.Field("Selectors", &GunSelection::Selectors);
  type.Field("MainMenuObj", &GunSelection::MainMenuObj);
  type.Field("GunTitle", &GunSelection::GunTitle);
  type.Field("GunPrice", &GunSelection::GunPrice);
  type.Field("GunNames", &GunSelection::GunNames);
  type.Field("GunPrices", &GunSelection::GunPrices);
  type.Field("PlayBtn", &GunSelection::PlayBtn);
  type.Field("BuyBtn", &GunSelection::BuyBtn);
  type.Field("NotEnoughCoins", &GunSelection::NotEnoughCoins);
  type.Field("Damage", &GunSelection::Damage);
  type.Field("Accuracy", &GunSelection::Accuracy);
  type.Field("Range", &GunSelection::Range);
  type.Field("DamageS", &GunSelection::DamageS);
  type.Field("AccuracyS", &GunSelection::AccuracyS);
  type.Field("RangeS", &GunSelection::RangeS);
  type.Field("GunStatus", &GunSelection::GunStatus);
  type.Field("GunShortfall", &GunSelection::GunShortfall);
  type.Field("PriceParts", &GunSelection::PriceParts);
  type.Field("Tabs", &GunSelection::Tabs);
  type.Field("CoinsMissing", &GunSelection::CoinsMissing);
  type.Method("SelectGun", &GunSelection::SelectGun);
  type.Method("GunSelBtn", &GunSelection::GunSelBtn);
  type.Method("Get1000Coins", &GunSelection::Get1000Coins);
  type.SinglePerObject();
}

// --- Lifecycle -----------------------------------------------------------------------------------

void GunSelection::OnEnable() { GunsParent->SetActive(true); }

void GunSelection::OnDisable() {
  // While the scene is torn down the displays may already be gone; nothing to hide then.
  engine::GameObject* parent = GunsParent.get();
  if (parent != nullptr && !parent->destroyed()) parent->SetActive(false);
}

void GunSelection::Start() {
  SavedProgress::ApplyGunShopStart();
  // This has to come before the loop, because ShowGunDetails reaches the menu through Menu(),
  // which throws while MenuManager is null.
  MenuManager = MainMenuObj->GetComponent<MainMenuManager>();
  MainMenuManager& menu = Menu();
  // Gun 0 gets the play button without an ownership lookup. The menu's MissionGuns must be at
  // least as long as Guns, or at() throws partway through the set-up.
  for (size_t i = 0; i < Guns.size(); ++i) {
    if (i == 0) {
      Guns[0]->SetActive(true);
      ShowGunDetails(0);
      At(menu.MissionGuns, 0)->SetActive(true);
      menu.MissionDamage->text = At(menu.GunsDamage, 0);
      PlayBtn->SetActive(true);
      ActiveGun = 0;
      BuyBtn->SetActive(false);
    } else {
      Guns[i]->SetActive(false);
      menu.MissionGuns.at(i)->SetActive(false);
    }
  }
  SelectorsToggle();
}

std::string GunSelection::StatusText(bool owned, bool equipped) {
  if (!owned) return "";
  return equipped ? "EQUIPPED" : "OWNED";
}

std::string GunSelection::ShortfallText(bool owned, int price, int balance) {
  // A balance equal to the price counts as enough, matching the test in Buy. At a price of 800, a
  // balance of 300 leaves 500 to name.
  if (owned || balance >= price) return "";
  return "NEED " + engine::FormatDecimal(price - balance) + " MORE";
}

void GunSelection::Update() {
  // ActiveGun is set from outside through SelectGun, so an index without a price skips the refresh
  // here instead of throwing every frame.
  if (ActiveGun < 0 || ActiveGun >= static_cast<int>(GunPrices.size())) return;
  bool owned = Owns(ActiveGun);
  int price = At(GunPrices, ActiveGun);
  int balance = Prefs::GetInt(SavedKeys::TotalCash);
  if (engine::Text* status = GunStatus.get()) status->text = StatusText(owned, ActiveGun == SelectedGun);
  if (engine::Text* shortfall = GunShortfall.get()) shortfall->text = ShortfallText(owned, price, balance);
  for (auto& part : PriceParts) part->SetActive(!owned);
  for (size_t i = 0; i < Tabs.size(); ++i) Tabs[i]->SetActive(static_cast<int>(i) == ActiveGun);
  if (engine::Text* missing = CoinsMissing.get())
    missing->text = balance < price ? "You need " + engine::FormatDecimal(price - balance) + " more coins." : "";
}

// Usable only once Start has filled MenuManager; the throw names the scene object to check rather
// than leaving a null dereference.
MainMenuManager& GunSelection::Menu() const {
  if (MenuManager == nullptr) {
    throw engine::MissingReference("GunSelection: MainMenuObj carries no MainMenuManager");
  }
  return *MenuManager;
}

// --- Display -------------------------------------------------------------------------------------

void GunSelection::ShowGunDetails(int index) {
  GunTitle->text = At(GunNames, index);
  // Buy reads the price back from this text with ParsePrice, so it must stay a bare number: a
  // currency sign or a separator would make the purchase throw.
  GunPrice->text = engine::FormatDecimal(At(GunPrices, index));
  DamageS->SetValue(At(Damage, index));
  AccuracyS->SetValue(At(Accuracy, index));
  RangeS->SetValue(At(Range, index));
  Menu().MissionGun->text = At(GunNames, index);
}

void GunSelection::ShowOwnership(int index) {
  bool owned = Owns(index);
  PlayBtn->SetActive(owned);
  BuyBtn->SetActive(!owned);
}

void GunSelection::SelectorsToggle() {
  // Clearing the whole list first means the previous selection need not be known, and exactly one
  // selector is switched on afterwards.
  for (auto& selector : Selectors) selector->SetActive(false);
  At(Selectors, ActiveGun)->SetActive(true);
}

void GunSelection::GunsToggle() {
  for (auto& gun : Guns) gun->SetActive(false);
  At(Guns, ActiveGun)->SetActive(true);
  ShowGunDetails(ActiveGun);
  Menu().MissionDamage->text = At(Menu().GunsDamage, ActiveGun);
  ShowOwnership(ActiveGun);
}

void GunSelection::SelectGun(int pid) {
  // Set before the two toggles, as both read ActiveGun to decide what to switch on.
  ActiveGun = pid;
  GunsToggle();
  SelectorsToggle();
}

// Steps between neighbouring guns by switching just two entries in each list, so it relies on from
// being the one displayed. GunsToggle instead clears the whole list and works from any state.
void GunSelection::Browse(int from, int to) {
  At(Guns, from)->SetActive(false);
  At(Guns, to)->SetActive(true);
  ActiveGun = to;
  ShowGunDetails(to);
  MainMenuManager& menu = Menu();
  At(menu.MissionGuns, from)->SetActive(false);
  At(menu.MissionGuns, to)->SetActive(true);
  ShowOwnership(to);
}

// --- Commands ------------------------------------------------------------------------------------

void GunSelection::GunSelBtn(std::string_view Pid) {
  int count = static_cast<int>(Guns.size());
  if (Pid == "Next") {
    // The first displayed gun that has a next one; none when the last is displayed.
    for (int i = 0; i + 1 < count; ++i) {
      // The position comes from which display object is active, not from ActiveGun.
      if (Guns[static_cast<size_t>(i)]->activeSelf()) {
        Browse(i, i + 1);
        // Without this return the loop would find the gun just switched on and step again, running
        // on to the last one.
        return;
      }
    }
  } else if (Pid == "Prev") {
    // Stops at 1 because gun 0 has no predecessor; pressing Prev there changes nothing.
    for (int a = count - 1; a >= 1; --a) {
      if (Guns[static_cast<size_t>(a)]->activeSelf()) {
        Browse(a, a - 1);
        return;
      }
    }
  } else if (Pid == "Buy") {
    Buy();
  } else if (Pid == "NoThanks") {
    NotEnoughCoins->SetActive(false);
  } else if (Pid == "GunSel") {
    // Equipping copies the displayed index into the static that Update compares for "EQUIPPED",
    // then leaves only the matching mission display active.
    SelectedGun = ActiveGun;
    MainMenuManager& menu = *MainMenuManager::Instance;
    for (size_t i = 0; i < menu.MissionGuns.size(); ++i)
      menu.MissionGuns[i]->SetActive(static_cast<int>(i) == SelectedGun);
  }
}

// Charges the price on display, and checks the balance before anything is written, so a refused
// purchase changes no saved value. A price of 800 against a balance of 800 goes through, and
// AddCash receives -800.
void GunSelection::Buy() {
  int balance = Prefs::GetInt(SavedKeys::TotalCash);
  int price = ParsePrice(GunPrice->text);
  if (balance < price) {
    NotEnoughCoins->SetActive(true);
    return;
  }
  // The coins and the gun are saved together: a crash between them would take the coins
  // and leave the gun unbought.
  Prefs::Batch purchase;
  // -INT_MIN does not fit an int; AddCash holds the balance within 32 bits either way.
  SavedProgress::AddCash(-std::max(price, -std::numeric_limits<int>::max()));
  if (ActiveGun >= 0 && ActiveGun < static_cast<int>(Guns.size())) {
    Prefs::SetInt(SavedKeys::Gun(ActiveGun), SavedKeys::kOwned);
    // The buttons are swapped directly, giving the same result ShowOwnership would for a gun now
    // owned.
    PlayBtn->SetActive(true);
    BuyBtn->SetActive(false);
  }
}

void GunSelection::Get1000Coins() {
  // Written before the video is requested, so the pending grant is recorded whether or not an ad
  // manager is running.
  Prefs::SetInt(SavedKeys::Reward1000, 1);
  if (auto* ads = AdsManagerKAVO::instance.get()) {
    ads->ShowRewardVideo();
  } else {
    // The grant stays pending: the next rewarded video that plays to its end pays it.
    engine::Log::Warning("GunSelection: no ad manager is running; the 1000-coin offer waits for the next video");
  }
}

}  // namespace game
