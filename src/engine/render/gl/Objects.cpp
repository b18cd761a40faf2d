/*
 * Creates and deletes OpenGL objects, handing each new name straight to an owning wrapper.
 * Creation and setup address objects by name, so existing bindings stay as they were until
 * `Surface::Bind`. A current context is needed throughout, including when wrappers are destroyed.
 */
#include "engine/render/gl/Objects.h"

namespace engine::gl {
namespace {

TextureObject NewAttachment(GLenum format, int width, int height, int samples) {
    if (format == 0) return {};
    // Counts of 0 and 1 both give an ordinary texture. Multisample textures take another path
    // because they accept no filter or wrap settings.
    if (samples <= 1) return NewTexture(format, width, height);
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D_MULTISAMPLE, 1, &name);
    glTextureStorage2DMultisample(name, samples, format, width, height, GL_TRUE);
    return TextureObject(name);
}

}  // namespace

void DeleteBuffer(GLuint name) {
    glDeleteBuffers(1, &name);
}
void DeleteTexture(GLuint name) {
    glDeleteTextures(1, &name);
}
void DeleteFramebuffer(GLuint name) {
    glDeleteFramebuffers(1, &name);
}
void DeleteVertexArray(GLuint name) {
    glDeleteVertexArrays(1, &name);
}
void DeleteProgram(GLuint name) {
    glDeleteProgram(name);
}

BufferObject NewBuffer() {
    GLuint name = 0;
    glCreateBuffers(1, &name);
    return BufferObject(name);
}

VertexArrayObject NewVertexArray() {
    GLuint name = 0;
    glCreateVertexArrays(1, &name);
    return VertexArrayObject(name);
}

FramebufferObject NewFramebuffer() {
    GLuint name = 0;
    glCreateFramebuffers(1, &name);
    return FramebufferObject(name);
}

TextureObject NewTexture(GLenum format, int width, int height, int levels) {
    GLuint name = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &name);
    glTextureStorage2D(name, levels, format, width, height);
    // Reads the base level only, so a caller asking for more levels must set a mipmap filter
    // itself.
    glTextureParameteri(name, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTextureParameteri(name, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(name, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return TextureObject(name);
}

Surface::Surface(int width, int height, GLenum colorFormat, GLenum depthFormat, int samples)
    : width(width),
      height(height),
      color(NewAttachment(colorFormat, width, height, samples)),
      depth(NewAttachment(depthFormat, width, height, samples)),
      framebuffer(NewFramebuffer()) {
    const bool hasStencil = depthFormat == GL_DEPTH24_STENCIL8;
    // An attachment left out has the name 0, which detaches instead of failing.
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, color, 0);
    glNamedFramebufferTexture(framebuffer, hasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, depth, 0);
    if (colorFormat == 0) glNamedFramebufferDrawBuffer(framebuffer, GL_NONE);
}

void Surface::Bind() const {
    // The viewport belongs to the context, not the framebuffer, so it is set along with it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

}  // namespace engine::gl
