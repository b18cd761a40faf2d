#pragma once

#include "social/Prelude.h"
#include "sync/syncvars/GenericVar.h"

namespace engine {
class Recorder;
}

namespace Orvane::Voice {

using Common::SyncVars::BoolVar;

/// Keeps the recorder on its object silent while the user is muted, again after every room load.
class MuteRecorder : public Component {
public:
    static void Describe(Type<MuteRecorder>& type);

    void MuteBool_onValueChanged(bool value);
    void StartRecorder(const std::string& roomName);

    Shared<BoolVar> muteBool;
    Ref<Recorder> recorder;

private:
    void OnStart() override;
    void Apply();
};

/// Moves the recorder into the global group while the user has chosen to speak to everybody, and back afterwards.
class SwitchToGlobalZone : public Component {
public:
    static void Describe(Type<SwitchToGlobalZone>& type);

    Task<> UseGlobalChat(bool value);

    Ref<Recorder> recorder;
    Shared<BoolVar> useGlobalChat;
    uint8_t globalInterestGroup = 0;
    uint8_t originalInterestGroup = 1;

private:
    void OnStart() override;
};

}  // namespace Orvane::Voice
