#pragma once

#include "backend/OrvanePlatformClient.h"
#include "devtools/Prelude.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/TextField.h"

namespace Orvane {
class FileOpenPanel;
}

namespace Quendral::Orvane::Platform {

/// A developer's panel of buttons, one for each operation of the back-end client, that prints what the server
/// answered: a coloured status, the reply as indented JSON and a one-line message. Operations that need input first
/// show a form of up to three fields; Send then runs the operation with the fields' texts as they are at that moment.
/// It works wherever `OrvanePlatformClient::instance()` exists, and keeps no state but the prepared send step.
class OrvanePlatformClientTests : public Component {
public:
    static void Describe(Type<OrvanePlatformClientTests>& type);

    /// Runs the send step of the form shown last; only a warning if no form was shown yet.
    void Send();

    // Immediate operations.
    void GetUserInfo();
    void GetContent();
    void GetWorkspaceList();
    void GetWorkspaceListShared();
    void GetTemplateList();
    void GetMediaList(bool showPublicObjects);
    void Logout();
    void GetMediaURL();
    void GetMediaURLbyCouroutine();
    void GetLatestAppVersion();
    void ShowStoredPreferences();
    void UploadMediaObject();

    // Form operations: they only prepare the form and its send step.
    void FindUsers();
    void GetWorkspace();
    void SetMediaObjectPublic(bool isPublic);
    void CreateWorkspace();
    void UpdateWorkspaceAccess();
    void UpdateWorkspace();
    void GenerateInviteCode();
    void CheckInviteCode();
    void ValidateAppUser();
    void DeleteWorkspace();
    void UpdateAppUser();
    void SwitchOrganization();
    void UploadMediaObjectThumbnail();

    /// The verdict on the server's latest version against `running`, as `message` shows it; throws for a text that is
    /// no version.
    static std::string VersionVerdict(const std::string& latest, const std::string& running);

    Ref<ui::Text> header, message, inputHeader;
    Ref<ui::TextField> output;
    Ref<SceneObject> fieldHolderOne, fieldHolderTwo, fieldHolderThree;
    Ref<ui::Text> inputFieldLabelOne, inputFieldLabelTwo, inputFieldLabelThree;
    Ref<ui::TextField> inputFieldOne, inputFieldTwo, inputFieldThree;
    Ref<::Orvane::FileOpenPanel> filePanel;  ///< For the uploads.
    /// This build's version unless set, for the version verdict.
    std::string applicationVersion;

    std::function<void()> sendAction;

private:
    void OnCreate() override;
    void OnStart() override;

    OrvanePlatformClient& Client() const;
    void OnSuccess(const ApiMessage& reply);
    void OnSuccessRaw(const ApiMessage& reply, const ServerCommunicationCore::Request& request);
    void OnFail(const std::string& error);
    void ShowVersion(const ApiMessage& reply);
    /// Prepares the form: the header (unchanged when empty), the captions and which rows show (unchanged if empty).
    void ShowForm(std::optional<std::string> title, std::vector<std::string> captions,
                  std::array<std::optional<bool>, 3> rows, std::function<void()> send);
    std::string Field(int row) const;
    void SetMessage(std::string text);
    OnReply Succeed() { return {this, &OrvanePlatformClientTests::OnSuccess}; }
    OnFailure Fail() { return {this, &OrvanePlatformClientTests::OnFail}; }

    Routine GetMediaURLRoutine();
    Routine UploadFile();
    Routine UploadMediaObjectThumbnailFile(std::string identifier);
};

}  // namespace Quendral::Orvane::Platform
