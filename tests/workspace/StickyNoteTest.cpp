/*
 * Drives a sticky note through its handler methods in a room that peers share. Edits made on one
 * peer are read on another, then in the stored record, then by a peer who joins after everyone has
 * left. The deletion and hover cases use a single peer. Every case creates its note through Write.
 */
#include "engine/net/NetworkRunner.h"
#include "support/workspace/WorkspaceRoom.h"
#include "workspace/media/MediaController.h"
#include "workspace/notes/StickyNote.h"

namespace Orvane {
namespace {

using Quendral::Orvane::MediaController;
using Quendral::Orvane::StickyNote;
using Size = StickyNoteProperties::Size;

class StickyNotes : public testing::Test, public WorkspaceRoom {
protected:
    // Creates the note through the MediaController while the given peer is in use, then steps the
    // session three times before the component is looked up. Inactive children are searched too,
    // so the note is found even while its part of the hierarchy is hidden.
    Ref<StickyNote> Write(TestPeer& peer) {
        peer.Use();
        WorkspaceObjectProperties props{.name = "StickyNote", .type = WorkspaceObjectType::StickyNote};
        props.noteProperties = StickyNoteProperties("Milk", Color::white, Size::small);
        const auto note = MediaController::Instance()->CreateWorkspaceObject(props, false);
        session.Step(3);
        return note->GetComponentInChildren<StickyNote>(Inactive::Include);
    }

    static Ref<StickyNote> NoteOf(TestPeer& peer) { return peer.Find<StickyNote>(); }
};

TEST_F(StickyNotes, TextColourAndSizeReachEveryPeerAndSurviveASave) {
    TestPeer& ann = Enter();
    TestPeer& bob = Enter();
    const auto note = Write(ann);
    ann.Use();
    // 600 letters go in and 512 come out, on bob's copy as well as in the stored record.
    note->OnConfirmEditNote(std::string(600, 'a'));
    note->OnSetColor(2);
    note->OnSetSize(7);
    note->OnSetSize(int(Size::large));
    session.Step(10);

    const auto seen = NoteOf(bob);
    bob.Use();
    EXPECT_EQ(seen->ShownText(), std::string(512, 'a'));
    const Color red = seen->colors[2]->GetColor();
    EXPECT_EQ(seen->color, red);
    EXPECT_EQ(seen->colorSwapIcon->GetColor(), red);
    EXPECT_EQ(seen->size, Size::large);
    EXPECT_EQ(seen->noteObjectParent->LocalScale(), seen->scales[2]);

    ann.Use();
    note->OnConfirmEditNote("");
    session.Step(10);
    bob.Use();
    EXPECT_EQ(seen->ShownText(), std::string(512, 'a'));

    // Both peers leave before the record is read, so cem later gets a note that no peer in the
    // room could have passed on.
    Leave(bob);
    Leave(ann);
    const auto stored = Stored().at(0).noteProperties.value();
    EXPECT_TRUE(stored.Equals(StickyNoteProperties(std::string(512, 'a'), red, Size::large)));

    TestPeer& cem = Enter();
    session.Step(5);
    const auto restored = NoteOf(cem);
    cem.Use();
    EXPECT_EQ(restored->ShownText(), std::string(512, 'a'));
    EXPECT_EQ(restored->size, Size::large);
    EXPECT_EQ(restored->noteMesh->OwnMaterial()->GetColor(), red);
}

TEST_F(StickyNotes, HoldingDeleteForTwoSecondsDeletesAndLettingGoEarlierDoesNot) {
    TestPeer& ann = Enter();
    const auto note = Write(ann);
    ann.Use();
    note->OnDeleteButtonHold();
    session.Run(1.5);
    note->OnDeleteButtonHold();
    ann.Use();
    note->OnDeleteButtonReleased();
    EXPECT_EQ(note->deleteProgress->fillAmount, 0);
    // 1.5 s held plus 1 s after the release makes 2.5 s, so a hold that went on counting would
    // have deleted the note by now.
    session.Run(1);
    ASSERT_TRUE(NoteOf(ann));

    ann.Use();
    note->OnDeleteButtonHold();
    session.Run(2.2);
    EXPECT_FALSE(NoteOf(ann));
}

TEST_F(StickyNotes, TheButtonsShowWhileEitherHoverLasts) {
    TestPeer& ann = Enter();
    const auto note = Write(ann);
    ann.Use();
    EXPECT_FALSE(note->actionButtons->ActiveSelf());
    note->OnPointerEnter();
    EXPECT_TRUE(note->actionButtons->ActiveSelf());
    note->OnPointerExit();
    EXPECT_FALSE(note->actionButtons->ActiveSelf());
}

}  // namespace
}  // namespace Orvane
