#include "platform/sdl/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_set>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/ui/Effects.h"
#include "platform/ui/Markup.h"
#include "platform/ui/Widgets.h"
#include "texts/Texts.h"

namespace tt::sdl {

namespace {

// Texts not drawn for this many frames are dropped from the cache.
constexpr uint64_t TEXT_KEEP_FRAMES = 240;
constexpr size_t TEXT_CACHE_SOFT_LIMIT = 256;
// Laid-out labels kept at most (each a few hundred bytes).
constexpr size_t MAX_LAYOUTS = 1024;
// Rows of a stretched copy made at a time (see Renderer::StretchCopy).
constexpr int STRIP_ROWS = 32;
// Sizes of one picture kept at most: a node whose size keeps changing must not pile them up.
constexpr size_t MAX_SIZES = 6;

Uint8 To8(float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToColour(Color c, float p_fAlpha) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a * p_fAlpha)}; }

bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }

// Neither turned nor sheared (maybe mirrored).
bool Upright(const Affine& p_oPixels) {
    return std::fabs(p_oPixels.b) <= 1e-6f * std::fabs(p_oPixels.a) &&
           std::fabs(p_oPixels.c) <= 1e-6f * std::fabs(p_oPixels.d);
}

// What the window shows where nothing is drawn.
constexpr SDL_Color CLEAR{8, 11, 24, 255};

// True when a (small) picture is one opaque colour all over; that colour in p_oColour.
bool SolidColour(SDL_Surface* p_pSurface, SDL_Color& p_oColour) {
    if (p_pSurface == nullptr || p_pSurface->w * p_pSurface->h > 64 * 64 ||
        p_pSurface->format->BytesPerPixel != 4 || SDL_LockSurface(p_pSurface) != 0) {
        return false;
    }
    const auto* pRow0 = static_cast<const Uint8*>(p_pSurface->pixels);
    const Uint32 nFirst = *reinterpret_cast<const Uint32*>(pRow0);
    bool bSame = true;
    for (int y = 0; y < p_pSurface->h && bSame; ++y) {
        const auto* pRow = reinterpret_cast<const Uint32*>(pRow0 + y * p_pSurface->pitch);
        for (int x = 0; x < p_pSurface->w && bSame; ++x)
            bSame = pRow[x] == nFirst;
    }
    SDL_UnlockSurface(p_pSurface);
    if (!bSame) return false;
    SDL_GetRGBA(nFirst, p_pSurface->format, &p_oColour.r, &p_oColour.g, &p_oColour.b, &p_oColour.a);
    return p_oColour.a == 255;
}

// True when every pixel of the surface is fully opaque.
bool Opaque(SDL_Surface* p_pSurface) {
    if (p_pSurface == nullptr || p_pSurface->format->BytesPerPixel != 4) return false;
    const Uint32 nAlpha = p_pSurface->format->Amask;
    if (nAlpha == 0) return true;
    if (SDL_LockSurface(p_pSurface) != 0) return false;
    bool bOpaque = true;
    for (int y = 0; y < p_pSurface->h && bOpaque; ++y) {
        const auto* pRow =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p_pSurface->pixels) + y * p_pSurface->pitch);
        for (int x = 0; x < p_pSurface->w && bOpaque; ++x)
            bOpaque = (pRow[x] & nAlpha) == nAlpha;
    }
    SDL_UnlockSurface(p_pSurface);
    return bOpaque;
}

// True when every row of the surface is one colour over the columns [p_nFrom, p_nTo): a
// copy of that part stretched sideways shows the same pixels at any width.
bool EvenRows(SDL_Surface* p_pSurface, int p_nFrom, int p_nTo) {
    if (p_pSurface == nullptr || p_pSurface->format->BytesPerPixel != 4 || p_nFrom < 0 || p_nTo > p_pSurface->w ||
        p_nTo - p_nFrom < 2 || SDL_LockSurface(p_pSurface) != 0) {
        return false;
    }
    bool bEven = true;
    for (int y = 0; y < p_pSurface->h && bEven; ++y) {
        const auto* pRow =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p_pSurface->pixels) + y * p_pSurface->pitch);
        for (int x = p_nFrom + 1; x < p_nTo && bEven; ++x)
            bEven = pRow[x] == pRow[p_nFrom];
    }
    SDL_UnlockSurface(p_pSurface);
    return bEven;
}

// Copies that are both scaled and blended (or tinted) cost SDL's software renderer a
// scratch surface the size of the copy on screen, made and freed every time; so does a
// picture in another pixel format than the screen's. Opaque pictures are therefore kept
// in the screen's format and drawn unblended unless they are being faded.
void UseBlending(SDL_Texture* p_pTexture, const DrawCommand& p_oCommand) {
    SDL_SetTextureBlendMode(p_pTexture, p_oCommand.m_bOpaque && p_oCommand.m_oColour.a == 255
                                            ? SDL_BLENDMODE_NONE
                                            : SDL_BLENDMODE_BLEND);
}

// A texture of the surface, blended and smoothly scaled. For the software renderer it is a
// streaming one: a texture of that renderer is a surface, and locking a streaming texture
// hands over its pixels as they are, so the renderer can stretch copies of it itself.
TexturePtr MakeTexture(SDL_Renderer* p_pRenderer, SDL_Surface* p_pSurface, bool p_bReadable) {
    TexturePtr pTexture;
    if (p_bReadable) {
        pTexture.reset(SDL_CreateTexture(p_pRenderer, p_pSurface->format->format, SDL_TEXTUREACCESS_STREAMING,
                                         p_pSurface->w, p_pSurface->h));
        if (pTexture && (SDL_LockSurface(p_pSurface) != 0 ||
                         SDL_UpdateTexture(pTexture.get(), nullptr, p_pSurface->pixels, p_pSurface->pitch) != 0)) {
            pTexture.reset();
        }
        SDL_UnlockSurface(p_pSurface);
    } else {
        pTexture.reset(SDL_CreateTextureFromSurface(p_pRenderer, p_pSurface));
    }
    if (pTexture) {
        SDL_SetTextureBlendMode(pTexture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(pTexture.get(), SDL_ScaleModeLinear);
    }
    return pTexture;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* p_pRenderer, FontBook& p_oFonts)
    : m_pRenderer(p_pRenderer), m_oFonts(p_oFonts), m_oBook(p_oFonts) {
    // A window's pixel format; a renderer of a memory surface (screenshots) draws into
    // ARGB8888.
    if (SDL_Window* pWindow = SDL_RenderGetWindow(p_pRenderer)) {
        const Uint32 nFormat = SDL_GetWindowPixelFormat(pWindow);
        if (nFormat != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(nFormat) == 4) m_nScreenFormat = nFormat;
    }
    SDL_RendererInfo oInfo;
    m_bSoftware = SDL_GetRendererInfo(p_pRenderer, &oInfo) == 0 && (oInfo.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() = default;

Renderer::PictureEntry* Renderer::Kept(const std::string& p_sName, const Sheet& p_oSheet) {
    auto it = m_mPictures.find(p_sName);
    if (it == m_mPictures.end()) return nullptr;
    for (PictureEntry& e : it->second) {
        if (e.m_oSheet == p_oSheet) return &e;
    }
    return nullptr;
}

const Renderer::PictureEntry* Renderer::Picture(const std::string& p_sName, const Sheet& p_oSheet) {
    if (PictureEntry* pKept = Kept(p_sName, p_oSheet)) {
        pKept->m_nLastUsed = m_nBuild;
        return pKept;
    }
    if (m_bLeaveOutNew) {
        static const PictureEntry s_oNotYet;
        m_bLeftOut = true;
        return &s_oNotYet;
    }
    return MakePicture(p_sName, p_oSheet);
}

const Renderer::PictureEntry* Renderer::MakePicture(const std::string& p_sName, const Sheet& p_oSheet) {
    sdl::Picture oPicture = m_oBook.Make(p_sName, p_oSheet);
    if (!oPicture.m_bKnown && m_sWarned.insert(p_sName).second) {
        std::fprintf(stderr, "twoturn: no picture named \"%s\"; drawing a placeholder\n", p_sName.c_str());
    }
    PictureEntry e;
    e.m_oSheet = p_oSheet;
    e.m_nLastUsed = m_nBuild;
    if (oPicture.m_pSurface) {
        e.m_bOpaque = Opaque(oPicture.m_pSurface.get());
        if (e.m_bOpaque && oPicture.m_pSurface->format->format != m_nScreenFormat) {
            if (SurfacePtr pScreenFormat{SDL_ConvertSurfaceFormat(oPicture.m_pSurface.get(), m_nScreenFormat, 0)})
                oPicture.m_pSurface = std::move(pScreenFormat);
        }
        e.m_pTexture = MakeTexture(m_pRenderer, oPicture.m_pSurface.get(), m_bSoftware);
        e.m_nWidth = oPicture.m_pSurface->w;
        e.m_nHeight = oPicture.m_pSurface->h;
        e.m_bSolid = SolidColour(oPicture.m_pSurface.get(), e.m_oSolid);
        e.m_bEvenMiddle = oPicture.m_nSlicePixels > 0 &&
                          EvenRows(oPicture.m_pSurface.get(), oPicture.m_nSlicePixels,
                                   oPicture.m_pSurface->w - oPicture.m_nSlicePixels);
    }
    m_bBriefKept = m_bBriefKept || PictureBook::IsShownBriefly(p_sName);
    e.m_nSlicePixels = oPicture.m_nSlicePixels;
    e.m_fSliceUnits = oPicture.m_fSliceUnits;
    // Its family follows in spare time, at the same size.
    for (const std::string& s : PictureBook::Family(p_sName))
        m_vWarmQueue.emplace_back(s, p_oSheet);
    std::list<PictureEntry>& vSizes = m_mPictures[p_sName];
    if (vSizes.size() >= MAX_SIZES) {
        // The size drawn longest ago goes (never one this frame draws: its texture is in use).
        auto itOldest = std::min_element(vSizes.begin(), vSizes.end(), [](const auto& a, const auto& b) {
            return a.m_nLastUsed < b.m_nLastUsed;
        });
        if (itOldest->m_nLastUsed != m_nBuild) vSizes.erase(itOldest);
    }
    vSizes.push_back(std::move(e));
    return &vSizes.back();
}

Sheet Renderer::SheetFor(const std::string& p_sName, Vec2 p_v2Units, bool p_bStage) const {
    const PictureFit oFit = PictureBook::FitOf(p_sName);
    if (oFit.m_bFixed || p_bStage) return {};
    const float fScale = m_oBox.m_fScale;
    if (oFit.m_nSlicePixels > 0) {
        // Corners of a whole number of pixels, drawn pixel for pixel (smaller on a node too
        // small for the whole corners).
        const float fUnits = std::min({oFit.m_fSliceUnits, p_v2Units.x * 0.5f, p_v2Units.y * 0.5f});
        const float fCorner = std::max(1.0f, std::round(fUnits * fScale));
        return {0, 0, fCorner / static_cast<float>(oFit.m_nSlicePixels)};
    }
    return {std::max(1, static_cast<int>(std::lround(p_v2Units.x * fScale))),
            std::max(1, static_cast<int>(std::lround(p_v2Units.y * fScale))), 1.0f};
}

namespace {
// A picture as large as the whole stage is the screen's own (a backdrop, a dimming cover,
// a fade): it reaches over the bars beside the stage too, so the whole window shows it.
bool FillsStage(const Node& p_oNode) {
    const Vec2 v2Size = p_oNode.Size();
    return std::fabs(v2Size.x - LAYOUT_WIDTH) < 0.5f && std::fabs(v2Size.y - LAYOUT_HEIGHT) < 0.5f;
}
// A node's rectangle with its overhang, in layout units.
Vec2 Reached(const Node& p_oNode) {
    Vec2 v2Size = p_oNode.Size();
    if (const auto* pOverhang = p_oNode.GetComponent<Overhang>()) {
        v2Size.x *= 1.0f + 2.0f * pOverhang->Extent().x;
        v2Size.y *= 1.0f + 2.0f * pOverhang->Extent().y;
    }
    return v2Size;
}
}  // namespace

void Renderer::NamedPictures(const Node& p_oNode, std::vector<std::pair<std::string, Sheet>>& p_vOut) const {
    const bool bStage = p_oNode.GetComponent<Overhang>() == nullptr && FillsStage(p_oNode);
    const Vec2 v2Units = Reached(p_oNode);
    auto name = [&](const std::string& p_sName, Vec2 v2Size, bool p_bStage) {
        if (p_sName.empty() || v2Size.x <= 0.0f || v2Size.y <= 0.0f) return;
        if (!PictureBook::Family(p_sName).empty()) return;  // made once first shown
        if (PictureBook::IsShownBriefly(p_sName)) return;   // made when shown
        const Sheet oSheet = SheetFor(p_sName, v2Size, p_bStage);
        p_vOut.emplace_back(p_sName, oSheet);
        for (const std::string& s : PictureBook::Kin(p_sName)) {
            if (s != p_sName) p_vOut.emplace_back(s, oSheet);
        }
    };
    for (const auto& pComponent : p_oNode.Components()) {
        const Component* c = pComponent.get();
        if (c->Kind() == KindOf<Sprite>()) {
            name(static_cast<const Sprite*>(c)->SpriteName(), v2Units, bStage);
        } else if (c->Kind() == KindOf<FilledImage>()) {
            name(static_cast<const FilledImage*>(c)->SpriteName(), v2Units, bStage);
        } else if (c->Kind() == KindOf<Glow>()) {
            name(static_cast<const Glow*>(c)->Picture(), p_oNode.Size(), false);
        }
    }
    for (const auto& pChild : p_oNode.Children())
        NamedPictures(*pChild, p_vOut);
}

void Renderer::KeepOnlyScenePictures(const Engine& p_oEngine) {
    std::vector<std::pair<std::string, Sheet>> vNamed;
    if (const Node* pScene = p_oEngine.SceneRoot()) NamedPictures(*pScene, vNamed);
    if (const Node* pPersistent = p_oEngine.PersistentRoot()) NamedPictures(*pPersistent, vNamed);
    // Many nodes name the same pictures (each tile names every tile kind): each once, in the
    // order first named.
    std::unordered_set<std::string> sSeen;
    std::erase_if(vNamed, [&](const std::pair<std::string, Sheet>& o) {
        const Sheet& s = o.second;
        std::string sKey = o.first;
        sKey.append(reinterpret_cast<const char*>(&s.m_nWidth), sizeof s.m_nWidth);
        sKey.append(reinterpret_cast<const char*>(&s.m_nHeight), sizeof s.m_nHeight);
        sKey.append(reinterpret_cast<const char*>(&s.m_fScale), sizeof s.m_fScale);
        sKey.push_back(s.m_bAtMostDesign ? '1' : '0');
        return !sSeen.insert(std::move(sKey)).second;
    });
    vNamed.shrink_to_fit();
    const auto named = [&](const std::string& p_sName, const Sheet& p_oSheet) {
        return std::any_of(vNamed.begin(), vNamed.end(),
                           [&](const auto& o) { return o.first == p_sName && o.second == p_oSheet; });
    };
    // What this frame drew stays too (a picture a node switched to, a medal shown).
    for (auto it = m_mPictures.begin(); it != m_mPictures.end();) {
        it->second.remove_if(
            [&](const PictureEntry& e) { return e.m_nLastUsed != m_nBuild && !named(it->first, e.m_oSheet); });
        it = it->second.empty() ? m_mPictures.erase(it) : std::next(it);
    }
    m_vWarmQueue = std::move(vNamed);
    m_nWarmed = 0;
}

void Renderer::ForgetBriefPicturesGone() {
    m_bBriefKept = false;
    for (auto it = m_mPictures.begin(); it != m_mPictures.end();) {
        if (PictureBook::IsShownBriefly(it->first)) {
            it->second.remove_if([&](const PictureEntry& e) { return e.m_nLastUsed != m_nBuild; });
            m_bBriefKept = m_bBriefKept || !it->second.empty();
        }
        it = it->second.empty() ? m_mPictures.erase(it) : std::next(it);
    }
}

bool Renderer::WarmUpOne() {
    while (m_nWarmed < m_vWarmQueue.size()) {
        const auto& [sName, oSheet] = m_vWarmQueue[m_nWarmed++];
        if (Kept(sName, oSheet) == nullptr) {
            MakePicture(sName, oSheet);
            return m_nWarmed < m_vWarmQueue.size();
        }
    }
    return false;
}

std::vector<std::string> Renderer::KeptPictures() const {
    std::vector<std::string> v;
    for (const auto& [sName, vSizes] : m_mPictures)
        v.insert(v.end(), vSizes.size(), sName);
    std::sort(v.begin(), v.end());
    return v;
}

std::string Renderer::PictureName(const SDL_Texture* p_pTexture) const {
    for (const auto& [sName, vSizes] : m_mPictures) {
        for (const PictureEntry& e : vSizes) {
            if (e.m_pTexture.get() == p_pTexture) return sName;
        }
    }
    return {};
}

SDL_Point Renderer::PictureSizeFor(const Node& p_oNode) const {
    for (const DrawCommand& o : m_vCommands) {
        if (o.m_pNode != &p_oNode || o.m_pTexture == nullptr) continue;
        int w = 0, h = 0;
        SDL_QueryTexture(o.m_pTexture, nullptr, nullptr, &w, &h);
        return {w, h};
    }
    return {0, 0};
}

Renderer::TextEntry* Renderer::Text(const std::string& p_sText, int p_nPixelSize, bool p_bBold,
                                    FontBook::Face p_eFace) {
    std::string sKey = p_sText;
    sKey += '\x1f';
    sKey += std::to_string(p_nPixelSize);
    sKey += p_eFace == FontBook::Face::Emoji ? 'e' : (p_bBold ? 'b' : 'r');
    if (p_eFace == FontBook::Face::Fallback) sKey += 'f';
    auto it = m_mTexts.find(sKey);
    if (it == m_mTexts.end()) {
        TextEntry e;
        TTF_Font* pFont = m_oFonts.FontOf(p_eFace, p_nPixelSize, p_bBold);
        SurfacePtr pSurface;
        if (pFont != nullptr && !p_sText.empty()) {
            pSurface.reset(TTF_RenderUTF8_Blended(pFont, p_sText.c_str(), SDL_Color{255, 255, 255, 255}));
        }
        if (pSurface) {
            e.m_pTexture = MakeTexture(m_pRenderer, pSurface.get(), m_bSoftware);
            e.m_nWidth = pSurface->w;
            e.m_nHeight = pSurface->h;
            m_nTextBytes += TextEntryBytes(e);
        }
        it = m_mTexts.emplace(std::move(sKey), std::move(e)).first;
    }
    it->second.m_nLastUsed = m_nBuild;
    return &it->second;
}

float Renderer::TextWidthPixels(const std::string& p_sText, int p_nPixelSize, bool p_bBold) {
    return static_cast<float>(Text(p_sText, p_nPixelSize, p_bBold, FontBook::Face::Text)->m_nWidth);
}

void Renderer::EvictOldTexts() {
    using TextIt = std::map<std::string, TextEntry>::iterator;
    std::vector<TextIt> vGoing;
    if (m_mTexts.size() > TEXT_CACHE_SOFT_LIMIT) {
        for (auto it = m_mTexts.begin(); it != m_mTexts.end(); ++it) {
            if (m_nBuild - it->second.m_nLastUsed > TEXT_KEEP_FRAMES) vGoing.push_back(it);
        }
        ForgetTexts(vGoing);
        vGoing.clear();
    }
    if (m_nTextBytes <= TEXT_CACHE_BYTES) return;
    for (auto it = m_mTexts.begin(); it != m_mTexts.end(); ++it) {
        if (it->second.m_nLastUsed < m_nBuild) vGoing.push_back(it);
    }
    std::sort(vGoing.begin(), vGoing.end(),
              [](TextIt a, TextIt b) { return a->second.m_nLastUsed < b->second.m_nLastUsed; });
    size_t nBytes = m_nTextBytes, nCount = 0;
    while (nCount < vGoing.size() && nBytes > TEXT_CACHE_BYTES / 4 * 3)
        nBytes -= TextEntryBytes(vGoing[nCount++]->second);
    vGoing.resize(nCount);
    ForgetTexts(vGoing);
}

void Renderer::ForgetTexts(const std::vector<std::map<std::string, TextEntry>::iterator>& p_vTexts) {
    if (p_vTexts.empty()) return;
    std::unordered_set<const TextEntry*> sGoing;
    for (const auto& it : p_vTexts)
        sGoing.insert(&it->second);
    // The layouts that point at them go too.
    for (auto it = m_mLayouts.begin(); it != m_mLayouts.end();) {
        const bool bUses = std::any_of(it->second.m_vLines.begin(), it->second.m_vLines.end(), [&](const auto& vLine) {
            return std::any_of(vLine.begin(), vLine.end(), [&](const Piece& o) { return sGoing.count(o.m_pEntry) > 0; });
        });
        it = bUses ? m_mLayouts.erase(it) : std::next(it);
    }
    for (const auto& it : p_vTexts) {
        m_nTextBytes -= TextEntryBytes(it->second);
        m_mTexts.erase(it);
    }
}

namespace {
bool MovedAsForeseen(const DrawCommand& a, const DrawCommand& b);
bool OnlyForeseenDiffer(const std::vector<DrawCommand>& p_vOld, const std::vector<DrawCommand>& p_vNew);
}  // namespace

bool Renderer::Prepare(const Engine& p_oEngine, int p_nWidth, int p_nHeight) {
    if (const int32_t nLanguage = Texts::Language(); nLanguage != m_nPicturesLanguage) {
        // The lettering is written again in the new language, made ahead as on a scene
        // change; the frame is drawn whole (the old pictures' textures are gone).
        if (m_nPicturesLanguage >= 0) {
            std::erase_if(m_mPictures, [](const auto& o) { return PictureBook::IsWritten(o.first); });
            m_bHavePicturesScene = false;
            m_bHaveDrawn = false;
            m_bWalked = false;
        }
        m_nPicturesLanguage = nLanguage;
    }
    m_nFrame = p_oEngine.FrameCount();
    const double dNow = p_oEngine.Time();
    // Due when the engine's time has reached it (give or take the rounding of frame times).
    const bool bForeseenDue = dNow >= m_dForeseenAt - 1e-4;
    m_fToForeseen = std::numeric_limits<double>::max();
    const bool bOnlyFills = m_bWalked && &p_oEngine == m_pWalked && UnforeseenRevision() == m_nWalkedRevision &&
                            !m_bAnimating && !m_bLeftOut && !m_bLeaveOutNew && p_nWidth == m_nWidth &&
                            p_nHeight == m_nHeight;
    const bool bFillsOnly = bOnlyFills && RedrawFills();
    if (!bFillsOnly) Walk(p_oEngine, p_nWidth, p_nHeight);
    const bool bDrawnWasPrepared = m_bDrawnAsPrepared;
    m_bDrawnAsPrepared = false;

    const auto tCompare = std::chrono::steady_clock::now();
    const bool bSameOutput = m_bHaveDrawn && m_nDrawnWidth == p_nWidth && m_nDrawnHeight == p_nHeight;
    bool bChanged = false, bForeseen = true;
    if (bSameOutput && bFillsOnly && bDrawnWasPrepared) {
        // The screen shows the frame prepared before, which only the fills' commands left.
        for (const FillDrawn& o : m_vFills) {
            for (size_t i = o.m_nFirst; i < o.m_nFirst + o.m_nCount; ++i) {
                if (m_vCommands[i] == m_vDrawn[i]) continue;
                bChanged = true;
                bForeseen = bForeseen && MovedAsForeseen(m_vDrawn[i], m_vCommands[i]);
            }
        }
    } else {
        bChanged = !bSameOutput || m_vCommands != m_vDrawn;
        bForeseen = bSameOutput && OnlyForeseenDiffer(m_vDrawn, m_vCommands);
    }
    m_bForeseenOnly = bChanged && bForeseen && bForeseenDue && UnforeseenRevision() == m_nPreparedRevision;
    m_nPreparedRevision = UnforeseenRevision();
    if (!bChanged) m_bDrawnAsPrepared = true;
    m_fCompareSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tCompare).count();
    if (m_fToForeseen < std::numeric_limits<double>::max()) {
        m_dForeseenAt = dNow + m_fToForeseen;
        // The frame stepped then finds the value across if it comes a little after.
        constexpr double PAST = 0.002;
        m_fToForeseen += PAST;
    } else {
        m_dForeseenAt = std::numeric_limits<double>::max();
    }
    return bChanged;
}

void Renderer::Walk(const Engine& p_oEngine, int p_nWidth, int p_nHeight) {
    ++m_nBuild;
    m_bLeftOut = false;
    m_vCommands.clear();
    m_vFills.clear();
    m_bAnimating = false;
    m_fToForeseen = std::numeric_limits<double>::max();
    m_oBox = Letterbox::Fit(p_nWidth, p_nHeight);
    m_nWidth = p_nWidth;
    m_nHeight = p_nHeight;
    // How far past the stage the window reaches on each side, as a part of the stage.
    m_v2StageReach = {(static_cast<float>(p_nWidth) / m_oBox.m_fScale / LAYOUT_WIDTH - 1.0f) * 0.5f,
                      (static_cast<float>(p_nHeight) / m_oBox.m_fScale / LAYOUT_HEIGHT - 1.0f) * 0.5f};
    const Affine oIdentity;
    const float fTime = static_cast<float>(p_oEngine.Time());
    if (const Node* pScene = p_oEngine.SceneRoot()) Visit(*pScene, oIdentity, 1.0f, fTime);
    if (const Node* pPersistent = p_oEngine.PersistentRoot()) Visit(*pPersistent, oIdentity, 1.0f, fTime);
    if (m_bBriefKept) ForgetBriefPicturesGone();
    if (!m_bHavePicturesScene || p_oEngine.SceneRoot() != m_pPicturesScene ||
        p_oEngine.ActiveSceneName() != m_sPicturesScene || m_oBox.m_fScale != m_fPicturesScale) {
        m_bHavePicturesScene = true;
        m_pPicturesScene = p_oEngine.SceneRoot();
        m_sPicturesScene = p_oEngine.ActiveSceneName();
        m_fPicturesScale = m_oBox.m_fScale;
        KeepOnlyScenePictures(p_oEngine);
    }
    m_bWalked = true;
    m_pWalked = &p_oEngine;
    m_nWalkedRevision = UnforeseenRevision();
}

bool Renderer::RedrawFills() {
    // Each fill is drawn again after the commands, then moved into its place. The nodes are
    // all there still: any node made, destroyed or switched on or off is an unforeseen change.
    const size_t nEnd = m_vCommands.size();
    for (const FillDrawn& o : m_vFills) {
        const FilledImage& oFill = *o.m_pFill;
        DrawSpriteLike(*o.m_pNode, o.m_oPixels, oFill.SpriteName(), oFill.Tint(), o.m_fAlpha, oFill.Fill(),
                       oFill.Method() == FillMethod::Radial, oFill.Method() == FillMethod::Horizontal,
                       o.m_v2Overhang, oFill.DrainIn(m_nFrame));
        if (m_vCommands.size() - nEnd != o.m_nCount) return false;
        std::move(m_vCommands.begin() + static_cast<long>(nEnd), m_vCommands.end(),
                  m_vCommands.begin() + static_cast<long>(o.m_nFirst));
        m_vCommands.resize(nEnd);
    }
    return true;
}

// A box of whole pixels, [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    void Add(const PixelBox& o) {
        if (o.Empty()) return;
        if (Empty()) {
            *this = o;
            return;
        }
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
    bool Meets(const PixelBox& o) const {
        return !Empty() && !o.Empty() && o.x0 < x1 && x0 < o.x1 && o.y0 < y1 && y0 < o.y1;
    }
    bool Holds(const PixelBox& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
    PixelBox Within(int w, int h) const {
        PixelBox o{std::max(x0, 0), std::max(y0, 0), std::min(x1, w), std::min(y1, h)};
        return o.Empty() ? PixelBox{} : o;
    }
    SDL_Rect Rect() const { return {x0, y0, x1 - x0, y1 - y0}; }
};

namespace {

// An upright command (maybe mirrored) is one stretched copy: the part of the texture, where
// it lands and the mirroring. The software renderer takes the target's corner and size cut
// to whole pixels toward zero.
bool UprightCopy(const DrawCommand& o, SDL_Rect& p_oSource, SDL_FRect& p_oDest, SDL_RendererFlip& p_eFlip) {
    const Vec2 tl = o.m_arCorners[0], tr = o.m_arCorners[1], br = o.m_arCorners[2], bl = o.m_arCorners[3];
    if (o.m_bRadial || !Near(tl.y, tr.y) || !Near(bl.y, br.y) || !Near(tl.x, bl.x) || !Near(tr.x, br.x)) {
        return false;
    }
    int nFlip = SDL_FLIP_NONE;
    if (tr.x < tl.x) nFlip |= SDL_FLIP_HORIZONTAL;
    if (bl.y < tl.y) nFlip |= SDL_FLIP_VERTICAL;
    p_eFlip = static_cast<SDL_RendererFlip>(nFlip);
    p_oDest = {std::min(tl.x, tr.x), std::min(tl.y, bl.y), std::fabs(tr.x - tl.x), std::fabs(bl.y - tl.y)};
    p_oSource = {static_cast<int>(o.m_oSource.x), static_cast<int>(o.m_oSource.y),
                 static_cast<int>(std::lround(o.m_oSource.w)), static_cast<int>(std::lround(o.m_oSource.h))};
    return true;
}

// The whole pixels the software renderer paints for a copy or a filled rectangle: its
// corner and size each cut toward zero.
SDL_Rect DrawnPixels(const SDL_FRect& p_oDest) {
    return {static_cast<int>(p_oDest.x), static_cast<int>(p_oDest.y), static_cast<int>(p_oDest.w),
            static_cast<int>(p_oDest.h)};
}

// Pixels past the corners that the software renderer's rounding of turned and mirrored
// copies may paint.
constexpr int SPILL = 2;

// Every pixel a command may paint: its corners rounded outward, and SPILL more.
PixelBox Reach(const DrawCommand& o) {
    float fx0 = o.m_arCorners[0].x, fy0 = o.m_arCorners[0].y, fx1 = fx0, fy1 = fy0;
    for (const Vec2& v : o.m_arCorners) {
        fx0 = std::min(fx0, v.x);
        fy0 = std::min(fy0, v.y);
        fx1 = std::max(fx1, v.x);
        fy1 = std::max(fy1, v.y);
    }
    return {static_cast<int>(std::floor(fx0)) - SPILL, static_cast<int>(std::floor(fy0)) - SPILL,
            static_cast<int>(std::ceil(fx1)) + SPILL, static_cast<int>(std::ceil(fy1)) + SPILL};
}

// Boxes of changed pixels, kept apart while drawing them apart is cheaper: a box joins
// another when the two together cover no more than each alone (so they overlap a lot or
// touch along a side), and past MAX_BOXES they all become one.
constexpr size_t MAX_BOXES = 12;
void AddChanged(std::vector<PixelBox>& p_vBoxes, PixelBox p_oBox) {
    if (p_oBox.Empty()) return;
    for (size_t i = 0; i < p_vBoxes.size();) {
        PixelBox oBoth = p_vBoxes[i];
        oBoth.Add(p_oBox);
        if (oBoth.Area() <= p_vBoxes[i].Area() + p_oBox.Area()) {
            p_oBox = oBoth;
            p_vBoxes.erase(p_vBoxes.begin() + static_cast<long>(i));
            i = 0;  // the larger box may now reach others
        } else {
            ++i;
        }
    }
    p_vBoxes.push_back(p_oBox);
    if (p_vBoxes.size() > MAX_BOXES) {
        PixelBox oAll;
        for (const PixelBox& b : p_vBoxes)
            oAll.Add(b);
        p_vBoxes.assign(1, oAll);
    }
}

// Two copies of the same picture in the same colour, both upright, with where each comes
// from and goes: what the checks below compare.
struct UprightPair {
    SDL_Rect oSourceA{}, oSourceB{};
    SDL_FRect oDestA{}, oDestB{};
    SDL_RendererFlip eFlipA = SDL_FLIP_NONE, eFlipB = SDL_FLIP_NONE;

    bool Of(const DrawCommand& a, const DrawCommand& b) {
        if (a.m_pTexture != b.m_pTexture || a.m_bOpaque != b.m_bOpaque || a.m_oColour.r != b.m_oColour.r ||
            a.m_oColour.g != b.m_oColour.g || a.m_oColour.b != b.m_oColour.b || a.m_oColour.a != b.m_oColour.a) {
            return false;
        }
        return UprightCopy(a, oSourceA, oDestA, eFlipA) && UprightCopy(b, oSourceB, oDestB, eFlipB);
    }
};

// When a copy of even rows (DrawCommand::m_bEvenRows) only got longer or shorter at one
// end, the pixels between its old and its new end: the rest of it is drawn as it was.
bool OnlyItsEndMoved(const DrawCommand& a, const DrawCommand& b, PixelBox& p_oBox) {
    if (!a.m_bEvenRows || !b.m_bEvenRows) return false;
    UprightPair o;
    if (!o.Of(a, b) || o.eFlipA != SDL_FLIP_NONE || o.eFlipB != SDL_FLIP_NONE || o.oSourceA.x != o.oSourceB.x ||
        o.oSourceA.y != o.oSourceB.y || o.oSourceA.w != o.oSourceB.w || o.oSourceA.h != o.oSourceB.h) {
        return false;
    }
    const SDL_Rect pa = DrawnPixels(o.oDestA), pb = DrawnPixels(o.oDestB);
    if (pa.y != pb.y || pa.h != pb.h || pa.w <= 0 || pb.w <= 0) return false;
    int x0 = 0, x1 = 0;
    if (pa.x == pb.x) {
        x0 = std::min(pa.x + pa.w, pb.x + pb.w);
        x1 = std::max(pa.x + pa.w, pb.x + pb.w);
    } else if (pa.x + pa.w == pb.x + pb.w) {
        x0 = std::min(pa.x, pb.x);
        x1 = std::max(pa.x, pb.x);
    } else {
        return false;
    }
    p_oBox = {x0 - SPILL, pa.y - SPILL, x1 + SPILL, pa.y + pa.h + SPILL};
    return true;
}

// True when a piece of a draining fill only moved, or got longer or shorter, along its
// rows between two frames (the same picture part, colour and rows).
bool MovedAsForeseen(const DrawCommand& a, const DrawCommand& b) {
    if (!a.m_bForeseen || !b.m_bForeseen) return false;
    UprightPair o;
    if (!o.Of(a, b) || o.eFlipA != o.eFlipB || o.oSourceA.y != o.oSourceB.y || o.oSourceA.h != o.oSourceB.h) {
        return false;
    }
    const SDL_Rect pa = DrawnPixels(o.oDestA), pb = DrawnPixels(o.oDestB);
    return pa.y == pb.y && pa.h == pb.h;
}

// True when the frames differ only in pieces of draining fills that moved along their rows.
bool OnlyForeseenDiffer(const std::vector<DrawCommand>& p_vOld, const std::vector<DrawCommand>& p_vNew) {
    if (p_vOld.size() != p_vNew.size()) return false;
    for (size_t i = 0; i < p_vOld.size(); ++i) {
        if (!(p_vOld[i] == p_vNew[i]) && !MovedAsForeseen(p_vOld[i], p_vNew[i])) return false;
    }
    return true;
}

// The pixels that differ between two frames: everything the changed commands painted
// before and paint now, in boxes (none when nothing changed).
std::vector<PixelBox> Changed(const std::vector<DrawCommand>& p_vOld, const std::vector<DrawCommand>& p_vNew) {
    std::vector<PixelBox> v;
    if (p_vOld.size() == p_vNew.size()) {
        for (size_t i = 0; i < p_vOld.size(); ++i) {
            if (p_vOld[i] == p_vNew[i]) continue;
            PixelBox oEnd;
            if (OnlyItsEndMoved(p_vOld[i], p_vNew[i], oEnd)) {
                AddChanged(v, oEnd);
            } else {
                AddChanged(v, Reach(p_vOld[i]));
                AddChanged(v, Reach(p_vNew[i]));
            }
        }
        return v;
    }
    size_t nHead = 0;
    while (nHead < p_vOld.size() && nHead < p_vNew.size() && p_vOld[nHead] == p_vNew[nHead])
        ++nHead;
    size_t nTail = 0;
    while (nTail < p_vOld.size() - nHead && nTail < p_vNew.size() - nHead &&
           p_vOld[p_vOld.size() - 1 - nTail] == p_vNew[p_vNew.size() - 1 - nTail]) {
        ++nTail;
    }
    for (size_t i = nHead; i < p_vOld.size() - nTail; ++i)
        AddChanged(v, Reach(p_vOld[i]));
    for (size_t i = nHead; i < p_vNew.size() - nTail; ++i)
        AddChanged(v, Reach(p_vNew[i]));
    return v;
}

}  // namespace

// Two commands are the same when the renderer would paint the same pixels for them: an
// upright copy lands on the whole pixels the software renderer cuts its corner and size to,
// so a fraction of a pixel of difference (a bar's end moving a little, a rounding) is
// none. Turned and pie-shaped copies are compared as they are.
bool DrawCommand::operator==(const DrawCommand& o) const {
    if (m_pTexture != o.m_pTexture || m_bRadial != o.m_bRadial || m_bSolid != o.m_bSolid) return false;
    if (m_oColour.r != o.m_oColour.r || m_oColour.g != o.m_oColour.g || m_oColour.b != o.m_oColour.b ||
        m_oColour.a != o.m_oColour.a) {
        return false;
    }
    SDL_Rect oSource, oOtherSource;
    SDL_FRect oDest, oOtherDest;
    SDL_RendererFlip eFlip = SDL_FLIP_NONE, eOtherFlip = SDL_FLIP_NONE;
    const bool bUpright = UprightCopy(*this, oSource, oDest, eFlip);
    if (bUpright != UprightCopy(o, oOtherSource, oOtherDest, eOtherFlip)) return false;
    if (bUpright) {
        const SDL_Rect a = DrawnPixels(oDest), b = DrawnPixels(oOtherDest);
        return eFlip == eOtherFlip && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
               (m_bSolid || (oSource.x == oOtherSource.x && oSource.y == oOtherSource.y &&
                             oSource.w == oOtherSource.w && oSource.h == oOtherSource.h));
    }
    if (m_fFill != o.m_fFill || m_oSource.x != o.m_oSource.x || m_oSource.y != o.m_oSource.y ||
        m_oSource.w != o.m_oSource.w || m_oSource.h != o.m_oSource.h) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        if (!(m_arCorners[i] == o.m_arCorners[i])) return false;
    }
    return true;
}

SDL_Rect Renderer::Execute() {
    SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_pRenderer, CLEAR.r, CLEAR.g, CLEAR.b, CLEAR.a);
    const bool bSameSize = m_bHaveDrawn && m_nDrawnWidth == m_nWidth && m_nDrawnHeight == m_nHeight;
    m_vDrawnRects.clear();
    std::vector<PixelBox> vBoxes;
    bool bPartial = m_bPartial && bSameSize;
    if (bPartial) {
        long long nArea = 0;
        for (const PixelBox& b : Changed(m_vDrawn, m_vCommands)) {
            const PixelBox oInside = b.Within(m_nWidth, m_nHeight);
            if (oInside.Empty()) continue;
            vBoxes.push_back(oInside);
            nArea += oInside.Area();
        }
        // A change over most of the screen: just draw it all.
        if (static_cast<double>(nArea) > 0.6 * m_nWidth * m_nHeight) bPartial = false;
    }
    PixelBox oAll;
    if (bPartial) {
        for (const PixelBox& b : vBoxes) {
            DrawPart(b);
            m_vDrawnRects.push_back(b.Rect());
            oAll.Add(b);
        }
    } else {
        SDL_RenderClear(m_pRenderer);
        oAll = {0, 0, m_nWidth, m_nHeight};
        for (const DrawCommand& o : m_vCommands)
            ExecuteOne(o, oAll);
        m_vDrawnRects.push_back(oAll.Rect());
    }
    m_vDrawn = m_vCommands;
    m_bDrawnAsPrepared = true;
    for (DrawCommand& o : m_vDrawn)
        o.m_pNode = nullptr;
    m_bHaveDrawn = true;
    m_nDrawnWidth = m_nWidth;
    m_nDrawnHeight = m_nHeight;
    EvictOldTexts();
    return oAll.Empty() ? SDL_Rect{0, 0, 0, 0} : oAll.Rect();
}

void Renderer::DrawPart(const PixelBox& p_oBox) {
    // Every command that reaches into the box is drawn again under its clip. Upright copies
    // come out as in a full redraw: at their own size they are plain copies, and stretched
    // ones are stretched by StretchCopy, which works each pixel out from the whole copy.
    const SDL_Rect oClip = p_oBox.Rect();
    SDL_RenderSetClipRect(m_pRenderer, &oClip);
    SDL_RenderFillRect(m_pRenderer, &oClip);
    for (const DrawCommand& o : m_vCommands) {
        if (p_oBox.Meets(Reach(o))) ExecuteOne(o, p_oBox);
    }
    SDL_RenderSetClipRect(m_pRenderer, nullptr);
}

namespace {
// Where a stretched copy samples its source along one axis: for each output pixel the
// source pixel at or before its centre, the one after and the weight of the second (0..256).
struct Taps {
    std::vector<int> m_vFirst, m_vSecond, m_vWeight;
};
// Output pixels [p_nFrom, p_nTo) of a copy of p_nSource pixels stretched over p_nSize.
Taps TapsFor(int p_nSource, int p_nSize, int p_nFrom, int p_nTo) {
    Taps o;
    const auto n = static_cast<size_t>(std::max(0, p_nTo - p_nFrom));
    o.m_vFirst.resize(n);
    o.m_vSecond.resize(n);
    o.m_vWeight.resize(n);
    const long long nLast = static_cast<long long>(p_nSource - 1) << 16;
    for (int i = p_nFrom; i < p_nTo; ++i) {
        // The centre of output pixel i in source pixels, less half a pixel, in 16.16.
        long long t = ((2LL * i + 1) * p_nSource << 16) / (2LL * p_nSize) - (1LL << 15);
        t = std::clamp(t, 0LL, nLast);
        const auto k = static_cast<size_t>(i - p_nFrom);
        o.m_vFirst[k] = static_cast<int>(t >> 16);
        o.m_vSecond[k] = std::min(o.m_vFirst[k] + 1, p_nSource - 1);
        o.m_vWeight[k] = static_cast<int>((t & 0xffff) >> 8);
    }
    return o;
}

// Between two ARGB pixels, p_nWeight (0..256) of the way to the second, rounded; two
// channels at a time.
inline Uint32 Between(Uint32 a, Uint32 b, Uint32 p_nWeight) {
    constexpr Uint32 PAIRS = 0x00ff00ffu, HALF = 0x00800080u;
    const Uint32 nStay = 256 - p_nWeight;
    const Uint32 nRedBlue = (((a & PAIRS) * nStay + (b & PAIRS) * p_nWeight + HALF) >> 8) & PAIRS;
    const Uint32 nAlphaGreen = (((a >> 8) & PAIRS) * nStay + ((b >> 8) & PAIRS) * p_nWeight + HALF) & ~PAIRS;
    return nRedBlue | nAlphaGreen;
}

// p_pOut[i] = Between(p_pA[i], p_pB[i], p_nWeight) | p_nOr for a row; four pixels at a time
// where the processor can (the same sums, so the same pixels).
void BetweenRows(const Uint32* p_pA, const Uint32* p_pB, Uint32 p_nWeight, Uint32 p_nOr, Uint32* p_pOut, size_t n) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i oZero = _mm_setzero_si128(), oHalf = _mm_set1_epi16(0x80);
    const __m128i oStay = _mm_set1_epi16(static_cast<short>(256 - p_nWeight));
    const __m128i oGo = _mm_set1_epi16(static_cast<short>(p_nWeight));
    const __m128i oOr = _mm_set1_epi32(static_cast<int>(p_nOr));
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_pA + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_pB + i));
        const auto half = [&](__m128i x, __m128i y) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(x, oStay), _mm_mullo_epi16(y, oGo)), oHalf), 8);
        };
        const __m128i lo = half(_mm_unpacklo_epi8(a, oZero), _mm_unpacklo_epi8(b, oZero));
        const __m128i hi = half(_mm_unpackhi_epi8(a, oZero), _mm_unpackhi_epi8(b, oZero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p_pOut + i), _mm_or_si128(_mm_packus_epi16(lo, hi), oOr));
    }
#endif
    for (; i < n; ++i)
        p_pOut[i] = Between(p_pA[i], p_pB[i], p_nWeight) | p_nOr;
}
}  // namespace

bool Renderer::StretchCopy(const DrawCommand& p_oCommand, const SDL_Rect& p_oSource, const SDL_Rect& p_oDest,
                           const PixelBox& p_oClip) {
    const PixelBox oPart = PixelBox{p_oDest.x, p_oDest.y, p_oDest.x + p_oDest.w, p_oDest.y + p_oDest.h}
                               .Within(m_nWidth, m_nHeight);
    const PixelBox oDrawn{std::max(oPart.x0, p_oClip.x0), std::max(oPart.y0, p_oClip.y0),
                          std::min(oPart.x1, p_oClip.x1), std::min(oPart.y1, p_oClip.y1)};
    if (oDrawn.Empty()) return true;
    Uint32 nFormat = 0;
    int nTextureWidth = 0, nTextureHeight = 0;
    if (SDL_QueryTexture(p_oCommand.m_pTexture, &nFormat, nullptr, &nTextureWidth, &nTextureHeight) != 0 ||
        SDL_BYTESPERPIXEL(nFormat) != 4 || p_oSource.x < 0 || p_oSource.y < 0 || p_oSource.w <= 0 ||
        p_oSource.h <= 0 || p_oSource.x + p_oSource.w > nTextureWidth ||
        p_oSource.y + p_oSource.h > nTextureHeight) {
        return false;
    }
    const int nWidth = oDrawn.x1 - oDrawn.x0;
    if (!m_pStrip || m_nStripWidth < nWidth) {
        m_pStrip.reset(SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         std::max(nWidth, m_nWidth), STRIP_ROWS));
        m_nStripWidth = m_pStrip ? std::max(nWidth, m_nWidth) : 0;
        if (!m_pStrip) return false;
    }
    void* pSourcePixels = nullptr;
    int nSourcePitch = 0;
    if (SDL_LockTexture(p_oCommand.m_pTexture, nullptr, &pSourcePixels, &nSourcePitch) != 0) return false;
    // The same pixel layout as ARGB8888 (the screen's formats here); one without alpha is opaque.
    SDL_PixelFormat* pFormat = SDL_AllocFormat(nFormat);
    const Uint32 nOpaque = pFormat != nullptr && pFormat->Amask == 0 ? 0xff000000u : 0u;
    const bool bLayout = pFormat != nullptr && (pFormat->Rmask == 0x00ff0000u) && (pFormat->Gmask == 0x0000ff00u) &&
                         (pFormat->Bmask == 0x000000ffu);
    SDL_FreeFormat(pFormat);
    if (!bLayout) {
        SDL_UnlockTexture(p_oCommand.m_pTexture);
        return false;
    }
    const Taps oColumns = TapsFor(p_oSource.w, p_oDest.w, oDrawn.x0 - p_oDest.x, oDrawn.x1 - p_oDest.x);
    const Taps oRows = TapsFor(p_oSource.h, p_oDest.h, oDrawn.y0 - p_oDest.y, oDrawn.y1 - p_oDest.y);
    const auto* pSource = static_cast<const Uint8*>(pSourcePixels) + p_oSource.y * nSourcePitch +
                          p_oSource.x * 4;
    const SDL_Color c = p_oCommand.m_oColour;
    UseBlending(m_pStrip.get(), p_oCommand);
    SDL_SetTextureColorMod(m_pStrip.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(m_pStrip.get(), c.a);
    // A source row stretched across, for the two source rows an output row lies between;
    // consecutive output rows mostly share them.
    std::vector<Uint32> vAbove(static_cast<size_t>(nWidth)), vBelow(static_cast<size_t>(nWidth));
    int nAbove = -1, nBelow = -1;
    const auto across = [&](int p_nRow, std::vector<Uint32>& p_vOut) {
        const auto* pRow = reinterpret_cast<const Uint32*>(pSource + p_nRow * nSourcePitch);
        for (size_t i = 0; i < p_vOut.size(); ++i) {
            p_vOut[i] = Between(pRow[oColumns.m_vFirst[i]], pRow[oColumns.m_vSecond[i]],
                                static_cast<Uint32>(oColumns.m_vWeight[i]));
        }
    };
    bool bDrawn = true;
    for (int y0 = oDrawn.y0; y0 < oDrawn.y1 && bDrawn; y0 += STRIP_ROWS) {
        const int nRows = std::min(STRIP_ROWS, oDrawn.y1 - y0);
        const SDL_Rect oStrip{0, 0, nWidth, nRows};
        void* pStripPixels = nullptr;
        int nStripPitch = 0;
        // Locking the strip first draws the copies still waiting on it.
        if (SDL_LockTexture(m_pStrip.get(), &oStrip, &pStripPixels, &nStripPitch) != 0) {
            bDrawn = false;
            break;
        }
        for (int r = 0; r < nRows; ++r) {
            const auto k = static_cast<size_t>(y0 + r - oDrawn.y0);
            const int nFirst = oRows.m_vFirst[k], nSecond = oRows.m_vSecond[k];
            if (nFirst == nBelow) {
                std::swap(vAbove, vBelow);
                std::swap(nAbove, nBelow);
            }
            if (nFirst != nAbove) {
                across(nFirst, vAbove);
                nAbove = nFirst;
            }
            const auto wy = static_cast<Uint32>(oRows.m_vWeight[k]);
            if (wy != 0 && nSecond != nBelow) {
                across(nSecond, vBelow);
                nBelow = nSecond;
            }
            auto* pOut = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pStripPixels) + r * nStripPitch);
            if (wy == 0) {
                for (int x = 0; x < nWidth; ++x)
                    pOut[x] = vAbove[static_cast<size_t>(x)] | nOpaque;
            } else {
                BetweenRows(vAbove.data(), vBelow.data(), wy, nOpaque, pOut, vAbove.size());
            }
        }
        SDL_UnlockTexture(m_pStrip.get());
        const SDL_Rect oTo{oDrawn.x0, y0, nWidth, nRows};
        bDrawn = SDL_RenderCopy(m_pRenderer, m_pStrip.get(), &oStrip, &oTo) == 0;
    }
    SDL_UnlockTexture(p_oCommand.m_pTexture);
    return bDrawn;
}

void Renderer::Draw(const Engine& p_oEngine, int p_nWidth, int p_nHeight) {
    Prepare(p_oEngine, p_nWidth, p_nHeight);
    Execute();
}

namespace {
// The same transform turned or scaled about the centre of the node's rectangle.
Affine AboutCentre(const Node& p_oNode, const Affine& p_oPixels, float p_fDegrees, float p_fScale) {
    const Vec2 v2Size = p_oNode.Size(), v2Pivot = p_oNode.Pivot();
    const Vec2 v2Centre{(0.5f - v2Pivot.x) * v2Size.x, (0.5f - v2Pivot.y) * v2Size.y};
    return p_oPixels * Affine::Trs(v2Centre, p_fDegrees, p_fScale, p_fScale) *
           Affine::Trs({-v2Centre.x, -v2Centre.y}, 0, 1, 1);
}
}  // namespace

void Renderer::Visit(const Node& p_oNode, const Affine& p_oParentWorld, float p_fParentAlpha, float p_fTime) {
    if (!p_oNode.ActiveSelf()) return;
    float fAlpha = p_fParentAlpha * p_oNode.Alpha();
    if (fAlpha <= 0.0f) return;
    Affine oWorld = p_oParentWorld * p_oNode.LocalTransform();

    if (const auto* pShrink = p_oNode.GetComponent<ShrinkAway>()) {
        const ShrinkAway::Phase ePhase = pShrink->Now();
        if (ePhase == ShrinkAway::Phase::Done) return;  // gone
        if (ePhase == ShrinkAway::Phase::Running) {
            const float fScale = pShrink->Scale();
            oWorld = oWorld * Affine::Trs({0, 0}, 0, fScale, fScale);
            fAlpha *= pShrink->Opacity();
            m_bAnimating = true;
        }
    }
    const float fDet = oWorld.a * oWorld.d - oWorld.b * oWorld.c;
    if (std::fabs(fDet) < 1e-9f) return;  // squashed flat: nothing of it shows
    Affine oPixels = m_oBox.WorldToPixels() * oWorld;
    const Affine oNodePixels = oPixels;
    if (const auto* pSpin = p_oNode.GetComponent<Spin>()) {
        oPixels = AboutCentre(p_oNode, oPixels, pSpin->AngleAt(p_fTime), 1.0f);
        m_bAnimating = true;
    }
    Vec2 v2Overhang{0, 0};
    if (const auto* pOverhang = p_oNode.GetComponent<Overhang>()) {
        v2Overhang = pOverhang->Extent();
    } else if (FillsStage(p_oNode)) {
        v2Overhang = m_v2StageReach;
    }

    for (const auto& pComponent : p_oNode.Components()) {
        const Component* c = pComponent.get();
        const ComponentKind pKind = c->Kind();
        if (pKind == KindOf<Sprite>()) {
            const auto* pSprite = static_cast<const Sprite*>(c);
            if (pSprite->SpriteName().empty()) continue;
            DrawSpriteLike(p_oNode, oPixels, pSprite->SpriteName(), pSprite->Tint(), fAlpha, 1.0f, false,
                           false, v2Overhang);
        } else if (pKind == KindOf<FilledImage>()) {
            const auto* pFill = static_cast<const FilledImage*>(c);
            if (pFill->SpriteName().empty()) continue;
            const size_t nFirst = m_vCommands.size();
            DrawSpriteLike(p_oNode, oPixels, pFill->SpriteName(), pFill->Tint(), fAlpha, pFill->Fill(),
                           pFill->Method() == FillMethod::Radial, pFill->Method() == FillMethod::Horizontal,
                           v2Overhang, pFill->DrainIn(m_nFrame));
            m_vFills.push_back({pFill, &p_oNode, oPixels, fAlpha, v2Overhang, nFirst, m_vCommands.size() - nFirst});
        } else if (pKind == KindOf<Label>()) {
            const auto* pLabel = static_cast<const Label*>(c);
            DrawLabel(p_oNode, oPixels, pLabel->Text(), pLabel->FontSize(), pLabel->Bold(),
                      pLabel->TextColor(), pLabel->Align(), fAlpha);
        } else if (pKind == KindOf<TextInput>()) {
            const auto* pInput = static_cast<const TextInput*>(c);
            // A text field shows its value itself unless a label on the node does.
            if (p_oNode.GetComponent<Label>() != nullptr) continue;
            const int nSize = std::max(8, static_cast<int>(p_oNode.Size().y * 0.5f));
            DrawLabel(p_oNode, oPixels, pInput->Value() + (pInput->Focused() ? "|" : ""), nSize, false,
                      Color::Hex(0x3a2a1a), TextAlign::Center, fAlpha);
        }
    }

    for (const auto& pChild : p_oNode.Children())
        Visit(*pChild, oWorld, fAlpha, p_fTime);

    if (const auto* pGlow = p_oNode.GetComponent<Glow>(); pGlow != nullptr && pGlow->On()) {
        const Affine oGlow = AboutCentre(p_oNode, oNodePixels, 0, pGlow->SizeAt(p_fTime));
        DrawSpriteLike(p_oNode, oGlow, pGlow->Picture(), Color{1, 1, 1, 1},
                       fAlpha * pGlow->OpacityAt(p_fTime), 1.0f, false, false, {0, 0});
        m_bAnimating = true;
    }
}

DrawCommand* Renderer::Quad(const Node& p_oNode, const Affine& p_oPixels, SDL_Texture* p_pTexture,
                            SDL_FRect p_oSource, float x0, float y0, float x1, float y1, SDL_Color p_oColour,
                            const PictureEntry* p_pSolid, bool p_bWholePixels, SDL_Point p_oExact) {
    if (p_pTexture == nullptr || x1 <= x0 || y1 <= y0 || p_oColour.a == 0) return nullptr;
    Vec2 arCorners[4] = {p_oPixels.Apply({x0, y1}), p_oPixels.Apply({x1, y1}), p_oPixels.Apply({x1, y0}),
                         p_oPixels.Apply({x0, y0})};
    // Upright (maybe mirrored): the corners move with the edges, and an edge that two
    // rectangles share rounds the same way for both. A turned one keeps its exact corners.
    if (p_bWholePixels && Upright(p_oPixels)) {
        for (Vec2& v : arCorners)
            v = {std::floor(v.x + 0.5f), std::floor(v.y + 0.5f)};
        // Within a pixel of the texture part's own size: exactly that (so drawn pixel for
        // pixel), from the first corner on, whichever way it is mirrored.
        const auto exact = [](float p_fFrom, float& p_fTo, int p_nSize) {
            const float fSpan = p_fTo - p_fFrom;
            if (p_nSize > 0 && std::fabs(std::fabs(fSpan) - static_cast<float>(p_nSize)) <= 1.0f)
                p_fTo = p_fFrom + (fSpan < 0 ? -1.0f : 1.0f) * static_cast<float>(p_nSize);
        };
        exact(arCorners[0].x, arCorners[1].x, p_oExact.x);
        arCorners[2].x = arCorners[1].x;
        exact(arCorners[0].y, arCorners[3].y, p_oExact.y);
        arCorners[2].y = arCorners[3].y;
        if (arCorners[0].x == arCorners[1].x || arCorners[0].y == arCorners[3].y) return nullptr;  // under a pixel
    }
    DrawCommand o;
    o.m_bOpaque = p_pSolid != nullptr && p_pSolid->m_bOpaque;
    if (p_pSolid != nullptr && p_pSolid->m_bSolid) {
        o.m_bSolid = true;
        const SDL_Color c = p_pSolid->m_oSolid;
        p_oColour = {static_cast<Uint8>(p_oColour.r * c.r / 255), static_cast<Uint8>(p_oColour.g * c.g / 255),
                     static_cast<Uint8>(p_oColour.b * c.b / 255), p_oColour.a};
    }
    o.m_pTexture = p_pTexture;
    o.m_oSource = p_oSource;
    for (int i = 0; i < 4; ++i)
        o.m_arCorners[i] = arCorners[i];
    o.m_oColour = p_oColour;
    o.m_pNode = &p_oNode;
    m_vCommands.push_back(o);
    return &m_vCommands.back();
}

void Renderer::DrawSpriteLike(const Node& p_oNode, const Affine& p_oPixels, const std::string& p_sSprite,
                              Color p_oTint, float p_fAlpha, float p_fFill, bool p_bRadial,
                              bool p_bHorizontal, Vec2 p_v2Overhang, float p_fDrain) {
    const Vec2 v2Size = p_oNode.Size(), v2Pivot = p_oNode.Pivot();
    if (v2Size.x <= 0.0f || v2Size.y <= 0.0f || p_fFill <= 0.0f) return;
    const bool bStage = p_v2Overhang.x == m_v2StageReach.x && p_v2Overhang.y == m_v2StageReach.y &&
                        p_oNode.GetComponent<Overhang>() == nullptr && FillsStage(p_oNode);
    const Vec2 v2Units{v2Size.x * (1.0f + 2.0f * p_v2Overhang.x), v2Size.y * (1.0f + 2.0f * p_v2Overhang.y)};
    const Sheet oSheet = SheetFor(p_sSprite, v2Units, bStage);
    const PictureEntry* pPicture = Picture(p_sSprite, oSheet);
    if (pPicture->m_pTexture == nullptr) return;
    // Made at the size it is drawn: drawn pixel for pixel.
    const bool bOwnSize = oSheet.m_nWidth > 0 && pPicture->m_nSlicePixels == 0;
    const SDL_Color oColour = ToColour(p_oTint, p_fAlpha);
    if (oColour.a == 0) return;
    float x0 = -v2Pivot.x * v2Size.x;
    float y0 = -v2Pivot.y * v2Size.y;
    float x1 = x0 + v2Size.x;
    float y1 = y0 + v2Size.y;
    if (p_v2Overhang.x != 0.0f) {
        const float fWidth = x1 - x0;
        x0 -= fWidth * p_v2Overhang.x;
        x1 += fWidth * p_v2Overhang.x;
    }
    if (p_v2Overhang.y != 0.0f) {
        const float fHeight = y1 - y0;
        y0 -= fHeight * p_v2Overhang.y;
        y1 += fHeight * p_v2Overhang.y;
    }
    const float tw = static_cast<float>(pPicture->m_nWidth), th = static_cast<float>(pPicture->m_nHeight);

    if (p_bRadial && p_fFill < 1.0f) {
        DrawCommand o;
        o.m_pTexture = pPicture->m_pTexture.get();
        o.m_oSource = {0, 0, tw, th};
        o.m_arCorners[0] = p_oPixels.Apply({x0, y1});
        o.m_arCorners[1] = p_oPixels.Apply({x1, y1});
        o.m_arCorners[2] = p_oPixels.Apply({x1, y0});
        o.m_arCorners[3] = p_oPixels.Apply({x0, y0});
        o.m_oColour = oColour;
        o.m_bRadial = true;
        o.m_fFill = p_fFill;
        o.m_pNode = &p_oNode;
        m_vCommands.push_back(o);
        return;
    }
    const size_t nFirst = m_vCommands.size();
    // A draining bar's end moves this many pixels a second (upright only: turned, its
    // pixels are not foretold).
    float fEndSpeed = 0.0f;
    if (p_bHorizontal && p_fFill < 1.0f) {
        const float fLength = p_v2Overhang.x != 0.0f ? x1 - x0 : v2Size.x;
        x1 = x0 + fLength * p_fFill;
        if (p_fDrain > 0.0f && Upright(p_oPixels)) fEndSpeed = p_oPixels.a * fLength * p_fDrain;
        if (pPicture->m_nSlicePixels == 0) {
            Quad(p_oNode, p_oPixels, pPicture->m_pTexture.get(), {0, 0, tw * p_fFill, th}, x0, y0, x1, y1,
                 oColour, pPicture, true,
                 bOwnSize ? SDL_Point{static_cast<int>(std::lround(tw * p_fFill)), pPicture->m_nHeight}
                          : SDL_Point{0, 0});
            // Its end is where the rounded end lands, or the rounded part of the picture.
            if (fEndSpeed != 0.0f)
                Foresee(nFirst, {{p_oPixels.Apply({x1, y0}).x, fEndSpeed}, {tw * p_fFill, tw * p_fDrain}});
            return;
        }
        // A sliced bar keeps its round ends: the whole picture over the shorter rectangle.
    }
    if (pPicture->m_nSlicePixels == 0) {
        Quad(p_oNode, p_oPixels, pPicture->m_pTexture.get(), {0, 0, tw, th}, x0, y0, x1, y1, oColour,
             pPicture, true, bOwnSize ? SDL_Point{pPicture->m_nWidth, pPicture->m_nHeight} : SDL_Point{0, 0});
        return;
    }
    // Nine pieces: corners keep their size, edges stretch one way, the middle both ways.
    const float fSrc = static_cast<float>(pPicture->m_nSlicePixels);
    const float fUnits = std::min({pPicture->m_fSliceUnits, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f});
    // Where the node is drawn at the window's scale, the corners are exactly the
    // picture's corners, pixel for pixel (the picture was made at that scale).
    float fUnitsX = fUnits, fUnitsY = fUnits;
    if (fUnits == pPicture->m_fSliceUnits && oSheet.m_nWidth == 0 && !PictureBook::FitOf(p_sSprite).m_bFixed) {
        const float fScale = m_oBox.m_fScale;
        const float fPixelsX = std::hypot(p_oPixels.a, p_oPixels.b), fPixelsY = std::hypot(p_oPixels.c, p_oPixels.d);
        if (std::fabs(fPixelsX - fScale) <= 1e-3f * fScale) fUnitsX = std::min(fSrc / fPixelsX, (x1 - x0) * 0.5f);
        if (std::fabs(fPixelsY - fScale) <= 1e-3f * fScale) fUnitsY = std::min(fSrc / fPixelsY, (y1 - y0) * 0.5f);
    }
    const float arX[4] = {x0, x0 + fUnitsX, x1 - fUnitsX, x1};
    const float arY[4] = {y1, y1 - fUnitsY, y0 + fUnitsY, y0};  // top to bottom
    const float arU[4] = {0, fSrc, tw - fSrc, tw};
    const float arV[4] = {0, fSrc, th - fSrc, th};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            DrawCommand* pPiece = Quad(p_oNode, p_oPixels, pPicture->m_pTexture.get(),
                                       {arU[k], arV[r], arU[k + 1] - arU[k], arV[r + 1] - arV[r]}, arX[k],
                                       arY[r + 1], arX[k + 1], arY[r], oColour, nullptr, true);
            if (pPiece != nullptr && k == 1) pPiece->m_bEvenRows = pPicture->m_bEvenMiddle;
        }
    }
    // Its right end and the inner edge of its round end move together, unless the bar is so
    // short that its ends squeeze (then its corners shrink too: not foretold).
    const float fHalf = (x1 - x0) * 0.5f;
    if (fEndSpeed != 0.0f && fUnits < fHalf && fUnitsX < fHalf) {
        Foresee(nFirst, {{p_oPixels.Apply({x1, y0}).x, fEndSpeed}, {p_oPixels.Apply({x1 - fUnitsX, y0}).x, fEndSpeed}});
    }
}

void Renderer::Foresee(size_t p_nFirst, std::initializer_list<std::pair<float, float>> p_lValues) {
    for (size_t i = p_nFirst; i < m_vCommands.size(); ++i)
        m_vCommands[i].m_bForeseen = true;
    for (const auto& [fValue, fPerSecond] : p_lValues) {
        // Rounded to the nearest whole number, it changes when it goes below (or, going up,
        // reaches) the next half.
        const double fNearest = std::floor(static_cast<double>(fValue) + 0.5);
        const double fDistance = fPerSecond > 0.0f ? fValue - (fNearest - 0.5) : fNearest + 0.5 - fValue;
        m_fToForeseen = std::min(m_fToForeseen, fDistance / std::fabs(static_cast<double>(fPerSecond)));
    }
}

const Renderer::Layout* Renderer::LayOut(const std::string& p_sText, int p_nPixels, bool p_bBold,
                                         Color p_oColour) {
    std::string sKey = p_sText;
    sKey += '\x1f';
    sKey += std::to_string(p_nPixels);
    sKey += p_bBold ? 'b' : 'r';
    sKey.append(reinterpret_cast<const char*>(&p_oColour), sizeof(p_oColour));
    // Texts whose colour keeps changing would pile up layouts: past a bound, start afresh.
    if (m_mLayouts.size() > MAX_LAYOUTS) m_mLayouts.clear();
    if (auto it = m_mLayouts.find(sKey); it != m_mLayouts.end()) {
        for (const auto& vLine : it->second.m_vLines) {
            for (const Piece& o : vLine)
                o.m_pEntry->m_nLastUsed = m_nBuild;
        }
        return &it->second;
    }
    if (m_bLeaveOutNew) {
        m_bLeftOut = true;
        return nullptr;
    }
    TTF_Font* pRegular = m_oFonts.Text(p_nPixels, false);
    if (pRegular == nullptr) return nullptr;
    Layout oLayout;
    oLayout.m_fLineSkip = static_cast<float>(TTF_FontLineSkip(pRegular));
    oLayout.m_fLineHeight = static_cast<float>(TTF_FontHeight(pRegular));
    const float fLineHeight = oLayout.m_fLineHeight;

    // Lay the runs out in lines; a run switches to the fallback or the emoji font for
    // characters the text font lacks.
    std::vector<std::vector<Piece>>& vLines = oLayout.m_vLines;
    std::vector<float>& vWidths = oLayout.m_vWidths;
    vLines.resize(1);
    vWidths.assign(1, 0.0f);
    for (const TextRun& oRun : ParseMarkup(p_sText)) {
        const bool bBold = p_bBold || oRun.m_bBold;
        const Color oRunColour = oRun.m_bHasColor
                                     ? Color{oRun.m_oColor.r, oRun.m_oColor.g, oRun.m_oColor.b, p_oColour.a}
                                     : p_oColour;
        TTF_Font* pFont = m_oFonts.Text(p_nPixels, bBold);
        if (pFont == nullptr) continue;
        std::string sSegment;
        FontBook::Face eSegment = FontBook::Face::Text;
        auto flush = [&]() {
            if (sSegment.empty()) return;
            const bool bSegmentEmoji = eSegment == FontBook::Face::Emoji;
            TextEntry* pEntry = Text(sSegment, p_nPixels, bBold, eSegment);
            if (pEntry->m_pTexture) {
                float w = static_cast<float>(pEntry->m_nWidth), h = static_cast<float>(pEntry->m_nHeight);
                if (bSegmentEmoji && h > 0) {  // emoji come at one size: fit them to the line
                    w *= fLineHeight * 0.92f / h;
                    h = fLineHeight * 0.92f;
                }
                vLines.back().push_back({pEntry, vWidths.back(), w, h, oRunColour, bSegmentEmoji});
                vWidths.back() += w;
            }
            sSegment.clear();
        };
        for (char32_t c : DecodeUtf8(oRun.m_sText)) {
            if (c == '\n') {
                flush();
                vLines.emplace_back();
                vWidths.push_back(0.0f);
                continue;
            }
            const FontBook::Face eFace = m_oFonts.FaceFor(c, p_nPixels, bBold);
            if (eFace != eSegment) {
                flush();
                eSegment = eFace;
            }
            sSegment += EncodeUtf8(c);
        }
        flush();
    }
    return &(m_mLayouts[std::move(sKey)] = std::move(oLayout));
}

void Renderer::DrawLabel(const Node& p_oNode, const Affine& p_oPixels, const std::string& p_sText,
                         int p_nFontSize, bool p_bBold, Color p_oColour, TextAlign p_eAlign, float p_fAlpha) {
    if (p_sText.empty() || p_nFontSize <= 0) return;
    const float fScale = m_oBox.m_fScale;
    const int nPixels = std::max(4, static_cast<int>(std::lround(static_cast<float>(p_nFontSize) * fScale)));
    const Layout* pLayout = LayOut(p_sText, nPixels, p_bBold, p_oColour);
    if (pLayout == nullptr) return;
    const std::vector<std::vector<Piece>>& vLines = pLayout->m_vLines;
    const std::vector<float>& vWidths = pLayout->m_vWidths;
    const float fLineSkip = pLayout->m_fLineSkip;
    const float fLineHeight = pLayout->m_fLineHeight;

    const Vec2 v2Size = p_oNode.Size(), v2Pivot = p_oNode.Pivot();
    const float fLeft = -v2Pivot.x * v2Size.x, fRight = fLeft + v2Size.x;
    const float fMidY = (0.5f - v2Pivot.y) * v2Size.y;
    const float fBlock = (fLineSkip * static_cast<float>(vLines.size() - 1) + fLineHeight) / fScale;
    const float fTop = fMidY + fBlock * 0.5f;
    // Light text gets a soft shadow so it reads on any background.
    const float fLum = 0.3f * p_oColour.r + 0.59f * p_oColour.g + 0.11f * p_oColour.b;
    const bool bShadow = fLum > 0.7f;
    const float fShadow = std::max(1.0f, static_cast<float>(p_nFontSize) * 0.06f);
    for (size_t nLine = 0; nLine < vLines.size(); ++nLine) {
        const float fWidth = vWidths[nLine] / fScale;
        float fStart = fLeft;
        if (p_eAlign == TextAlign::Center) fStart = (fLeft + fRight) * 0.5f - fWidth * 0.5f;
        if (p_eAlign == TextAlign::Right) fStart = fRight - fWidth;
        const float fLineTop = fTop - fLineSkip * static_cast<float>(nLine) / fScale;
        for (int nPass = bShadow ? 0 : 1; nPass < 2; ++nPass) {
            for (const Piece& o : vLines[nLine]) {
                const float x0 = fStart + o.m_fX / fScale, x1 = x0 + o.m_fWidth / fScale;
                const float fMid = fLineTop - fLineHeight * 0.5f / fScale;
                const float y1 = fMid + o.m_fHeight * 0.5f / fScale, y0 = fMid - o.m_fHeight * 0.5f / fScale;
                const SDL_FRect oSource{0, 0, static_cast<float>(o.m_pEntry->m_nWidth),
                                        static_cast<float>(o.m_pEntry->m_nHeight)};
                const SDL_Color oColour =
                    o.m_bEmoji ? SDL_Color{255, 255, 255, To8(p_fAlpha)} : ToColour(o.m_oColour, p_fAlpha);
                // Text is made at its size on screen: drawn pixel for pixel (emoji are fitted).
                const SDL_Point oExact =
                    o.m_bEmoji ? SDL_Point{0, 0} : SDL_Point{o.m_pEntry->m_nWidth, o.m_pEntry->m_nHeight};
                if (nPass == 0) {
                    if (o.m_bEmoji) continue;
                    SDL_Color oShade{10, 14, 40, static_cast<Uint8>(oColour.a * 0.45f)};
                    Quad(p_oNode, p_oPixels, o.m_pEntry->m_pTexture.get(), oSource, x0, y0 - fShadow, x1,
                         y1 - fShadow, oShade, nullptr, true, oExact);
                } else {
                    Quad(p_oNode, p_oPixels, o.m_pEntry->m_pTexture.get(), oSource, x0, y0, x1, y1, oColour,
                         nullptr, !o.m_bEmoji, oExact);
                }
            }
        }
    }
}

void Renderer::ExecuteOne(const DrawCommand& o, const PixelBox& p_oClip) {
    UseBlending(o.m_pTexture, o);
    SDL_SetTextureColorMod(o.m_pTexture, o.m_oColour.r, o.m_oColour.g, o.m_oColour.b);
    SDL_SetTextureAlphaMod(o.m_pTexture, o.m_oColour.a);
    const Vec2 tl = o.m_arCorners[0], tr = o.m_arCorners[1], br = o.m_arCorners[2], bl = o.m_arCorners[3];
    if (o.m_bRadial) {
        // A fan from the centre over the swept part of the picture, clockwise from the top.
        SDL_SetTextureColorMod(o.m_pTexture, 255, 255, 255);  // the vertex colours carry the tint
        SDL_SetTextureAlphaMod(o.m_pTexture, 255);
        int tw = 0, th = 0;
        SDL_QueryTexture(o.m_pTexture, nullptr, nullptr, &tw, &th);
        if (tw <= 0 || th <= 0) return;
        auto at = [&](float u, float v) {  // u, v in 0..1 across the source part
            return Vec2{tl.x + (tr.x - tl.x) * u + (bl.x - tl.x) * v,
                        tl.y + (tr.y - tl.y) * u + (bl.y - tl.y) * v};
        };
        auto vertex = [&](float u, float v) {
            const Vec2 p = at(u, v);
            SDL_Vertex x;
            x.position = {p.x, p.y};
            x.color = o.m_oColour;
            x.tex_coord = {(o.m_oSource.x + u * o.m_oSource.w) / static_cast<float>(tw),
                           (o.m_oSource.y + v * o.m_oSource.h) / static_cast<float>(th)};
            return x;
        };
        constexpr int STEPS = 96;
        const int nSteps = std::max(1, static_cast<int>(std::ceil(STEPS * o.m_fFill)));
        std::vector<SDL_Vertex> vVertices;
        vVertices.push_back(vertex(0.5f, 0.5f));
        for (int i = 0; i <= nSteps; ++i) {
            const float a = 2.0f * PI * o.m_fFill * static_cast<float>(i) / static_cast<float>(nSteps);
            const float dx = std::sin(a), dy = -std::cos(a);
            const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            vVertices.push_back(vertex(0.5f + dx * t, 0.5f + dy * t));
        }
        std::vector<int> vIndices;
        for (int i = 1; i < static_cast<int>(vVertices.size()) - 1; ++i) {
            vIndices.insert(vIndices.end(), {0, i, i + 1});
        }
        SDL_RenderGeometry(m_pRenderer, o.m_pTexture, vVertices.data(), static_cast<int>(vVertices.size()),
                           vIndices.data(), static_cast<int>(vIndices.size()));
        return;
    }
    SDL_Rect oUprightSource;
    SDL_FRect oUprightDest;
    SDL_RendererFlip eFlip = SDL_FLIP_NONE;
    if (o.m_bSolid && UprightCopy(o, oUprightSource, oUprightDest, eFlip)) {
        SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_pRenderer, o.m_oColour.r, o.m_oColour.g, o.m_oColour.b, o.m_oColour.a);
        SDL_RenderFillRectF(m_pRenderer, &oUprightDest);
        SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_pRenderer, CLEAR.r, CLEAR.g, CLEAR.b, CLEAR.a);
        return;
    }
    if (UprightCopy(o, oUprightSource, oUprightDest, eFlip)) {
        const SDL_Rect oPixels = DrawnPixels(oUprightDest);
        // The software renderer would stretch it into a scratch surface of its size on screen
        // for each copy, and cut by a clip from a source rounded to whole pixels (a seam
        // along a partial redraw): stretched copies are made here instead.
        if (m_bSoftware && eFlip == SDL_FLIP_NONE && (oPixels.w != oUprightSource.w || oPixels.h != oUprightSource.h) &&
            StretchCopy(o, oUprightSource, oPixels, p_oClip)) {
            return;
        }
        if (eFlip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(m_pRenderer, o.m_pTexture, &oUprightSource, &oUprightDest);
        } else {
            SDL_RenderCopyExF(m_pRenderer, o.m_pTexture, &oUprightSource, &oUprightDest, 0.0, nullptr, eFlip);
        }
        return;
    }
    // Turned: a rotated copy about the quad's centre.
    const float w = std::hypot(tr.x - tl.x, tr.y - tl.y), h = std::hypot(bl.x - tl.x, bl.y - tl.y);
    const float fAngle = std::atan2(tr.y - tl.y, tr.x - tl.x) * 180.0f / PI;
    const float fCross = (tr.x - tl.x) * (bl.y - tl.y) - (tr.y - tl.y) * (bl.x - tl.x);
    const Vec2 c{(tl.x + br.x) * 0.5f, (tl.y + br.y) * 0.5f};
    const SDL_FRect oDest{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
    const SDL_Rect oSrc{static_cast<int>(o.m_oSource.x), static_cast<int>(o.m_oSource.y),
                        static_cast<int>(std::lround(o.m_oSource.w)),
                        static_cast<int>(std::lround(o.m_oSource.h))};
    SDL_RenderCopyExF(m_pRenderer, o.m_pTexture, &oSrc, &oDest, fAngle, nullptr,
                      fCross < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

}  // namespace tt::sdl
