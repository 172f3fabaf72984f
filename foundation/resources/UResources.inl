// Template bodies of UResources (included by UResources.h).
#pragma once

#include "foundation/resources/ResManager.h"

#include <typeinfo>

namespace VornPlugin::Update {

template <class T>
std::shared_ptr<T> UResources::Load(const std::string& path) {
    auto found = ResManager::Ins().Load(path, typeid(T));
    if (!found.object) return nullptr;
    if (found.type != std::type_index(typeid(T)))
        throw ResourceTypeError("resource \"" + path + "\" was loaded as another type");
    return std::static_pointer_cast<T>(found.object);
}

template <class T>
void UResources::LoadAsync(const std::string& path, std::function<void(std::shared_ptr<T>)> callback) {
    ResManager::Ins().LoadAsync(path, typeid(T),
                                [path, callback = std::move(callback)](const ResManager::CachedObject& found) {
                                    if (!callback) return;
                                    if (found.object && found.type != std::type_index(typeid(T))) {
                                        // A caller that joined a load of the same path as another type gets nothing.
                                        ResManager::WarnTypeMismatch(path);
                                        callback(nullptr);
                                        return;
                                    }
                                    callback(std::static_pointer_cast<T>(found.object));
                                });
}

} // namespace VornPlugin::Update
