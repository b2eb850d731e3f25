#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/http/HttpSendPackage.h"

namespace NORVA {

using HttpHeaders = std::map<std::string, std::string>;

// Encodes request packages into bodies and fills response packages from
// text. A convertor that cannot do its work throws; the queue fails that
// request and goes on.
class IHttpDataConvertor {
public:
    virtual ~IHttpDataConvertor() = default;
    // The request body; may add entries to `header`, which is sent as the request's headers.
    virtual std::vector<uint8_t> ConvertSendNetDataToBytes(HttpSendPackage* sendPackage, HttpHeaders& header) = 0;
    virtual HttpRevPackage* FillRevNetData(HttpRevPackage* revPackage, const std::string& text,
                                           const HttpHeaders& headers) = 0;
};

}  // namespace NORVA
