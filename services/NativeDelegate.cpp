#include "services/NativeDelegate.h"

#include <algorithm>
#include <exception>

using namespace VornPlugin::Data::Json;

int NativeDelegate::WrapCallback(Callback callback) {
    if (!callback) return -1;
    cbList[++cbID] = std::move(callback);
    return cbID;
}

JObjectPtr NativeDelegate::ParseObject(const std::string& json) {
    try {
        return JObject::Parse(json);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void NativeDelegate::OnCallback(int id, const std::string& json) {
    auto it = cbList.find(id);
    if (it == cbList.end()) return;
    // Taken out before running, so a callback that makes another host call cannot disturb the table.
    Callback callback = std::move(it->second);
    cbList.erase(it);
    callback(ParseObject(json));
}

void NativeDelegate::OnEvent(const std::string& name, const std::string& json) {
    auto it = evtList.find(name);
    if (it == evtList.end()) return;
    auto handlers = it->second;
    auto data = ParseObject(json);
    for (auto& handler : handlers)
        if (handler && *handler) (*handler)(data);
}

NativeDelegate::Handler NativeDelegate::RegisterEvent(const std::string& name, Callback handler) {
    if (!handler) return nullptr;
    auto shared = std::make_shared<const Callback>(std::move(handler));
    RegisterEvent(name, shared);
    return shared;
}

void NativeDelegate::RegisterEvent(const std::string& name, const Handler& handler) {
    if (handler) evtList[name].push_back(handler);
}

void NativeDelegate::RemoveEvent(const std::string& name, const Handler& handler) {
    auto it = evtList.find(name);
    if (it == evtList.end()) return;
    auto& list = it->second;
    auto last = std::find(list.rbegin(), list.rend(), handler);
    if (last != list.rend()) list.erase(std::next(last).base());
}
