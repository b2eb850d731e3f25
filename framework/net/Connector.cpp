/*
 * Keeps one current ProtoSocket and turns its callbacks into calls on the receiver, passing itself
 * as the sender in place of the session number. Initialize stores the receiver, Connect replaces
 * the socket, and Send works once a successful connect result has set mConnected. A broken
 * connection or a new Connect clears that flag again.
 */
#include "framework/net/Connector.h"

#include "engine/runtime/Debug.h"

namespace NORVA {

const char* const Connector::kCannotSendMessage = "[Socket] 无法发送数据，原因：未成功连接服务器 或 数据包为空！";

Connector::~Connector() {
    // The callbacks hold a bare this, and a running completion can keep the socket alive past this
    // object, so they are cleared here.
    if (mClient) mClient->Disconnect();
}

void Connector::Initialize(IMsgReciever* reciever) {
    _interfaceMsgReciever = reciever;
    mConnected = false;
}

void Connector::Connect(const std::string& ip, int port) {
    mConnected = false;
    ++mSessionId;
    // The old socket may be the one whose callback is running: it stays alive
    // until that callback returns, but reports nothing more.
    if (mClient) mClient->Disconnect();
    // Shared ownership is required: ProtoSocket hands weak references to itself to its
    // completions.
    mClient = std::make_shared<ProtoSocket>(mSessionId);
    mClient->OnConnectResult = [this](int sid, bool result) { OnConnected(sid, result); };
    mClient->OnReadResult = [this](int sid, const std::vector<uint8_t>& data) { OnReaded(sid, data); };
    mClient->OnSendResult = [this](int sid, int n) { OnSended(sid, n); };
    mClient->OnBrokenResult = [this](int sid, const std::string& e) { OnBroken(sid, e); };
    mClient->Connect(ip, port);
}

void Connector::Send(const std::vector<uint8_t>& data) {
    if (data.empty() || !mConnected || !mClient) {
        engine::Debug::LogError(kCannotSendMessage);
        return;
    }
    mClient->Send(data.data(), data.size());
}

void Connector::OnConnected(int, bool result) {
    // Set first, so that the receiver may send from its handler.
    mConnected = result;
    if (_interfaceMsgReciever) _interfaceMsgReciever->OnConnected(this, result);
}

void Connector::OnReaded(int, const std::vector<uint8_t>& data) {
    if (_interfaceMsgReciever) _interfaceMsgReciever->OnMsgReaded(this, data);
}

void Connector::OnSended(int, int bytesSent) {
    if (_interfaceMsgReciever) _interfaceMsgReciever->OnSended(this, bytesSent);
}

void Connector::OnBroken(int, const std::string& e) {
    engine::Debug::LogError(e);
    // Cleared before the receiver is told, so a Send from its handler is refused, and nothing here
    // undoes a Connect made there.
    mConnected = false;
    if (_interfaceMsgReciever) _interfaceMsgReciever->OnBroken(this, e);
}

}  // namespace NORVA
