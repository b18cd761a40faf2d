#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "workspace/drawing/ConfirmPanel.h"

namespace Quendral::Orvane {

class Draw;

/// The drawing surface of a whiteboard. Its camera draws the board's drawings into the board's own texture, but only
/// inside re-render windows, which drawings open when they change or move.
class Board : public NetworkComponent {
public:
    static void Describe(Type<Board>& type);

    /// Gives the camera a fresh texture of its own and shows it on the board.
    void ClearBoard();
    void Recording(bool record);
    /// Opens a re-render window.
    void ActivateBoard();
    /// Asks first.
    void OnButtonClear();
    void AsyncDeleteAllDrawsWrapper();
    Task<bool> DeleteDrawFromList(Ref<Draw> draw);
    /// One drawing after the other, and then the picture is drawn again.
    Task<bool> DeleteAllDraws();
    /// Drops what is no longer there, such as the drawings that another peer deleted.
    void DropDeadDraws();

    std::vector<Ref<Draw>> drawList;
    Ref<Camera> renderCamera;
    Shared<RenderTexture> cameraTexture;
    Ref<Renderer> renderer;
    double recordEndTime = -1;  ///< Seconds of game time.
    float recordDuration = 1;   ///< Seconds.
    bool shouldBoardsRecord = false;
    bool isErasingMode = false, isMovingMode = false;  ///< Local to each peer.

    Ref<ConfirmPanel> confirmDialog;
    std::string clearDrawingsMessage = "Delete every drawing on this board?";
    std::string cancelButtonText = "Cancel";
    std::string okButtonText = "Clear";
    std::string clearBoardTitle = "Clear board";

private:
    void OnCreate() override;
    void OnStart() override;
    void OnSpawned() override { ActivateBoard(); }
    void OnFrame() override;
    void OnDestroy() override;
};

}  // namespace Quendral::Orvane
