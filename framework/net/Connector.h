#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/net/IMsgReciever.h"
#include "framework/net/ProtoSocket.h"

namespace NORVA {

// The client for one TCP connection to a numeric address and port: owns a
// ProtoSocket and forwards its outcomes to an IMsgReciever. Each Connect
// starts a new session with a fresh socket; the old one is abandoned without
// a callback. No framing, no encoding, no reconnection.
class Connector {
public:
    virtual ~Connector();

    void Initialize(IMsgReciever* reciever);
    void Connect(const std::string& ip, int port);
    // Hands the bytes to the socket when connected; else logs the error line.
    void Send(const std::vector<uint8_t>& data);

    bool IsConnected() const { return mConnected; }
    int SessionId() const { return mSessionId; }

    // "[Socket] 无法发送数据，原因：未成功连接服务器 或 数据包为空！"
    static const char* const kCannotSendMessage;

protected:
    virtual void OnConnected(int sid, bool result);
    virtual void OnReaded(int sid, const std::vector<uint8_t>& data);
    virtual void OnSended(int sid, int bytesSent);
    virtual void OnBroken(int sid, const std::string& e);

private:
    IMsgReciever* _interfaceMsgReciever = nullptr;
    int mSessionId = 0;
    bool mConnected = false;
    std::shared_ptr<ProtoSocket> mClient;
};

}  // namespace NORVA
