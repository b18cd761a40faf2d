#pragma once

namespace engine::gl {

/// An OpenGL 4.5 core context that needs no display.
class SurfacelessContext {
public:
    /// Makes it current. Throws if the machine has none.
    SurfacelessContext();
    SurfacelessContext(const SurfacelessContext&) = delete;
    SurfacelessContext& operator=(const SurfacelessContext&) = delete;
    ~SurfacelessContext();

    void MakeCurrent() const;

private:
    void* display = nullptr;
    void* context = nullptr;
};

/// Throws unless the current context offers OpenGL 4.5.
void RequireOpenGl45();

}  // namespace engine::gl
