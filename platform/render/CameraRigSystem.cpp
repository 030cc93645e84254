#include "platform/render/CameraRigSystem.h"

#include <algorithm>

namespace platform {

void CameraRigSystem::Register(VirtualCamera& camera) {
  for (const auto& e : cameras_)
    if (e.camera.get() == &camera) return;
  cameras_.push_back(Entry{Ref<VirtualCamera>(&camera), false, 0});
}

void CameraRigSystem::Register(CameraRig& rig) {
  for (const auto& r : rigs_)
    if (r.get() == &rig) return;
  rigs_.emplace_back(&rig);
}

void CameraRigSystem::Prune() {
  cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(), [](const Entry& e) { return !e.camera; }),
                 cameras_.end());
  rigs_.erase(std::remove_if(rigs_.begin(), rigs_.end(), [](const Ref<CameraRig>& r) { return !r; }),
              rigs_.end());
}

void CameraRigSystem::RefreshActivations() {
  Prune();
  for (auto& e : cameras_) {
    const bool on = e.camera->isActiveAndEnabled();
    if (on && !e.on) e.activatedAt = ++activations_;
    if (!on) e.activatedAt = 0;
    e.on = on;
  }
}

VirtualCamera* CameraRigSystem::ChooseLive() const {
  const Entry* best = nullptr;
  for (const auto& e : cameras_) {
    if (!e.on || !e.camera) continue;
    if (!best || e.camera->priority > best->camera->priority ||
        (e.camera->priority == best->camera->priority && e.activatedAt > best->activatedAt))
      best = &e;
  }
  return best ? best->camera.get() : nullptr;
}

VirtualCamera* CameraRigSystem::WouldChooseLive() const {
  // Mirrors RefreshActivations and ChooseLive without recording anything.
  VirtualCamera* best = nullptr;
  std::uint64_t bestAt = 0;
  std::uint64_t next = activations_;
  for (const auto& e : cameras_) {
    if (!e.camera || !e.camera->isActiveAndEnabled()) continue;
    const std::uint64_t at = e.on ? e.activatedAt : ++next;
    if (!best || e.camera->priority > best->priority ||
        (e.camera->priority == best->priority && at > bestAt)) {
      best = e.camera.get();
      bestAt = at;
    }
  }
  return best;
}

void CameraRigSystem::StepRigs(float deltaTime) {
  RefreshActivations();
  VirtualCamera* live = ChooseLive();
  // A rig step moves only its own camera; the rigs there were when the step began are stepped,
  // by place, so that a rig registered meanwhile waits for the next step (no copy of the list,
  // made every frame).
  const std::size_t count = rigs_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (CameraRig* rig = rigs_[i].get(); rig && rig->isActiveAndEnabled()) rig->Step(deltaTime, live);
}

void CameraRigSystem::LateStep(Engine& engine) { StepRigs(engine.time().deltaTime); }

void CameraRigSystem::SceneSwapped(Engine&) { Prune(); }

void CameraRigSystem::SceneStarted(Engine&) { StepRigs(0); }

}  // namespace platform
