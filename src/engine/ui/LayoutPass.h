#pragma once

#include <optional>

#include "engine/core/Object.h"
#include "engine/render/frame/View.h"

namespace engine::ui {

class Canvas;

/// Lays out the enabled canvases before each picture: the screen ones always, a world one while it is in the main
/// camera's sight, and one that is small and far in its turn. It keeps what that choice needs of each canvas side by
/// side, in blocks of neighbours in the list with a box round each, so that a room full of panels out of sight costs a
/// few comparisons a block and never touches them.
class LayoutPass : public Object {
public:
    LayoutPass();

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    /// The canvas's object moved, or it changed its space.
    void Moved(const Canvas& canvas);
    /// It has just been laid out.
    void LaidOut(const Canvas& canvas);
    /// It missed a layout, being out of sight or far.
    bool Missed(const Canvas& canvas) const;

private:
    struct Entry {
        Canvas* canvas;
        std::uint64_t id;
        Vec3 center;  ///< Metres, in the world.
        float reach;  ///< Metres.
        bool screen, moved, behind;
    };
    /// What the main camera may show in the coming picture, with room for wider eyes and a turning head.
    struct Sight {
        std::optional<Frustum> frustum;  ///< Empty without a camera.
        Vec3 eye;                        ///< Metres, in the world.
    };

    /// Canvases that were added one after the other, as those of a template are, tend to stand side by side.
    struct Block {
        Bounds bounds;
        float largest = 0;  ///< Reach.
        bool open = true;   ///< Its members are each asked: one is on the screen, or has no size yet.
        bool stale = true;
    };
    enum class Seen { Hidden, Far, Near };

    static Sight SightOfThisFrame();
    void Run();
    /// Hidden if none of the block's members can be seen, far if all of them are small in sight.
    Seen SeenOf(std::size_t block, const Sight& sight);
    void Rebound(std::size_t block);
    bool Skips(const Entry& entry, Seen seen, const Sight& sight, std::uint64_t frame) const;
    bool IsDue(const Entry& entry, const Sight& sight, std::uint64_t frame) const;
    static bool IsTurnOf(const Entry& entry, std::uint64_t frame) {
        return (frame + entry.id) % farLayoutInterval == 0;
    }
    void Compact();
    void Touch(std::size_t slot);

    std::vector<Entry> entries;
    std::vector<Block> blocks;
    std::size_t holes = 0;
    bool running = false;

    static constexpr float smallInSight = 0.05f;  ///< Its size against its distance.
    static constexpr int farLayoutInterval = 8;   ///< Frames.
    static constexpr std::size_t blockSize = 16;
};

}  // namespace engine::ui
