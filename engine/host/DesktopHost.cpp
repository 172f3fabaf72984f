#include "engine/host/DesktopHost.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/StreamingAssets.h"

#include "foundation/json/Json.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

using namespace VornPlugin::Data::Json;

void DesktopHost::SetCallback(CallbackSink onCallback, EventSink onEvent) {
    onCallback_ = std::move(onCallback);
    onEvent_ = std::move(onEvent);
}

std::string DesktopHost::InitAnswer() {
    std::string text;
    std::string source;
    const auto persistent = Paths::PersistentDataPath() / SETTINGS_FILE;
    if (File::Exists(persistent)) {
        text = File::ReadAll(persistent).value_or("");
        source = persistent.string();
    } else {
        auto shipped = StreamingAssets::Read(SETTINGS_FILE);
        if (shipped.Ok()) {
            text = shipped.text;
            source = StreamingAssets::PathOf(SETTINGS_FILE).string();
        }
    }
    JObjectPtr settings;
    if (!source.empty()) {
        try {
            settings = JObject::Parse(text);
        } catch (const std::exception& e) {
            Log::Warning("DesktopHost: " + source + " is not valid JSON (" + e.what() + ")");
        }
        if (!settings) Log::Warning("DesktopHost: " + source + " holds no settings object; answering with defaults");
    }
    auto answer = std::make_shared<JObject>();
    JTokenPtr config = settings ? settings->Item("Config") : nullptr;
    answer->Add("Config", config && config->IsObject() ? config : JTokenPtr(std::make_shared<JObject>()));
    JTokenPtr login = settings ? settings->Item("LoginData") : nullptr;
    answer->Add("LoginData", login && login->IsObject() ? login : JTokenPtr(std::make_shared<JNull>()));
    return answer->ToString();
}

std::string DesktopHost::Call(const std::string& method, const std::vector<Arg>& args) {
    if (method == "init") {
        const int id =
            !args.empty() && std::holds_alternative<std::int32_t>(args[0]) ? std::get<std::int32_t>(args[0]) : -1;
        Answer(id, InitAnswer());
        return {};
    }
    if (method.rfind("analytics", 0) == 0) {
        RecordAnalytics(method, args);
        return {};
    }
    if (std::find(unanswered_.begin(), unanswered_.end(), method) == unanswered_.end()) {
        unanswered_.push_back(method);
        Log::Info("DesktopHost: \"" + method + "\" has no desktop answer yet");
    }
    return {};
}

void DesktopHost::RecordAnalytics(const std::string& method, const std::vector<Arg>& args) {
    auto line = std::make_shared<JObject>();
    line->Add("method", method);
    auto values = std::make_shared<JArray>();
    for (const Arg& arg : args) std::visit([&values](const auto& value) { values->Add(value); }, arg);
    // An event's parameters come as JSON object text; kept as an object they stay readable.
    if (method == "analyticsEvent" && values->Count() == 2) {
        if (auto params = JObject::OptParse(values->Item(1)->OptString(""), nullptr)) values->SetItem(1, params);
    }
    line->Add("args", values);
    const auto path = Paths::PersistentDataPath() / ANALYTICS_FILE;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << line->ToString() << '\n';
    if (!out) Log::Warning("DesktopHost: cannot append to " + path.string());
}

void DesktopHost::Answer(int callbackId, std::string json) {
    // The host layer answers from its own thread in a real build; here the answer comes on the
    // next frame through the same queue, so the game sees the same timing.
    std::weak_ptr<DesktopHost> weak = weak_from_this();
    MainThreadQueue::Post([weak, callbackId, json = std::move(json)] {
        auto self = weak.lock();
        if (self && self->onCallback_) self->onCallback_(callbackId, json);
    });
}

} // namespace engine
