// ClientConfigRemote: links the client configuration's remote layer to the back-end client: the
// configuration hears every configuration the back end announces and takes the back end's update
// and feedback addresses. One configuration is linked at a time.
#pragma once

class ClientConfig;

namespace ClientConfigRemote {

// Links the configuration, replacing any linked before.
void Attach(ClientConfig& config);
// Unlinks it (nothing when another one is linked).
void Detach(const ClientConfig& config);

} // namespace ClientConfigRemote
