#include "platform/media/LocalAdService.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// Game time sums float frame times; a wait that lands this close to its end is over.
constexpr double kSlack = 1e-6;

RectTransform* AddRect(GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                       glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
  auto* rect = object.AddComponent<RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->pivot = pivot;
  rect->anchoredPosition = anchoredPosition;
  rect->sizeDelta = sizeDelta;
  return rect;
}

Text* AddLabel(GameObject& object, const std::string& text, float fontSize) {
  auto* label = object.AddComponent<Text>();
  label->text = text;
  label->color = {1, 1, 1, 1};
  label->fontSize = fontSize;
  return label;
}

}  // namespace

AdFailures ParseAdFailures(std::string_view list, std::vector<std::string>* unknown) {
  AdFailures failures;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view word = list.substr(start, end - start);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (word == "init")
      failures.init = true;
    else if (word == "load")
      failures.load = true;
    else if (word == "show")
      failures.show = true;
    else if (!word.empty() && unknown)
      unknown->emplace_back(word);
    start = end + 1;
  }
  return failures;
}

LocalAdService::LocalAdService() : engine_(Engine::Current()) {
  // The advert is an interface of its own: have the interface's part of the frame in place
  // before any advert is built, never in the middle of the frame's start.
  engine_.System<UiSystem>();
  if (const char* setting = std::getenv("DIMROLL_ADS_FAIL")) {
    std::vector<std::string> unknown;
    failures_ = ParseAdFailures(setting, &unknown);
    for (const std::string& word : unknown)
      Note("DIMROLL_ADS_FAIL: '" + word + "' is not init, load or show; ignored");
  }
}

double LocalAdService::Now() const { return engine_.time().time; }

void LocalAdService::Note(const std::string& line) { engine_.log().Write("Adverts: " + line); }

// --- requests (any time during a frame) --------------------------------------------------------

void LocalAdService::Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) {
  ListenerHandle<InitializationListener> handle(listener);
  if (gameId.empty()) {
    engine_.Post([handle] {
      if (auto* l = handle.get())
        l->OnInitializationFailed(InitializationError::InvalidArgument, "the game identifier is empty");
    });
    return;
  }
  switch (state_) {
    case InitState::Ready:
      // Reported once, when it happened; isInitialized tells anyone who asks later. Only when no
      // one was there to hear it (the one who asked was gone by then) is the next one told.
      engine_.Post([this, handle] {
        if (readyReported_) return;
        if (auto* l = handle.get()) {
          readyReported_ = true;
          l->OnInitializationComplete();
        }
      });
      return;
    case InitState::Pending:
      // A listener that asks twice while the service starts is still told once.
      for (const auto& waiting : initListeners_)
        if (waiting.get() == listener) return;
      initListeners_.push_back(handle);
      return;
    case InitState::None:
    case InitState::Failed:
      state_ = InitState::Pending;
      readyAt_ = Now() + kInitSeconds;
      initListeners_.push_back(handle);
      Note("initialising game " + gameId + (testMode ? " in test mode" : "") + " (local adverts)");
      return;
  }
}

void LocalAdService::Load(const std::string& unit, LoadListener* listener) {
  ListenerHandle<LoadListener> handle(listener);
  auto fail = [this, unit, handle](LoadError error, std::string message) {
    engine_.Post([unit, handle, error, message] {
      if (auto* l = handle.get()) l->OnUnitLoadFailed(unit, error, message);
    });
  };
  if (unit.empty()) return fail(LoadError::InvalidArgument, "the advert unit has no name");
  if (state_ == InitState::None || state_ == InitState::Failed)
    return fail(LoadError::NotInitialized, "the advertising service is not initialised");
  // A load asked for while the service is still starting finishes once it is ready.
  loads_.push_back({unit, handle, std::max(Now() + kLoadSeconds, readyAt_)});
}

void LocalAdService::Show(const std::string& unit, ShowListener* listener) {
  ListenerHandle<ShowListener> handle(listener);
  engine_.Post([this, unit, handle] { StartShow(unit, handle); });
}

// --- the start of a frame ----------------------------------------------------------------------

void LocalAdService::FrameStart(Engine&) {
  // Only bookkeeping here: listeners and the advert's objects are reached through Engine::Post,
  // which runs right after this step of the frame, still before anything else of the frame.
  const double now = Now();
  if (state_ == InitState::Pending && now + kSlack >= readyAt_) CompleteInitialization();

  std::vector<PendingLoad> due;
  auto notDue = std::stable_partition(loads_.begin(), loads_.end(),
                                      [&](const PendingLoad& l) { return now + kSlack < l.due; });
  due.assign(std::make_move_iterator(notDue), std::make_move_iterator(loads_.end()));
  loads_.erase(notDue, loads_.end());
  for (const PendingLoad& load : due) CompleteLoad(load);

  TickCountdown();
}

void LocalAdService::CompleteInitialization() {
  std::vector<ListenerHandle<InitializationListener>> listeners;
  listeners.swap(initListeners_);
  if (failures_.init) {
    state_ = InitState::Failed;
    Note("initialisation failed (forced by DIMROLL_ADS_FAIL)");
    for (const auto& handle : listeners)
      engine_.Post([handle] {
        if (auto* l = handle.get())
          l->OnInitializationFailed(InitializationError::InternalError,
                                    "the advertising service could not start");
      });
    // Nothing that waited for the service can go ahead now.
    std::vector<PendingLoad> loads;
    loads.swap(loads_);
    for (const PendingLoad& load : loads)
      engine_.Post([load] {
        if (auto* l = load.listener.get())
          l->OnUnitLoadFailed(load.unit, LoadError::NotInitialized,
                              "the advertising service is not initialised");
      });
    std::vector<PendingShow> held;
    held.swap(heldShows_);
    for (const PendingShow& show : held)
      engine_.Post([this, show] {
        FailShow(show.unit, show.listener, ShowError::NotInitialized,
                 "the advertising service is not initialised");
      });
    return;
  }
  state_ = InitState::Ready;
  Note("ready");
  for (const auto& handle : listeners)
    engine_.Post([this, handle] {
      if (auto* l = handle.get()) {
        readyReported_ = true;
        l->OnInitializationComplete();
      }
    });
}

void LocalAdService::CompleteLoad(const PendingLoad& load) {
  const std::string unit = load.unit;
  std::vector<PendingShow> held;
  auto keep = std::stable_partition(heldShows_.begin(), heldShows_.end(),
                                    [&](const PendingShow& s) { return s.unit != unit; });
  held.assign(std::make_move_iterator(keep), std::make_move_iterator(heldShows_.end()));
  heldShows_.erase(keep, heldShows_.end());

  if (failures_.load) {
    Note(unit + ": no advert to load (forced by DIMROLL_ADS_FAIL)");
    engine_.Post([load] {
      if (auto* l = load.listener.get())
        l->OnUnitLoadFailed(load.unit, LoadError::NoFill, "no advert to fill the unit");
    });
    for (const PendingShow& show : held)
      engine_.Post([this, show] {
        FailShow(show.unit, show.listener, ShowError::NotReady, "the advert unit failed to load");
      });
    return;
  }
  loaded_.insert(unit);
  Note(unit + ": loaded");
  engine_.Post([load] {
    if (auto* l = load.listener.get()) l->OnUnitLoaded(load.unit);
  });
  for (const PendingShow& show : held) engine_.Post([this, show] { StartShow(show.unit, show.listener); });
}

// --- showing (runs in the frame's start, through Engine::Post) ----------------------------------

void LocalAdService::FailShow(const std::string& unit, const ListenerHandle<ShowListener>& listener,
                              ShowError error, const std::string& message) {
  Note(unit + ": can't show: " + message);
  if (auto* l = listener.get()) l->OnShowFailure(unit, error, message);
}

void LocalAdService::StartShow(const std::string& unit, const ListenerHandle<ShowListener>& listener) {
  if (showing_) return FailShow(unit, listener, ShowError::AlreadyShowing, "another advert is on the screen");
  if (!IsLoaded(unit)) {
    const bool loading =
        std::any_of(loads_.begin(), loads_.end(), [&](const PendingLoad& l) { return l.unit == unit; });
    if (loading) {
      heldShows_.push_back({unit, listener});
      return;
    }
    if (state_ != InitState::Ready)
      return FailShow(unit, listener, ShowError::NotInitialized,
                      "the advertising service is not initialised");
    return FailShow(unit, listener, ShowError::NotReady, "the advert unit has not been loaded");
  }
  if (failures_.show)
    return FailShow(unit, listener, ShowError::InternalError,
                    "the advert could not be played (forced by DIMROLL_ADS_FAIL)");

  loaded_.erase(unit);
  showing_.emplace(unit, listener, Now(), ++showSerial_);
  BuildOverlay(*showing_);
  Note(unit + ": showing");
  if (auto* l = listener.get()) l->OnShowStart(unit);
}

void LocalAdService::BuildOverlay(Showing& show) {
  const int serial = show.serial;
  GameObject* root = engine_.persistentScene().CreateObject("AdOverlay");
  auto* canvas = root->AddComponent<Canvas>();
  // In front of every canvas the game can make.
  canvas->sortingOrder = std::numeric_limits<int>::max();
  root->AddComponent<RectTransform>();

  // The backdrop catches every tap, so nothing of the game behind the advert can be pressed, and
  // hides it whole: an advert owns the screen while it is up.
  GameObject* backdrop = engine_.CreateObject("AdBackdrop", root);
  AddRect(*backdrop, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  backdrop->AddComponent<Image>()->color = {0.06f, 0.06f, 0.09f, 1};

  GameObject* title = engine_.CreateObject("AdTitle", root);
  AddRect(*title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 240}, {900, 200});
  AddLabel(*title, "Advert", 120);

  GameObject* countdown = engine_.CreateObject("AdCountdown", root);
  AddRect(*countdown, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  show.countdown = AddLabel(*countdown, std::to_string(static_cast<int>(kAdvertSeconds)), 140);

  auto addControl = [&](const std::string& name, const std::string& caption, glm::vec2 anchor,
                        glm::vec2 pivot, glm::vec2 offset, glm::vec2 size, std::function<void()> onPress) {
    GameObject* control = engine_.CreateObject(name, root);
    AddRect(*control, anchor, anchor, pivot, offset, size);
    control->AddComponent<Image>()->color = {0.22f, 0.22f, 0.28f, 1};
    auto* button = control->AddComponent<Button>();
    button->AddListener(std::move(onPress));
    GameObject* label = engine_.CreateObject(name + "Label", control);
    AddRect(*label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddLabel(*label, caption, 56);
    return button;
  };

  // Skip and close side by side in the middle of the screen, placed from its centre: the corners
  // and the bottom edge are where a game keeps its own controls (the game's pause control, its
  // control panel, the menus' bar), and a finger on its way to one of them when the advert comes
  // up must not end the advert by chance. Clear of the bottom 440 units even on a 16 : 9 phone.
  show.close = addControl("AdClose", "Close", {0.5f, 0.5f}, {0.5f, 0.5f}, {170, -440}, {280, 140},
                          [this, serial] { EndShow(serial, ShowCompletionState::Completed); });
  show.close->interactable = false;  // only once the advert has been watched to the end
  addControl("AdSkip", "Skip", {0.5f, 0.5f}, {0.5f, 0.5f}, {-170, -440}, {280, 140},
             [this, serial] { EndShow(serial, ShowCompletionState::Skipped); });
  addControl("AdVisit", "Learn more", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {480, 140}, [this, serial] {
    if (!showing_ || showing_->serial != serial) return;
    const std::string unit = showing_->unit;
    const ListenerHandle<ShowListener> listener = showing_->listener;
    engine_.Post([unit, listener] {
      if (auto* l = listener.get()) l->OnShowClick(unit);
    });
  });
  show.overlay = root;
}

void LocalAdService::EndShow(int serial, ShowCompletionState state) {
  if (!showing_ || showing_->serial != serial) return;  // a second press in the same frame
  const std::string unit = showing_->unit;
  const ListenerHandle<ShowListener> listener = showing_->listener;
  if (GameObject* overlay = showing_->overlay.get()) engine_.Destroy(overlay);
  showing_.reset();
  Note(unit + ": " +
       (state == ShowCompletionState::Completed ? "watched to the end"
        : state == ShowCompletionState::Skipped ? "skipped"
                                                : "gone"));
  engine_.Post([unit, listener, state] {
    if (auto* l = listener.get()) l->OnShowComplete(unit, state);
  });
}

void LocalAdService::TickCountdown() {
  if (!showing_) return;
  if (!showing_->overlay || showing_->overlay->removalPending()) {
    // Something else took the advert off the screen; whether it was watched is not known.
    EndShow(showing_->serial, ShowCompletionState::Unknown);
    return;
  }
  const double left = kAdvertSeconds - (Now() - showing_->startedAt);
  if (Text* label = showing_->countdown.get())
    label->text = std::to_string(left <= kSlack ? 0 : static_cast<int>(std::ceil(left - kSlack)));
  if (left <= kSlack)
    if (Button* close = showing_->close.get()) close->interactable = true;
}

}  // namespace platform
