#pragma once

#include "backend/Records.h"
#include "common/LoadMode.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "rooms/Collaborators.h"
#include "rooms/Prelude.h"

namespace Orvane {

/// Shows the back end's picture of a bundle.
struct IAssetBundlePreview {
    virtual ~IAssetBundlePreview() = default;
    virtual void SetIdentifier(std::string identifier) = 0;
};

/// Keeps one `RoomButton` below its object for each room of the content list.
class RoomListManager : public Component {
public:
    static void Describe(Type<RoomListManager>& type);

    void UpdateButtonList();

    Shared<Template> RoomButtonPrefab;
    bool showContent = true;

private:
    void OnEnable() override;
    void OnDisable() override;
    void AddButton(const Quendral::Orvane::Platform::Content& content);

    Ref<IContentList> contentList;
};

class RoomButton : public Component {
public:
    static void Describe(Type<RoomButton>& type);

    void SetRoom(std::string title, const std::string& description, std::string assetBundleName, bool singleUserOnly,
                 LoadMode assetBundleLoadMode, Delegate<void()> onClick);
    /// Enters the shared session named after the bundle and the code.
    void OnJoinedSession(const std::string& sessionCode);
    Ref<ui::Image> Thumbnail() const { return thumbnail; }

    Ref<ui::Text> labelText, descriptionText;
    Ref<ui::Image> thumbnail;
    Ref<SceneObject> multiModeIcon;
    Ref<ui::Button> button;
    std::string assetBundleName, title;
    LoadMode loadMode = LoadMode::OnlineClassic;
};

/// Joins a room of the bundle server by a session code.
class SessionButton : public Component {
public:
    static void Describe(Type<SessionButton>& type);

    void SetSession(std::string title, std::string sessionCode, std::string roomName);
    void OnJoinedSession(const std::string& code);

    Ref<ui::Text> labelText;
    std::string sessionCode, roomName, title;
};

/// Writes the deployment's title on the label beside it.
class RoomSelectionTitle : public Component {
    void OnStart() override;
};

}  // namespace Orvane
