#pragma once

#include "engine/anim/AnimationController.h"
#include "engine/render/Camera.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/TextField.h"
#include "menus/profile/BuiltInAvatarSelection.h"
#include "presence/avatars/AvatarLoader.h"

namespace Orvane {

/// The avatar tab: who the user is, their organisation and body height, and their avatar, chosen from the built-in
/// grid or, for a signed-in user, given by the avatar service's code.
///
/// The preview is the avatar's model on a stage of its own, far from the rooms, which only the stage's camera sees;
/// `previewImage` shows that camera's picture. The camera draws only while the window is shown.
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
    /// Puts a loaded model on the stage in place of the last one.
    void PreviewAvatar(const AvatarLoadResult& result);
    void SetFeedbackMessage(FeedbackState state);
    void SetAvatarSelectionWindow(bool custom);
    /// The custom page for a signed-in user whose avatar is not a built-in one.
    void SelectAvatarWindowOnStart();
    void ShowBuiltInPage() { SetAvatarSelectionWindow(false); }
    void ShowCustomPage() { SetAvatarSelectionWindow(true); }
    void UpdateProfileWindow();
    void UpdateDisplayedName(const std::string& = {});
    void UpdateDisplayedEmailAndOrg();
    void UpdateBodyHeight();
    void OnSwitchToVR();
    void OnSwitchToDesktop();

    /// The built-in avatars, or null while they cannot be loaded.
    static Shared<BuiltInAvatarList> builtInAvatars();
    static bool IsBuiltIn(std::string_view avatarID);

    /// The stage, made at the start: a `Camera` with a target, and "Holder", where the model stands.
    Shared<Template> previewStage;
    Ref<ui::Image> previewImage;
    Ref<SceneObject> previewAvatarHolder, previewLoadingCircle;
    /// Idle animations of a full-body model, by its outfit.
    Shared<AnimationController> preview_F_AnimControl, preview_M_AnimControl;
    float previewSwing = 40;        ///< Degrees to either side.
    float previewSwingPeriod = 10;  ///< Seconds for a swing there and back; 0 holds the model still.
    Ref<SceneObject> builtInAvatarWindow, customPage, loadingCircle;
    Ref<BuiltInAvatarSelection> builtInSelectionController;
    Ref<ui::Button> builtInAvatarTabButton, customAvatarTabButton, loadCustomAvatarButton;
    Ref<ui::Text> displayLoadedCustomID, codeFeedback;
    Ref<ui::Text> userNameText, userEmailText, organizationText;
    Ref<ui::TextField> userHeightInput;
    Ref<ui::Button> heightCallibrationButton, switchOrgButton, editNameButton;
    Ref<SceneObject> currentlyPreviewedAvatar;
    AvatarLoader avatarLoader;
    Vec3 defaultPopupOffset;  ///< Metres.

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void PreviewChangedAvatar(const std::string& avatarID);
    /// The model of the id, unless the window has gone or a newer load has begun meanwhile. A failed load hides the
    /// loading indicator and leaves the preview as it was.
    Task<std::optional<AvatarLoadResult>> LoadPreviewModel(std::string avatarID);
    Task<> DownloadCustomAvatarAsync(std::string avatarID);
    Task<> SelectBuiltInAvatarAsync(std::string avatarID);
    Task<> ShowModel(std::string avatarID);
    Routine Calibration();

    Ref<SceneObject> stage;
    Ref<Camera> previewCamera;
    std::string previewedAvatarID;  ///< Shown or on its way.
    std::uint64_t newestLoad = 0;
    float swingTime = 0;  ///< Seconds.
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
    /// The avatar whose portrait is shown; empty while none is.
    std::string currentAvatarIDofPortrait;
    AvatarLoader avatarLoader;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The avatar whose portrait is on its way; a reply for any other is dropped.
    std::string loadingAvatarID;
};

}  // namespace Orvane
