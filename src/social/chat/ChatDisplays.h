#pragma once

#include "engine/chat/ChatClient.h"
#include "engine/ui/Values.h"
#include "social/Prelude.h"
#include "sync/syncvars/GenericVar.h"

namespace engine::ui {
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

namespace Orvane {

/// The chat button: shows whether the chat is open, opens and closes it, and is only there while the chat is
/// connected. Its label names what a press will do.
class ChatNotificationDisplay : public Component, public ChatListener {
public:
    static void Describe(Type<ChatNotificationDisplay>& type);

    void UpdateDisplayExternal();
    void UpdateDisplay();
    void Init();
    void OnToggleButton(bool state);
    void OnChatConnected(bool isConnected);
    void OnConnected() override { OnChatConnected(true); }
    void OnDisconnected() override { OnChatConnected(false); }

    // It listens to no chat client; these are here for whoever wires one to it.
    void DebugReturn(ChatDebugLevel, const std::string&) override { NotImplemented(); }
    void OnChatStateChange(ChatState) override { NotImplemented(); }
    void OnGetMessages(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&) override {
        Log::Info("### ChatNotificationDisplay OnMessage");
    }
    void OnPrivateMessage(const std::string&, const std::string&, const std::string&) override {
        Log::Info("### ChatNotificationDisplay OnPrivateMessage");
    }
    void OnSubscribed(const std::vector<std::string>&, const std::vector<bool>&) override { NotImplemented(); }
    void OnUnsubscribed(const std::vector<std::string>&) override { NotImplemented(); }
    void OnStatusUpdate(const std::string&, int, bool, const std::string&) override { NotImplemented(); }
    void OnUserSubscribed(const std::string&, const std::string&) override { NotImplemented(); }
    void OnUserUnsubscribed(const std::string&, const std::string&) override { NotImplemented(); }

    Ref<ui::Toggle> toggleButton;
    Ref<ui::Image> activeIcon, inactiveIcon;
    Ref<ui::Text> label;
    ui::Phrase activeText, inactiveText;

private:
    void OnStart() override;
    void OnDestroy() override;
    [[noreturn]] static void NotImplemented() { throw Error("ChatNotificationDisplay does not handle this call"); }
};

/// The online and offline icons of the session connection.
class ConnectionStateDisplay : public Component {
public:
    static void Describe(Type<ConnectionStateDisplay>& type);

    void ToggleImage(bool isOnline);
    void UpdateDisplay();

    Ref<SceneObject> onlineParent, offlineParent;

private:
    void OnStart() override;
    void OnEnable() override { UpdateDisplay(); }
    void OnDestroy() override;
};

/// An icon coloured by a shared flag, or by a value given directly.
class BoolVarToggleDisplay : public Component {
public:
    static void Describe(Type<BoolVarToggleDisplay>& type);

    void UpdateDisplay(bool isActive);
    void OnValueChanged(bool value) { UpdateDisplay(value); }

    Shared<BoolVar> boolVar;
    Ref<ui::Image> icon;
    Color activeColor{0, 1, 0, 0.9f};
    Color inActiveColor{0, 0.3f, 0, 0.9f};

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};

/// The menu's online and offline toggles, set once from the configuration.
class SetOnlineOfflineToggleGroup : public Component {
public:
    static void Describe(Type<SetOnlineOfflineToggleGroup>& type);

    Ref<ui::Toggle> toggleOffline, toggleOnline;
    Ref<SceneObject> seminarButton, sessionList;

private:
    void OnStart() override;
};

}  // namespace Orvane
