#include "Scripts/CloudGenerator.h"

#include "Scripts/Cloud.h"
#include "platform/objects/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

using namespace platform;

void CloudGenerator::Start() {
  Random& random = Engine::Current().random();
  for (int i = 0; i < kCloudCount; ++i) {
    GameObject* cloud = CreatePrimitiveCube("Cloud");
    // Drawn one after the other, x, y, z and then the scale, so a seed always makes the same sky.
    const float x = random.Range(-10.0f, 10.0f);
    const float y = random.Range(2.0f, 8.0f);
    const float z = random.Range(-10.0f, 10.0f);
    cloud->transform().SetPosition({x, y, z});
    const float sx = random.Range(2.0f, 3.5f);
    const float sy = random.Range(0.3f, 1.2f);
    const float sz = random.Range(1.5f, 4.0f);
    cloud->transform().SetLocalScale({sx, sy, sz});
    cloud->SetParent(gameObject(), true);
    cloud->AddComponent<Cloud>();
    if (auto* renderer = cloud->GetComponent<MeshRenderer>()) renderer->material = cloudMat;
  }
}
