#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Outcomes of socket operations, by name ("Success" for a clean close).
enum class SocketError {
    Success,
    ConnectionRefused,
    ConnectionReset,
    ConnectionAborted,
    TimedOut,
    HostUnreachable,
    NetworkUnreachable,
    AddressNotAvailable,
    NotConnected,
    Shutdown,
    InvalidArgument,
    SocketError,
};
const char* SocketErrorName(SocketError error);

// A non-blocking IPv4 TCP client socket. Each operation (connect, one
// receive, one send) is started here and completes in a later frame: the
// sockets are polled once a frame on the main thread, so completion handlers
// run there and never on another thread. Closing drops whatever is pending.
class TcpSocket {
public:
    using ConnectHandler = std::function<void(SocketError error)>;
    // `size` bytes arrived (0 with Success: the peer closed the connection).
    using ReceiveHandler = std::function<void(SocketError error, size_t size)>;
    // `sent` bytes of the buffer went out (possibly fewer than given).
    using SendHandler = std::function<void(SocketError error, size_t sent)>;

    TcpSocket();
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Starts a connect to a numeric IPv4 address; false (with the reason in
    // `why`) when the address is not one or no socket can be made.
    bool BeginConnect(const std::string& ip, int port, ConnectHandler onDone, std::string& why);
    // Receives into `buffer` (at most `capacity` bytes), which must outlive the operation.
    void BeginReceive(uint8_t* buffer, size_t capacity, ReceiveHandler onDone);
    // Sends from `data` (kept by the socket until the operation completes).
    void BeginSend(std::vector<uint8_t> data, size_t offset, SendHandler onDone);
    void Close();
    bool IsOpen() const;

    // Completes the operations that are ready; the frame loop calls it.
    static void PollAll();
    static void CloseAll();

    // The state of one socket (defined in the source).
    struct Impl;

private:
    std::shared_ptr<Impl> mImpl;
};

}  // namespace engine
