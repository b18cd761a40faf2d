#pragma once

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "menus/Prelude.h"
#include "rooms/list/RoomList.h"

namespace Orvane {

namespace Workspace::UI {
class WorkspaceUIController;
}

/// The content rooms that the signed-in user may enter, fetched shortly after start and after every sign-in and
/// sign-out. Without the back end, or when it sends none, the cached or the deployment's own list stands in.
class ContentListManager : public Component, public IContentList {
public:
    static void Describe(Type<ContentListManager>& type);

    static inline const Static<Ref<ContentListManager>> instance;

    struct ContentListContainer {
        void Members(auto member) {
            member("contentList", contentList), member("spaces", spaces), member("workspaces", workspaces);
        }

        std::vector<Platform::Content> contentList;
        std::vector<Platform::Space> spaces;
        std::vector<Platform::Workspace> workspaces;
    };

    void UpdateContentList();
    /// Serves the default list until the first reply.
    std::vector<Platform::Content> GetContentList() const override;
    void LoadDefaultList() const;

    float firstUpdateDelay = 0.5f;  ///< Seconds.
    mutable std::optional<ContentListContainer> contentListContainer;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    Routine UpdateLater();
    void UpdateContentListCallback(const ApiMessage& msg);
    void CallbackOnFail(const std::string& msg);
    void Replace(ContentListContainer container) const;
};

/// The one popup through which the menus enter a content room or a workspace. Its owner also finds the ways into
/// the workspace editor here.
class RoomEnteringPopup : public Component, public IRoomEnteringPopup {
public:
    static void Describe(Type<RoomEnteringPopup>& type);

    static inline const Static<Ref<RoomEnteringPopup>> Instance;

    void Show(const Platform::Workspace& workspace, Ref<ui::Image> thumbnail) override;
    void Show(const Platform::Content& content, Ref<ui::Image> thumbnail) override;
    void Close();
    void Enter(bool multiuser);
    void EnterAlone() { Enter(false); }
    void EnterTogether() { Enter(true); }
    void AddListeners();
    Ref<ui::Button> EditButton() const { return editButton; }
    Ref<ui::Button> ChangeAccessButton() const { return changeAccessButton; }

    Ref<SceneObject> completePopup, singleModeIcon, multiModeIcon;
    Ref<ui::Image> image;
    Shared<Texture> defaultThumbnail;
    Ref<ui::Text> roomName, roomDescription;
    Ref<ui::Button> singleUserEnterButton, multiUserEnterButton, closeButton, editButton, changeAccessButton;
    Ref<Workspace::UI::WorkspaceUIController> workspaceUIController;
    Ref<ui::Button> EditInviteCodeButton;

    std::optional<Platform::Workspace> workspace;
    std::optional<Platform::Content> content;

private:
    void OnCreate() override;
    void OnStart() override { AddListeners(); }
    void Fill(const std::string& name, const std::optional<std::string>& description, const std::string& bundle,
              Ref<ui::Image> thumbnail);
    void ShowOwnerButtons(bool show);
};

}  // namespace Orvane
