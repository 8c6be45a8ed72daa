/*
 * Keeps one button as the target of the keyboard and places a frame around it. Show and Move build
 * a fresh list of candidates, let Settle repair a focus that is gone or out of reach, and then
 * place the frame. Update makes the same repair between keys and hides the focus after a pointer
 * press or a change of scene. Hide itself leaves m_hFocused alone, so after a mouse click the next
 * key brings the frame back to the same button if it can still be reached.
 */
#include "platform/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/Widgets.h"

namespace tt {

namespace {

// Rows of the reading order are bands of this height (layout units): buttons side by side
// whose centres differ a little in height still read as one row.
constexpr float ROW_BAND = 48.0f;
// The frame stands this far outside the button it marks.
constexpr float FRAME_MARGIN = 8.0f;
// Past this many entries SetFocus drops the oldest one.
constexpr size_t HISTORY = 8;

// Local coordinates start at the pivot, so the middle lies at (0.5 - pivot) * size: with pivot (0,
// 0) and size 100 by 40 that is (50, 20), which the world transform then places.
Vec2 Centre(const Node& p_oNode) {
    const Vec2 v2Size = p_oNode.Size();
    const Vec2 v2Pivot = p_oNode.Pivot();
    return p_oNode.WorldTransform().Apply({(0.5f - v2Pivot.x) * v2Size.x, (0.5f - v2Pivot.y) * v2Size.y});
}

bool CanTakeFocus(const Engine& p_oEngine, const Node& p_oNode) {
    const auto* pButton = p_oNode.GetComponent<Button>();
    return pButton != nullptr && pButton->Interactable() && p_oEngine.Reachable(&p_oNode);
}

bool Contains(const std::vector<Node*>& p_v, const Node* p_pNode) {
    return p_pNode != nullptr && std::find(p_v.begin(), p_v.end(), p_pNode) != p_v.end();
}

}  // namespace

KeyboardFocus* KeyboardFocus::Instance() { return s_hInstance.Get(); }

void KeyboardFocus::Awake() { s_hInstance = this; }

std::vector<Node*> KeyboardFocus::Candidates() {
    std::vector<Node*> v;
    const Engine* pEngine = Engine::Current();
    if (pEngine == nullptr) return v;
    pEngine->ForEachNode([&](Node& n) {
        if (CanTakeFocus(*pEngine, n)) v.push_back(&n);
    });
    std::stable_sort(v.begin(), v.end(), [](const Node* a, const Node* b) {
        const Vec2 ca = Centre(*a), cb = Centre(*b);
        // y grows upward, so it is negated to put the top row first. Centres at 100 and 90 both
        // round to band -2, one at 70 to band -1. Comparing band numbers, not whether two heights
        // are close, keeps the order consistent among three or more buttons, as the sort requires.
        const long ra = std::lround(-ca.y / ROW_BAND), rb = std::lround(-cb.y / ROW_BAND);
        if (ra != rb) return ra < rb;
        return ca.x < cb.x;
    });
    return v;
}

Node* KeyboardFocus::Focused() const { return m_bShown ? m_hFocused.Get() : nullptr; }

void KeyboardFocus::SetFocus(Node* p_pNode) {
    if (m_hFocused.Get() == p_pNode) return;
    if (Node* pOld = m_hFocused.Get()) {
        // The old button is taken out before it is added again, so it stands in the history once,
        // as the latest. Handles whose node is gone are swept out with it.
        m_vHistory.erase(std::remove_if(m_vHistory.begin(), m_vHistory.end(),
                                        [&](const Handle<Node>& h) { return !h || h.Get() == pOld; }),
                         m_vHistory.end());
        m_vHistory.emplace_back(pOld);
        if (m_vHistory.size() > HISTORY) m_vHistory.erase(m_vHistory.begin());
    }
    m_hFocused = p_pNode;
    MarkSceneChanged();
}

// Example: button A opens a panel and falls out of the candidates, so the panel's FocusFirst
// button gets the focus and A goes into the history. When the panel closes, its button is no
// candidate any more and the search from the latest entry backwards finds A.
void KeyboardFocus::Settle(const std::vector<Node*>& p_vCandidates) {
    if (Contains(p_vCandidates, m_hFocused.Get())) return;
    for (auto it = m_vHistory.rbegin(); it != m_vHistory.rend(); ++it) {
        if (Contains(p_vCandidates, it->Get())) {
            Node* pBack = it->Get();
            // The base of the next reverse iterator points at the very element that it refers to.
            // pBack is read first because the erase invalidates it. m_hFocused is then set
            // directly, since SetFocus would file the button that has just become unreachable.
            m_vHistory.erase(std::next(it).base());
            m_hFocused = pBack;
            MarkSceneChanged();
            return;
        }
    }
    for (Node* p : p_vCandidates) {
        if (p->GetComponent<FocusFirst>() != nullptr) {
            SetFocus(p);
            return;
        }
    }
    SetFocus(p_vCandidates.empty() ? nullptr : p_vCandidates.front());
}

bool KeyboardFocus::Show() {
    // Update compares against this count, so presses made before the key do not hide the focus
    // again.
    if (const Engine* pEngine = Engine::Current()) m_nPointerPresses = pEngine->PointerPresses();
    m_bShown = true;
    Settle(Candidates());
    PlaceFrame();
    return m_hFocused.IsSet();
}

void KeyboardFocus::Hide() {
    if (!m_bShown) return;
    m_bShown = false;
    PlaceFrame();
}

bool KeyboardFocus::Move(Key p_eKey) {
    const bool bTab = p_eKey == Key::Tab || p_eKey == Key::BackTab;
    const bool bArrow =
        p_eKey == Key::Up || p_eKey == Key::Down || p_eKey == Key::Left || p_eKey == Key::Right;
    if (!bTab && !bArrow) return false;
    if (!m_bShown || !m_hFocused) return Show();
    const std::vector<Node*> vCandidates = Candidates();
    Settle(vCandidates);
    Node* pFrom = m_hFocused.Get();
    // Settle leaves a candidate in focus, or null when there are none. Past this line the list
    // therefore holds pFrom, and n is at least 1.
    if (pFrom == nullptr) return false;
    if (bTab) {
        const auto it = std::find(vCandidates.begin(), vCandidates.end(), pFrom);
        const long n = static_cast<long>(vCandidates.size());
        const long i = it - vCandidates.begin();
        // Going back adds n - 1 so that the remainder never turns negative: with 3 buttons,
        // BackTab from index 0 gives (0 + 2) % 3 = 2, the last one.
        SetFocus(vCandidates[static_cast<size_t>((i + (p_eKey == Key::Tab ? 1 : n - 1)) % n)]);
    } else {
        // The nearest button that way: distance along the key's direction, with the
        // distance across it counting double, so a button straight ahead wins over one
        // a little nearer but off to the side.
        const Vec2 v2Dir = p_eKey == Key::Up     ? Vec2{0, 1}
                           : p_eKey == Key::Down ? Vec2{0, -1}
                           : p_eKey == Key::Left ? Vec2{-1, 0}
                                                 : Vec2{1, 0};
        const Vec2 v2From = Centre(*pFrom);
        Node* pBest = nullptr;
        float fBest = std::numeric_limits<float>::max();
        for (Node* p : vCandidates) {
            if (p == pFrom) continue;
            const Vec2 d = Centre(*p) - v2From;
            const float fAlong = d.x * v2Dir.x + d.y * v2Dir.y;
            // v2Dir has length 1, so this cross product is the plain distance sideways. A button
            // up to twice as far across as along still qualifies.
            const float fAcross = std::fabs(d.x * v2Dir.y - d.y * v2Dir.x);
            // Only what lies that way: ahead, and more ahead than aside.
            if (fAlong <= 1.0f || fAcross > 2.0f * fAlong) continue;
            // For Up, a button 100 ahead and 30 aside scores 160 and loses to one straight ahead
            // at 150. On a tie the earlier one in reading order stays.
            const float fScore = fAlong + 2.0f * fAcross;
            if (fScore < fBest) {
                fBest = fScore;
                pBest = p;
            }
        }
        if (pBest != nullptr) SetFocus(pBest);
    }
    PlaceFrame();
    return true;
}

bool KeyboardFocus::Press() {
    Node* pNode = Focused();
    if (pNode == nullptr) return false;
    Engine* pEngine = Engine::Current();
    // The button may have been disabled or covered since the last Update, so it is tested again.
    if (pEngine == nullptr || !CanTakeFocus(*pEngine, *pNode)) return false;
    // Pressed as a tap presses it, press feedback and sound included.
    return pEngine->PressByKey(pNode);
}

void KeyboardFocus::Update(float) {
    const Engine* pEngine = Engine::Current();
    if (pEngine == nullptr) return;
    if (pEngine->SceneRoot() != m_hScene.Get()) {
        // A new scene starts without a focus: its first key asks for one.
        m_hScene = pEngine->SceneRoot();
        m_vHistory.clear();
        m_hFocused.Reset();
        Hide();
    }
    if (m_bShown && pEngine->PointerPresses() != m_nPointerPresses) Hide();
    if (m_bShown) {
        Node* pFocused = m_hFocused.Get();
        if (pFocused == nullptr || !CanTakeFocus(*pEngine, *pFocused)) Settle(Candidates());
    }
    // Done on each update, so that the frame follows a button that moves or changes size.
    PlaceFrame();
}

// The visible frame is the first child. Switching that child off leaves the node of this component
// active.
void KeyboardFocus::PlaceFrame() {
    Node* pFrame = GetNode() != nullptr ? GetNode()->Child(0) : nullptr;
    if (pFrame == nullptr) return;
    const Node* pFocused = Focused();
    if (pFocused == nullptr) {
        if (pFrame->ActiveSelf()) pFrame->SetActive(false);
        return;
    }
    // The frame's parent is drawn at the layout's scale, so world units are its units.
    const Affine oWorld = pFocused->WorldTransform();
    // The lengths of the transform's axes give the scale without the rotation. A button of 200 by
    // 60 at scale 0.5 gets a frame of 116 by 46, margins included.
    const float fScaleX = std::hypot(oWorld.a, oWorld.b), fScaleY = std::hypot(oWorld.c, oWorld.d);
    const Vec2 v2Size = pFocused->Size();
    Affine oParent;
    if (const Node* pParent = pFrame->Parent()) oParent = pParent->WorldTransform();
    Affine oInverse;
    // A parent transform that cannot be inverted leaves the frame as it was.
    if (!oParent.Invert(oInverse)) return;
    pFrame->SetPosition(oInverse.Apply(Centre(*pFocused)));
    pFrame->SetSize({v2Size.x * fScaleX + 2 * FRAME_MARGIN, v2Size.y * fScaleY + 2 * FRAME_MARGIN});
    if (!pFrame->ActiveSelf()) pFrame->SetActive(true);
}

}  // namespace tt
