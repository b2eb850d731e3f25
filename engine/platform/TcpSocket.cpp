/*
 * Runs non-blocking IPv4 TCP connections whose results arrive through handlers on the frame loop.
 * The Begin calls only store a request and its handler in the socket's shared state; a hook at
 * frame start polls each open socket, first for a finished connect, later for a receive and a
 * send. A handler is taken out of the state before it runs, so it serves one result and may start
 * the next operation itself. A player reset closes every registered socket.
 */
#include "engine/platform/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/core/TypeInfo.h"
#include "engine/runtime/Player.h"

namespace engine {

// Held by a shared_ptr so that PollAll can keep the state alive while a handler destroys the
// TcpSocket that owns it.
struct TcpSocket::Impl {
    int fd = -1;
    bool connecting = false;
    int connectErrno = 0;  // a connect that failed at once, reported in the next poll
    ConnectHandler onConnect;
    uint8_t* recvBuffer = nullptr;
    size_t recvCapacity = 0;
    ReceiveHandler onReceive;
    // Owned here because the bytes must last until a later poll sends them.
    std::vector<uint8_t> sendData;
    size_t sendOffset = 0;
    SendHandler onSend;

    // Pending handlers are dropped without being called. Calling it again is harmless, since the
    // descriptor is -1 after the first time.
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        connecting = false;
        connectErrno = 0;
        onConnect = nullptr;
        onReceive = nullptr;
        onSend = nullptr;
        sendData.clear();
    }
};

namespace {

// Holds weak pointers, so being listed does not keep a socket alive. The list is built on first
// use, which makes it independent of the order of static initialisation.
std::vector<std::weak_ptr<TcpSocket::Impl>>& Sockets() {
    static std::vector<std::weak_ptr<TcpSocket::Impl>> sockets;
    return sockets;
}

// Codes without a case of their own become the general SocketError.
SocketError FromErrno(int e) {
    switch (e) {
        case 0: return SocketError::Success;
        case ECONNREFUSED: return SocketError::ConnectionRefused;
        case ECONNRESET: return SocketError::ConnectionReset;
        case ECONNABORTED: return SocketError::ConnectionAborted;
        case ETIMEDOUT: return SocketError::TimedOut;
        case EHOSTUNREACH: return SocketError::HostUnreachable;
        case ENETUNREACH: return SocketError::NetworkUnreachable;
        case EADDRNOTAVAIL: return SocketError::AddressNotAvailable;
        case ENOTCONN: return SocketError::NotConnected;
        case EPIPE: return SocketError::Shutdown;
        case EINVAL: return SocketError::InvalidArgument;
        default: return SocketError::SocketError;
    }
}

// An interrupted call counts as "not yet" as well: the request stays pending and the next poll
// tries again.
bool WouldBlock(int e) { return e == EAGAIN || e == EWOULDBLOCK || e == EINTR; }

}  // namespace

const char* SocketErrorName(SocketError error) {
    switch (error) {
        case SocketError::Success: return "Success";
        case SocketError::ConnectionRefused: return "ConnectionRefused";
        case SocketError::ConnectionReset: return "ConnectionReset";
        case SocketError::ConnectionAborted: return "ConnectionAborted";
        case SocketError::TimedOut: return "TimedOut";
        case SocketError::HostUnreachable: return "HostUnreachable";
        case SocketError::NetworkUnreachable: return "NetworkUnreachable";
        case SocketError::AddressNotAvailable: return "AddressNotAvailable";
        case SocketError::NotConnected: return "NotConnected";
        case SocketError::Shutdown: return "Shutdown";
        case SocketError::InvalidArgument: return "InvalidArgument";
        case SocketError::SocketError: return "SocketError";
    }
    // Reached only for a value outside the enumeration.
    return "SocketError";
}

ENGINE_ON_LINK(TcpSocketPoll) {
    Player::AddHook(FramePhase::FrameStart, [] { TcpSocket::PollAll(); });
    Player::AddResetHandler([] { TcpSocket::CloseAll(); });
}

// Registers the state once, here; later connects on the same object reuse the entry.
TcpSocket::TcpSocket() : mImpl(std::make_shared<Impl>()) { Sockets().push_back(mImpl); }

TcpSocket::~TcpSocket() { Close(); }

bool TcpSocket::IsOpen() const { return mImpl->fd >= 0; }

void TcpSocket::Close() { mImpl->Close(); }

// False means that nothing was started: `why` holds the reason and the handler is never called.
// After true, the result comes from a poll, unless the socket is closed first.
bool TcpSocket::BeginConnect(const std::string& ip, int port, ConnectHandler onDone, std::string& why) {
    // Drops an earlier connection along with its pending handlers.
    Close();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // inet_pton takes only dotted numeric addresses, so no name lookup can block the frame.
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, ip.c_str(), &addr.sin_addr) != 1) {
        why = "'" + ip + ":" + std::to_string(port) + "' is not a numeric IPv4 address and port";
        return false;
    }
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        why = SocketErrorName(FromErrno(errno));
        return false;
    }
    // Turns off the delay that gathers small writes, so short messages leave at once.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    mImpl->fd = fd;
    mImpl->onConnect = std::move(onDone);
    mImpl->connecting = true;
    // EINPROGRESS is the normal answer of a non-blocking connect. One that succeeds at once needs
    // no special path, as the next poll finds the socket writable.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        // Reported like any other outcome: in the next poll.
        mImpl->connectErrno = errno;
    }
    return true;
}

// The buffer is not copied: it must stay valid until the handler runs or the socket is closed. A
// second call before then replaces the first request, whose handler is not called.
void TcpSocket::BeginReceive(uint8_t* buffer, size_t capacity, ReceiveHandler onDone) {
    mImpl->recvBuffer = buffer;
    mImpl->recvCapacity = capacity;
    mImpl->onReceive = std::move(onDone);
}

// Sends from `offset` on, so a caller can pass the same data again to continue after a partial
// send.
void TcpSocket::BeginSend(std::vector<uint8_t> data, size_t offset, SendHandler onDone) {
    mImpl->sendData = std::move(data);
    mImpl->sendOffset = offset;
    mImpl->onSend = std::move(onDone);
}

void TcpSocket::PollAll() {
    auto& sockets = Sockets();
    // Removes entries whose TcpSocket is gone; without this the list would grow with each socket
    // ever made.
    sockets.erase(std::remove_if(sockets.begin(), sockets.end(), [](const auto& w) { return w.expired(); }),
                  sockets.end());
    if (sockets.empty()) return;
    // Handlers may open or close sockets: walk a copy, holding each alive.
    std::vector<std::shared_ptr<Impl>> live;
    live.reserve(sockets.size());
    for (auto& w : sockets)
        if (auto s = w.lock(); s && s->fd >= 0) live.push_back(std::move(s));
    for (auto& s : live) {
        if (s->connecting) {
            // An error stored by BeginConnect skips the wait and is reported directly.
            int error = s->connectErrno;
            if (error == 0) {
                pollfd p{s->fd, POLLOUT, 0};
                // The zero timeout makes this a pure check, so a connect still under way never
                // holds up the frame.
                if (::poll(&p, 1, 0) <= 0) continue;
                // Writable only means that the attempt has ended; SO_ERROR tells whether it
                // succeeded, with 0 for success.
                socklen_t len = sizeof error;
                ::getsockopt(s->fd, SOL_SOCKET, SO_ERROR, &error, &len);
            }
            s->connecting = false;
            // Moved out and cleared before the call: the handler may close or reconnect this
            // socket, which overwrites the stored handler while this one is still running.
            ConnectHandler done = std::move(s->onConnect);
            s->onConnect = nullptr;
            if (done) done(FromErrno(error));
            continue;  // reads and writes start from the next poll
        }
        // The descriptor is tested again because a handler run earlier in this pass may have
        // closed this socket.
        if (s->fd >= 0 && s->onReceive) {
            const ssize_t n = ::recv(s->fd, s->recvBuffer, s->recvCapacity, MSG_DONTWAIT);
            if (n >= 0 || !WouldBlock(errno)) {
                const SocketError error = n >= 0 ? SocketError::Success : FromErrno(errno);
                ReceiveHandler done = std::move(s->onReceive);
                s->onReceive = nullptr;
                // Success with 0 bytes, given a buffer with room, means that the other side has
                // finished sending.
                done(error, n > 0 ? static_cast<size_t>(n) : 0);
            }
        }
        // The receive handler just above may have closed the socket, which also clears the send
        // request.
        if (s->fd >= 0 && s->onSend) {
            const size_t left = s->sendData.size() - s->sendOffset;
            // MSG_NOSIGNAL turns a write to a broken connection into EPIPE instead of a SIGPIPE,
            // which would end the process by default.
            const ssize_t n = ::send(s->fd, s->sendData.data() + s->sendOffset, left, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n >= 0 || !WouldBlock(errno)) {
                const SocketError error = n >= 0 ? SocketError::Success : FromErrno(errno);
                SendHandler done = std::move(s->onSend);
                s->onSend = nullptr;
                // Reports the bytes taken by this one call, which may be fewer than asked. With
                // 100 bytes and offset 40, 60 are offered; if 25 are taken the handler gets 25,
                // and sending the other 35 needs a new BeginSend at offset 65.
                done(error, n > 0 ? static_cast<size_t>(n) : 0);
            }
        }
    }
}

// Closes without calling any handler, so no callback from before a reset runs after it.
void TcpSocket::CloseAll() {
    for (auto& w : Sockets())
        if (auto s = w.lock()) s->Close();
    Sockets().clear();
}

}  // namespace engine
