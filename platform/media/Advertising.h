#pragma once
// The advertising service as the game sees it: initialise, load an advert unit, show it, and be
// told how each went through listener callbacks.
//
// Every callback is delivered on the game thread at the start of a frame, never inside the call
// that asked for it, so a listener may call the service again from a callback. A listener that is
// a scene component is never called once it has been removed; any other listener must outlive
// the requests it made.
#include <memory>
#include <string>

#include "platform/objects/Engine.h"
#include "platform/objects/Ref.h"

namespace platform {

enum class InitializationError { InternalError, InvalidArgument };
enum class LoadError { NotInitialized, InvalidArgument, NoFill };
enum class ShowError { NotInitialized, NotReady, AlreadyShowing, InternalError };
// How an advert that was shown ended: the player skipped it, watched it to the end, or neither
// could be told (the advert went away some other way).
enum class ShowCompletionState { Skipped, Completed, Unknown };

// The service's names for its errors, as the game writes them to the log.
const char* ErrorName(InitializationError error);
const char* ErrorName(LoadError error);
const char* ErrorName(ShowError error);
const char* StateName(ShowCompletionState state);

class InitializationListener {
 public:
  virtual ~InitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
 public:
  virtual ~LoadListener() = default;
  virtual void OnUnitLoaded(const std::string& unit) = 0;
  virtual void OnUnitLoadFailed(const std::string& unit, LoadError error, const std::string& message) = 0;
};

class ShowListener {
 public:
  virtual ~ShowListener() = default;
  virtual void OnShowFailure(const std::string& unit, ShowError error, const std::string& message) = 0;
  virtual void OnShowStart(const std::string& unit) = 0;
  virtual void OnShowClick(const std::string& unit) = 0;
  virtual void OnShowComplete(const std::string& unit, ShowCompletionState state) = 0;
};

// A listener as a service keeps it: a component listener is followed through its life token, so
// a callback for a component that has been removed is dropped instead of reaching freed memory.
template <class Listener>
class ListenerHandle {
 public:
  ListenerHandle() = default;
  explicit ListenerHandle(Listener* listener) : listener_(listener) {
    if (const auto* tracked = dynamic_cast<const Tracked*>(listener)) {
      tracked_ = true;
      token_ = tracked->LifeToken();
    }
  }
  // The listener, or null when there is none or it has been removed.
  Listener* get() const { return tracked_ && token_.expired() ? nullptr : listener_; }

 private:
  Listener* listener_ = nullptr;
  bool tracked_ = false;
  std::weak_ptr<char> token_;
};

// An advertising service: one per engine, taking part in the frame to deliver its callbacks.
class AdService : public EngineSystem {
 public:
  virtual void Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) = 0;
  virtual void Load(const std::string& unit, LoadListener* listener) = 0;
  virtual void Show(const std::string& unit, ShowListener* listener) = 0;
  // The service has reported its initialisation complete.
  virtual bool isInitialized() const = 0;
};

// Game-facing: the running engine's advertising service; the local one unless the backend has
// installed another.
class Advertisement {
 public:
  static void Initialize(const std::string& gameId, bool testMode, InitializationListener* listener);
  static void Load(const std::string& unit, LoadListener* listener);
  static void Show(const std::string& unit, ShowListener* listener);
  static bool isInitialized();
  static AdService& Service();
};

}  // namespace platform
