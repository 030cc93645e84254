#pragma once
// The game's shared state as tools see it (the automation protocol's `state`). The game registers
// a reporter; a tool hands it a writer that turns the fields into its own format.
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace platform {

class StateWriter {
 public:
  virtual ~StateWriter() = default;
  virtual void Field(const std::string& name, bool value) = 0;
  virtual void Field(const std::string& name, int value) = 0;
  virtual void Field(const std::string& name, double value) = 0;
  virtual void Field(const std::string& name, const std::string& value) = 0;
  virtual void Field(const std::string& name, glm::vec3 value) = 0;
  void Field(const std::string& name, float value) { Field(name, static_cast<double>(value)); }
  void Field(const std::string& name, const char* value) { Field(name, std::string(value)); }
  // Nested object: BeginObject("player"); Field(...); EndObject();
  virtual void BeginObject(const std::string& name) = 0;
  virtual void EndObject() = 0;
};

using StateReporter = std::function<void(StateWriter&)>;

// One reporter at a time: the game scene sets it while it lives; `scene` is always reported.
void SetStateReporter(StateReporter reporter);
const StateReporter& CurrentStateReporter();

}  // namespace platform
