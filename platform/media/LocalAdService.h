#pragma once
// An advertising service that needs no network, for desktop runs, tests and development builds.
//
// It becomes ready 0.5 s of game time after Initialize and loads a unit 0.5 s after it is asked.
// Showing a loaded unit puts up a full-screen advert of its own in front of everything, in the
// scene that survives scene loads: an opaque dark backdrop, the title "Advert", a countdown of
// 5 s, "AdClose" (usable once the countdown is over; reports Completed), "AdSkip" (reports Skipped
// at any time), both in the middle of the screen, away from where a game keeps its controls, and
// "AdVisit" (reports a click on the advert). A show uses up its load. While it is
// up, touches and the back key reach the advert alone (Engine::ScreenCover, InputGate).
//
// Initialisation happens once per run: asking again while it is under way or done neither starts
// it over nor reports it a second time (isInitialized stays true) -- unless no listener was left
// to hear the first report, in which case the next one to ask is told. After a failure, asking
// again starts afresh.
//
// A show of a unit whose load is still under way waits for that load; a show of a unit that was
// never asked for (or whose load failed) fails. Failures can be forced for tests, by the setting
// DIMROLL_ADS_FAIL (a comma list of "init", "load", "show") read when the service is made, or by
// SetFailures.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/media/Advertising.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace platform {

struct AdFailures {
  bool init = false;
  bool load = false;
  bool show = false;
  bool operator==(const AdFailures&) const = default;
};

// Reads a comma list such as "init,show"; words it does not know go to `unknown`.
AdFailures ParseAdFailures(std::string_view list, std::vector<std::string>* unknown = nullptr);

class LocalAdService final : public AdService {
 public:
  static constexpr double kInitSeconds = 0.5;
  static constexpr double kLoadSeconds = 0.5;
  static constexpr double kAdvertSeconds = 5.0;

  // Made by the engine (Engine::System) while that engine is the current one.
  LocalAdService();

  void Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) override;
  void Load(const std::string& unit, LoadListener* listener) override;
  void Show(const std::string& unit, ShowListener* listener) override;
  bool isInitialized() const override { return state_ == InitState::Ready; }

  void SetFailures(AdFailures failures) { failures_ = failures; }
  AdFailures failures() const { return failures_; }
  // A unit that has loaded and not been shown since.
  bool IsLoaded(const std::string& unit) const { return loaded_.count(unit) > 0; }
  bool IsShowing() const { return showing_.has_value(); }

  void FrameStart(Engine& engine) override;
  // The advert on the screen holds all input while it is up.
  GameObject* ScreenCover() const override { return showing_ ? showing_->overlay.get() : nullptr; }

 private:
  enum class InitState { None, Pending, Ready, Failed };
  struct PendingLoad {
    std::string unit;
    ListenerHandle<LoadListener> listener;
    double due = 0;
  };
  struct PendingShow {
    std::string unit;
    ListenerHandle<ShowListener> listener;
  };
  struct Showing {
    Showing(std::string u, ListenerHandle<ShowListener> l, double at, int s)
        : unit(std::move(u)), listener(l), startedAt(at), serial(s) {}
    std::string unit;
    ListenerHandle<ShowListener> listener;
    double startedAt = 0;
    Ref<GameObject> overlay;
    Ref<Text> countdown;
    Ref<Button> close;
    int serial = 0;  // tells a late press on an old advert's control from one on this advert
  };

  double Now() const;
  void Note(const std::string& line);
  void CompleteInitialization();
  void CompleteLoad(const PendingLoad& load);
  // Puts the advert up, or reports why it can't be; runs at the start of a frame.
  void StartShow(const std::string& unit, const ListenerHandle<ShowListener>& listener);
  void FailShow(const std::string& unit, const ListenerHandle<ShowListener>& listener, ShowError error,
                const std::string& message);
  void BuildOverlay(Showing& show);
  void EndShow(int serial, ShowCompletionState state);
  void TickCountdown();

  Engine& engine_;
  AdFailures failures_;
  InitState state_ = InitState::None;
  bool readyReported_ = false;  // a listener has been told that the service is ready
  double readyAt_ = 0;
  std::vector<ListenerHandle<InitializationListener>> initListeners_;
  std::vector<PendingLoad> loads_;
  std::vector<PendingShow> heldShows_;  // waiting for a load under way
  std::set<std::string> loaded_;
  std::optional<Showing> showing_;
  int showSerial_ = 0;
};

}  // namespace platform
