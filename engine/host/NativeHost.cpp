#include "engine/host/NativeHost.h"

#include "engine/host/DesktopHost.h"

namespace engine {

namespace {

std::shared_ptr<NativeHost>& Installed() {
    static std::shared_ptr<NativeHost> host;
    return host;
}

} // namespace

NativeHost& NativeHost::Current() {
    auto& host = Installed();
    if (!host) host = std::make_shared<DesktopHost>();
    return *host;
}

void NativeHost::SetCurrent(std::shared_ptr<NativeHost> host) { Installed() = std::move(host); }

} // namespace engine
