#pragma once
// The camera rig, on the main camera: it shows the scene through the live virtual camera and,
// when the live camera changes, blends from what was shown to the new camera over `blendTime`
// seconds with a slow start and a slow end: position, rotation (along the shorter arc) and lens
// (field of view, orthographic size and the orthographic weight, so a 3D view flattens into a
// projection without a jump). The first live camera, and any camera that goes live when none
// was, is cut to at once. With no live camera the main camera keeps its own placement and lens.
//
// The rig works in the late step of the frame in which the change happened; its blend then runs
// from the next frame on and is reported by IsBlending() until it has lasted `blendTime`. A
// change in the middle of a blend starts a new blend from the pose shown at that moment.
#include "platform/objects/Component.h"
#include "platform/objects/KeptComponent.h"
#include "platform/objects/Ref.h"
#include "platform/render/CameraPose.h"

namespace platform {

class Camera;
class CameraRigSystem;
class VirtualCamera;

class CameraRig : public Component {
 public:
  float blendTime = 1;  // seconds; 0 or less cuts

  // Makes itself known to the rig system.
  void Awake() override;

  bool IsBlending() const { return blending_; }
  // The live camera has changed since the last step (a camera switched on or off this frame),
  // so that a blend starts in this frame's late step. Lets game code treat the frame of a switch
  // as part of the blend, although IsBlending() reports it only from the next frame.
  bool BlendPending() const;
  // The pose last shown; it has also been given to the main camera's transform and lens.
  CameraPose Output() const { return output_; }
  // The live camera as of the last step, or null.
  VirtualCamera* LiveCamera() const { return live_.get(); }

  // One late step: `live` is the camera that should be live now.
  void Step(float deltaTime, VirtualCamera* live);

 private:
  CameraPose OwnPlacement() const;
  void Show(const CameraPose& pose);

  // Both asked for every frame.
  mutable KeptComponent<Camera> camera_;
  CameraRigSystem* system_ = nullptr;  // the one it registered with
  Ref<VirtualCamera> live_;
  bool hadLive_ = false;  // a camera was live at the last step (it may have been removed since)
  bool blending_ = false;
  double elapsed_ = 0;
  CameraPose from_;
  CameraPose output_;
};

}  // namespace platform
