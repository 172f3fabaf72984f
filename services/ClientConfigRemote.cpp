#include "services/ClientConfigRemote.h"

#include "services/VornGameCenter.h"

#include "game/ClientConfig.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ClientConfigRemote {

namespace {

using VornPlugin::VornGameCenter::VornGameCenter;

const ClientConfig* linked = nullptr;
std::uint64_t token = 0;

} // namespace

void Attach(ClientConfig& config) {
    if (linked) Detach(*linked);
    ClientConfig::BackEndCheckUpdateURL = [] { return std::optional<std::string>(VornGameCenter::CheckUpdateURL()); };
    ClientConfig::BackEndFeedbackURL = [] { return std::optional<std::string>(VornGameCenter::FeedBackURL()); };
    token = VornGameCenter::OnConfigInited.Add(
        [&config](const VornPlugin::Data::Json::JObjectPtr& remote) { config.OnConfigInited(remote); });
    linked = &config;
}

void Detach(const ClientConfig& config) {
    if (linked != &config) return;
    VornGameCenter::OnConfigInited.Remove(token);
    token = 0;
    linked = nullptr;
}

} // namespace ClientConfigRemote
