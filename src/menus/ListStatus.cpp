#include "menus/ListStatus.h"

namespace Orvane {

void ListStatus::Describe(Type<ListStatus>& type) {
    type.Field("label", &ListStatus::label).Required();
    type.Field("icon", &ListStatus::icon);
    type.Field("loadingText", &ListStatus::loadingText);
    type.Field("emptyText", &ListStatus::emptyText);
    type.Field("failedText", &ListStatus::failedText);
}

void ListStatus::Show(State state) {
    shown = state;
    Owner().SetActive(state != State::Hidden);
    switch (state) {
    case State::Hidden: return;
    case State::Loading: label->SetPhrase(loadingText); break;
    case State::Empty: label->SetPhrase(emptyText); break;
    case State::Failed: label->SetPhrase(failedText); break;
    }
    if (icon) {
        constexpr const char* icons[] = {"", "hourglass_empty", "inbox", "cloud_off"};
        icon->sprite = ui::Sprite::Icon(icons[static_cast<int>(state)]);
    }
}

}  // namespace Orvane
