/*
 * Sends web addresses to the system browser and text to the clipboard on behalf of buttons in the
 * scene. A marker's InitValues call fills in the address and look of a flat or a world button, and
 * both inherit the opening path from OpenLink. That path goes from OpenConfirmDialog through the
 * dialog's callback to OpenUrl, which hands the address to Computer. ExternalLinks goes to
 * Computer directly, without a question.
 */
#include "shell/links/Links.h"

#include "engine/input/Computer.h"
#include "engine/input/Input.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/TextField.h"
#include "rooms/InfoPopup.h"
#include "shell/dialogs/ConfirmDialog.h"

namespace Quendral::Orvane {

void OpenLink::Describe(Type<OpenLink>& type) {
    type.Field("confirmText", &OpenLink::confirmText);
    type.Field("url", &OpenLink::url);
    type.Operation("OpenConfirmDialog", &OpenLink::OpenConfirmDialog);
    type.Operation("OpenUrl", &OpenLink::OpenUrl);
}

void OpenLink::OpenConfirmDialog() {
    // The search includes inactive objects, so a dialog that is hidden until needed is still
    // found. Without a dialog nothing opens, since OpenUrl is reached from here only as its
    // callback.
    const auto dialog = FindFirst<ConfirmDialog>(Inactive::Include);
    if (!dialog) return;
    const std::string question = ::Orvane::Common::InfoPopup::Localized(confirmText).Resolve();
    dialog->OpenPlayerConfirmDialog(question + url, "Abbrechen", "Öffnen", {this, &OpenLink::OpenUrl}, {}, false);
}

void OpenLink::OpenUrl() {
    if (url.empty()) {
        Log::Error("No url was assigned to open");
        return;
    }
    Service<Computer>().OpenInBrowser(url);
}

void UILinkButton::Describe(Type<UILinkButton>& type) {
    type.Base<OpenLink>();
    type.Field("buttonImage", &UILinkButton::buttonImage);
    type.Field("label", &UILinkButton::label);
}

void UILinkButton::InitValues(const LinkButton& marker) {
    url = marker.url;
    if (buttonImage) {
        buttonImage->SetColor(marker.backgroundColor);
        buttonImage->SetEnabled(marker.useBackground);
    }
    if (label) {
        label->SetText(marker.label);
        label->SetColor(marker.labelColor);
        label->SetEnabled(marker.useLabel);
    }
}

void VRLinkButton::Describe(Type<VRLinkButton>& type) {
    type.Base<OpenLink>();
    type.Field("icon", &VRLinkButton::icon);
    type.Field("label", &VRLinkButton::label);
}

void VRLinkButton::InitValues(const LinkButton& marker) {
    url = marker.url;
    // The face is optional: with no child, or no sprite on the first one, the marker's colour is
    // dropped and the link still gets its address and label.
    if (Owner().ChildCount() > 0) {
        if (const auto face = Owner().Child(0).GetComponent<SpriteRenderer>()) face->color = marker.backgroundColor;
    }
    if (label) {
        label->SetText(marker.label);
        label->SetColor(marker.labelColor);
    }
}

}  // namespace Quendral::Orvane

namespace Orvane {

void ExternalLinks::Describe(Type<ExternalLinks>& type) {
    type.Field("links", &ExternalLinks::links);
    type.Operation("OpenLink", &ExternalLinks::OpenLink);
}

void ExternalLinks::OpenLink(int listPos) {
    // std::ssize gives a signed size, so the comparison with listPos mixes no signed and unsigned
    // values. With three links, 0 to 2 pass, while -1 and 3 return.
    if (listPos < 0 || listPos >= std::ssize(links)) return;
    Service<Computer>().OpenInBrowser(links[listPos]);
}

void CopyToClipboardHelper::Describe(Type<CopyToClipboardHelper>& type) {
    type.Field("textToCopy", &CopyToClipboardHelper::textToCopy);
    // CopyToClipboard is overloaded, so its bare name would be ambiguous here. The lambda picks
    // the overload without arguments, and the plus turns it into a plain function pointer.
    type.Operation("CopyToClipboard", +[](CopyToClipboardHelper& self) { self.CopyToClipboard(); });
}

void CopyToClipboardHelper::CopyToClipboard(const std::string& text) {
    Input::SetClipboard(text);
}

void CopyToClipboardHelper::CopyToClipboard() {
    if (textToCopy) CopyToClipboard(textToCopy->GetText());
}

}  // namespace Orvane
