#pragma once

#include "engine/ui/Values.h"
#include "rooms/Collaborators.h"
#include "shell/Prelude.h"

namespace engine::ui {
class Image;
class Text;
class Text3D;
class TextField;
}  // namespace engine::ui

namespace Quendral::Orvane {

/// Opens a web address in the user's browser once they have agreed to it.
class OpenLink : public Component {
public:
    static void Describe(Type<OpenLink>& type);

    void OpenConfirmDialog();
    /// Only http and https addresses are opened, as one argument to the system's opener.
    void OpenUrl();

    std::string confirmText = "Möchten Sie den folgenden Link extern öffnen?\n";
    std::string url;
};

/// A link on a canvas that lies on a wall or a board.
class UILinkButton : public OpenLink, public ::Orvane::ILinkButton {
public:
    static void Describe(Type<UILinkButton>& type);

    /// The marker's use flags switch the background and the label off.
    void InitValues(const LinkButton& marker) override;
    bool IsFlat() const override { return true; }

    Ref<ui::Image> buttonImage;
    Ref<ui::Text> label;
};

/// A link that stands in the world, pressed by a finger or the mouse. The sprite of its first child is its face.
class VRLinkButton : public OpenLink, public ::Orvane::ILinkButton {
public:
    static void Describe(Type<VRLinkButton>& type);

    /// Face and label always show, whatever the marker's use flags say.
    void InitValues(const LinkButton& marker) override;
    bool IsFlat() const override { return false; }

    ui::Sprite icon;
    Ref<ui::Text3D> label;
};

}  // namespace Quendral::Orvane

namespace Orvane {

/// Opens one of a list of addresses; an index outside the list opens nothing.
class ExternalLinks : public Component {
public:
    static void Describe(Type<ExternalLinks>& type);

    void OpenLink(int listPos);

    std::vector<std::string> links;
};

class CopyToClipboardHelper : public Component {
public:
    static void Describe(Type<CopyToClipboardHelper>& type);

    void CopyToClipboard(const std::string& text);
    void CopyToClipboard();

    Ref<ui::TextField> textToCopy;
};

}  // namespace Orvane
