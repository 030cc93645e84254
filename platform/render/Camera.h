#pragma once
// The camera that the scene is drawn through. A camera looks along its local +Z axis (the
// game's forward) with its local +Y up; the backend clears to `backgroundColor` first.
//
// Projection: `orthographicWeight` is how far the picture has gone from perspective (0) to
// orthographic (1). The camera rig sets it while it blends a 3D view into a flat one, so the
// picture flattens without a jump; a weight strictly between 0 and 1 means such a blend is
// under way and wins over `orthographic`, otherwise `orthographic` decides. Part way, the two
// projections are blended with the orthographic one scaled by the distance at which both show the
// same height (orthographic size / tan(fov / 2)): the same picture, but the flattening then runs
// evenly across the blend instead of snapping flat at its end. This is the matrix the scene is
// drawn with, so what is laid out or reported through it lands where the picture shows it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/objects/Component.h"
#include "platform/services/Color.h"

namespace platform {

// The projection and view matrices of a camera with this placement and lens (the blend of the
// two projections as described above, by the pose's orthographic weight), OpenGL conventions.
glm::mat4 LensProjection(float fieldOfView, float orthographicSize, float orthographicWeight, float aspect,
                         float nearPlane, float farPlane);
glm::mat4 PlacementView(glm::vec3 position, glm::quat rotation);

class Camera : public Component {
 public:
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float orthographicWeight = 0;

  Camera();
  ~Camera() override;

  // The first camera, on an active object tagged "MainCamera", that is enabled; or null. Asked
  // for every frame by several components, so it looks at the cameras, not at every object.
  static Camera* main();

  // The orthographic weight that drawing uses (see above).
  float ProjectionWeight() const;
  // Clip-space projection (OpenGL conventions) for a view of this width / height.
  glm::mat4 ProjectionMatrix(float aspect) const;
  // World to view space (OpenGL conventions: the camera looks down view -Z).
  glm::mat4 ViewMatrix() const;
  // Where a world point is seen on a screen of this size: pixels from the lower left, and its
  // depth in world units along the camera's view (negative behind the camera, where the pixels
  // mean nothing).
  glm::vec3 WorldToScreenPoint(glm::vec3 world, int screenWidth, int screenHeight) const;

 private:
  // The last matrices worked out, with what they were worked out from (compared bit for bit):
  // asked for several times a frame for the same placement and lens.
  struct ViewMemo {
    bool valid = false;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::mat4 view{1};
  };
  struct LensMemo {
    bool valid = false;
    float fieldOfView = 0, orthographicSize = 0, weight = 0, aspect = 0, nearPlane = 0, farPlane = 0;
    glm::mat4 projection{1};
  };
  mutable ViewMemo viewMemo_;
  mutable LensMemo lensMemo_;
};

}  // namespace platform
