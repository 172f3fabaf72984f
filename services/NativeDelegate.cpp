#include "services/NativeDelegate.h"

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
        if (handler) handler(data);
}

void NativeDelegate::RegisterEvent(const std::string& name, Callback handler) {
    if (handler) evtList[name].push_back(std::move(handler));
}
