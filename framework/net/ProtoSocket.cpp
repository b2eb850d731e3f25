/*
 * Runs one TcpSocket through two independent loops: receiving starts after a successful connect
 * and re-arms itself after each read, while sending drains a queue one packet at a time. Failures
 * go through DoError to the broken callback. Completions hold weak references, so they do nothing
 * once the object is gone. The object must therefore be owned by a shared_ptr, or those references
 * are empty and no completion gets through.
 */
#include "framework/net/ProtoSocket.h"

namespace NORVA {

ProtoSocket::ProtoSocket(int sessionId) : _RecvBuffer(kRecvBufferSize), mSessionId(sessionId) {}

void ProtoSocket::DoError(const std::string& error) {
    const std::string message = "[Socket]  [SessionID:" + std::to_string(mSessionId) + "] ---- " + error;
    if (OnBrokenResult) OnBrokenResult(mSessionId, message);
}

void ProtoSocket::Connect(const std::string& ip, int port) {
    std::weak_ptr<ProtoSocket> weak = weak_from_this();
    std::string why;
    const bool started = mSocket.BeginConnect(
        ip, port,
        [weak](engine::SocketError e) {
            if (auto self = weak.lock()) self->OnConnectCompleted(e);
        },
        why);
    // A connect that cannot even start is reported as broken before this call returns, without a
    // connect result.
    if (!started) DoError("ConnectAsync Error : " + why);
}

void ProtoSocket::OnConnectCompleted(engine::SocketError error) {
    if (error != engine::SocketError::Success) {
        // A failed connect makes two reports, broken first and then a false result. The broken
        // handler may call Disconnect, which empties OnConnectResult, so that is tested
        // afterwards.
        DoError(std::string("OnConnected Error : ") + engine::SocketErrorName(error));
        if (OnConnectResult) OnConnectResult(mSessionId, false);
        return;
    }
    if (OnConnectResult) OnConnectResult(mSessionId, true);
    // The handler may have closed the socket, in which case no read may be started.
    if (mSocket.IsOpen()) StartReceive();
}

void ProtoSocket::StartReceive() {
    std::weak_ptr<ProtoSocket> weak = weak_from_this();
    mSocket.BeginReceive(_RecvBuffer.data(), _RecvBuffer.size(), [weak](engine::SocketError e, size_t n) {
        if (auto self = weak.lock()) self->OnReceiveCompleted(e, n);
    });
}

void ProtoSocket::OnReceiveCompleted(engine::SocketError error, size_t size) {
    // A read of zero bytes is how TCP shows that the peer closed its side, so it ends the loop
    // even when the error is Success.
    if (error != engine::SocketError::Success || size == 0) {
        DoError(std::string("OnReceived Error : ") + engine::SocketErrorName(error));
        return;
    }
    const auto begin = _RecvBuffer.begin();
    // The copy holds just what arrived, while _RecvBuffer keeps its full size for the next read.
    const std::vector<uint8_t> bytes(begin, begin + static_cast<std::ptrdiff_t>(size));
    if (OnReadResult) OnReadResult(mSessionId, bytes);
    if (mSocket.IsOpen()) StartReceive();
}

void ProtoSocket::Send(const uint8_t* pack, size_t size) {
    if (!mSocket.IsOpen()) {
        DoError("SendAsync Error : the socket is not open");
        return;
    }
    // The bytes are copied, so the caller's buffer is free once Send returns. Appending to a deque
    // leaves the front packet, which may be under way, in place.
    mSendQueue.emplace_back(pack, pack + size);
    if (!mSending) StartSend();
}

void ProtoSocket::StartSend() {
    if (mSendQueue.empty()) {
        mSending = false;
        return;
    }
    mSending = true;
    std::weak_ptr<ProtoSocket> weak = weak_from_this();
    mSocket.BeginSend(mSendQueue.front(), mSendOffset, [weak](engine::SocketError e, size_t n) {
        if (auto self = weak.lock()) self->OnSendCompleted(e, n);
    });
}

void ProtoSocket::OnSendCompleted(engine::SocketError error, size_t sent) {
    if (error != engine::SocketError::Success || sent == 0) {
        mSending = false;
        mSendQueue.clear();
        mSendOffset = 0;
        DoError(std::string("OnSended Error : ") + engine::SocketErrorName(error));
        return;
    }
    mSendOffset += sent;
    // For a packet of 1000 bytes with 600 sent, the offset becomes 600 and StartSend goes on from
    // there; only when it reaches 1000 is the packet removed and 1000 reported.
    const size_t whole = mSendQueue.front().size();
    if (mSendOffset < whole) {
        StartSend();  // the rest of the same packet
        return;
    }
    mSendQueue.pop_front();
    mSendOffset = 0;
    // Cleared before the callback so that a Send from the handler starts the next packet itself;
    // the test below then sees mSending set and does not start it twice.
    mSending = false;
    if (OnSendResult) OnSendResult(mSessionId, static_cast<int>(whole));
    if (!mSending && mSocket.IsOpen()) StartSend();
}

void ProtoSocket::Disconnect() {
    OnConnectResult = nullptr;
    OnBrokenResult = nullptr;
    OnReadResult = nullptr;
    OnSendResult = nullptr;
    mSocket.Close();
    mSendQueue.clear();
    mSending = false;
}

}  // namespace NORVA
