/*
 * Chooses the live virtual camera and steps the camera rigs with it. Registered cameras and rigs
 * are held in Refs that can turn empty, so both lists are pruned as activations are refreshed.
 * LateStep depends on its order: the refresh stamps newly active cameras, and the choice then
 * reads those stamps. The rigs that are active all get the same choice, which is null when no
 * camera is on.
 */
#include "platform/CameraRigSystem.h"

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
    // Only a change from off to on takes a new stamp. If A turns on first (1) and B next (2), B
    // wins at equal priority until A is switched off and on again (3).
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

void CameraRigSystem::LateStep(Engine& engine) {
  RefreshActivations();
  VirtualCamera* live = ChooseLive();
  const float dt = engine.time().deltaTime;
  // A rig step moves only its own camera; copy the list so that nothing it does can upset it.
  const std::vector<Ref<CameraRig>> rigs = rigs_;
  for (const auto& rig : rigs)
    if (rig && rig->isActiveAndEnabled()) rig->Step(dt, live);
}

void CameraRigSystem::SceneSwapped(Engine&) { Prune(); }

}  // namespace platform
