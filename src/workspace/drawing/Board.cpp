/*
 * Renders a board's drawings on request instead of in every frame. ActivateBoard sets an end time,
 * and OnFrame asks the camera for a picture as long as that time lies ahead. Clearing goes from
 * the button through the confirm dialog to DeleteAllDraws, which awaits each drawing's own
 * deletion and then opens a new window.
 */
#include "workspace/drawing/Board.h"

#include "engine/core/time/Time.h"
#include "workspace/drawing/Draw.h"

namespace Quendral::Orvane {

void Board::Describe(Type<Board>& type) {
    type.Base<NetworkComponent>();
    type.Field("renderCamera", &Board::renderCamera);
    type.Field("renderer", &Board::renderer);
    type.Field("recordDuration", &Board::recordDuration);
    type.Field("confirmDialog", &Board::confirmDialog);
    type.Field("clearDrawingsMessage", &Board::clearDrawingsMessage);
    type.Field("cancelButtonText", &Board::cancelButtonText);
    type.Field("okButtonText", &Board::okButtonText);
    type.Field("clearBoardTitle", &Board::clearBoardTitle);
    type.Operation("OnButtonClear", &Board::OnButtonClear);
    type.Operation("ActivateBoard", &Board::ActivateBoard);
    type.Operation("AsyncDeleteAllDrawsWrapper", &Board::AsyncDeleteAllDrawsWrapper);
}

void Board::OnCreate() {
    if (!renderCamera) renderCamera = GetComponentInChildren<Camera>(Inactive::Include);
    if (!renderer) renderer = GetComponent<Renderer>();
    ClearBoard();
}

void Board::OnStart() {
    ActivateBoard();
}

// Replaces the camera's target and leaves drawList alone. The size comes from the old target, or
// is 1024 by 1024 without one.
void Board::ClearBoard() {
    if (!renderCamera || !renderer) return;
    const Shared<RenderTexture>& original = renderCamera->target;
    // An ordinary depth buffer: the drawings are sorted by depth like anything else.
    cameraTexture = std::make_shared<RenderTexture>(original ? original->Width() : 1024,
                                                    original ? original->Height() : 1024, true);
    renderCamera->target = cameraTexture;
    renderer->OwnMaterial()->SetTexture(cameraTexture);
    // Switched off so that it renders just when Recording requests it.
    renderCamera->SetEnabled(false);
}

void Board::OnFrame() {
    DropDeadDraws();
    shouldBoardsRecord = Time::Now() < recordEndTime;
    Recording(shouldBoardsRecord);
}

void Board::Recording(bool record) {
    if (record && renderCamera) renderCamera->RequestRender();
}

void Board::ActivateBoard() {
    // Calls don't add up: with a duration of 1, calls at 10.0 and 10.4 end the window at 11.4.
    recordEndTime = Time::Now() + recordDuration;
}

void Board::DropDeadDraws() {
    std::erase_if(drawList, [](const Ref<Draw>& draw) { return !draw; });
}

void Board::OnDestroy() {
    if (renderCamera && renderCamera->target == cameraTexture) renderCamera->target = nullptr;
    cameraTexture.reset();
}

void Board::OnButtonClear() {
    if (!confirmDialog) return;
    confirmDialog->Open(clearBoardTitle, clearDrawingsMessage, cancelButtonText, okButtonText,
                        [board = Ref<Board>(this)] {
                            // The board may be gone by the time the question is answered.
                            if (board) board->AsyncDeleteAllDrawsWrapper();
                        });
}

void Board::AsyncDeleteAllDrawsWrapper() {
    DeleteAllDraws();
}

Task<bool> Board::DeleteDrawFromList(Ref<Draw> draw) {
    const Ref<Board> self = this;
    // self is tested first, since the board can be destroyed during the wait, and drawList with
    // it.
    while (self && std::ranges::find(drawList, draw) != drawList.end()) {
        std::erase(drawList, draw);
        co_await NextFrame();
    }
    co_return true;
}

Task<bool> Board::DeleteAllDraws() {
    const Ref<Board> self = this;
    // A copy, because deleting a drawing removes it from drawList while this loop is suspended.
    const std::vector<Ref<Draw>> draws = drawList;
    for (const Ref<Draw>& draw : draws)
        if (draw) co_await draw->OnDeleteAllDrawsButton();
    if (self) ActivateBoard();
    co_return true;
}

}  // namespace Quendral::Orvane
