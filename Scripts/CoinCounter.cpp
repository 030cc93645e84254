#include "Scripts/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Scripts/SoundEffects.h"
#include "platform/objects/Engine.h"
#include "platform/ui/Text.h"

using namespace platform;

void CoinCounter::Write(int value) {
  shown_ = value;
  if (Text* label = gameObject()->GetComponent<Text>()) label->text = std::to_string(value);
}

void CoinCounter::Set(int balance) {
  hasShown_ = true;
  counting_ = false;
  Write(balance);
}

void CoinCounter::Show(int balance) {
  if (!hasShown_ || balance <= (counting_ ? static_cast<int>(to_) : shown_)) {
    // A fall, or the first number, is shown as it is.
    Set(balance);
    return;
  }
  // A new count starts from what is shown.
  from_ = shown_;
  to_ = balance;
  elapsed_ = 0;
  if (!counting_) sounds::Play(sounds::kCoin);
  counting_ = true;
}

void CoinCounter::Update() {
  if (!counting_) return;
  elapsed_ += Time::deltaTime();
  const float t = std::min(1.0f, elapsed_ / kSeconds);
  const float eased = 1 - (1 - t) * (1 - t);  // quick at first, settling on the number
  Write(static_cast<int>(from_ + std::llround(double(to_ - from_) * eased)));
  if (t >= 1) counting_ = false;
}
