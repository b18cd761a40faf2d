/*
 * Sends emotes from one peer's page and counts the objects they create in the scenes of both
 * peers. A click by name on the sender travels through the room, and the receiver looks the name
 * up for itself, so a test has to run the room before it counts. The last test also switches the
 * language and checks that the page's buttons and labels follow.
 */
#include "engine/audio/AudioSource.h"
#include "engine/scene/Localization.h"
#include "engine/ui/graphics/Text.h"
#include "social/SocialRoom.h"
#include "social/emotes/Emotes.h"

namespace Orvane {
namespace {

using Emote::EmoteBehaviour;
using Emote::EmoteListController;

struct EmoteTest : SocialRoom {
    TestPeer &anna = Enter("Anna"), &max = Enter("Max");

    static size_t Shown(TestPeer& peer) {
        // FindAll searches the scene of the current peer, so this switch decides whose emotes are
        // counted.
        peer.Use();
        return FindAll<EmoteBehaviour>().size();
    }
    static Ref<EmoteListController> Page(TestPeer& peer) { return peer.Find<EmoteListController>(); }
    static std::vector<std::string> Buttons(TestPeer& peer) {
        std::vector<std::string> names;
        for (const auto& button : Page(peer)->currentButtons) names.push_back(button->Name());
        return names;
    }
    static std::string Label(TestPeer& peer, size_t button) {
        return Page(peer)->currentButtons.at(button)->GetComponentInChildren<ui::Text>()->GetText();
    }
};

TEST_F(EmoteTest, AnEmoteRisesOverTheSenderOnEveryPeerAndGoesAfterItsLifetime) {
    Page(anna)->EmoteClicked("Super");
    Run(0.5);
    EXPECT_EQ(Shown(anna), 1u);
    EXPECT_EQ(Shown(max), 1u);

    max.Use();
    const Ref<EmoteBehaviour> emote = FindFirst<EmoteBehaviour>();
    // Anna entered first, so the first player found is taken to be hers.
    const Vec3 head = FindAll<Common::OrvanePlayer>().at(0)->headTransform->Position();
    EXPECT_GT(emote->Owner().Position().y, head.y) << "above Anna's head";
    EXPECT_TRUE(emote->aSource->IsPlaying());

    Run(5);
    EXPECT_EQ(Shown(anna), 0u);
    EXPECT_EQ(Shown(max), 0u);
}

TEST_F(EmoteTest, TheSenderWaitsOutTheCooldownBetweenTwoEmotes) {
    Page(anna)->EmoteClicked("Hi");
    // 0.07 s is still inside the cooldown, so the second click is refused; the third comes 0.5 s
    // later and passes.
    Run(0.07);
    Page(anna)->EmoteClicked("Hi");
    Run(0.5);
    EXPECT_EQ(Shown(max), 1u);
    EXPECT_EQ(anna.Logged("Emotespawn is on cooldown. Remaining time: 0.1"), 1);

    Page(anna)->EmoteClicked("Hi");
    Run(0.5);
    // Two, because the first emote, by now about 1.07 s old, is still showing.
    EXPECT_EQ(Shown(max), 2u);
}

TEST_F(EmoteTest, ThePageFollowsTheLanguageAndANameTheReceiverLacksIsNotShown) {
    anna.Use();
    // The user opens the menu's emoji page.
    for (Ref<SceneObject> object = Page(anna)->Owner().Parent(); object; object = object->Parent())
        object->SetActive(true);
    Run(0.1);
    anna.Use();
    Localization::Select(Language::German);
    EXPECT_EQ(Buttons(anna).at(0), "Hi Emote Button");
    EXPECT_EQ(Label(anna, 0), "Hallo");
    Localization::Select(Language::English);
    Run(0.1);
    EXPECT_EQ(Buttons(anna).at(0), "OK Emote Button");
    EXPECT_EQ(Label(anna, 0), "Nice");
    EXPECT_EQ(Buttons(anna).size(), 8u);

    Page(anna)->EmoteClicked("Gibt es nicht");
    Run(0.5);
    EXPECT_EQ(Shown(max), 0u);
    EXPECT_EQ(max.Logged("Emote 'Gibt es nicht' not found in container for language en"), 1);
    max.TakeErrors();
    anna.TakeErrors();
}

}  // namespace
}  // namespace Orvane
