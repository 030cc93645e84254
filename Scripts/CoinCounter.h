#pragma once
// A coin balance on its label that counts up to a gain instead of jumping to it, with the coin
// sound as it starts. The first balance it is given, and any fall (a chest bought), it shows at
// once.
#include <cstdint>

#include "platform/objects/Component.h"

class CoinCounter : public platform::Component {
 public:
  static constexpr float kSeconds = 0.6f;

  void Show(int balance);
  // Shows the balance at once, whatever it was.
  void Set(int balance);
  void Update() override;

  int shown() const { return shown_; }
  bool counting() const { return counting_; }

 private:
  void Write(int value);
  bool hasShown_ = false;
  bool counting_ = false;
  int shown_ = 0;
  std::int64_t from_ = 0, to_ = 0;
  float elapsed_ = 0;
};
