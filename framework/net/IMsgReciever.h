#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace NORVA {

class Connector;

// The application's side of a Connector: its outcomes, on the main thread.
class IMsgReciever {
public:
    virtual ~IMsgReciever() = default;
    virtual void OnConnected(Connector* sender, bool result) = 0;
    virtual void OnMsgReaded(Connector* sender, const std::vector<uint8_t>& data) = 0;
    virtual void OnSended(Connector* sender, int bytesSent) = 0;
    virtual void OnBroken(Connector* sender, const std::string& error) = 0;
};

}  // namespace NORVA
