// RPCRouter: the handler table for the peer's requests, by module and method ("Module.Method").
#pragma once

#include "services/rpc/RPCReq.h"

#include <map>
#include <string>
#include <vector>

namespace VornPlugin::RPC {

// Marks a method of a handler class for RPCRouter::Register(module, object). The class lists its
// marked methods, private ones included, in a static member:
//   static std::vector<RPCInvokeAttribute<Shop>> RPCInvokeMethods() { return {{"Buy", &Shop::Buy}}; }
template <class T>
struct RPCInvokeAttribute {
    std::string Name;
    void (T::*Method)(const RPCReqPtr& req);
};

template <class T>
concept RPCHandlerClass = requires {
    T::RPCInvokeMethods();
};

class RPCRouter {
public:
    // Every marked method of obj's class, bound to obj, under the module and the method's name. obj
    // must outlive its registration.
    template <RPCHandlerClass T>
    void Register(const std::string& module, T& obj) {
        for (const RPCInvokeAttribute<T>& marked : T::RPCInvokeMethods()) {
            auto method = marked.Method;
            Register(module, marked.Name, [&obj, method](const RPCReqPtr& req) { (obj.*method)(req); });
        }
    }
    // Sets (or replaces) the method's handler, making the module's table when needed.
    void Register(const std::string& module, const std::string& method, OnRPCReq cb);
    // The action must split at "." into exactly two parts; std::invalid_argument
    // ("RPC action should be Module.Method") otherwise.
    void Register(const std::string& action, OnRPCReq cb);

    // The handler, or an empty one when the action is not Module.Method or has none.
    OnRPCReq Get(const std::string& action) const;

    void Remove(const std::string& module);
    void Remove(const std::string& module, const std::string& method);
    void RemoveAll();

    std::map<std::string, std::map<std::string, OnRPCReq>> rpcMap;

private:
    static std::vector<std::string> Split(const std::string& action);
};

} // namespace VornPlugin::RPC
