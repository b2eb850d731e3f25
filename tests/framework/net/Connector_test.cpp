/*
 * These tests run a Connector against real TCP listeners on the loopback address and check what
 * its receiver is told. Connect and Send return before their outcome is known, so each test starts
 * the work, steps engine frames with StepUntil until a callback has been recorded, and then
 * compares the records. Recorder keeps every callback in its own list, which shows both what
 * arrived and what never came.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Debug.h"
#include "fixtures/EngineTest.h"
#include "fixtures/StepUntil.h"
#include "fixtures/TcpTestListener.h"
#include "framework/net/Connector.h"

using NORVA::Connector;
using NORVA::IMsgReciever;

namespace {

// Records outcomes; optionally sends from its connected handler.
class Recorder : public IMsgReciever {
public:
    void OnConnected(Connector* c, bool result) override {
        connects.push_back(result);
        if (result && !sendOnConnect.empty()) c->Send(sendOnConnect);
    }
    void OnMsgReaded(Connector*, const std::vector<uint8_t>& data) override {
        reads.push_back(data.size());
        bytes.append(data.begin(), data.end());
    }
    void OnSended(Connector*, int n) override { sent.push_back(n); }
    void OnBroken(Connector*, const std::string& e) override { broken.push_back(e); }

    std::vector<bool> connects;
    std::vector<size_t> reads;
    std::string bytes;
    std::vector<int> sent;
    std::vector<std::string> broken;
    std::vector<uint8_t> sendOnConnect;
};

class ConnectorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        connector.Initialize(&rec);
    }
    // Members are destroyed in reverse order, so the connector goes before the receiver it was
    // given a pointer to.
    Recorder rec;
    Connector connector;
};

TEST_F(ConnectorTest, SendBeforeConnectOrEmptyOnlyLogs) {
    TcpTestListener server("", false);
    // Three sends must be refused: one before Connect, one before any frame has reported the
    // connection, and an empty one on the open session.
    connector.Send({1, 2, 3});
    connector.Connect("127.0.0.1", server.Port());
    connector.Send({1, 2, 3});  // not connected yet
    ASSERT_TRUE(StepUntil([&] { return !rec.connects.empty(); }));
    connector.Send({});
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, Connector::kCannotSendMessage), 3);
    // Extra frames give a wrongly accepted send time to show up; without them the two checks below
    // would pass too early.
    engine::Player::StepFrames(5, 0.02f);
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_EQ(server.Received(), "");
}

TEST_F(ConnectorTest, RefusedAndBadAddresses) {
    connector.Connect("127.0.0.1", TcpTestListener::UnusedPort());
    ASSERT_TRUE(StepUntil([&] { return !rec.connects.empty(); }));
    EXPECT_EQ(rec.connects, std::vector<bool>{false});
    ASSERT_EQ(rec.broken.size(), 1u);
    EXPECT_EQ(rec.broken[0], "[Socket]  [SessionID:1] ---- OnConnected Error : ConnectionRefused");
    EXPECT_FALSE(connector.IsConnected());
    // This failure is reported inside Connect itself, so no frame is stepped before the check. The
    // failed attempt still uses up a session number.
    connector.Connect("localhost", 80);  // numeric addresses only
    ASSERT_EQ(rec.broken.size(), 2u);
    EXPECT_EQ(rec.broken[1].rfind("[Socket]  [SessionID:2] ---- ConnectAsync Error : ", 0), 0u);
}

TEST_F(ConnectorTest, AServerClosingAtOnceBreaksTheSession) {
    TcpTestListener server("", true);
    connector.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(StepUntil([&] { return !rec.broken.empty(); }));
    EXPECT_EQ(rec.connects, std::vector<bool>{true});
    // An orderly close by the peer is reported as a receive error whose code is Success, after the
    // connection itself was reported as made.
    EXPECT_EQ(rec.broken, std::vector<std::string>{"[Socket]  [SessionID:1] ---- OnReceived Error : Success"});
    EXPECT_FALSE(connector.IsConnected());
    EXPECT_EQ(engine::Debug::CountContaining(engine::LogLevel::Error, "OnReceived Error : Success"), 1);
}

TEST_F(ConnectorTest, ALongStreamArrivesInOrderInBoundedReads) {
    std::string stream(100000, '\0');
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 256
    // is 1, so swapped or lost blocks show.
    for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<char>(i * 7 + i / 251);
    TcpTestListener server(stream, true);
    connector.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(StepUntil([&] { return !rec.broken.empty(); }));
    EXPECT_TRUE(rec.bytes == stream);
    // 100000 bytes cannot fit in one read of at most 65536, so there must be at least two.
    EXPECT_GE(rec.reads.size(), 2u);
    for (size_t n : rec.reads) EXPECT_LE(n, 65536u);
}

TEST_F(ConnectorTest, ASecondConnectAbandonsTheFirstSession) {
    // The first server closes at once and the second stays open, so any broken report could only
    // come from the abandoned session.
    TcpTestListener first("", true), second("", false);
    connector.Connect("127.0.0.1", first.Port());
    connector.Connect("127.0.0.1", second.Port());
    ASSERT_TRUE(StepUntil([&] { return !rec.connects.empty(); }));
    engine::Player::StepFrames(20, 0.02f);
    EXPECT_EQ(rec.connects, std::vector<bool>{true});
    EXPECT_TRUE(rec.broken.empty());  // the first server's close is never heard
    EXPECT_EQ(connector.SessionId(), 2);
}

TEST_F(ConnectorTest, QuickSendsGoOutWholeAndInOrder) {
    TcpTestListener server("", false);
    std::vector<uint8_t> big(300000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i % 253);
    rec.sendOnConnect = big;  // sent from the connected handler
    connector.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(StepUntil([&] { return connector.IsConnected(); }));
    connector.Send({'e', 'n', 'd'});  // while the first is under way
    // The sent callbacks and the arrival at the server are separate events, so both are waited
    // for.
    ASSERT_TRUE(StepUntil([&] { return rec.sent.size() == 2 && server.Received().size() == big.size() + 3; }));
    // One callback per Send with its full size, however many pieces the 300000 bytes went out in.
    EXPECT_EQ(rec.sent, (std::vector<int>{300000, 3}));
    std::string expected(big.begin(), big.end());
    expected += "end";
    EXPECT_TRUE(server.Received() == expected);
}

}  // namespace
