// WsClient: the client of the JSON remote-procedure protocol over one WebSocket. It sends requests
// (answered) and pushes (not), matches responses by id, answers the peer's requests through Router,
// keeps the link alive with pings, fails requests that take too long and reconnects after a loss.
// Frames are AES text when both EncryptKey and EncryptIV are set. Everything runs on the main thread:
// the socket's events are queued and handled in Update.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/net/WebSocket.h"
#include "services/rpc/RPCEvent.h"
#include "services/rpc/RPCReq.h"
#include "services/rpc/RPCRouter.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VornPlugin::RPC {

// The client's clock, in seconds (attempts for ReconTry); tests shorten it.
struct WsClientTimings {
    float PingInterval = 1.0f;
    float PingTimeout = 30.0f;
    float ReqTimeout = 30.0f;
    float ReconInterval = 1.0f;
    int ReconTry = 30;
    float ReconInterval2 = 30.0f;
};

class WsClient : public engine::Behaviour {
public:
    static constexpr float PING_INTERVAL = 1.0f;
    static constexpr float PING_TIMEOUT = 30.0f;
    static constexpr float REQ_TIMEOUT = 30.0f;
    static constexpr float RECON_INTERVAL = 1.0f;
    static constexpr int RECON_TRY = 30;
    static constexpr float RECON_INTERVAL2 = 30.0f;
    static inline const std::string ERR_OFFLINE = "与服务器的连接已断开";
    static inline const std::string ERR_TIMEOUT = "请求超时";

    // A new object "WsClient" with the component, kept across scene loads.
    static WsClient* Create();

    // Settings. ws:// or wss:// (wss:// verifies the server's certificate).
    std::string URL;
    // AES key (16, 24 or 32 bytes) and vector (16 bytes); frames are enciphered only when both are set.
    std::string EncryptKey;
    std::string EncryptIV;
    bool AutoReconnect = true;
    bool AutoPing = true;
    bool WriteLog = false;
    WsClientTimings Timings;

    RPCRouter Router;
    RPCEvent<> OnConnected;
    RPCEvent<> OnClosed;
    RPCEvent<const std::string&> OnServerKill;
    // The last measured round trip, milliseconds.
    int Ping = 0;

    void Connect();
    void Close();
    // A socket exists and is open.
    bool IsConnected() const;

    // Queued: requests go out one at a time, each after the previous one's response; pushes between
    // them go out at once.
    void Req(const std::string& action, Data::Json::JObjectPtr param, OnRPCResp cb);
    void Push(const std::string& action, Data::Json::JObjectPtr param);
    // At once, whatever is in flight.
    void ReqNow(const std::string& action, Data::Json::JObjectPtr param, OnRPCResp cb);
    void PushNow(const std::string& action, Data::Json::JObjectPtr param);
    // One frame, when the socket is open (nothing otherwise).
    void SendJson(const Data::Json::JObjectPtr& data);
    void SendPing();

    // Connection attempts since the last successful open.
    int ConnTry() const { return connTry; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    RPCReqPtr NewReq(const std::string& action, Data::Json::JObjectPtr param, OnRPCResp cb);
    void CheckToSend();
    void Send(const RPCReqPtr& req);
    void InvokeResp(const RPCResp& resp);
    void FailReq(const RPCReqPtr& req, const std::string& error);
    void Enqueue(std::function<void()> work);
    void RunQueued();
    void HandleOpened();
    void HandleMessage(const std::string& frame);
    void HandleFrame(const Data::Json::JObjectPtr& frame);
    void HandleIncomingReq(const Data::Json::JObjectPtr& frame, bool push);
    void HandleClosed(const std::shared_ptr<engine::WebSocket>& which);
    void Respond(const RPCResp& resp);
    bool Encrypted() const { return !EncryptKey.empty() && !EncryptIV.empty(); }
    static double Now();

    std::mutex actionMutex;
    std::deque<std::function<void()>> actionQueue;
    std::deque<RPCReqPtr> reqQueue;
    std::map<int, RPCReqPtr> sendingReq;
    std::shared_ptr<engine::WebSocket> socket;
    // Sockets still finishing their close; dropped once their thread has ended.
    std::vector<std::shared_ptr<engine::WebSocket>> closing;
    int nowReqID = 0;
    int connTry = 0;
    double lastPing = 0.0;
    double lastRecv = 0.0;
    double reconnectAt = -1.0; // real time of a scheduled Connect; negative: none
};

} // namespace VornPlugin::RPC
