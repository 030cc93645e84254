/*
 * Turns the advertising enums into fixed log names and forwards the game's static calls to one
 * service object. Nothing is stored here: each request finds its service anew through the current
 * engine, and the listener pointer passes straight on to it.
 */
#include "platform/media/Advertising.h"

#include "platform/media/LocalAdService.h"

namespace platform {

const char* ErrorName(InitializationError error) {
  switch (error) {
    case InitializationError::InternalError:
      return "INTERNAL_ERROR";
    case InitializationError::InvalidArgument:
      return "INVALID_ARGUMENT";
  }
  // No default case above, so a compiler can warn when a new enumerator lacks a name; only a value
  // outside the enum gets here.
  return "UNKNOWN";
}

const char* ErrorName(LoadError error) {
  switch (error) {
    case LoadError::NotInitialized:
      return "NOT_INITIALIZED";
    case LoadError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case LoadError::NoFill:
      return "NO_FILL";
  }
  return "UNKNOWN";
}

const char* ErrorName(ShowError error) {
  switch (error) {
    case ShowError::NotInitialized:
      return "NOT_INITIALIZED";
    case ShowError::NotReady:
      return "NOT_READY";
    case ShowError::AlreadyShowing:
      return "ALREADY_SHOWING";
    case ShowError::InternalError:
      return "INTERNAL_ERROR";
  }
  return "UNKNOWN";
}

const char* StateName(ShowCompletionState state) {
  switch (state) {
    case ShowCompletionState::Skipped:
      return "SKIPPED";
    case ShowCompletionState::Completed:
      return "COMPLETED";
    case ShowCompletionState::Unknown:
      return "UNKNOWN";
  }
  // Same text as the Unknown state, so a log can't tell the two apart.
  return "UNKNOWN";
}

AdService& Advertisement::Service() {
  Engine& engine = Engine::Current();
  // An installed service wins; the local one is asked for only when this finds none.
  if (AdService* installed = engine.FindSystem<AdService>()) return *installed;
  return engine.System<LocalAdService>();
}

void Advertisement::Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) {
  Service().Initialize(gameId, testMode, listener);
}

void Advertisement::Load(const std::string& unit, LoadListener* listener) { Service().Load(unit, listener); }

void Advertisement::Show(const std::string& unit, ShowListener* listener) { Service().Show(unit, listener); }

// Even this query goes through Service(), so it too needs a current engine.
bool Advertisement::isInitialized() { return Service().isInitialized(); }

}  // namespace platform
