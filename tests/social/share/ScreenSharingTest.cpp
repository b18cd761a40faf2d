/*
 * Runs screen sharing from end to end between peers in one room: a placer puts up a panel, the
 * sharer's screen is recorded and sent, and the other peers' panels show the picture. The tests
 * act through the placer, the panel and its dialog, then run the host long enough for the effect
 * to arrive. They read the outcome on both sides and also count the stream pieces that still come
 * in. A real display or a simulated one can be the source, so some expectations depend on which it
 * is.
 */
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/graphics/Text.h"
#include "engine/video/stream/ScreenRecorder.h"
#include "engine/video/stream/Screens.h"
#include "engine/video/stream/Vp8.h"
#include "shell/controls/UiFeedback.h"
#include "shell/dialogs/ConfirmDialog.h"
#include "social/SocialRoom.h"
#include "social/share/ScreenSharingController.h"
#include "social/share/ScreensharingReceiver.h"
#include "support/scene/TestEngine.h"
#include "workspace/drawing/focus/DesktopFocusManager.h"

namespace Orvane {
namespace {

using Quendral::Orvane::ConfirmDialog;

/// Users in one room with a voice connection that carries screens, the application's confirmation dialog and the
/// button that places a panel. Ann's screen is the display's when there is one, else a simulated one.
class ScreenSharingTest : public testing::Test {
protected:
    static constexpr const char* room = R"(
        { "name": "Local player", "LocalPlayer": {} },
        { "name": "Config", "GlobalEvents": {} },
        { "template": "ui/events" },
        { "template": "shell/confirm-dialog" },
        { "name": "Voice", "VoiceConnection": {}, "VideoStreams": {} },
        { "name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0], "Camera": {} },
        { "name": "Focus", "Quendral.Orvane.DesktopFocusManager": { "focusCamera": "Focus camera", "desktopCamera": "/Eye:Camera" },
          "children": [{ "name": "Focus camera", "active": false, "Camera": {} }] },
        { "template": "ui/screen-canvas", "name": "Tools", "children": [
          { "template": "social/share/share-button", "name": "Share screen", "with": { "isWindows": true } } ] })";

    TestPeer& Enter(bool canCapture = false) {
        TestPeer& peer = host.Arrive();
        peer.Use();
        // The assignment inside the condition runs only when canCapture is set, so Bob's arrival
        // does not overwrite what was found for Ann. Without a real display, the peer just made
        // current gets a simulated one of 320 by 180.
        if (canCapture && !(realScreen = Screens::CanCapture())) Screens::Simulate(320, 180);
        host.Connect(peer);
        host.Run(0.5);
        return peer;
    }

    static Ref<ScreenSharingController> Panel(TestPeer& peer) { return peer.Find<ScreenSharingController>(); }
    static Ref<ScreenSharingScreen> Screen(TestPeer& peer) { return peer.Find<ScreenSharingScreen>(); }
    static Ref<ScreensharingInstanceManager> Placer(TestPeer& peer) {
        return peer.Find<ScreensharingInstanceManager>();
    }
    /// The picture that the peer's panel shows, if it shows one.
    static Shared<Texture> Shown(TestPeer& peer) {
        const Ref<ScreenSharingScreen> screen = Screen(peer);
        // Without this check, a screen that is not playing would be judged by the texture of its
        // idle material.
        if (!screen || !screen->isRendering) return nullptr;
        return screen->screenRenderer->SharedMaterial()->GetTexture();
    }
    /// Pieces of streams that reach the peer during `seconds`.
    size_t MediaPiecesDuring(TestPeer& peer, double seconds) {
        size_t pieces = 0;
        const Ref<VoiceConnection> voice = peer.Find<VoiceConnection>();
        // The callback refers to the local counter, so it has to be unsubscribed before the
        // function returns.
        const SubscriptionId id = voice->OnMediaPiece.Subscribe([&](const wire::StreamPiece&) { ++pieces; });
        host.Run(seconds);
        peer.Use();
        voice->OnMediaPiece.Unsubscribe(id);
        return pieces;
    }

    TestHost host{room, 1, RegisterSocialRoom};
    // Must stay above ann, whose initialiser writes it through Enter; declared below, its own "=
    // false" would wipe the result.
    bool realScreen = false;  ///< Whether Ann shares the display that the tests run on.
    TestPeer& ann = Enter(true);
    TestPeer& bob = Enter();
};

TEST_F(ScreenSharingTest, TheOthersSeeTheScreenThatItsPlacerShares) {
    Placer(ann)->Place();
    // Placing also starts the sharing; nothing else asks for it here.
    host.Run(1.5);

    const Ref<ScreenSharingController> annPanel = Panel(ann);
    ASSERT_TRUE(annPanel);
    EXPECT_TRUE(annPanel->IsSharing());
    EXPECT_TRUE(annPanel->EmitterMenu->Owner().ActiveSelf());
    EXPECT_FALSE(annPanel->Receiver->ActiveSelf());
    EXPECT_TRUE(ann.Find<ScreenRecorder>()->Preview()) << "the sharer sees what is sent";

    const Ref<ScreenSharingController> bobPanel = Panel(bob);
    ASSERT_TRUE(bobPanel);
    EXPECT_FALSE(bobPanel->IsSharing());
    EXPECT_FALSE(bobPanel->EmitterMenu->Owner().ActiveSelf());
    const Shared<Texture> picture = Shown(bob);
    ASSERT_TRUE(picture);
    // A real display is scaled down to at most 1280 wide: 1920 gives 1280, while 1024 stays 1024.
    EXPECT_EQ(picture->Width(), realScreen ? std::min(ann.Find<ScreenRecorder>()->Preview()->Width(), 1280) : 320);
    EXPECT_FALSE(Screen(bob)->notPlayingObject->ActiveSelf());
    // With a real display Bob could share as well, so this holds only for the simulated one, which
    // Ann alone was given.
    if (!realScreen) {
        EXPECT_TRUE(bobPanel->infoText->ActiveSelf()) << "Bob has no screen to share, and is told so";
        EXPECT_FALSE(bobPanel->startButton->Interactable());
    }
    EXPECT_FALSE(annPanel->infoText->ActiveSelf());
    // The texture stays the same object while its revision counts up, so a higher number half a
    // second later means that pictures still arrive.
    const std::uint64_t revision = picture->Revision();
    host.Run(0.5);
    EXPECT_GT(picture->Revision(), revision) << "the picture moves";

    bob.Use();
    const auto back = bobPanel->Receiver->FindDescendant("Back")->GetComponent<Renderer>();
    EXPECT_TRUE(back->Enabled()) << "the back of the stand shows the far copy while the screen plays";
    ASSERT_TRUE(back->SharedMaterial()->GetTexture());
    // 320 is expected with a real display too, so it is the size of the copy and not of the shared
    // picture.
    EXPECT_EQ(back->SharedMaterial()->GetTexture()->Width(), 320);
}

TEST_F(ScreenSharingTest, CancellingStopsTheCaptureAndTheStream) {
    Placer(ann)->Place();
    host.Run(1.5);
    ASSERT_TRUE(Shown(bob));

    // Cancelling ends the sharing but keeps the panel, so the later InitScreenShare can start
    // again on it without placing a new one.
    Panel(ann)->CancelScreenShare();
    host.Run(0.5);
    EXPECT_FALSE(ann.Find<ScreenRecorder>()) << "the recorder is gone";
    EXPECT_FALSE(Panel(ann)->EmitterMenu->Owner().ActiveSelf());
    EXPECT_TRUE(Panel(ann)->Receiver->ActiveSelf());
    // Counting starts only after the 0.5 s above, which gives pieces already on their way time to
    // arrive.
    EXPECT_EQ(MediaPiecesDuring(bob, 1), 0u) << "nothing is sent any more";
    const Ref<ScreenSharingScreen> screen = Screen(bob);
    EXPECT_FALSE(screen->isRendering);
    EXPECT_EQ(screen->screenRenderer->SharedMaterial(), screen->initialMaterial);
    EXPECT_TRUE(screen->notPlayingObject->ActiveSelf()) << "the stand-by text is back";

    Panel(ann)->InitScreenShare();
    host.Run(1.5);
    EXPECT_TRUE(Shown(bob)) << "sharing again";
}

TEST_F(ScreenSharingTest, ALateJoinerSeesThePictureSoon) {
    Placer(ann)->Place();
    host.Run(3);
    // Cat misses the start of the stream and cannot decode from the middle, so a new key frame has
    // to arrive within the 0.5 s of Enter and the 1 s after it.
    TestPeer& cat = Enter();
    host.Run(1);
    EXPECT_TRUE(Shown(cat));
}

TEST_F(ScreenSharingTest, DeletingAsksFirstAndThenRemovesThePanelForEverybody) {
    Placer(ann)->Place();
    host.Run(1.5);
    EXPECT_FALSE(Placer(ann)->button->Interactable()) << "one panel is the limit";
    EXPECT_TRUE(Placer(bob)->notification->ActiveSelf());

    // Bob did not place the panel, yet he can ask to delete it, and a confirmed request removes it
    // on both peers.
    Panel(bob)->OnDeleteButton();
    const Ref<ConfirmDialog> dialog = bob.Find<ConfirmDialog>();
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(dialog->textObject->GetText(), "Really delete the screen share?");
    dialog->OnCancel();
    host.Run(1);
    EXPECT_TRUE(Panel(ann)) << "kept";

    Panel(bob)->OnDeleteButton();
    bob.Find<ConfirmDialog>()->OnOK();
    host.Run(2);
    EXPECT_FALSE(Panel(ann));
    EXPECT_FALSE(Panel(bob));
    EXPECT_EQ(MediaPiecesDuring(bob, 1), 0u) << "its recorder went with it";
    EXPECT_TRUE(Placer(ann)->button->Interactable());
    EXPECT_FALSE(Placer(bob)->notification->ActiveSelf());
}

TEST_F(ScreenSharingTest, DeletingAPanelInFocusGivesTheViewBackFirst) {
    using namespace Quendral::Orvane;
    Placer(ann)->Place();
    host.Run(1.5);
    // A surface of the panel that the desktop view can focus on, as a room may give it one.
    const Ref<SceneObject> surface = bob.Add(R"({ "name": "Surface", "DesktopFocus": { "_cameraAnchor": "Anchor" },
        "Quendral.Orvane.ScreenSharingFocusManager": {}, "children": [{ "name": "Anchor" }] })");
    surface->SetParent(&Panel(bob)->Owner());
    surface->GetComponent<DesktopFocus>()->ActivateFocus();
    const Ref<DesktopFocusManager> focus = bob.Find<DesktopFocusManager>();
    // Focusing hangs the focus camera below the anchor, and so below the panel: it has to move out
    // before the panel is destroyed.
    ASSERT_EQ(focus->FocusCamera()->Owner().Parent()->Name(), "Anchor");

    Panel(bob)->OnDeleteButton();
    bob.Find<ConfirmDialog>()->OnOK();
    host.Run(2);
    EXPECT_FALSE(Panel(bob));
    ASSERT_TRUE(focus->FocusCamera()) << "the focus camera did not go with the panel";
    EXPECT_FALSE(focus->currentFocus);
    EXPECT_TRUE(focus->DesktopCamera()->Owner().ActiveSelf());
}

}  // namespace
}  // namespace Orvane
