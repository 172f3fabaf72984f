// Debug aids a developer drops into a scene to look at the running game: a frame-rate label,
// readers of the clip masks, simple movers, a slider that colours its bar, and the inspector and
// gizmo markers, which only an editor reads (here they are plain types templates can carry).
// Nothing in the game's own code reaches them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Graphic;
class Image;
class Material;
class RectMask2D;
class Slider;
class Text;
} // namespace engine

namespace VornUI {

// ---- inspector markers (no behaviour at run time) ----

// Shows a field under another name, in a colour.
struct RenameAttr {
    std::string showName;
    engine::Color color = engine::Color(1, 1, 1, 1);
};
// Names of fields to watch.
struct WatchAttr {
    std::vector<std::string> ws;
};
// A field that names a resource under one of the update folders.
struct CheckResourceAttr {
    static constexpr const char* skillPath = "update/skill/";
    static constexpr const char* effectPath = "update/effect/";
    static constexpr const char* hudPath = "update/hud/";
    static constexpr const char* heroPath = "update/hero/";
    std::string path;
};
// Shows a flags enumeration as a set of checkboxes.
struct EnumFlagAttribute {};

// ---- gizmo and placeholder markers ----

class SphereGizmos : public engine::Behaviour {};
class CubeGizmos : public engine::Behaviour {};
class SampleAnimation : public engine::Behaviour {};
class ShowGizmosIcon : public engine::Behaviour {};

// Frame rate measured over real time, shown as "fps 59.94" in green (red below 30) on a label of
// its own near the lower left, sized to the screen's height.
class ShowFPS : public engine::Behaviour {
public:
    int fontSize = 16;
    float updateInterval = 0.1f;

    // The last measurement (0 until the first interval has passed).
    float fps() const { return fps_; }
    // The label's text for a frame rate: "fps " and two decimals.
    static std::string Label(float fps);
    engine::Text* label() const { return label_.Get(); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    int frames_ = 0;
    float lastTime_ = 0.0f;
    float fps_ = 0.0f;
    engine::Ref<engine::Text> label_;
};

// Keeps MaskRect at the clip rectangle of a RectMask2D (its own when Mask is not set), in the
// units of its canvas.
class DebugRectMask2D : public engine::Behaviour {
public:
    engine::Ref<engine::RectMask2D> Mask;
    engine::Rect MaskRect;
    void Update() override;
};

// What the masks do to its object's graphic. Our masks clip by rectangle and shape rather than by
// a stencil buffer, so only the material's name and the mask depth are shown: stencil_Calc counts
// the masks above the graphic up to the nearest canvas with its own sorting.
class DebugStencilInfo : public engine::Behaviour {
public:
    engine::Material* mat = nullptr;
    std::string matName;
    float stencil = 0, comp = 0, pass = 0, w = 0, r = 0;
    std::string compF, passF;
    int stencil_Calc = 0;
    void Update() override;
};

// Moves its object by speed per second, in its own space.
class Move : public engine::Behaviour {
public:
    engine::Vector3 speed{0, 0, 10};
    void Update() override;
};

// Turns its object by eulerAngle per second, on game time (timeScale) or real time.
class Rotate : public engine::Behaviour {
public:
    engine::Vector3 eulerAngle;
    bool timeScale = true;
    void Update() override;
};

// Flies its object in its own space: left/right (or A/D) along x, up/down (or W/S) along z, faster
// while left shift is held.
class CameraFly : public engine::Behaviour {
public:
    float speed = 10;
    float boostSpeed = 20;
    // -1, 0 or 1 from the keys of the "Horizontal" and "Vertical" axes.
    static float Axis(const char* name);
    void Update() override;
};

// Gives a particle renderer its materials in an editor; our engine has no particles, so it only
// carries the list.
class MulMatParticle : public engine::Behaviour {
public:
    std::vector<std::string> mats;
};

// Colours a slider's bar by its value, blending along a list of colours (red, yellow, green).
class SliderColors : public engine::Behaviour {
public:
    engine::Ref<engine::Image> target;
    std::vector<engine::Color> colors{engine::Color::red(), engine::Color::yellow(), engine::Color::green()};
    engine::Ref<engine::Slider> mSlider;

    // The colour of value v (0 to 1) along the list.
    static engine::Color ColorAt(const std::vector<engine::Color>& colors, float v);
    void Start() override;
    void OnDestroy() override;

private:
    void Apply(float value);
    std::uint64_t token_ = 0;
};

// The state of a navigation agent that arrival is judged from (our engine has no navigation mesh).
struct NavAgentState {
    float remainingDistance = 0;
    float stoppingDistance = 0;
};
struct NavmeshAgentExtension {
    // Within half a unit of where the agent stops.
    static bool IsArrive(const NavAgentState& agent) {
        return agent.remainingDistance <= agent.stoppingDistance + 0.5f;
    }
};

} // namespace VornUI
