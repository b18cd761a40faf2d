/*
 * Turns a state into a phrase and an icon, and deactivates the whole object when there is nothing
 * to say. ContentListStatus drives it from the content list, rereading the list on every update
 * and choosing between Empty and Hidden.
 */
#include "menus/ListStatus.h"

#include "menus/ContentListManager.h"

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
        // Indexed by State, so the order must follow the enum: Empty is 2 and gives "inbox". The
        // first entry only fills the place of Hidden, which has returned above.
        constexpr const char* icons[] = {"", "hourglass_empty", "inbox", "cloud_off"};
        icon->sprite = ui::Sprite::Icon(icons[static_cast<int>(state)]);
    }
}

void ContentListStatus::Describe(Type<ContentListStatus>& type) {
    type.Field("status", &ContentListStatus::status).Required();
}

void ContentListStatus::OnEnable() {
    if (const auto list = ContentListManager::instance())
        list->OnContentListUpdate.Subscribe(this, &ContentListStatus::Follow);
    Follow();
}

void ContentListStatus::OnDisable() {
    if (const auto list = ContentListManager::instance()) list->OnContentListUpdate.UnsubscribeAll(this);
}

void ContentListStatus::Follow() {
    const auto list = ContentListManager::instance();
    // A missing manager counts as an empty list.
    status->Show(!list || list->GetContentList().empty() ? ListStatus::State::Empty : ListStatus::State::Hidden);
}

}  // namespace Orvane
