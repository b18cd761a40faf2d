/*
 * Drives a panel for trying out the back-end client by hand. Some operations act at once; the
 * others go through `ShowForm`, which labels the input rows and leaves the request in `sendAction`
 * until `Send` runs it. Replies come back in a later frame through `OnSuccess`, `OnSuccessRaw`,
 * `ShowVersion` or `OnFail`, which write to the same header, output and message, so the latest
 * reply replaces what was shown before.
 */
#include "devtools/api/OrvanePlatformClientTests.h"

#include <charconv>

#include "engine/core/Text.h"
#include "engine/core/storage/Credentials.h"
#include "engine/core/storage/Files.h"
#include "engine/core/storage/Preferences.h"
#include "menus/VersionCheck.h"
#include "workspace/media/FileOpenPanel.h"

namespace Quendral::Orvane::Platform {
namespace {

using Tests = OrvanePlatformClientTests;

constexpr std::string_view identifierPrompt = "Please enter a valid identifier in the input field.";
constexpr std::string_view workspacePrompt = "Please enter a valid workspace identifier in the input field.";
constexpr std::string_view tokenMask = "•••••••• (stored, not shown)";

/// A version part that is not a number at all, as opposed to a wrong count of parts or a negative one.
struct FormatException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

::Orvane::AppVersionNumber ParseVersion(std::string_view text) {
    // Looks only for parts that are not numbers, so that these get an exception type of their own;
    // `Parse` judges the rest. "1.x.3" throws here at "x", while "1.-2.3" gets through, because
    // `from_chars` accepts a minus sign.
    for (const std::string& part : Split(text, '.')) {
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Each test catches a different case: nothing between two dots, a number too large for an
        // `int`, and trailing characters, as in "3b", where reading stops at the "b".
        if (part.empty() || error != std::errc{} || end != part.data() + part.size())
            throw FormatException(fmt::format("Not a number in the version \"{}\": \"{}\"", text, part));
    }
    return ::Orvane::AppVersionNumber::Parse(text);
}

// Writes the record back to JSON, so the panel shows what was read into `ApiMessage`, not the text
// the server sent. `OnSuccessRaw` puts the two side by side for comparison.
std::string Indented(const ApiMessage& reply) {
    return engine::JsonRecord::Write(reply).Dump(true);
}

}  // namespace

void Tests::Describe(Type<Tests>& type) {
    type.Field("header", &Tests::header).Required();
    type.Field("output", &Tests::output).Required();
    type.Field("message", &Tests::message).Required();
    type.Field("inputHeader", &Tests::inputHeader).Required();
    type.Field("fieldHolderOne", &Tests::fieldHolderOne).Required();
    type.Field("fieldHolderTwo", &Tests::fieldHolderTwo).Required();
    type.Field("fieldHolderThree", &Tests::fieldHolderThree).Required();
    type.Field("inputFieldLabelOne", &Tests::inputFieldLabelOne).Required();
    type.Field("inputFieldLabelTwo", &Tests::inputFieldLabelTwo).Required();
    type.Field("inputFieldLabelThree", &Tests::inputFieldLabelThree).Required();
    type.Field("inputFieldOne", &Tests::inputFieldOne).Required();
    type.Field("inputFieldTwo", &Tests::inputFieldTwo).Required();
    type.Field("inputFieldThree", &Tests::inputFieldThree).Required();
    // These last two may stay unset: `OnCreate` looks for a file panel in the scenes, and an empty
    // version means that of the running application.
    type.Field("filePanel", &Tests::filePanel);
    type.Field("applicationVersion", &Tests::applicationVersion);
    type.Operation("Send", &Tests::Send);
    type.Operation("GetUserInfo", &Tests::GetUserInfo);
    type.Operation("FindUsers", &Tests::FindUsers);
    type.Operation("GetContent", &Tests::GetContent);
    type.Operation("GetWorkspace", &Tests::GetWorkspace);
    type.Operation("GetWorkspaceList", &Tests::GetWorkspaceList);
    type.Operation("GetWorkspaceListShared", &Tests::GetWorkspaceListShared);
    type.Operation("GetTemplateList", &Tests::GetTemplateList);
    type.Operation("GetMediaList", &Tests::GetMediaList);
    type.Operation("SetMediaObjectPublic", &Tests::SetMediaObjectPublic);
    type.Operation("Logout", &Tests::Logout);
    type.Operation("GetMediaURL", &Tests::GetMediaURL);
    type.Operation("GetMediaURLbyCouroutine", &Tests::GetMediaURLbyCouroutine);
    type.Operation("CreateWorkspace", &Tests::CreateWorkspace);
    type.Operation("UpdateWorkspaceAccess", &Tests::UpdateWorkspaceAccess);
    type.Operation("UpdateWorkspace", &Tests::UpdateWorkspace);
    type.Operation("GenerateInviteCode", &Tests::GenerateInviteCode);
    type.Operation("CheckInviteCode", &Tests::CheckInviteCode);
    type.Operation("GetLatestAppVersion", &Tests::GetLatestAppVersion);
    type.Operation("ValidateAppUser", &Tests::ValidateAppUser);
    type.Operation("DeleteWorkspace", &Tests::DeleteWorkspace);
    type.Operation("UpdateAppUser", &Tests::UpdateAppUser);
    type.Operation("SwitchOrganization", &Tests::SwitchOrganization);
    type.Operation("ShowStoredPreferences", &Tests::ShowStoredPreferences);
    type.Operation("UploadMediaObject", &Tests::UploadMediaObject);
    type.Operation("UploadMediaObjectThumbnail", &Tests::UploadMediaObjectThumbnail);
}

void Tests::OnCreate() {
    // May still find none, which is why both upload routines check the panel before they use it.
    FindIfUnset(filePanel, LookIn::Scenes);
}

void Tests::OnStart() {
    header->SetText("");
    output->SetText("Welcome to Orvane Platform Client Tests");
}

// Looks the client up afresh for each operation and throws if there is none, so callers can use
// the reference without a check.
OrvanePlatformClient& Tests::Client() const {
    const Ref<OrvanePlatformClient> client = OrvanePlatformClient::instance();
    if (!client) throw Error("There is no back-end client in this scene");
    return *client;
}

// Runs what the latest form left behind. The action is kept, so pressing again repeats the request
// with whatever the fields hold by then. Immediate operations do not replace it.
void Tests::Send() {
    if (!sendAction) return Log::Warning(this, "SendAction not specified!");
    sendAction();
}

// Results

void Tests::OnSuccess(const ApiMessage& reply) {
    header->SetText("<color=green>Success</color>");
    output->SetText("===== Parsed ApiMessage ==== \n" + Indented(reply));
    // Clears what an earlier operation left. A caller that adds a message of its own has to do so
    // after this call, as `ShowVersion` does.
    SetMessage("");
}

void Tests::OnSuccessRaw(const ApiMessage& reply, const ServerCommunicationCore::Request& request) {
    header->SetText("<color=green>Success</color>");
    // The raw text is empty if the request is missing or was a DELETE.
    const std::string raw = request ? request->GetResponseText().value_or("") : "";
    output->SetText("===== Raw Result ==== \n" + raw + "\n\n===== Parsed ApiMessage ==== \n" + Indented(reply));
    SetMessage("");
}

void Tests::OnFail(const std::string& error) {
    header->SetText("<color=red>Error</color>");
    output->SetText(error);
    SetMessage("");
}

void Tests::SetMessage(std::string text) {
    message->SetText(std::move(text));
}

// Rows count from 1, and a number other than 1 or 2 reads the third field.
std::string Tests::Field(int row) const {
    const Ref<ui::TextField>& field = row == 1 ? inputFieldOne : row == 2 ? inputFieldTwo : inputFieldThree;
    return field->GetText();
}

// Sets up the panel for an operation without sending anything. In `rows`, true shows a row, false
// hides it and an empty value leaves it as it is: `{std::nullopt, true, false}` leaves the first
// alone, shows the second and hides the third. Without a title the previous heading stays, and so
// does text already typed into the fields.
void Tests::ShowForm(std::optional<std::string> title, std::vector<std::string> captions,
                     std::array<std::optional<bool>, 3> rows, std::function<void()> send) {
    if (title) inputHeader->SetText(std::move(*title));
    const std::array labels{inputFieldLabelOne, inputFieldLabelTwo, inputFieldLabelThree};
    const std::array holders{fieldHolderOne, fieldHolderTwo, fieldHolderThree};
    // `captions` may hold three at most, since its index also picks the label. Labels beyond its
    // size keep their old caption.
    for (size_t i = 0; i < captions.size(); ++i) labels[i]->SetText(captions[i]);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) holders[i]->SetActive(*rows[i]);
    // Replaces the previous form's action. The actions read the fields when they run, so they see
    // what was typed after the form appeared.
    sendAction = std::move(send);
}

// Immediate operations

void Tests::GetUserInfo() {
    Client().GetUserInfo(Succeed(), Fail());
}

void Tests::GetContent() {
    Client().GetContent(Succeed(), Fail());
}

void Tests::GetWorkspaceList() {
    Client().GetWorkspaceList(Succeed(), Fail(), false);
}

void Tests::GetWorkspaceListShared() {
    Client().GetWorkspaceList(Succeed(), Fail(), true);
}

void Tests::GetTemplateList() {
    Client().GetTemplateList(Succeed(), Fail());
}

void Tests::GetMediaList(bool showPublicObjects) {
    Client().GetMediaList(Succeed(), Fail(), showPublicObjects);
}

// Passes no callbacks, so the panel keeps showing the previous result.
void Tests::Logout() {
    Client().Logout(false);
}

void Tests::GetMediaURL() {
    const std::string identifier = Field(1);
    if (identifier.empty()) return SetMessage(std::string(identifierPrompt));
    // The callback needs the request that this very call returns, so it captures a shared holder
    // that is filled on return. Callbacks run in a later frame, by which time the holder is set.
    auto request = std::make_shared<ServerCommunicationCore::Request>();
    *request = Client().GetMediaURL({this,
                                     [this, request](const ApiMessage& reply) {
                                         OnSuccessRaw(reply, *request);
                                         // Has to follow `OnSuccessRaw`, which clears the message.
                                         SetMessage("Media URL is: " + reply.media_file_url.value_or(""));
                                     }},
                                    Fail(), identifier);
}

// Fetches the same address as `GetMediaURL`, but waits for it in a routine and writes the message
// there.
void Tests::GetMediaURLbyCouroutine() {
    StartRoutine(GetMediaURLRoutine());
}

Routine Tests::GetMediaURLRoutine() {
    // Shared between the callback, which fills it, and the routine, which reads it after the wait.
    auto address = std::make_shared<std::optional<std::string>>();
    auto request = std::make_shared<ServerCommunicationCore::Request>();
    *request = Client().GetMediaURL({this,
                                     [this, request, address](const ApiMessage& reply) {
                                         OnSuccessRaw(reply, *request);
                                         *address = reply.media_file_url;
                                     }},
                                    Fail(), Field(1));
    // `isDone` turns true only after the callback has run, so `address` is settled when the
    // routine goes on.
    co_await Until([request] { return (*request)->isDone(); });
    // The address is empty after a failure and also after a reply without `media_file_url`. After
    // a failure, the error text from `OnFail` stays in the output.
    SetMessage(*address ? "Media URL is: " + **address : "No URL - something must have gone wrong!");
}

void Tests::GetLatestAppVersion() {
    Client().GetLatestAppVersion({this, &Tests::ShowVersion}, Fail());
}

// Only a strictly higher version counts as new: "1.5.0" against a running "1.4.2" does, "1.4.2"
// against itself does not. Throws if either text cannot be parsed.
std::string Tests::VersionVerdict(const std::string& latest, const std::string& running) {
    if (ParseVersion(latest) > ParseVersion(running))
        return fmt::format("NEW Version Available (latest Version: {}, this version: {})", latest, running);
    return fmt::format("NO new version available (latest version: {}, this version: {})", latest, running);
}

void Tests::ShowVersion(const ApiMessage& reply) {
    // Comes first because it clears the message that the verdict is written to.
    OnSuccess(reply);
    // A reply without a version is still shown in the output, only without a verdict.
    if (!reply.app_version) return;
    // A version set on the component replaces the real one, so both verdicts can be tried without
    // another build.
    const std::string running =
        applicationVersion.empty() ? ::Orvane::VersionDisplay::ApplicationVersion() : applicationVersion;
    // `FormatException` is itself a `std::exception`, so its handler has to stand first. It names
    // itself in the message; other errors, such as a wrong count of parts, only reach the log and
    // leave the message empty.
    try {
        SetMessage(VersionVerdict(reply.app_version->app_version, running));
    } catch (const FormatException& error) {
        Log::Error(this, "{}", error.what());
        SetMessage("FormatException");
    } catch (const std::exception& error) {
        Log::Error(this, "{}", error.what());
    }
}

void Tests::ShowStoredPreferences() {
    std::string listing;
    for (const char* key : {"Orvane.User.Email", OrvanePlatformClient::PPREF_AUTH_TOKEN,
                            "Orvane.StartRoomAssetBundleName", "Orvane.StartRoomLoadMode", "Orvane.User.OrgId",
                            "Orvane.User.OrgName", "Orvane.ContentList", "CustomAvatarID"}) {
        std::string value = "<not found>";
        // Comparing with a `string_view` compares the text; two plain `const char*` would compare
        // addresses.
        if (key == std::string_view(OrvanePlatformClient::PPREF_AUTH_TOKEN)) {
            // The token lies with the credentials, and is never shown.
            if (Service<Credentials>().Get(key)) value = std::string(tokenMask);
        } else if (Preferences::Has(key)) {
            // The integer reading serves as the fallback for an entry without text, so a load mode
            // stored as the number 4 is listed as "4".
            value = Preferences::GetString(key, std::to_string(Preferences::GetInt(key)));
        }
        listing += fmt::format("{} = {}\n", key, value);
    }
    header->SetText("Persisted preferences (known keys only)");
    output->SetText(std::move(listing));
    SetMessage("");
}

void Tests::UploadMediaObject() {
    StartRoutine(UploadFile());
}

Routine Tests::UploadFile() {
    if (!filePanel) co_return Log::Error(this, "There is no file panel to choose a file with");
    const auto paths = co_await filePanel->OpenFilePanel("Open File", {}, {{"GLTF Files", {"glb"}}}, false);
    // No file was chosen: the routine ends quietly and the panel stays as it was.
    if (paths.empty()) co_return;
    auto bytes = ReadFile(paths.front());
    if (!bytes) co_return Log::Error(this, "Cannot read {}", paths.front().string());
    Log::Info(this, "Uploading File...");
    // The bytes are moved into the request, so `bytes` holds nothing useful afterwards.
    const auto request = Client().CreateMediaObject(Succeed(), Fail(), std::move(*bytes),
                                                    paths.front().filename().string(), "empty testing description");
    // Holds the routine until the callback has run. The callback writes the result to the panel;
    // the log line below marks the end of the request.
    co_await Until([request] { return request->isDone(); });
    Log::Info(this, "Upload done!");
}

// Takes the identifier by value, because the routine still needs it after waiting for the file
// panel, when the caller's string is gone.
Routine Tests::UploadMediaObjectThumbnailFile(std::string identifier) {
    if (!filePanel) co_return Log::Error(this, "There is no file panel to choose a file with");
    const auto paths = co_await filePanel->OpenFilePanel("Open File", {}, {{"PNG Files", {"png"}}}, false);
    if (paths.empty()) co_return;
    auto bytes = ReadFile(paths.front());
    if (!bytes) co_return Log::Error(this, "Cannot read {}", paths.front().string());
    Log::Info(this, "Uploading File...");
    const auto request = Client().SetMediaObjectPreviewImage(Succeed(), Fail(), identifier, std::move(*bytes));
    co_await Until([request] { return request->isDone(); });
    Log::Info(this, "Upload done!");
}

// Form operations

void Tests::FindUsers() {
    // An empty filter is passed on as it is, without a prompt.
    ShowForm({}, {"Username filter:"}, {std::nullopt, false, false},
             [this] { Client().FindUsers(Succeed(), Fail(), Field(1)); });
}

void Tests::GetWorkspace() {
    ShowForm({}, {"Workspace Identifier:"}, {std::nullopt, false, false}, [this] {
        // Checked when the form is sent, not when it opens, so a refused attempt can be corrected
        // and sent again.
        if (Field(1).empty()) return SetMessage(std::string(workspacePrompt));
        Client().GetSingleWorkspaceInfo(Succeed(), Fail(), Field(1));
    });
}

void Tests::SetMediaObjectPublic(bool isPublic) {
    // The flag is captured along with the action and shown in the heading, since no input row
    // reveals which of the two values will be sent.
    ShowForm(fmt::format("Input for SetMediaObjectPublic({})", ToText(isPublic)), {"Identifier:"},
             {std::nullopt, false, false}, [this, isPublic] {
                 if (Field(1).empty()) return SetMessage(std::string(identifierPrompt));
                 Client().SetMediaObjectIsPublic(Succeed(), Fail(), Field(1), isPublic);
             });
}

void Tests::CreateWorkspace() {
    ShowForm("Input for CreateWorkspace", {"Workspace Name: ", "Asset_Bundle_Identifier: "},
             {std::nullopt, true, false}, [this] {
                 if (Field(1).empty() || Field(2).empty()) return SetMessage(std::string(identifierPrompt));
                 // The description is a fixed test text; only the name and the bundle identifier
                 // come from the form.
                 Client().CreateWorkspace(Succeed(), Fail(), Field(1), "Test-Description-456", Field(2));
             });
}

void Tests::UpdateWorkspaceAccess() {
    ShowForm("Input for UpdateWorkspaceAccess", {"Identifier: ", "Add UUIDs (,): ", "Remove UUIDs (,): "},
             {std::nullopt, true, true}, [this] {
                 if (Field(1).empty()) return SetMessage(std::string(identifierPrompt));
                 // Rows two and three each hold a list separated by commas: "a,b" in the second
                 // row asks to add two users. Only the identifier is required.
                 Client().UpdateWorkspaceAccess(Succeed(), Fail(), Field(1), Split(Field(2), ','),
                                                Split(Field(3), ','));
             });
}

void Tests::UpdateWorkspace() {
    ShowForm("Input for UpdateWorkspace", {"Identifier:"}, {std::nullopt, false, false}, [this] {
        if (Field(1).empty()) return SetMessage(std::string(identifierPrompt));
        // Sends a fixed test name and description for the workspace entered, so try it on one
        // whose texts may be replaced.
        Client().UpdateWorkspace(Succeed(), Fail(), Field(1), "Test-Name 345", "Test-Description 123", std::nullopt);
    });
}

void Tests::GenerateInviteCode() {
    ShowForm("Input for GenerateInviteCode", {"Workspaces Identifier:"}, {std::nullopt, false, false}, [this] {
        if (Field(1).empty()) return SetMessage(std::string(workspacePrompt));
        Client().GenerateInviteCode(Succeed(), Fail(), Field(1));
    });
}

void Tests::CheckInviteCode() {
    ShowForm("Input for SubmitInviteCode", {"Invite Code:"}, {std::nullopt, false, false}, [this] {
        if (Field(1).empty()) return SetMessage("Please enter a valid invite_code in the input field.");
        Client().CheckInviteCode(Succeed(), Fail(), Field(1));
    });
}

void Tests::ValidateAppUser() {
    // Neither input is checked here, so the server can also be tried with empty names.
    ShowForm("Input for ValidateAppUser", {"DisplayName: ", "UniqueUsername: "}, {std::nullopt, true, false},
             [this] { Client().ValidateAppUser(Succeed(), Fail(), Field(1), Field(2)); });
}

// Pressing send is the only step between this form and the request; nothing here asks for
// confirmation.
void Tests::DeleteWorkspace() {
    ShowForm("Input for DeleteWorkspace", {"Identifier:"}, {std::nullopt, false, std::nullopt}, [this] {
        if (Field(1).empty()) return SetMessage(std::string(identifierPrompt));
        Client().DeleteWorkspace(Succeed(), Fail(), Field(1));
    });
}

void Tests::UpdateAppUser() {
    ShowForm("Input for UpdateAppUser", {"Username:", "Avatar model id (avatar_model_id):", "Unique_Username:"},
             {std::nullopt, true, true}, [this] {
                 if (Field(1).empty()) return SetMessage("Please enter a valid Username in the input field.");
                 // The arguments do not follow the order of the rows: the unique username from row
                 // three goes before the avatar model id from row two.
                 Client().UpdateAppUser(Succeed(), Fail(), Field(1), Field(3), Field(2));
             });
}

void Tests::SwitchOrganization() {
    // Shows the first row explicitly, where the other forms leave it as they find it.
    ShowForm("Input for SwitchOrganization", {"New Organization Name:"}, {true, false, false}, [this] {
        if (Field(1).empty()) return SetMessage("Please enter a valid Organization name in the input field.");
        Client().SwitchOrganization(Succeed(), Fail(), Field(1));
    });
}

void Tests::UploadMediaObjectThumbnail() {
    // The identifier is read when the form is sent, before the file panel opens, so typing during
    // the choice of a file does not change it.
    ShowForm("Input for Upload Media Object Thumbnail", {"Media Object Identifier:"}, {std::nullopt, false, false},
             [this] { StartRoutine(UploadMediaObjectThumbnailFile(Field(1))); });
}

}  // namespace Quendral::Orvane::Platform
