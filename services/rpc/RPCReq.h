// RPCReq and RPCResp: one request of the JSON remote-procedure protocol (either side's) and its
// answer, with the callback types the client and its handler table use.
#pragma once

#include "foundation/json/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace VornPlugin::RPC {

class RPCReq;
class RPCResp;
using RPCReqPtr = std::shared_ptr<RPCReq>;
// A handler of the peer's request; it answers through the request's Ret, now or later.
using OnRPCReq = std::function<void(const RPCReqPtr&)>;
// The callback of a request that awaits a response.
using OnRPCResp = std::function<void(const RPCResp&)>;

class RPCReq : public Data::Json::IToJson, public std::enable_shared_from_this<RPCReq> {
public:
    RPCReq(int id, std::string action, Data::Json::JObjectPtr param);
    // From an incoming "Req" or "Push" frame: "ID" (int) and "A" (text) are required (JsonException
    // otherwise); "P" as an object, an empty one when absent.
    explicit RPCReq(const Data::Json::JObjectPtr& frame);

    int ID = 0;
    std::string Action;
    Data::Json::JObjectPtr Param; // null: no parameters
    OnRPCResp OnResp;             // null for a push
    double StartTime = 0.0;       // real seconds when sent

    // {"T": "Req" or "Push", "ID", "A", "P" when there are parameters}.
    Data::Json::JObjectPtr ToJson() override;
    bool NeedResp() const { return static_cast<bool>(OnResp); }

    // Answers through OnResp (nothing without it); no error means success.
    void Ret(std::optional<std::string> error, Data::Json::JTokenPtr ret);
    void RetSuccess(Data::Json::JTokenPtr ret) { Ret(std::nullopt, std::move(ret)); }
    void RetError(std::string error, Data::Json::JTokenPtr ret = nullptr) { Ret(std::move(error), std::move(ret)); }
};

class RPCResp : public Data::Json::IToJson {
public:
    RPCResp(RPCReqPtr req, std::optional<std::string> error, Data::Json::JTokenPtr ret,
            Data::Json::JObjectPtr extra = nullptr);
    // From a "Resp" frame: "E" as text (absent or null: success), "P" whatever its kind, "EX" when an object.
    RPCResp(RPCReqPtr req, const Data::Json::JObjectPtr& frame);

    RPCReqPtr Req;
    std::optional<std::string> Error; // none: success
    Data::Json::JTokenPtr Ret;        // null: no result
    Data::Json::JObjectPtr Extra;     // null: none
    bool IsNetErr = false;            // failed here (offline, time-out), not answered by the peer

    // {"T": "Resp", "ID" (with a request), "E", "P", "EX" (each when present)}.
    Data::Json::JObjectPtr ToJson() override;
    bool Success() const { return !Error.has_value(); }
};

} // namespace VornPlugin::RPC
