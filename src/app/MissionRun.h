// --mission N: one mission started as the menu starts it (game::LaunchMission), and
// watched until its result: after every frame the run reads the level's result panels.
#pragma once

#include <optional>
#include <string>

namespace app {

class GameSession;

class MissionRun {
 public:
  enum class Outcome { Playing, Completed, Failed };
  /// Missions the menu lists.
  static constexpr int kMissionCount = 29;

  MissionRun(GameSession& session, int mission) : session_(session), mission_(mission) {}

  /// Loads the menu, steps its first frame (frameSeconds long), selects the mission and
  /// loads its level. False with the reason in error.
  bool Start(double frameSeconds, std::string& error);

  /// Reads the level after a frame; the outcome once a result panel is shown.
  Outcome Observe();
  Outcome outcome() const { return outcome_; }
  int mission() const { return mission_; }

  /// Seconds of game time the level is given before a run stops waiting for its result:
  /// its countdown and a margin, or ten minutes when its clock counts up. Known once the
  /// level's first frame has set its clock up.
  double SecondsAllowed() const;

  /// The result line: mission, result, kills, head shots, game seconds, the clock (and the
  /// countdown it started from) and the player's hit points left of those it started the
  /// level with, as "result: mission 5, Mission Completed, kills 6/6, head shots 0, 83.4 s,
  /// clock 01 : 36 of 03 : 00, hit points 112 of 140".
  std::string Summary() const;

 private:
  GameSession& session_;
  int mission_;
  Outcome outcome_ = Outcome::Playing;
  /// The countdown the level started with; unset while it counts up.
  std::optional<double> countdown_;
  bool clockRead_ = false;
  /// The player's hit points once the level had set them up.
  std::optional<float> startingHitPoints_;
  double seconds_ = 0;
};

}  // namespace app
