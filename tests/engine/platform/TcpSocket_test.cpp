/*
 * Runs the asynchronous socket calls against a local listener and checks that outcomes arrive
 * while frames are stepped, not inside the call that starts them. StepUntil drives the frames
 * until a callback has set the awaited flag. Errors that can be told from the arguments come back
 * as false at once, the others through the callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/TcpSocket.h"
#include "fixtures/EngineTest.h"
#include "fixtures/StepUntil.h"
#include "fixtures/TcpTestListener.h"

using engine::SocketError;
using engine::TcpSocket;

namespace {

class TcpSocketTest : public EngineTest {};

TEST_F(TcpSocketTest, ConnectOutcomesComeFromTheFramePoll) {
    TcpTestListener server("hello", true);
    TcpSocket socket;
    std::vector<SocketError> outcomes;
    std::string why;
    ASSERT_TRUE(socket.BeginConnect(
        "127.0.0.1", server.Port(), [&](SocketError e) { outcomes.push_back(e); }, why));
    EXPECT_TRUE(outcomes.empty());  // never inside the call
    ASSERT_TRUE(StepUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<SocketError>{SocketError::Success});

    // Three bytes are fewer than the five of "hello", so the text takes at least two receives,
    // such as "hel" and "lo".
    uint8_t buffer[3];
    std::string got;
    bool closed = false;
    // A named std::function lets the callback capture itself by reference and start the next
    // receive; buffer, got and closed must outlive the last one.
    std::function<void(SocketError, size_t)> onRead = [&](SocketError e, size_t n) {
        // Zero bytes with Success is the peer's orderly close; zero bytes with an error leaves
        // closed false.
        if (n == 0) {
            closed = e == SocketError::Success;
            return;
        }
        got.append(reinterpret_cast<char*>(buffer), n);
        socket.BeginReceive(buffer, sizeof buffer, onRead);
    };
    socket.BeginReceive(buffer, sizeof buffer, onRead);
    ASSERT_TRUE(StepUntil([&] { return closed; }));
    EXPECT_EQ(got, "hello");
}

TEST_F(TcpSocketTest, ErrorsByName) {
    TcpSocket socket;
    SocketError outcome = SocketError::Success;
    bool done = false;
    std::string why;
    ASSERT_TRUE(socket.BeginConnect(
        "127.0.0.1", TcpTestListener::UnusedPort(),
        [&](SocketError e) {
            outcome = e;
            done = true;
        },
        why));
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_STREQ(engine::SocketErrorName(outcome), "ConnectionRefused");
    EXPECT_FALSE(socket.BeginConnect("not-an-address", 1, nullptr, why));
    // A port has 16 bits, so 70000 is past the largest, 65535.
    EXPECT_FALSE(socket.BeginConnect("127.0.0.1", 70000, nullptr, why));
    EXPECT_STREQ(engine::SocketErrorName(SocketError::Success), "Success");
}

TEST_F(TcpSocketTest, ClosingDropsPendingOutcomes) {
    TcpTestListener server("", false);
    TcpSocket socket;
    bool called = false;
    std::string why;
    ASSERT_TRUE(socket.BeginConnect(
        "127.0.0.1", server.Port(), [&](SocketError) { called = true; }, why));
    socket.Close();
    // Ten frames give a pending outcome time to show up if Close had left it queued.
    engine::Player::StepFrames(10, 0.02f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(socket.IsOpen());
}

}  // namespace
