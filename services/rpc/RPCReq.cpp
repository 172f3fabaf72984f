#include "services/rpc/RPCReq.h"

#include <utility>

namespace VornPlugin::RPC {

using Data::Json::JObject;
using Data::Json::JObjectPtr;
using Data::Json::JTokenPtr;

RPCReq::RPCReq(int id, std::string action, JObjectPtr param)
    : ID(id), Action(std::move(action)), Param(std::move(param)) {}

RPCReq::RPCReq(const JObjectPtr& frame)
    : ID(frame->Item("ID")->AsInt()), Action(frame->Item("A")->AsString()), Param(frame->Item("P")->OptObject()) {}

JObjectPtr RPCReq::ToJson() {
    auto json = std::make_shared<JObject>();
    json->Add("T", NeedResp() ? "Req" : "Push");
    json->Add("ID", ID);
    json->Add("A", Action);
    if (Param) json->Add("P", JTokenPtr(Param));
    return json;
}

void RPCReq::Ret(std::optional<std::string> error, JTokenPtr ret) {
    if (!OnResp) return;
    OnResp(RPCResp(weak_from_this().lock(), std::move(error), std::move(ret)));
}

RPCResp::RPCResp(RPCReqPtr req, std::optional<std::string> error, JTokenPtr ret, JObjectPtr extra)
    : Req(std::move(req)), Error(std::move(error)), Ret(std::move(ret)), Extra(std::move(extra)) {}

RPCResp::RPCResp(RPCReqPtr req, const JObjectPtr& frame) : Req(std::move(req)) {
    if (Data::Json::JToken* error = frame->Find("E"); error && error->IsValid()) {
        Error = error->IsString() ? error->AsString() : error->ToString();
    }
    if (frame->ContainsKey("P")) Ret = frame->Item("P");
    Extra = frame->Item("EX")->GetObject();
}

JObjectPtr RPCResp::ToJson() {
    auto json = std::make_shared<JObject>();
    json->Add("T", "Resp");
    if (Req) json->Add("ID", Req->ID);
    if (Error) json->Add("E", *Error);
    if (Ret) json->Add("P", Ret);
    if (Extra) json->Add("EX", JTokenPtr(Extra));
    return json;
}

} // namespace VornPlugin::RPC
