/*
 * Checks voice in a room without zones, where a user listens to their own group and to the groups
 * of those near them. Ann, bob and cat start at 0, 5 and 30 m along x, so bob begins within ann's
 * 10 m and cat far outside. The tests compare the groups ann listens to before and after bob moves
 * off or leaves the session.
 */
#include "presence/Register.h"
#include "social/voice/DynamicAudioGroupMember.h"
#include "social/voice/Register.h"
#include "support/interaction/Interacting.h"
#include "support/voice/VoiceSession.h"

namespace XR::Zone {
namespace {

using testing::ElementsAre;

/// A room without zones, where everyone hears those near them.
class ProximityTest : public testing::Test {
protected:
    bool Prepare() {
        session.playerTemplate = "proximity-player.jsonc";
        session.AddFile("proximity-player.jsonc", R"({ "template": "presence/rig-user", "Speaker": {},
            "DynamicAudioGroupMember": { "proximityDistance": 10, "proximityLeavingDistance": 12 },
            "AudioSource": { "spatialBlend": 1 } })");
        return true;
    }

    void TearDown() override { session.ExpectNoErrorsButMissingHardwareRigs(); }

    VoiceSession session{[](Registry& types) {
        support::RegisterUpToInteraction(types);
        Orvane::RegisterPresence(types);
        Orvane::RegisterVoice(types);
    }};
    // Has to stay between session and the joins, which need the player template that Prepare sets.
    const bool prepared = Prepare();
    VoiceSession::Voice& ann = session.Join(Samples::Tone(440, 1), {0, 0, 0});
    VoiceSession::Voice& bob = session.Join(Samples::Tone(300, 1), {5, 0, 0});
    VoiceSession::Voice& cat = session.Join(Samples::Tone(500, 1), {30, 0, 0});
};

TEST_F(ProximityTest, EachUserHearsOnlyThoseNearAndKeepsThemUntilTheyAreFurtherAway) {
    session.Run(0.5);
    ann.peer.Use();
    EXPECT_EQ(ann.recorder->InterestGroup, 6);
    // Group 6 is ann's own and 7 is the one that comes and goes with bob; cat, 30 m away, adds
    // none.
    EXPECT_THAT(ann.connection->ListenedGroups(), ElementsAre(6, 7));
    const engine::Shared<Heard> bobHearsAnn = session.Listen(bob, ann), catHearsAnn = session.Listen(cat, ann);
    session.Run(0.5);
    EXPECT_GT(bobHearsAnn->frames, 20);
    EXPECT_EQ(catHearsAnn->frames, 0);

    bob.MoveTo({11, 0, 0});  // Between the two distances: still heard.
    session.Run(0.3);
    ann.peer.Use();
    EXPECT_THAT(ann.connection->ListenedGroups(), ElementsAre(6, 7));
    // 13 m is beyond the leaving distance of 12, so bob's group is dropped.
    bob.MoveTo({13, 0, 0});
    session.Run(0.3);
    ann.peer.Use();
    EXPECT_THAT(ann.connection->ListenedGroups(), ElementsAre(6));
}

TEST_F(ProximityTest, ALeavingPlayerIsNoLongerListenedTo) {
    session.Run(0.5);
    // Bob is still 5 m away, so distance alone would have kept him; the group goes because he
    // left.
    bob.peer.Runner().Shutdown();
    session.Run(0.5);
    ann.peer.Use();
    EXPECT_THAT(ann.connection->ListenedGroups(), ElementsAre(6));
    EXPECT_EQ(ann.peer.Logged("Stop listening to a leaving player"), 1);
}

}  // namespace
}  // namespace XR::Zone
