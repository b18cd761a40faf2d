/*
 * Gives each OpenGL name a single owner that deletes it on destruction, with the deleting function
 * fixed in the type so that kinds cannot be mixed up. `Surface` combines such owners into a render
 * target and frees them with itself. Name 0 means empty.
 */
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace engine::gl {

/// Owns one OpenGL name.
template <void (*Delete)(GLuint)>
class Object {
public:
    Object() = default;
    explicit Object(GLuint name) : name(name) {}
    Object(Object&& other) noexcept : name(std::exchange(other.name, 0)) {}
    // Swapping hands the old name to `other`, whose destructor deletes it later. Declaring moves
    // also rules out copies, which would delete twice.
    Object& operator=(Object&& other) noexcept {
        std::swap(name, other.name);
        return *this;
    }
    ~Object() {
        if (name != 0) Delete(name);
    }

    // Lends the name for a call; ownership stays here.
    operator GLuint() const { return name; }

private:
    GLuint name = 0;
};

void DeleteBuffer(GLuint name);
void DeleteTexture(GLuint name);
void DeleteFramebuffer(GLuint name);
void DeleteVertexArray(GLuint name);
void DeleteProgram(GLuint name);

using BufferObject = Object<DeleteBuffer>;
using TextureObject = Object<DeleteTexture>;
using FramebufferObject = Object<DeleteFramebuffer>;
using VertexArrayObject = Object<DeleteVertexArray>;
using ProgramObject = Object<DeleteProgram>;

BufferObject NewBuffer();
VertexArrayObject NewVertexArray();
FramebufferObject NewFramebuffer();
/// Filtered linearly and clamped.
TextureObject NewTexture(GLenum format, int width, int height, int levels = 1);

/// A framebuffer with its own attachments. A format of zero leaves that attachment out.
struct Surface {
    // Owns nothing and is 0 by 0, so `HasSize` fails for any real size.
    Surface() = default;
    Surface(int width, int height, GLenum colorFormat, GLenum depthFormat, int samples = 1);

    bool HasSize(int otherWidth, int otherHeight) const { return width == otherWidth && height == otherHeight; }
    void Bind() const;

    int width = 0, height = 0;  ///< Pixels.
    TextureObject color, depth;
    FramebufferObject framebuffer;
};

}  // namespace engine::gl
