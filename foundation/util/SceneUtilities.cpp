#include "foundation/util/SceneUtilities.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "foundation/resources/UResources.h"

#include <stdexcept>

void CameraLayerCull::Start() {
    std::array<float, 32> distances{};
    for (const LayerCullData& d : LayerCull) {
        if (d.Layer >= 0 && d.Layer < 32) distances[static_cast<std::size_t>(d.Layer)] = Bias * d.Distance;
    }
    distances_ = distances;
    if (auto* camera = GetComponent<engine::Camera>()) camera->layerCullDistances = distances;
}

void CommonPlayerSetting::Awake() {
    engine::Application::SetTargetFrameRate(static_cast<float>(targetFrameRate));
    if (neverSleep) engine::Screen::SetNeverSleep(true);
}

void LoadTemplatesOnCreate::Awake() {
    engine::Transform* parent = _asParent ? transform() : nullptr;
    for (const auto& t : Templates) {
        if (t) t->Instantiate(parent);
    }
    engine::Template::RegisterLoader();
    for (const std::string& path : TemplatesInRes) {
        auto t = VornPlugin::Update::UResources::Load<engine::Template>(path);
        if (!t) throw std::runtime_error("LoadTemplatesOnCreate: no template " + path);
        t->Instantiate(parent);
    }
}

void DestroyOnCreate::Awake() { engine::Object::Destroy(gameObject()); }

void StaticBatchThis::Start() {
    // The renderer already draws runs of triangles that share a texture and material as one
    // batch every frame, so there is no mesh to combine ahead of time. What is left to do once
    // is to build the meshes below this object now, so the first frame draws them as they stand.
    for (engine::Graphic* g : gameObject()->GetComponentsInChildren<engine::Graphic>()) g->GetMesh();
}

REGISTER_STRUCT(LayerCullData) {
    r.Field("Layer", &LayerCullData::Layer);
    r.Field("Distance", &LayerCullData::Distance);
}

REGISTER_COMPONENT(CameraLayerCull) { r.Field("LayerCull", &CameraLayerCull::LayerCull); }

REGISTER_COMPONENT(CommonPlayerSetting) {
    r.Field("targetFrameRate", &CommonPlayerSetting::targetFrameRate);
    r.Field("neverSleep", &CommonPlayerSetting::neverSleep);
}

REGISTER_COMPONENT(LoadTemplatesOnCreate) {
    r.Field("_asParent", &LoadTemplatesOnCreate::_asParent);
    r.Field("Templates", &LoadTemplatesOnCreate::Templates);
    r.Field("TemplatesInRes", &LoadTemplatesOnCreate::TemplatesInRes);
}

REGISTER_COMPONENT(DestroyOnCreate) {}

REGISTER_COMPONENT(StaticBatchThis) {}
