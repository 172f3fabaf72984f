#include "services/rpc/RPCRouter.h"

#include <stdexcept>
#include <utility>

namespace VornPlugin::RPC {

void RPCRouter::Register(const std::string& module, const std::string& method, OnRPCReq cb) {
    rpcMap[module][method] = std::move(cb);
}

void RPCRouter::Register(const std::string& action, OnRPCReq cb) {
    std::vector<std::string> parts = Split(action);
    if (parts.size() != 2) throw std::invalid_argument("RPC action should be Module.Method");
    Register(parts[0], parts[1], std::move(cb));
}

OnRPCReq RPCRouter::Get(const std::string& action) const {
    std::vector<std::string> parts = Split(action);
    if (parts.size() != 2) return nullptr;
    auto module = rpcMap.find(parts[0]);
    if (module == rpcMap.end()) return nullptr;
    auto method = module->second.find(parts[1]);
    return method == module->second.end() ? nullptr : method->second;
}

void RPCRouter::Remove(const std::string& module) { rpcMap.erase(module); }

void RPCRouter::Remove(const std::string& module, const std::string& method) {
    auto found = rpcMap.find(module);
    if (found != rpcMap.end()) found->second.erase(method);
}

void RPCRouter::RemoveAll() { rpcMap.clear(); }

std::vector<std::string> RPCRouter::Split(const std::string& action) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = action.find('.', start);
        parts.push_back(action.substr(start, dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

} // namespace VornPlugin::RPC
