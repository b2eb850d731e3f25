/*
 * Stores native requests of all three call forms in one ordered list, so a test can check how
 * often an action was sent and with what parameter, queries included.
 */
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/native/INativeHost.h"

namespace apptest {

// A native host that records every request and answers queries from a table.
struct NativeRecorder : NORVA::INativeHost {
    std::vector<std::pair<int, std::string>> calls;
    std::map<int, std::string> answers;

    void CallAction_Void(int action, const std::string& param) override { calls.emplace_back(action, param); }
    std::string CallAction_Retstr(int action, const std::string& param) override {
        calls.emplace_back(action, param);
        auto it = answers.find(action);
        return it == answers.end() ? std::string() : it->second;
    }
    // Only records: no reply is produced here, so a test that needs one passes it to
    // QDUtils::Native_Callback itself.
    void CallAction_Void_Callback(int action, int /*tag*/, const std::string& param) override {
        calls.emplace_back(action, param);
    }
    int Count(int action) const {
        int n = 0;
        for (auto& c : calls) n += c.first == action;
        return n;
    }
};

}  // namespace apptest
