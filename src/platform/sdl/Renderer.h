#pragma once
#include <SDL.h>

#include <initializer_list>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/Pictures.h"
#include "platform/sdl/SdlHandles.h"

namespace tt {
class FilledImage;
}

namespace tt::sdl {

struct PixelBox;

// One textured quad (or a pie-shaped part of one) in output pixels.
struct DrawCommand {
    SDL_Texture* m_pTexture = nullptr;  // one of the renderer's cached textures
    SDL_FRect m_oSource{0, 0, 0, 0};    // part of the texture, in texture pixels
    // Where the source's top-left, top-right, bottom-right and bottom-left corners land.
    Vec2 m_arCorners[4];
    SDL_Color m_oColour{255, 255, 255, 255};
    bool m_bRadial = false;  // draw only a pie of m_fFill turns, clockwise from the top
    float m_fFill = 1.0f;
    // The texture is one colour all over (taken into m_oColour): an upright copy is drawn
    // as a filled rectangle, which needs no resampling (and no copy at screen size when a
    // partial redraw cuts it).
    bool m_bSolid = false;
    bool m_bOpaque = false;  // every pixel of the texture is opaque
    // Every row of the source part is one colour (the middle of a bar): stretched sideways
    // it shows the same pixels at any width, so a change of its width changes only the
    // pixels past its shorter end.
    bool m_bEvenRows = false;
    bool m_bForeseen = false;  // a piece of a draining fill (FilledImage::SetFill with a drain)
    // The node it was made for, in the frame just prepared (not part of equality; the
    // frame drawn before keeps none: its nodes may be gone).
    const Node* m_pNode = nullptr;

    bool operator==(const DrawCommand& o) const;
};

// Draws the engine's scenes (the current scene, then the persistent objects on top) into
// an SDL renderer. It only reads the node tree. Pictures and texts become textures on
// first use and stay cached. The stage is letterboxed in the window (Letterbox.h); a
// picture the size of the whole stage (a backdrop, a dimming cover, the fade) stretches
// over the bars too, so no window shape shows plain bars beside the game.
class Renderer {
public:
    // Draws with the SDL renderer, which must outlive this one (it stays the caller's).
    explicit Renderer(SDL_Renderer* p_pRenderer, FontBook& p_oFonts = FontBook::Default());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Works out what a frame of the engine looks like at this output size in pixels.
    // Returns true when that differs from the frame drawn last.
    bool Prepare(const Engine& p_oEngine, int p_nWidth, int p_nHeight);
    // Clears the output and draws the prepared frame (no present). With partial redraws
    // allowed and a frame of the same size drawn before, only the parts that changed are
    // drawn again, each in a rectangle of its own (DrawnRects); the return value is the
    // box around them (the whole output when all was drawn, empty when nothing).
    SDL_Rect Execute();
    // The rectangles the last Execute drew: what the window must send to the screen.
    const std::vector<SDL_Rect>& DrawnRects() const { return m_vDrawnRects; }
    // Partial redraws need an output that keeps its pixels between frames (a software
    // renderer); off by default.
    void SetPartialRedraw(bool p_bAllowed) { m_bPartial = p_bAllowed; }
    // Prepare and Execute.
    void Draw(const Engine& p_oEngine, int p_nWidth, int p_nHeight);

    const std::vector<DrawCommand>& Commands() const { return m_vCommands; }
    // Seconds spent so far comparing prepared frames with the frame drawn before (the rest
    // of Prepare is walking the scene), for the window's timing line.
    double CompareSeconds() const { return m_fCompareSeconds; }
    // True when the prepared frame has effects that move with time (a glow, a node
    // shrinking away, a spin): the next frame must be drawn even if nothing in the scene
    // changed.
    bool Animating() const { return m_bAnimating; }
    // A clock's bar moves on a beat it foretells. TimeToForeseenChange: seconds of frame time
    // from the frame just prepared until the drawn end of a draining fill next moves (a very
    // large number when none drains). ForeseenChangeOnly: the frame just prepared differs
    // from the one drawn last only in that: draining fills whose ends moved along their rows,
    // no sooner than foretold; and nothing else in the scene changed since the frame
    // prepared before (UnforeseenRevision): nothing started that may move next frame.
    double TimeToForeseenChange() const { return m_fToForeseen; }
    bool ForeseenChangeOnly() const { return m_bForeseenOnly; }
    const Letterbox& Box() const { return m_oBox; }

    // While set, frames leave out the pictures and texts not made yet instead of making
    // them: the window shows its first frame before it paints the pictures of the scene and
    // lays out and letters its texts. PicturesLeftOut tells whether the frame prepared last
    // lacks any.
    void SetLeaveOutNewPictures(bool p_bLeaveOut) { m_bLeaveOutNew = p_bLeaveOut; }
    bool PicturesLeftOut() const { return m_bLeftOut; }

    // Pictures are made at the size they are drawn at for the window's scale, and only the
    // current scene's are kept: when the scene (or the window's scale) changes, the
    // pictures the new one does not name go, and the ones it names anywhere in its tree
    // (shown or not, with their kin: PictureBook::Kin) are queued to be made ahead. A
    // picture shown only briefly (PictureBook::IsShownBriefly) is made when it is shown
    // and goes with the first frame that no longer draws it.
    // WarmUpOne makes the next of those not made yet, so that none has to be made in the
    // middle of play; false once all are made.
    bool WarmUpOne();
    bool WarmUpPending() const { return m_nWarmed < m_vWarmQueue.size(); }
    // The names of the pictures kept now, once for each size (for tests).
    std::vector<std::string> KeptPictures() const;
    // The name of the picture a texture of this renderer shows (empty for a text's).
    std::string PictureName(const SDL_Texture* p_pTexture) const;
    // The size of the picture the last prepared frame drew for a node (0 x 0: none).
    SDL_Point PictureSizeFor(const Node& p_oNode) const;
    // Text layout in output pixels of one line of label text, for tests.
    float TextWidthPixels(const std::string& p_sText, int p_nPixelSize, bool p_bBold);
    // The pictures of texts held for drawing again, in bytes. Those not drawn in the last
    // frame are let go, least recently drawn first, once all together hold more than
    // TEXT_CACHE_BYTES (down to three quarters of it, so they do not go one a frame).
    static constexpr size_t TEXT_CACHE_BYTES = 2u << 20;
    size_t TextBytes() const { return m_nTextBytes; }

private:
    struct PictureEntry {
        Sheet m_oSheet;  // the pixels it was made at
        uint64_t m_nLastUsed = 0;
        TexturePtr m_pTexture;
        int m_nWidth = 0;
        int m_nHeight = 0;
        int m_nSlicePixels = 0;
        float m_fSliceUnits = 0.0f;
        bool m_bSolid = false;   // one opaque colour all over
        bool m_bOpaque = false;  // no pixel lets anything through (kept in the screen's format)
        bool m_bEvenMiddle = false;  // sliced, and every row of its middle is one colour
        SDL_Color m_oSolid{255, 255, 255, 255};
    };
    struct TextEntry {
        TexturePtr m_pTexture;
        int m_nWidth = 0;
        int m_nHeight = 0;
        uint64_t m_nLastUsed = 0;
    };
    static size_t TextEntryBytes(const TextEntry& p_oEntry) {
        return p_oEntry.m_pTexture ? static_cast<size_t>(p_oEntry.m_nWidth) * static_cast<size_t>(p_oEntry.m_nHeight) * 4
                                   : 0;
    }
    struct Piece {  // one piece of laid-out text
        TextEntry* m_pEntry;
        float m_fX, m_fWidth, m_fHeight;  // pixels, along the line
        Color m_oColour;                  // before the label's opacity
        bool m_bEmoji;
    };

    // The picture made for that sheet: kept, made now, or (while new pictures are left out)
    // one without a texture.
    const PictureEntry* Picture(const std::string& p_sName, const Sheet& p_oSheet);
    PictureEntry* Kept(const std::string& p_sName, const Sheet& p_oSheet);
    const PictureEntry* MakePicture(const std::string& p_sName, const Sheet& p_oSheet);
    // The sheet a picture is made at to be drawn over p_v2Units layout units (at the
    // window's scale); the design size for a picture over the whole stage.
    Sheet SheetFor(const std::string& p_sName, Vec2 p_v2Units, bool p_bStage) const;
    // On a new scene or scale: forgets the pictures it does not name, queues the others.
    void KeepOnlyScenePictures(const Engine& p_oEngine);
    // Lets the pictures shown only briefly go that this frame does not draw.
    void ForgetBriefPicturesGone();
    void NamedPictures(const Node& p_oNode, std::vector<std::pair<std::string, Sheet>>& p_vOut) const;
    TextEntry* Text(const std::string& p_sText, int p_nPixelSize, bool p_bBold, FontBook::Face p_eFace);
    // A label's text laid out in lines of pieces, in pixels: the same text, size and colour
    // lay out the same way every frame, so each layout is kept while its texts are.
    struct Layout {
        std::vector<std::vector<Piece>> m_vLines;
        std::vector<float> m_vWidths;
        float m_fLineSkip = 0.0f;
        float m_fLineHeight = 0.0f;
    };
    const Layout* LayOut(const std::string& p_sText, int p_nPixels, bool p_bBold, Color p_oColour);

    // The frame's commands from the whole tree.
    void Walk(const Engine& p_oEngine, int p_nWidth, int p_nHeight);
    // When nothing but draining fills changed since the last walk (UnforeseenRevision is the
    // same, and nothing animates), only the fills are drawn again, into their places
    // among the commands; false when one of them now makes more or fewer commands (the
    // frame must be walked whole).
    bool RedrawFills();
    void Visit(const Node& p_oNode, const Affine& p_oParentWorld, float p_fParentAlpha, float p_fTime);
    // A picture over the node's rectangle, reaching p_v2Overhang of its size past each side.
    // p_fDrain: how much of the fill goes in a second (FilledImage::DrainIn).
    void DrawSpriteLike(const Node& p_oNode, const Affine& p_oPixels, const std::string& p_sSprite,
                        Color p_oTint, float p_fAlpha, float p_fFill, bool p_bRadial, bool p_bHorizontal,
                        Vec2 p_v2Overhang, float p_fDrain = 0.0f);
    // The commands from p_nFirst on are a draining fill's: marks them foreseen, and brings
    // TimeToForeseenChange down to when the first of the values its drawn end is rounded
    // from next rounds to another whole number. Each value comes with how much it goes
    // down in a second (less than zero: it goes up).
    void Foresee(size_t p_nFirst, std::initializer_list<std::pair<float, float>> p_lValues);
    void DrawLabel(const Node& p_oNode, const Affine& p_oPixels, const std::string& p_sText, int p_nFontSize,
                   bool p_bBold, Color p_oColour, TextAlign p_eAlign, float p_fAlpha);
    // A texture part stretched over a local rectangle (layout units, y up). With
    // p_bWholePixels an upright rectangle lands on whole pixels: each edge at its screen
    // position rounded, so rectangles that share an edge (the pieces of a stretched
    // picture) meet exactly, with no gap and no overlap, at any scale. With a size in
    // pixels as well, one that lands within a pixel of that size gets it exactly: the
    // texture part drawn pixel for pixel.
    // Returns the command it added (null when nothing of it shows).
    DrawCommand* Quad(const Node& p_oNode, const Affine& p_oPixels, SDL_Texture* p_pTexture, SDL_FRect p_oSource,
              float x0, float y0, float x1, float y1, SDL_Color p_oColour,
              const PictureEntry* p_pSolid = nullptr, bool p_bWholePixels = false, SDL_Point p_oExact = {0, 0});
    // Draws one command; p_oClip holds every pixel it may change (the output or a box).
    void ExecuteOne(const DrawCommand& p_oCommand, const PixelBox& p_oClip);
    void EvictOldTexts();
    // Lets the texts go (and the layouts made of them).
    void ForgetTexts(const std::vector<std::map<std::string, TextEntry>::iterator>& p_vTexts);

    // A partial redraw: the prepared frame inside the box (whole pixels) only.
    void DrawPart(const PixelBox& p_oBox);
    // An upright copy of a texture part stretched over whole pixels, drawn inside the clip
    // only, a strip of rows at a time (software renderer): each pixel is worked out from
    // the whole copy, so a copy cut by a clip shows exactly the pixels of the whole one, and
    // no surface the size of the copy is made. False when it cannot (nothing was drawn).
    bool StretchCopy(const DrawCommand& p_oCommand, const SDL_Rect& p_oSource, const SDL_Rect& p_oDest,
                     const PixelBox& p_oClip);

    SDL_Renderer* m_pRenderer;
    FontBook& m_oFonts;
    PictureBook m_oBook;
    // Looked up for every sprite, every frame: by name, then among its few sizes.
    std::unordered_map<std::string, std::list<PictureEntry>> m_mPictures;
    std::map<std::string, TextEntry> m_mTexts;
    size_t m_nTextBytes = 0;
    std::unordered_map<std::string, Layout> m_mLayouts;  // forgotten with a text of theirs
    std::set<std::string> m_sWarned;
    std::vector<DrawCommand> m_vCommands;
    std::vector<DrawCommand> m_vDrawn;
    std::vector<SDL_Rect> m_vDrawnRects;
    Letterbox m_oBox;
    Vec2 m_v2StageReach{0, 0};
    bool m_bAnimating = false;
    // Every fill the last walk drew: what it was drawn with and its commands.
    struct FillDrawn {
        const FilledImage* m_pFill;
        const Node* m_pNode;
        Affine m_oPixels;
        float m_fAlpha;
        Vec2 m_v2Overhang;
        size_t m_nFirst, m_nCount;
    };
    std::vector<FillDrawn> m_vFills;
    bool m_bWalked = false;
    const Engine* m_pWalked = nullptr;  // the engine walked last,
    uint64_t m_nWalkedRevision = 0;     // and its UnforeseenRevision then
    uint64_t m_nPreparedRevision = 0;   // UnforeseenRevision at the last Prepare
    bool m_bDrawnAsPrepared = false;    // the frame drawn last is the frame prepared last
    uint64_t m_nFrame = 0;  // the engine's frame being prepared
    double m_fToForeseen = 0.0;
    double m_dForeseenAt = 0.0;  // the engine's time at which the frame prepared last foretold a change
    bool m_bForeseenOnly = false;
    bool m_bHaveDrawn = false;
    uint64_t m_nBuild = 0;
    size_t m_nWarmed = 0;
    std::vector<std::pair<std::string, Sheet>> m_vWarmQueue;
    // The scene and scale the kept pictures are for.
    const Node* m_pPicturesScene = nullptr;
    std::string m_sPicturesScene;
    float m_fPicturesScale = 0.0f;
    bool m_bHavePicturesScene = false;
    bool m_bBriefKept = false;  // some picture shown only briefly is kept
    int32_t m_nPicturesLanguage = -1;  // the language the lettering pictures are written in
    bool m_bPartial = false;
    bool m_bLeaveOutNew = false;
    Uint32 m_nScreenFormat = SDL_PIXELFORMAT_ARGB8888;
    bool m_bLeftOut = false;
    int m_nDrawnWidth = 0;
    int m_nDrawnHeight = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bSoftware = false;  // SDL's software renderer: textures can be read, copies stretched here
    TexturePtr m_pStrip;       // the rows of a stretched copy on their way to the output
    int m_nStripWidth = 0;
    double m_fCompareSeconds = 0.0;
};

}  // namespace tt::sdl
