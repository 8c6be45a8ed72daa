#pragma once
#include <vector>

#include "platform/scene/Engine.h"

namespace tt {

// Marks the button the keyboard focus goes to first when it comes to a panel (or a
// screen) that holds it: the menu's Classic button, the pause panel's Resume.
class FocusFirst final : public CopyableComponent<FocusFirst> {};

// The keyboard focus: one button at a time that Enter or Space presses. It moves only over
// the buttons a tap could reach now, so an open panel keeps it on its own buttons and the
// ones under its dim cover are out of reach. It shows from the first key that asks for it
// until the mouse or a touch is used, or the scene changes, as a frame around the button
// (the component's node is the frame, kept across scenes).
class KeyboardFocus final : public Component {
public:
    static KeyboardFocus* Instance();

    void Awake() override;
    void Update(float p_fDeltaTime) override;

    // The buttons the focus may go to now, in reading order: top row first, left to right
    // within a row.
    static std::vector<Node*> Candidates();

    // Tab and BackTab: the next or previous button in reading order (round at the ends);
    // the arrows: the nearest button that way (none there: the focus stays). While the
    // focus is hidden, the key only shows it. False for other keys, and when there is no
    // button to go to.
    bool Move(Key p_eKey);
    // Presses the focused button as a tap would; false when nothing has the focus.
    bool Press();
    // Shows the focus (on the button it had, or the first) without moving it.
    bool Show();
    void Hide();
    bool Shown() const { return m_bShown; }
    // The focused button; null while hidden or when no button can take it.
    Node* Focused() const;

private:
    // Puts the focus back on a button that can take it: the latest one it had that is there
    // again, else the first of the screen, else the first in reading order.
    void Settle(const std::vector<Node*>& p_vCandidates);
    void SetFocus(Node* p_pNode);
    void PlaceFrame();

    bool m_bShown = false;
    Handle<Node> m_hFocused;
    // Buttons focused before, latest last: a panel that closes gives the focus back to the
    // button that opened it.
    std::vector<Handle<Node>> m_vHistory;
    uint64_t m_nPointerPresses = 0;
    Handle<Node> m_hScene;  // the scene root the focus belongs to

    static inline Handle<KeyboardFocus> s_hInstance;
};

}  // namespace tt
