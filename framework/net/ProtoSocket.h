#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/TcpSocket.h"

namespace NORVA {

// One TCP connection's asynchronous connect, send and receive, each outcome
// reported through a callback with the session number. Outcomes arrive on the
// main thread (the engine polls sockets once a frame). Bytes pass as they
// come: one read is not one message. Sends are queued and go out whole, in
// order; the sent count reported is the whole packet's.
class ProtoSocket : public std::enable_shared_from_this<ProtoSocket> {
public:
    using EventConnectCallBack = std::function<void(int sid, bool result)>;
    using EventBrokenCallBack = std::function<void(int sid, const std::string& e)>;
    using EventReadCallBack = std::function<void(int sid, const std::vector<uint8_t>& data)>;
    using EventSendCallBack = std::function<void(int sid, int bytesSent)>;

    static constexpr size_t kRecvBufferSize = 65536;

    explicit ProtoSocket(int sessionId);
    ProtoSocket(const ProtoSocket&) = delete;
    ProtoSocket& operator=(const ProtoSocket&) = delete;

    void Connect(const std::string& ip, int port);
    void Send(const uint8_t* pack, size_t size);
    // Clears the callbacks and closes the socket: nothing more is reported.
    void Disconnect();

    int SessionId() const { return mSessionId; }

    EventConnectCallBack OnConnectResult;
    EventBrokenCallBack OnBrokenResult;
    EventReadCallBack OnReadResult;
    EventSendCallBack OnSendResult;

private:
    void DoError(const std::string& error);
    void StartReceive();
    void StartSend();
    void OnConnectCompleted(engine::SocketError error);
    void OnReceiveCompleted(engine::SocketError error, size_t size);
    void OnSendCompleted(engine::SocketError error, size_t sent);

    std::vector<uint8_t> _RecvBuffer;
    engine::TcpSocket mSocket;
    int mSessionId;
    std::deque<std::vector<uint8_t>> mSendQueue;  // the front one is under way
    size_t mSendOffset = 0;
    bool mSending = false;
};

}  // namespace NORVA
