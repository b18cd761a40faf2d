/*
 * Decides once a frame which of the enabled canvases are laid out. `Run` first holds a block of
 * neighbouring entries against the main camera's view, and asks the members one by one only if
 * that does not settle it. `Add`, `Remove`, `Moved` and a new reach in `LaidOut` mark the block
 * stale, and its bounds are worked out again when next needed. A canvas's `slot` is its index in
 * `entries`, so a removal leaves a hole, and holes are closed only outside the loop.
 */
#include "engine/ui/LayoutPass.h"

#include "engine/core/time/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

LayoutPass::LayoutPass() {
    Engine::Current().On(Phase::Layout, this, &LayoutPass::Run);
}

void LayoutPass::Add(Canvas& canvas) {
    if (canvas.slot >= 0) return;
    canvas.slot = static_cast<int>(entries.size());
    entries.push_back({.canvas = &canvas,
                       .id = canvas.Id(),
                       .reach = canvas.reach,
                       .screen = canvas.IsOnScreen(),
                       .moved = true,
                       .behind = true});
    Touch(entries.size() - 1);
}

void LayoutPass::Remove(Canvas& canvas) {
    if (canvas.slot < 0) return;
    entries[canvas.slot].canvas = nullptr;
    Touch(canvas.slot);
    canvas.slot = -1;
    ++holes;
    // While `Run` is looping, closing up would shift entries under its index. Otherwise it waits
    // until more than half are holes: with 10 entries, the sixth.
    if (!running && holes > entries.size() / 2) Compact();
}

void LayoutPass::Moved(const Canvas& canvas) {
    if (canvas.slot < 0) return;
    Entry& entry = entries[canvas.slot];
    entry.moved = true;
    entry.screen = canvas.IsOnScreen();
    Touch(canvas.slot);
}

void LayoutPass::LaidOut(const Canvas& canvas) {
    if (canvas.slot < 0) return;
    Entry& entry = entries[canvas.slot];
    if (std::exchange(entry.reach, canvas.reach) != canvas.reach) Touch(canvas.slot);
    entry.behind = false;
}

bool LayoutPass::Missed(const Canvas& canvas) const {
    return canvas.slot >= 0 && entries[canvas.slot].behind;
}

LayoutPass::Sight LayoutPass::SightOfThisFrame() {
    Sight sight;
    if (const Ref<Camera> camera = Camera::Main()) {
        const Pose pose{camera->Owner().Position(), camera->Owner().Rotation()};
        const Mat4 view = Mat4::Compose(pose.position, pose.rotation, Vec3::one).Inverse();
        sight.frustum.emplace(camera->Projection(camera->Aspect()) * view);
        sight.eye = pose.position;
    }
    return sight;
}

void LayoutPass::Run() {
    const Sight sight = SightOfThisFrame();
    const std::uint64_t frame = Time::Frame();
    running = true;
    // Canvases that a layout enables wait for the next picture; the list may grow meanwhile, so no reference is kept.
    const std::size_t count = entries.size();
    for (std::size_t block = 0; block * blockSize < count; ++block) {
        const Seen seen = SeenOf(block, sight);
        for (std::size_t i = block * blockSize, end = std::min(count, i + blockSize); i < end; ++i) {
            if (!entries[i].canvas) continue;
            if (Skips(entries[i], seen, sight, frame)) {
                entries[i].behind = true;
                continue;
            }
            Canvas& canvas = *entries[i].canvas;
            Guarded(&canvas, [&] { canvas.UpdateLayout(); });
        }
    }
    running = false;
    if (holes > 0) Compact();
}

LayoutPass::Seen LayoutPass::SeenOf(std::size_t block, const Sight& sight) {
    // Without a camera nothing can be ruled out, so the canvases are all laid out.
    if (!sight.frustum) return Seen::Near;
    Block& seen = blocks[block];
    if (seen.stale) Rebound(block);
    if (seen.open) return Seen::Near;
    if (!sight.frustum->Touches(seen.bounds)) return Seen::Hidden;
    const float nearest = Distance(seen.bounds.ClosestPoint(sight.eye), sight.eye);
    // Measured to the nearest point of the bounds, so a block is far only if each member is small
    // in sight too. With the factor of 0.05, a largest reach of 0.5 m counts as small beyond 10 m.
    return seen.largest < smallInSight * nearest ? Seen::Far : Seen::Near;
}

void LayoutPass::Rebound(std::size_t block) {
    Block& bounded = blocks[block];
    bounded = {.open = false, .stale = false};
    bool first = true;
    for (std::size_t i = block * blockSize, end = std::min(entries.size(), i + blockSize); i < end; ++i) {
        Entry& entry = entries[i];
        if (!entry.canvas) continue;
        // A reach of 0 means that no size is known yet. Such a canvas must be laid out to get one,
        // so its block may not be ruled out as a whole.
        bounded.open |= entry.screen || entry.reach == 0;
        bounded.largest = std::max(bounded.largest, entry.reach);
        // Reading the position has the canvas tell the next move, which makes the block stale again.
        if (std::exchange(entry.moved, false)) entry.center = entry.canvas->Owner().Position();
        // Must match the box in `IsDue`: were it smaller, a block could be hidden while a member
        // is in sight. A reach of 0.4 gives 1.0 per axis.
        const Bounds box{entry.center, Vec3::one * (entry.reach * 1.25f + 0.5f)};
        if (std::exchange(first, false)) bounded.bounds = box;
        bounded.bounds.Include(box);
    }
}

void LayoutPass::Touch(std::size_t slot) {
    const std::size_t block = slot / blockSize;
    if (block >= blocks.size()) blocks.resize(block + 1);
    blocks[block].stale = true;
}

bool LayoutPass::Skips(const Entry& entry, Seen seen, const Sight& sight, std::uint64_t frame) const {
    // A screen canvas is not lost here, because it opens its block, which then counts as `Near`. A
    // far canvas with the id 13 has its turn in frames 3, 11 and 19.
    if (seen == Seen::Hidden || (seen == Seen::Far && !IsTurnOf(entry, frame))) return true;
    return !entry.screen && !IsDue(entry, sight, frame);
}

bool LayoutPass::IsDue(const Entry& entry, const Sight& sight, std::uint64_t frame) const {
    if (!sight.frustum || entry.reach == 0) return true;
    if (!sight.frustum->Touches({entry.center, Vec3::one * (entry.reach * 1.25f + 0.5f)})) return false;
    // Far away, a change that shows a few frames late goes unnoticed. The panels take turns.
    const bool small = entry.reach < smallInSight * Distance(entry.center, sight.eye);
    return !small || IsTurnOf(entry, frame);
}

void LayoutPass::Compact() {
    std::erase_if(entries, [](const Entry& entry) { return !entry.canvas; });
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].canvas->slot = static_cast<int>(i);
    // Entries have changed blocks, so the bounds all start stale again. The division rounds up: 17
    // entries take 2 blocks.
    blocks.assign((entries.size() + blockSize - 1) / blockSize, {});
    holes = 0;
}

}  // namespace engine::ui
