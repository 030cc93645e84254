/*
 * Applies the live virtual camera's state to the rig's own transform and camera lens, once per
 * step. Step compares the camera it is given with the one remembered from the previous step, and a
 * change either cuts or starts a timed blend. The blend's target is read afresh each step, so a
 * moving camera is still met exactly at the end.
 */
#include "platform/render/CameraRig.h"

#include "platform/objects/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRigSystem.h"
#include "platform/render/VirtualCamera.h"

namespace platform {

namespace {
// Absorbs the rounding of summed frame times, so that 60 steps of 1/60 s make a 1 s blend.
constexpr double kBlendSlack = 1e-6;
}  // namespace

void CameraRig::Awake() {
  system_ = &Engine::Current().System<CameraRigSystem>();
  system_->Register(*this);
  output_ = OwnPlacement();
}

CameraPose CameraRig::OwnPlacement() const {
  CameraPose pose;
  pose.position = transform().position();
  pose.rotation = transform().rotation();
  if (const Camera* camera = camera_.Of(gameObject())) {
    pose.fieldOfView = camera->fieldOfView;
    pose.orthographicSize = camera->orthographicSize;
    pose.orthographicWeight = camera->ProjectionWeight();
  }
  return pose;
}

void CameraRig::Show(const CameraPose& pose) {
  output_ = pose;
  transform().SetPosition(pose.position);
  transform().SetRotation(pose.rotation);
  if (Camera* camera = camera_.Of(gameObject())) {
    camera->fieldOfView = pose.fieldOfView;
    camera->orthographicSize = pose.orthographicSize;
    camera->orthographicWeight = pose.orthographicWeight;
    // Matters only at weights 0 and 1; strictly between them ProjectionWeight() returns the weight
    // itself.
    camera->orthographic = pose.orthographicWeight >= 0.5f;
  }
}

bool CameraRig::BlendPending() const {
  // The same test as the step's: a change from a camera that was live, with a blend time.
  if (!hadLive_ || !(blendTime > 0)) return false;
  const CameraRigSystem& system = system_ ? *system_ : Engine::Current().System<CameraRigSystem>();
  const VirtualCamera* next = system.WouldChooseLive();
  return next != nullptr && next != live_.get();
}

void CameraRig::Step(float deltaTime, VirtualCamera* live) {
  if (!live) {
    live_.reset();
    // Forgetting the camera makes the next one cut instead of blend.
    hadLive_ = false;
    blending_ = false;
    output_ = OwnPlacement();
    return;
  }

  if (live != live_.get()) {
    // Tested apart from live_, which reads null once its camera is removed; the replacement still
    // blends.
    const bool fromCamera = hadLive_;
    live_ = live;
    hadLive_ = true;
    if (!fromCamera || !(blendTime > 0)) {
      blending_ = false;
      Show(live->State());
      return;
    }
    // The pose last shown, so a change in mid-blend continues from there without a jump.
    from_ = output_;
    elapsed_ = 0;
    blending_ = true;
    Show(from_);
    return;
  }

  if (blending_) {
    elapsed_ += deltaTime;
    if (elapsed_ >= blendTime - kBlendSlack) blending_ = false;
  }
  if (blending_)
    Show(BlendPoses(from_, live->State(), EaseInOut(static_cast<float>(elapsed_ / blendTime))));
  else
    Show(live->State());
}

}  // namespace platform
