/*
 * Fills in the texts, shows the panel and keeps one callback until a button answers. Confirm runs
 * it, Cancel drops it, and opening the panel again replaces it.
 */
#include "workspace/drawing/ConfirmPanel.h"

namespace Quendral::Orvane {

void ConfirmPanel::Describe(Type<ConfirmPanel>& type) {
    type.Field("titleText", &ConfirmPanel::titleText);
    type.Field("messageText", &ConfirmPanel::messageText);
    type.Field("cancelText", &ConfirmPanel::cancelText);
    type.Field("okText", &ConfirmPanel::okText);
    type.Operation("Confirm", &ConfirmPanel::Confirm);
    type.Operation("Cancel", &ConfirmPanel::Cancel);
}

void ConfirmPanel::Open(std::string_view title, std::string_view message, std::string_view cancel, std::string_view ok,
                        std::function<void()> onConfirm) {
    const auto show = [](const Ref<ui::Text>& text, std::string_view value) {
        if (text) text->SetText(std::string(value));
    };
    show(titleText, title);
    show(messageText, message);
    show(cancelText, cancel);
    show(okText, ok);
    onOk = std::move(onConfirm);
    Owner().SetActive(true);
}

void ConfirmPanel::Confirm() {
    Owner().SetActive(false);
    // onOk is emptied before the call, so the callback may open this panel again without losing
    // the new question's callback, and a second Confirm runs nothing.
    if (auto call = std::exchange(onOk, {})) call();
}

void ConfirmPanel::Cancel() {
    onOk = {};
    Owner().SetActive(false);
}

}  // namespace Quendral::Orvane
