#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/QDApplication.h"

namespace apptest {

// An application subclass that counts its hooks.
class CountingApp : public NORVA::QDApplication {
    ENGINE_TYPE(CountingApp, NORVA::QDApplication)
public:
    int starts = 0;
    int foreground = 0;
    int background = 0;
    int lateUpdates = 0;
    std::vector<MoreGameEvent> moreGame;

    void OnApplicationStart() override { ++starts; }
    void OnApplicationWillEnterForeground() override { ++foreground; }
    void OnApplicationDidEnterBackground() override { ++background; }
    void OnMoreGameEvent(MoreGameEvent e) override { moreGame.push_back(e); }
    void SuperLateUpdate() override { ++lateUpdates; }
};

// A component with one method callable by name, recording its arguments.
class NoticeReceiver : public engine::Behaviour {
    ENGINE_TYPE(NoticeReceiver, engine::Behaviour)
public:
    std::vector<std::string> received;
    void OnNotice(const std::string& arg) { received.push_back(arg); }
    // Not registered: never reachable by name.
    void Hidden(const std::string& arg) { received.push_back("hidden:" + arg); }
};

// Creates an application object; the settings are applied before it wakes.
inline CountingApp* MakeApp(bool sound2d = true, bool listener = true, const std::string& name = "App") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    auto* app = go->AddComponent<CountingApp>();
    app->mSound2dEnabled = sound2d;
    app->mSoundListener = listener;
    go->SetActive(true);
    return app;
}

}  // namespace apptest
