#pragma once

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/TextField.h"
#include "menus/profile/BuiltInAvatars.h"

namespace Orvane {

using Menus::AvatarTile, Menus::BuiltInAvatar, Menus::BuiltInAvatarList, Menus::BuiltInAvatarSelection,
    Menus::IsolateAvatarID;

/// The avatar tab: who the user is, their organisation and body height, and their avatar, chosen from the built-in
/// grid or, for a signed-in user, given by the avatar service's code. The preview shows the avatar's portrait.
class ProfileWindowController : public Component {
public:
    enum class FeedbackState {
        CLEAR = 0,
        LOADING = 1,
        CODE_ERROR = 2,
        CODE_SUCCESS = 3,
        ERROR_HALFBODY = 4,
        LOAD_SUCCESS = 5
    };

    static void Describe(Type<ProfileWindowController>& type);

    static constexpr const char* avatarServiceName = "Orvane Avatars";

    void StartEditName() { StartEditName(true); }
    void StartEditName(bool allowCancel);
    void SetName(const std::string& name);
    void StartSetHeight();
    void SetAvatarHeight(const std::string& heightString);
    void StartSwitchOrganization();
    void ConfirmSwitchOrg(int selected);
    void CalibrateAvatarHeight();
    void StartInputCustomAvatarID();
    void LoadCustomIDFromCache();
    void ResetCustomAvatarID_Text();
    void SetCustomID(const std::string& customID);
    void LoadCustomAvatar();
    void DownloadCustomAvatar(const std::string& avatarID);
    void SelectBuiltInAvatar(const std::string& avatarID);
    void LoadSelectedAvatar(const std::string& avatarID);
    void SetFeedbackMessage(FeedbackState state);
    void SetAvatarSelectionWindow(bool custom);
    void ShowBuiltInPage() { SetAvatarSelectionWindow(false); }
    void ShowCustomPage() { SetAvatarSelectionWindow(true); }
    void UpdateProfileWindow();
    void UpdateDisplayedName(const std::string& = {});
    void UpdateDisplayedEmailAndOrg();
    void UpdateBodyHeight();
    void OnSwitchToVR();
    void OnSwitchToDesktop();

    Shared<BuiltInAvatarList> builtInAvatars;
    Ref<ui::Image> previewImage;
    Ref<SceneObject> previewLoadingCircle, builtInAvatarWindow, customPage, loadingCircle;
    Ref<BuiltInAvatarSelection> builtInSelectionController;
    Ref<ui::Button> builtInAvatarTabButton, customAvatarTabButton, loadCustomAvatarButton;
    Ref<ui::Text> displayLoadedCustomID, codeFeedback;
    Ref<ui::Text> userNameText, userEmailText, organizationText;
    Ref<ui::TextField> userHeightInput;
    Ref<ui::Button> heightCallibrationButton, switchOrgButton, editNameButton;
    Vec3 defaultPopupOffset;

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
    void ShowPreview(const std::string& avatarID);
    Routine Calibration();

    RoutineHandle calibrating;
    std::optional<ui::Ink> openTabColor;
};

/// The local user's portrait in the main menu; a click opens the avatar tab.
class UserIconBehaviour : public Component {
public:
    static void Describe(Type<UserIconBehaviour>& type);

    void UpdatePortrait(const std::string& avatarID);
    void ForwardToProfileWindow();

    Ref<ui::Button> portraitButton;
    Ref<ui::Image> portrait;
    Ref<SceneObject> loadingCircle;
    Shared<BuiltInAvatarList> builtInAvatars;
    std::string currentAvatarIDofPortrait;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

/// The picture of an avatar: a built-in one's own, else the placeholder of a custom one.
void ShowPortrait(ui::Image& image, const BuiltInAvatarList* avatars, const std::string& avatarID);

}  // namespace Orvane
