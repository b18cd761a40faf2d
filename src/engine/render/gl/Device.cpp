/*
 * Draws the lists of a picture with OpenGL and delivers the result to a texture, a native texture
 * or the screen surface. The occlusion and shadow maps come first, then the scene in a workspace
 * that suits its size and samples, then the copy to the target, where sharp surfaces are added
 * last. Overlays go straight onto the screen surface, which Present copies to the window. These
 * steps share the painter, with its current list and frame, and the texture units 0 to 2, so their
 * order matters.
 */
#include "engine/render/GraphicsDevice.h"
#include "engine/render/gl/Context.h"
#include "engine/render/gl/Glsl.h"
#include "engine/render/gl/Shadows.h"

#include <fmt/format.h>
#include <malloc.h>

#include <list>

namespace engine::gl {
namespace {

/// Every colour buffer has this format, so that copies between them convert nothing.
constexpr GLenum colorFormat = GL_SRGB8_ALPHA8;

std::string Text(GLenum name) {
    return reinterpret_cast<const char*>(glGetString(name));
}

GLint Limit(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

struct Area {
    int left, top, right, bottom;
};

void Copy(GLuint from, Area source, GLuint to, Area area) {
    glBlitNamedFramebuffer(from, to, source.left, source.top, source.right, source.bottom, area.left, area.top,
                           area.right, area.bottom, GL_COLOR_BUFFER_BIT,
                           source.right - source.left == area.right - area.left ? GL_NEAREST : GL_LINEAR);
}

Area Whole(const Surface& surface) {
    return {0, 0, surface.width, surface.height};
}

/// The largest part of the middle of `source` that has the proportions of `target`.
Area Crop(const Surface& source, const Surface& target) {
    // For a source of 1000 by 1000 and a target of 1600 by 900, the width stays 1000 and the
    // height becomes 562, from row 219 to 781. The target's sides must not be zero, as both
    // divide.
    const int width = std::min(source.width, source.height * target.width / target.height);
    const int height = std::min(source.height, source.width * target.height / target.width);
    const int left = (source.width - width) / 2, top = (source.height - height) / 2;
    return {left, top, left + width, top + height};
}

/// The buffers for pictures of one size.
struct Workspace {
    int samples = 1;
    Surface scene, resolved;
    Surface halfDepth, halfBlurred, occlusion;  ///< Made when first needed.
    Surface sharp;  ///< Depth at the target's size, for the surfaces drawn sharp over a scaled picture.
};

class Device final : public GraphicsDevice {
public:
    explicit Device(std::unique_ptr<SurfacelessContext> ownContext) : context(std::move(ownContext)) {
        // The driver allocates and frees large blocks every frame, for the rasteriser and for the skinned meshes'
        // uploads; paging them in again costs more than the drawing itself.
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
        // Blocks under 32 MiB now come from the heap instead of a mapping of their own, and the
        // heap gives memory back only when more than 512 MiB lie free at its top.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
    }
    // The members free their OpenGL objects after this body, which takes a current context.
    ~Device() override { Activate(); }

    std::string Description() const override { return description; }
    bool IsSoftware() const override { return software; }
    DrawCounts DrawCalls() const override { return painter.DrawCalls(); }

    void ResizeScreen(int width, int height) override {
        Activate();
        if (screen.HasSize(width, height)) return;
        screen = Surface(width, height, colorFormat, 0);
        screen.Bind();
        painter.Clear(Color::black);
    }

    void Draw(const DrawList& list, const View& view, const RenderTarget& target) override {
        Activate();
        painter.DeviceAssets().Sweep();
        Workspace& work = WorkspaceFor(view, target);
        painter.SetList(list);
        FrameBlock frame(view);
        frame.screen.x = 1 / float(work.scene.width);
        frame.screen.y = 1 / float(work.scene.height);
        const bool occluded = view.lighting.occlusion > 0 && !list.depthOnly.empty();
        // Comes before the sun's shadows: it uses texture unit 0 for its own maps, and the sun's
        // map must be the last one bound there.
        if (occluded) DhalfBlurred(list, view, frame, work);
        const bool shadowed =
            view.lighting.shadowStrength > 0 && std::ranges::any_of(list.depthOnly, &Batch::castsShadows);
        if (shadowed) glBindTextureUnit(0, shadows.OfSun(painter, list, view, frame));
        // DhalfBlurred has set the frame for its own passes, so it is set again once both maps are
        // done.
        painter.SetFrame(frame);
        // The variant leaves out what this picture does not need. Sharp surfaces get the same one,
        // so units 0 to 2 must keep their textures until those are drawn.
        const unsigned lighting = variant::Lamps(view.lighting.lamps.size()) | (occluded ? variant::Occlusion : 0) |
                                  (shadowed ? variant::Shadows : 0) | (software ? variant::Thrifty : 0);
        DrawScene(list, view, work.scene, lighting);
        Deliver(work, target);
        if (!list.sharp.empty()) DrawSharp(list, frame, work, target, lighting);
    }

    // Draws over what the screen holds, without clearing, and only the blended batches, in list
    // order. A later Draw with mirrorToScreen covers the whole screen, so overlays come after
    // that.
    void DrawOverlay(const DrawList& list, const View& view) override {
        Activate();
        screen.Bind();
        painter.SetList(list);
        painter.SetFrame(FrameBlock(view));
        for (const Batch& batch : list.blended) painter.Draw(batch, Painter::Pass::Overlay);
    }

    void Present() override {
        if (context) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);  // Makes the driver notice a resized window.
        glViewport(0, 0, screen.width, screen.height);
        // The window's rows start at the bottom and those of the screen surface at the top, hence
        // the swapped edges.
        Copy(screen.framebuffer, Whole(screen), 0, {0, screen.height, screen.width, 0});
    }

    Image Read(const RenderTarget& target) override {
        Activate();
        Image image(target.width, target.height);
        glGetTextureImage(TextureOf(target), 0, GL_RGBA, GL_UNSIGNED_BYTE, GLsizei(image.pixels.size()),
                          image.pixels.data());
        // Native textures are delivered bottom row first, and images start at the top.
        if (target.nativeTexture != 0) image.FlipVertically();
        return image;
    }

    uint32_t CreateNativeTexture(int width, int height) override {
        Activate();
        return nativeTextures.emplace_back(NewTexture(colorFormat, width, height));
    }

private:
    static constexpr size_t keptWorkspaces = 4;

    void Activate() const {
        if (context) context->MakeCurrent();
    }

    GLuint TextureOf(const RenderTarget& target) {
        if (target.texture) return painter.DeviceAssets().TextureOf(target.texture);
        return target.nativeTexture != 0 ? target.nativeTexture : GLuint(screen.color);
    }

    Workspace& WorkspaceFor(const View& view, const RenderTarget& target) {
        const auto scaled = [&](int size) {
            // At least one pixel remains, however small the scale: 1001 pixels at 0.7 make 701,
            // and one pixel at 0.1 still makes 1.
            return std::clamp(int(std::lround(float(size) * view.renderScale)), 1, maxSize);
        };
        const int width = scaled(target.width), height = scaled(target.height);
        const int samples = std::clamp(view.samples, 1, maxSamples);
        const auto found = std::ranges::find_if(workspaces, [&](const Workspace& work) {
            return work.scene.HasSize(width, height) && work.samples == samples;
        });
        if (found != workspaces.end()) {
            // Splicing moves the entry to the front without copying its buffers. The one at the
            // back is thus the longest unused, and it goes when a fifth workspace is needed.
            workspaces.splice(workspaces.begin(), workspaces, found);
            return workspaces.front();
        }
        if (workspaces.size() == keptWorkspaces) workspaces.pop_back();
        Workspace& work = workspaces.emplace_front();
        work.samples = samples;
        work.scene = Surface(width, height, colorFormat, GL_DEPTH24_STENCIL8, samples);
        return work;
    }

    void DhalfBlurred(const DrawList& list, const View& view, FrameBlock& frame, Workspace& work) {
        if (work.occlusion.width == 0) {
            // Halves are rounded up, so 1001 becomes 501 and a side of 1 stays 1. The scene of a
            // workspace keeps its size, so making these once is enough.
            const int width = (work.scene.width + 1) / 2, height = (work.scene.height + 1) / 2;
            work.halfDepth = Surface(width, height, 0, GL_DEPTH_COMPONENT32F);
            work.halfBlurred = Surface(width, height, GL_R8, 0);
            work.occlusion = Surface(width, height, GL_R8, 0);
        }
        glBindTextureUnit(0, shadows.FromOverhead(painter, list, view, frame));
        painter.SetFrame(frame);
        work.halfDepth.Bind();
        painter.Clear(Color::clear);
        for (const Batch& batch : list.depthOnly) painter.Draw(batch, Painter::Pass::Depth);
        work.occlusion.Bind();
        glBindTextureUnit(1, work.halfDepth.depth);
        painter.DrawScreen(glsl::occlusionMain, false);
        Blur(work.occlusion, work.halfBlurred, -0.5f);
        Blur(work.halfBlurred, work.occlusion, -1.5f);
        glBindTextureUnit(1, work.occlusion.color);
        glBindTextureUnit(2, work.halfDepth.depth);
    }

    // Over the delivered picture, at its size: the scene's depth again, then the sharp surfaces behind it.
    void DrawSharp(const DrawList& list, FrameBlock frame, Workspace& work, const RenderTarget& target,
                   unsigned lighting) {
        if (!work.sharp.HasSize(target.width, target.height))
            work.sharp = Surface(target.width, target.height, 0, GL_DEPTH_COMPONENT32F);
        // The surface has only depth of its own and borrows the target's colour, so that drawing
        // goes onto the delivered picture.
        glNamedFramebufferTexture(work.sharp.framebuffer, GL_COLOR_ATTACHMENT0, TextureOf(target), 0);
        glNamedFramebufferDrawBuffer(work.sharp.framebuffer, GL_COLOR_ATTACHMENT0);
        work.sharp.Bind();
        // Clearing obeys the depth mask, so it must be on, whatever the last draw left. The colour
        // is not cleared, as it is the picture.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        frame.screen.x = 1 / float(target.width);
        frame.screen.y = 1 / float(target.height);
        painter.SetFrame(frame);
        for (const Batch& batch : list.depthOnly) painter.Draw(batch, Painter::Pass::Depth);
        for (const Batch& batch : list.sharp) painter.Draw(batch, Painter::Pass::Color, lighting);
        // The workspace is kept for later pictures and must not hold on to this target's texture.
        glNamedFramebufferTexture(work.sharp.framebuffer, GL_COLOR_ATTACHMENT0, 0, 0);
        glNamedFramebufferDrawBuffer(work.sharp.framebuffer, GL_NONE);
    }

    void Blur(const Surface& from, const Surface& to, float shift) {
        to.Bind();
        glBindTextureUnit(0, from.color);
        // The shift is compiled in, so each value has its own shader text. The parentheses keep
        // the minus sign of -0.5 together with its number wherever SHIFT is used.
        painter.DrawScreen(fmt::format("#define SHIFT ({})\n{}", shift, glsl::occlusionBlurMain), false);
    }

    void DrawScene(const DrawList& list, const View& view, const Surface& surface, unsigned lighting) {
        surface.Bind();
        painter.Clear(view.background);
        for (const Batch& batch : list.opaque) painter.Draw(batch, Painter::Pass::Color, lighting);
        if (view.sky && view.skyShader) painter.DrawSky(*view.skyShader, *view.sky);
        // Blended batches mix with what lies behind them, so they follow the opaque ones and the
        // sky; the fade then covers them too.
        for (const Batch& batch : list.blended) painter.Draw(batch, Painter::Pass::Color, lighting);
        if (view.fade.a > 0) painter.DrawScreen(glsl::fadeMain, true);
    }

    void Deliver(Workspace& work, const RenderTarget& target) {
        const Surface* picture = &work.scene;
        const bool flipped = target.nativeTexture != 0;
        // Samples can only be resolved into a buffer of the same size and way up.
        if (work.samples > 1 && (flipped || !work.scene.HasSize(target.width, target.height))) {
            if (work.resolved.width == 0) work.resolved = Surface(work.scene.width, work.scene.height, colorFormat, 0);
            Copy(work.scene.framebuffer, Whole(work.scene), work.resolved.framebuffer, Whole(work.resolved));
            picture = &work.resolved;
        }
        const GLuint texture = TextureOf(target);
        glNamedFramebufferTexture(delivery, GL_COLOR_ATTACHMENT0, texture, 0);
        Copy(picture->framebuffer, Whole(*picture), delivery,
             {0, flipped ? target.height : 0, target.width, flipped ? 0 : target.height});
        glNamedFramebufferTexture(delivery, GL_COLOR_ATTACHMENT0, 0, 0);
        // Only the first level was written, so the smaller ones must be made again from it.
        if (target.texture && target.texture->GetSampling().mipmaps) glGenerateTextureMipmap(texture);
        if (target.mirrorToScreen)
            Copy(picture->framebuffer, Crop(*picture, screen), screen.framebuffer, Whole(screen));
    }

    std::unique_ptr<SurfacelessContext> context;  // First, so that it outlives every object below.
    // The members from here on are built in this order and call OpenGL, so a context must be
    // current before the constructor runs. The software flag reads the description, and the
    // painter and shadows read the flag.
    std::string description = fmt::format("{}, OpenGL {}", Text(GL_RENDERER), Text(GL_VERSION));
    bool software = description.starts_with("llvmpipe") || description.starts_with("softpipe");
    int maxSize = Limit(GL_MAX_TEXTURE_SIZE), maxSamples = Limit(GL_MAX_DEPTH_TEXTURE_SAMPLES);
    Painter painter{software};
    Shadows shadows{software ? 1024 : 2048};
    Surface screen;
    FramebufferObject delivery = NewFramebuffer();
    std::list<Workspace> workspaces;  ///< Most recently used first.
    std::vector<TextureObject> nativeTextures;
};

}  // namespace
}  // namespace engine::gl

namespace engine {

Shared<GraphicsDevice> GraphicsDevice::CreateSurfaceless() {
    auto context = std::make_unique<gl::SurfacelessContext>();
    // The new context is current by now, as the version check and the device's members need.
    gl::RequireOpenGl45();
    return std::make_shared<gl::Device>(std::move(context));
}

Shared<GraphicsDevice> GraphicsDevice::CreateOnCurrentContext() {
    gl::RequireOpenGl45();
    // The caller's context must be current here and at later calls, since a device without its own
    // never switches to one.
    return std::make_shared<gl::Device>(nullptr);
}

}  // namespace engine
