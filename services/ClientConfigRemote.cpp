/*
 * Keeps the single link in file-level state: the linked configuration and the token of its
 * subscription. Attach subscribes and installs the addresses, and Detach undoes both.
 */
#include "services/ClientConfigRemote.h"

#include "services/VornGameCenter.h"

#include "game/ClientConfig.h"
#include "game/ports/BackEnd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ClientConfigRemote {

namespace {

using VornPlugin::VornGameCenter::VornGameCenter;

const ClientConfig* linked = nullptr;
std::uint64_t token = 0;

// The update-check and feedback addresses, as the back-end client builds them.
class GameCenterAddresses : public ports::BackEnd {
public:
    std::optional<std::string> CheckUpdateURL() override { return VornGameCenter::CheckUpdateURL(); }
    std::optional<std::string> FeedBackURL() override { return VornGameCenter::FeedBackURL(); }
};
GameCenterAddresses addresses;

} // namespace

void Attach(ClientConfig& config) {
    // Linking the same configuration again also passes through here, so it is never subscribed
    // twice.
    if (linked) Detach(*linked);
    ports::Installed<ports::BackEnd>::Install(&addresses);
    // The callback holds a reference, so the configuration must be detached before it is
    // destroyed.
    token = VornGameCenter::OnConfigInited.Add(
        [&config](const VornPlugin::Data::Json::JObjectPtr& remote) { config.OnConfigInited(remote); });
    linked = &config;
}

void Detach(const ClientConfig& config) {
    if (linked != &config) return;
    // The token from Attach is the only handle for removing the subscription.
    VornGameCenter::OnConfigInited.Remove(token);
    token = 0;
    linked = nullptr;
    ports::Installed<ports::BackEnd>::Install(nullptr);
}

} // namespace ClientConfigRemote
