// The gun panel of the menu: browse the guns one at a time with their name, price and
// three rating bars, buy them with coins, take a rewarded video for 1000 coins, and
// choose the gun that the next level hands the player. The choice is the static
// SelectedGun, which outlives the menu scene; ownership of gun g is the saved key
// "Gun" + g.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

class MainMenuManager;

class GunSelection : public engine::Component {
 public:
  /// Shop gun g is the shooter kit's weapon at this position plus g in its weapon list.
  static constexpr int kFirstKitWeapon = 2;

  // --- Cross-scene choice ----------------------------------------------------------------------
  /// The chosen gun index, 0 at launch; kept for the whole run, never saved.
  static inline int SelectedGun = 0;
  /// The kit's weapon-list position of the chosen gun: what a level equips and refills.
  static int SelectedKitWeapon() { return SelectedGun + kFirstKitWeapon; }

  // --- Scene fields (per-gun lists are parallel by gun index) ------------------------------------
  /// Root of the gun displays: active exactly while this component is enabled.
  engine::Ref<engine::GameObject> GunsParent;
  /// One display per gun; the displayed gun's is the active one.
  std::vector<engine::Ref<engine::GameObject>> Guns;
  std::vector<engine::Ref<engine::GameObject>> Selectors;
  /// The object that carries the MainMenuManager.
  engine::Ref<engine::GameObject> MainMenuObj;
  engine::Ref<engine::Text> GunTitle;
  /// Shows the price in plain decimal; a purchase reads the price from this text.
  engine::Ref<engine::Text> GunPrice;
  std::vector<std::string> GunNames;
  std::vector<int> GunPrices;
  engine::Ref<engine::GameObject> PlayBtn;
  engine::Ref<engine::GameObject> BuyBtn;
  engine::Ref<engine::GameObject> NotEnoughCoins;
  std::vector<float> Damage;
  std::vector<float> Accuracy;
  std::vector<float> Range;
  engine::Ref<engine::Slider> DamageS;
  engine::Ref<engine::Slider> AccuracyS;
  engine::Ref<engine::Slider> RangeS;
  // What the player sees of the displayed gun (each may be left unset):
  /// In place of the price of an owned gun: "EQUIPPED" for the gun the next level hands
  /// over, "OWNED" for another; "" for a gun not owned.
  engine::Ref<engine::Text> GunStatus;
  /// Beside the price of a gun the balance cannot buy: "NEED 350 MORE"; "" otherwise.
  engine::Ref<engine::Text> GunShortfall;
  /// The price, its caption and its coin: shown only while the displayed gun is not owned.
  std::vector<engine::Ref<engine::GameObject>> PriceParts;
  /// One tab highlight per gun: the displayed gun's is shown, however it was reached.
  std::vector<engine::Ref<engine::GameObject>> Tabs;
  /// Says how many coins the refused purchase lacks.
  engine::Ref<engine::Text> CoinsMissing;

  // --- State -------------------------------------------------------------------------------------
  engine::Ref<MainMenuManager> MenuManager;
  /// The gun on display.
  int ActiveGun = 0;

  // --- Lifecycle ---------------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  /// Keeps the status, price, tabs and missing coins in step with the displayed gun,
  /// the choice and the balance (a rewarded video pays between frames).
  void Update() override;

  // --- Operations bound in the scene ---------------------------------------------------------------
  /// Displays gun pid and moves the selection marker to it.
  void SelectGun(int pid);
  /// "Next", "Prev", "Buy", "NoThanks", "GunSel"; any other text does nothing.
  void GunSelBtn(std::string_view Pid);
  /// Marks the 1000-coin grant pending and asks for a rewarded video, which pays it.
  void Get1000Coins();

  /// What a gun's price line says: its status, or how many coins it lacks.
  static std::string StatusText(bool owned, bool equipped);
  static std::string ShortfallText(bool owned, int price, int balance);

 private:
  void GunsToggle();
  void SelectorsToggle();
  /// Title, price and rating bars of gun index, and the mission panel's gun name.
  void ShowGunDetails(int index);
  /// The play button when gun index is owned, the buy button otherwise.
  void ShowOwnership(int index);
  /// Browses from the displayed gun from to gun to ("Next" and "Prev").
  void Browse(int from, int to);
  void Buy();
  MainMenuManager& Menu() const;
};

}  // namespace game
