#include "services/rpc/WsClient.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/security/AESUtil.h"

#include <cmath>
#include <exception>
#include <utility>

namespace VornPlugin::RPC {

using Data::Json::JObject;
using Data::Json::JObjectPtr;
using Data::Json::JsonException;
using Data::Json::JTokenPtr;
using engine::Log;

namespace {

std::string Text(const JTokenPtr& node) { return node ? node->ToString() : "null"; }

std::string Text(const std::optional<std::string>& text) { return text ? *text : "null"; }

long long Milliseconds(double seconds) { return static_cast<long long>(std::floor(seconds * 1000.0)); }

} // namespace

WsClient* WsClient::Create() { return engine::GameObject::Create("WsClient")->AddComponent<WsClient>(); }

void WsClient::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

double WsClient::Now() { return engine::Time::realtimeSinceStartup(); }

bool WsClient::IsConnected() const { return socket && socket->IsOpen(); }

// ---- sending ----

RPCReqPtr WsClient::NewReq(const std::string& action, JObjectPtr param, OnRPCResp cb) {
    auto req = std::make_shared<RPCReq>(++nowReqID, action, std::move(param));
    req->OnResp = std::move(cb);
    return req;
}

void WsClient::Req(const std::string& action, JObjectPtr param, OnRPCResp cb) {
    reqQueue.push_back(NewReq(action, std::move(param), std::move(cb)));
    CheckToSend();
}

void WsClient::Push(const std::string& action, JObjectPtr param) {
    reqQueue.push_back(NewReq(action, std::move(param), nullptr));
    CheckToSend();
}

void WsClient::ReqNow(const std::string& action, JObjectPtr param, OnRPCResp cb) {
    Send(NewReq(action, std::move(param), std::move(cb)));
}

void WsClient::PushNow(const std::string& action, JObjectPtr param) { Send(NewReq(action, std::move(param), nullptr)); }

void WsClient::CheckToSend() {
    while (sendingReq.empty() && !reqQueue.empty()) {
        RPCReqPtr next = reqQueue.front();
        reqQueue.pop_front();
        Send(next);
        if (next->NeedResp()) return;
    }
}

void WsClient::Send(const RPCReqPtr& req) {
    if (req->NeedResp()) {
        req->StartTime = Now();
        sendingReq[req->ID] = req;
    }
    if (IsConnected()) {
        if (WriteLog && !req->NeedResp()) Log::Info("[WS] >> " + req->Action + " P:" + Text(req->Param));
        SendJson(req->ToJson());
    } else {
        FailReq(req, ERR_OFFLINE);
        Connect();
    }
}

void WsClient::SendJson(const JObjectPtr& data) {
    if (!IsConnected() || !data) return;
    std::string text = data->ToString();
    if (Encrypted()) {
        try {
            text = Security::AESUtil::Encrypt(text, EncryptKey, EncryptIV);
        } catch (const std::exception& e) {
            Log::Error(std::string("[WS] 数据加密失败：") + e.what());
            return;
        }
    }
    socket->Send(std::move(text));
}

void WsClient::SendPing() {
    auto ping = std::make_shared<JObject>();
    ping->Add("T", "Ping");
    ping->Add("P", static_cast<int64_t>(Milliseconds(Now())));
    SendJson(ping);
}

// ---- responses ----

void WsClient::FailReq(const RPCReqPtr& req, const std::string& error) {
    RPCResp resp(req, error, nullptr);
    resp.IsNetErr = true;
    InvokeResp(resp);
}

void WsClient::InvokeResp(const RPCResp& resp) {
    const RPCReqPtr& req = resp.Req;
    if (!req) return;
    sendingReq.erase(req->ID);
    if (!req->OnResp) return;
    if (WriteLog) {
        std::string line =
            "[WS] >> " + req->Action + " P:" + Text(req->Param) + " -> E:" + Text(resp.Error) + " R:" + Text(resp.Ret);
        Log::Write(resp.Error ? engine::LogLevel::Error : engine::LogLevel::Info, line);
    }
    try {
        req->OnResp(resp);
    } catch (const std::exception& e) {
        Log::Exception(std::string("RPC回调发生异常") + e.what());
    }
    CheckToSend();
}

// ---- the socket's events, run from the queue ----

void WsClient::Enqueue(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(actionMutex);
    actionQueue.push_back(std::move(work));
}

void WsClient::RunQueued() {
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard<std::mutex> lock(actionMutex);
            if (actionQueue.empty()) return;
            work = std::move(actionQueue.front());
            actionQueue.pop_front();
        }
        work();
    }
}

void WsClient::HandleOpened() {
    if (WriteLog) Log::Info("[WS] 已连接到服务器");
    connTry = 0;
    OnConnected.Invoke();
}

void WsClient::HandleMessage(const std::string& frame) {
    lastRecv = Now();
    std::string text = frame;
    if (Encrypted()) {
        try {
            text = Security::AESUtil::Decrypt(frame, EncryptKey, EncryptIV);
        } catch (const std::exception& e) {
            // The frame's text is not logged: it may be a peer's enciphered data.
            Log::Error("[WS] 收到无法解密的数据（" + std::to_string(frame.size()) + " 字节）：" + e.what());
            return;
        }
    }
    try {
        JObjectPtr json = JObject::Parse(text);
        if (!json) throw JsonException("not a JSON object");
        HandleFrame(json);
    } catch (const JsonException& e) {
        Log::Error("[WS] 收到数据格式异常：" + text + "\n" + e.what());
    }
}

void WsClient::HandleFrame(const JObjectPtr& frame) {
    std::string type = frame->Item("T")->AsString();
    if (type == "Ping") {
        auto pong = std::make_shared<JObject>();
        pong->Add("T", "Pong");
        pong->Add("P", frame->Item("P"));
        SendJson(pong);
    } else if (type == "Pong") {
        Ping = static_cast<int>(Milliseconds(Now()) - frame->Item("P")->AsLong());
    } else if (type == "Req" || type == "Push") {
        HandleIncomingReq(frame, type == "Push");
    } else if (type == "Resp") {
        int id = frame->Item("ID")->AsInt();
        auto found = sendingReq.find(id);
        if (found == sendingReq.end()) {
            Log::Error("收到未知请求ID " + std::to_string(id) + " 的回复");
            return;
        }
        InvokeResp(RPCResp(found->second, frame));
    } else if (type == "Kill") {
        std::string reason = frame->Item("R")->OptString();
        if (WriteLog) Log::Info("服务器要求断开连接：" + reason);
        OnServerKill.Invoke(reason);
        Close();
    }
}

void WsClient::HandleIncomingReq(const JObjectPtr& frame, bool push) {
    auto req = std::make_shared<RPCReq>(frame);
    if (!push) {
        // The handler may answer after this client is gone.
        engine::Ref<WsClient> self(this);
        req->OnResp = [self](const RPCResp& resp) {
            if (WsClient* client = self.Get()) client->Respond(resp);
        };
    } else if (WriteLog) {
        Log::Info("[WS] << " + req->Action + " P:" + Text(req->Param));
    }
    OnRPCReq handler = Router.Get(req->Action);
    if (!handler) {
        req->Ret("RPC请求不支持", nullptr);
        return;
    }
    try {
        handler(req);
    } catch (const std::exception& e) {
        Log::Exception(std::string("RPC处理发生异常") + e.what());
    }
}

void WsClient::Respond(const RPCResp& resp) {
    if (WriteLog && resp.Req) {
        std::string line = "[WS] << " + resp.Req->Action + " P:" + Text(resp.Req->Param) + " -> E:" + Text(resp.Error) +
                           " R:" + Text(resp.Ret);
        Log::Write(resp.Error ? engine::LogLevel::Error : engine::LogLevel::Info, line);
    }
    SendJson(RPCResp(resp).ToJson());
}

void WsClient::HandleClosed(const std::shared_ptr<engine::WebSocket>& which) {
    if (WriteLog) Log::Info(lastRecv > 0 ? "[WS] 连接已断开" : "[WS] 连接失败");
    lastPing = 0;
    lastRecv = 0;
    if (which && socket == which) {
        closing.push_back(socket);
        socket.reset();
    }
    std::map<int, RPCReqPtr> waiting = sendingReq;
    for (auto& [id, req] : waiting) FailReq(req, ERR_OFFLINE);
    OnClosed.Invoke();
    if (enabled() && AutoReconnect) {
        reconnectAt = Now() + (connTry < Timings.ReconTry ? Timings.ReconInterval : Timings.ReconInterval2);
    }
}

// ---- the connection ----

void WsClient::Connect() {
    if (socket) return;
    reconnectAt = -1;
    if (URL.empty() || !engine::WebSocketUrl::Parse(URL)) {
        Log::Error("[WS] URL错误:" + URL);
        SetEnabled(false);
        return;
    }
    ++connTry;
    if (!enabled()) SetEnabled(true);
    auto created = std::make_shared<engine::WebSocket>(URL);
    std::weak_ptr<engine::WebSocket> weak = created;
    created->SetHandlers([this] { Enqueue([this] { HandleOpened(); }); },
                         [this](const std::string& text) { Enqueue([this, text] { HandleMessage(text); }); },
                         [this, weak](const std::string&) { Enqueue([this, weak] { HandleClosed(weak.lock()); }); });
    socket = created;
    socket->Open();
}

void WsClient::Close() {
    if (!socket) return;
    socket->ClearHandlers();
    socket->Close();
    closing.push_back(socket);
    socket.reset();
    Enqueue([this] { HandleClosed(nullptr); });
}

// ---- the frame ----

void WsClient::Update() {
    RunQueued();
    std::erase_if(closing, [](const std::shared_ptr<engine::WebSocket>& s) { return s->IsFinished(); });
    double now = Now();
    if (IsConnected()) {
        if (lastRecv > 0 && now - lastRecv >= Timings.PingTimeout) {
            Log::Error("[WS] 心跳超时，连接断开");
            Close();
            return;
        }
        if (AutoPing && now - lastPing >= Timings.PingInterval) {
            lastPing = now;
            SendPing();
        }
        std::vector<RPCReqPtr> late;
        for (auto& [id, req] : sendingReq) {
            if (now - req->StartTime >= Timings.ReqTimeout) late.push_back(req);
        }
        for (auto& req : late) FailReq(req, ERR_TIMEOUT);
    }
    if (reconnectAt >= 0 && now >= reconnectAt) Connect();
}

void WsClient::OnDisable() {
    reconnectAt = -1;
    connTry = 0;
    Close(); // its handling runs when the client is enabled again
}

void WsClient::OnDestroy() {
    Close();
    std::lock_guard<std::mutex> lock(actionMutex);
    actionQueue.clear();
}

REGISTER_COMPONENT(WsClient) {
    r.Base<engine::Behaviour>();
    r.Field("URL", &WsClient::URL);
    r.Field("EncryptKey", &WsClient::EncryptKey);
    r.Field("EncryptIV", &WsClient::EncryptIV);
    r.Field("AutoReconnect", &WsClient::AutoReconnect);
    r.Field("AutoPing", &WsClient::AutoPing);
    r.Field("WriteLog", &WsClient::WriteLog);
}

} // namespace VornPlugin::RPC
