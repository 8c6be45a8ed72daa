#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/scene/Engine.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/ui/Widgets.h"

namespace tt::sdl::test {

// No display in tests: SDL's dummy video driver (windows without a screen).
inline void UseDummyVideo() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A software renderer drawing into a memory surface, with its pixels readable.
class Offscreen {
public:
    Offscreen(int w = 1280, int h = 720, Uint32 p_nFormat = SDL_PIXELFORMAT_ARGB8888)
        : m_pSurface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, p_nFormat)),
          m_pRenderer(SDL_CreateSoftwareRenderer(m_pSurface.get())),
          m_pDrawer(std::make_unique<Renderer>(m_pRenderer.get())) {}
    Renderer& Drawer() { return *m_pDrawer; }
    void Draw(const Engine& p_oEngine) {
        m_pDrawer->Draw(p_oEngine, m_pSurface->w, m_pSurface->h);
        SDL_RenderFlush(m_pRenderer.get());
    }
    // Draws as the window does, returning the part drawn again.
    SDL_Rect DrawAndTell(const Engine& p_oEngine) {
        m_pDrawer->Prepare(p_oEngine, m_pSurface->w, m_pSurface->h);
        const SDL_Rect oDrawn = m_pDrawer->Execute();
        SDL_RenderFlush(m_pRenderer.get());
        return oDrawn;
    }
    SDL_Color Pixel(int x, int y) {
        SDL_RenderFlush(m_pRenderer.get());
        const auto* pRow = static_cast<const Uint8*>(m_pSurface->pixels) + y * m_pSurface->pitch;
        const Uint32 v = reinterpret_cast<const Uint32*>(pRow)[x];
        SDL_Color c;
        SDL_GetRGBA(v, m_pSurface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    SDL_Surface* Surface() const { return m_pSurface.get(); }

private:
    // In this order, so that they go in the reverse: the drawer, its renderer, the surface.
    SurfacePtr m_pSurface;
    RendererPtr m_pRenderer;
    std::unique_ptr<Renderer> m_pDrawer;
};

// An engine with one empty scene loaded, ready for test nodes.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_oEngine.RegisterScene("Test", [](Node&) {});
        m_oEngine.LoadScene("Test");
    }
    Node& Root() { return *m_oEngine.SceneRoot(); }
    Node* AddSprite(Node& p_oParent, const std::string& p_sSprite, Vec2 p_v2Position, Vec2 p_v2Size,
                    Color p_oTint = {1, 1, 1, 1}) {
        Node* p = p_oParent.CreateChild(p_sSprite);
        p->SetPosition(p_v2Position);
        p->SetSize(p_v2Size);
        auto* s = p->AddComponent<Sprite>();
        s->SetSprite(p_sSprite);
        s->SetTint(p_oTint);
        return p;
    }
    Engine m_oEngine;
};

inline int Near(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace tt::sdl::test
