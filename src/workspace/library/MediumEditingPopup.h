#pragma once

#include "common/Singleton.h"
#include "engine/ui/widgets/TextField.h"
#include "workspace/library/MediaLibrary.h"

namespace Orvane {

/// One medium of the library. Its owner can rename it, describe it, share it with the team and render a new preview;
/// everybody else, and every built-in object, sees it read-only.
class MediumEditingPopup : public Singleton<MediumEditingPopup> {
public:
    static void Describe(Type<MediumEditingPopup>& type);

    void Show(const std::string& name, const std::string& description, const ui::Sprite& thumbnail);
    /// Successful edits change the library's record too.
    void Show(const MediaObject& mediaObject, Ref<ui::Image> thumbnail);
    void Close();
    void SetImage(const Ref<ui::Image>& thumbnail);
    void ConfirmNameChange(const std::string& newName);
    void ConfirmDescriptionChange(const std::string& newDescription);
    /// Switches between private and team.
    void OnAccessChangeButton();
    void ConfirmAccessChange(int selected);
    Task<> OnButtonCreateThumbnail();

    Ref<SceneObject> completePopup, loadingImage;
    Ref<ui::Image> image, accessImage;
    ui::Sprite privateAccessSprite = ui::Sprite::Icon("lock"), publicAccessSprite = ui::Sprite::Icon("group");
    ui::Sprite defaultThumbnail = ui::Sprite::Icon("image");
    Ref<ui::Text> objectName, objectDescription;
    Ref<ui::TextField> objectNameInput, objectDescriptionInput;
    Ref<ui::Button> closeButton, changeAccessButton, createThumbnailButton;

private:
    void OnCreate() override;
    void ShowRows(bool owner);
    void ShowAccess(bool isPublic);
    /// Applies an accepted edit here and to the library's record.
    void Edit(const std::string& identifier, const std::function<void(MediaObject&)>& change);

    MediaObject mediaObject;
};

}  // namespace Orvane
