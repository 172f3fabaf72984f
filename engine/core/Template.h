// Template: a tree of objects stored as JSON under the resources (screens, dialogs, list items,
// scenes), built into live objects with Instantiate; also copies of live objects (Clone).
//
// Format: one object, recursively:
//   { "name": "Dialog",                    object name (default "GameObject")
//     "active": true,                       active flag (default true)
//     "layer": 5,                           optional
//     "transform": "RectTransform",         optional transform kind; a "rect" member implies it
//     "rect": { ... },                      handed to the transform's ApplyTemplate (UI layout)
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z]
//                                           local placement, all optional
//     "components": [ { "type": "Image", "enabled": true,
//                       "fields": { "color": "#FFFFFFFF", "sprite": "UI/Atlas/Icon",
//                                   "target": "Content/Button" } } ],
//     "children": [ { ...object... } ] }
// A child may instead be { "template": "UI/Item", "name": ..., "active": ..., "position": ...,
// "rect": ... }: that template built in place, renamed, hidden or placed as the entry says; paths
// inside it start at its own root, while the outer template reaches into it by names.
// References to objects and components are paths of names from the template root ("" or "."
// is the root itself); a component reference takes the first component of the field's type on
// that object. References resolve after the whole tree is built, and every field is set before
// the first Awake of the tree, which still runs inside Instantiate.
// Errors in a template (unknown types or fields, bad values, missing paths) are logged one line
// each and skipped; a template that is not JSON gives nothing.
#pragma once

#include "foundation/json/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    explicit Template(VornPlugin::Data::Json::JObjectPtr root, std::string path = {});

    // The template at a resource path ("UI/Menu/GameBoard"), parsed once and cached with the
    // resources; null when missing (quietly: the caller says what it wanted) or not a JSON
    // object (logged).
    static std::shared_ptr<Template> Load(const std::string& path);
    // Builds a template under `parent` (a root when null), keeping the template's local placement.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    static GameObject* Instantiate(const VornPlugin::Data::Json::JObject& json, Transform* parent = nullptr);
    GameObject* Instantiate(Transform* parent = nullptr) const;

    // Every problem the template would log when built (unknown types, fields, kinds, bad values,
    // missing paths and nested templates), found by building it under an inactive holder so no
    // component wakes; empty when it is clean.
    static std::vector<std::string> Check(const VornPlugin::Data::Json::JObject& json);

    // A scene file: { "name": "Menu", "objects": [ {...object...}, ... ] }, each object built as a
    // root; paths in a scene start with a root's name ("Canvas/Panel/Button").
    static std::vector<GameObject*> InstantiateScene(const VornPlugin::Data::Json::JObject& json);

    // Copies a live object with its subtree: registered components with their registered fields;
    // references into the copied tree point at the copies. Keeps the local placement under the
    // new parent unless worldPositionStays.
    static GameObject* Clone(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);

    const std::string& path() const { return path_; }
    const VornPlugin::Data::Json::JObjectPtr& json() const { return root_; }
    // Name of the template's root object.
    std::string RootName() const;

    // Makes Resources::Load<Template> work (called on first use; safe to call again).
    static void RegisterLoader();

private:
    VornPlugin::Data::Json::JObjectPtr root_;
    std::string path_;
};

} // namespace engine
