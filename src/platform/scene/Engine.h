#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace tt {

// The keys' names (Key and the handler interfaces are in Node.h): "up", "down", "left",
// "right", "confirm", "escape", "hint", "shuffle", "pause", "tab", "backtab", "pageup",
// "pagedown", "quit".
const char* KeyName(Key p_eKey);
bool ParseKey(const std::string& p_sName, Key& p_eOut);

// Opacity and input switches for a whole subtree (the fade cover, the end-game panel).
// The opacity is the node's own alpha, so it multiplies into everything below.
class FadingGroup final : public CopyableComponent<FadingGroup> {
public:
    float Alpha() const { return GetNode() != nullptr ? GetNode()->Alpha() : 0.0f; }
    void SetAlpha(float p_fAlpha) {
        if (GetNode() != nullptr) GetNode()->SetAlpha(p_fAlpha);
    }
    bool Interactable() const { return m_bInteractable; }
    void SetInteractable(bool p_b) { m_bInteractable = p_b; }
    // When set, the group's own rectangle swallows taps (and its children may be tapped);
    // when clear, nothing in the group can be tapped.
    bool BlocksInput() const { return m_bBlocksInput; }
    void SetBlocksInput(bool p_b);

private:
    bool m_bInteractable = true;
    bool m_bBlocksInput = true;
};

// Named animation switches and triggers. Effects on the node follow them by name (a glow
// while a switch is on, a node shrinking away after a trigger: platform/ui/Effects.h);
// tests read the record.
class Animator final : public CopyableComponent<Animator> {
public:
    void SetBool(const std::string& p_sName, bool p_bValue);
    bool GetBool(const std::string& p_sName) const;
    void SetTrigger(const std::string& p_sName);
    const std::vector<std::string>& Triggers() const { return m_vTriggers; }
    // Seconds since the named trigger was last fired (a large number when never).
    float SecondsSinceTrigger(const std::string& p_sName) const;
    void Update(float p_fDeltaTime) override;

private:
    std::map<std::string, bool> m_mBools;
    std::vector<std::string> m_vTriggers;
    std::map<std::string, float> m_mTriggerAge;
};

// The frame loop, the scenes and the objects that survive scene loads. One engine runs
// per application run; Current() is the engine made last (null once it is gone).
class Engine {
public:
    using SceneBuilder = std::function<void(Node& p_oSceneRoot)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    void RegisterScene(const std::string& p_sName, SceneBuilder p_fnBuilder);
    bool HasScene(const std::string& p_sName) const;
    // Replaces the current scene. Inside a frame the load happens at the end of that
    // frame; outside a frame at once. Unknown names are refused (returns false).
    bool LoadScene(const std::string& p_sName);
    const std::string& ActiveSceneName() const { return m_sActiveScene; }
    Node* SceneRoot() const { return m_pSceneRoot.get(); }
    Node* PersistentRoot() const { return m_pPersistentRoot.get(); }
    // Moves the node under the persistent root so it survives scene loads.
    void DontDestroyOnLoad(Node* p_pNode);

    // One frame: posted actions (before the frame begins), Start for new components,
    // Update for every active component (scene first, then persistent objects), delayed
    // actions, then timed destruction and a pending scene load.
    void Step(float p_fDeltaTime);
    uint64_t FrameCount() const { return m_nFrame; }
    float DeltaTime() const { return m_fDeltaTime; }
    double Time() const { return m_dTime; }
    bool InsideFrame() const { return m_bInFrame; }

    // A copy of a template node under the given parent (scene root when null).
    Node* Instantiate(const Node& p_oTemplate, Node* p_pParent);
    // Destroys the node (and its subtree) after the delay in seconds of frame time; with
    // no delay at the end of the current frame.
    void Destroy(Node* p_pNode, float p_fDelay = 0.0f);
    void DestroyImmediate(Node* p_pNode);
    // Seconds of frame time until a timed destruction of the node; negative when none.
    float TimeToDestroy(const Node* p_pNode) const;
    // Runs p_fnAction once after the delay, unless the owner has been destroyed by then.
    void Schedule(const Object& p_oOwner, float p_fDelay, std::function<void()> p_fnAction);
    size_t PendingActions() const { return m_vActions.size(); }
    // Runs p_fnAction between two frames: at the start of the next Step, before any
    // component. Services that report at times of their own choosing (the advert
    // services) hand their events here, so the game never sees them in mid-frame.
    void Post(std::function<void()> p_fnAction);
    // Runs the actions posted so far, unless a frame is being stepped (they then wait for
    // the next one). Actions they post in turn wait for the next call.
    void RunPosted();
    size_t PendingPosted() const { return m_vPosted.size(); }
    // Seconds of frame time until the next thing the engine has been asked to do at a
    // given time (a delayed action, a timed destruction); 0 while posted actions wait for
    // the next frame; a very large number when nothing is scheduled. The window sleeps
    // until then when nothing else moves.
    float TimeToNextScheduled() const;
    // Something the game draws will change by itself in p_fSeconds of frame time (a
    // countdown's next whole second): counted by TimeToNextScheduled (a couple of
    // milliseconds late, so the frame stepped then finds it made) until the next frame
    // begins, so it is told again every frame while it holds.
    void ExpectChangeIn(float p_fSeconds);

    // The window tells when the application loses or regains the player's attention (it
    // went behind another window, was minimised). A change is passed to every component
    // of an active node (OnApplicationFocus), between frames; a repeat of the same state
    // is not. Headless runs never call it: the application counts as focused.
    void SetApplicationFocus(bool p_bFocused);
    bool ApplicationFocused() const { return m_bFocused; }
    // While paused the scene's components get no Start or Update and the scene takes no
    // taps; the objects kept across scenes still run (a full-screen card over the scene).
    void SetScenePaused(bool p_bPaused) { m_bScenePaused = p_bPaused; }
    bool ScenePaused() const { return m_bScenePaused; }

    void SetTargetFrameRate(int p_nFps) { m_nTargetFrameRate = p_nFps; }
    int TargetFrameRate() const { return m_nTargetFrameRate; }
    void SetRunInBackground(bool p_b) { m_bRunInBackground = p_b; }
    bool RunInBackground() const { return m_bRunInBackground; }

    // Taps, in world layout units (origin at the screen centre, y up).
    Node* HitTest(Vec2 p_v2World) const;
    void PointerDown(Vec2 p_v2World);
    // How many pointer presses the engine has seen: a mouse or touch in use.
    uint64_t PointerPresses() const { return m_nPointerPresses; }
    // A key press, offered to the scene's key handlers (not while the scene is paused);
    // true when one took it. Quit is the engine's own: it asks the application to end,
    // from any scene (progress is saved as it changes, so nothing is lost).
    bool KeyDown(Key p_eKey);
    // Whether the player asked the application to end (the window closes after the frame).
    bool QuitRequested() const { return m_bQuitRequested; }
    void PointerUp(Vec2 p_v2World);
    // A tap on the node's centre as a player would make it; false when the node is
    // inactive or something else would receive the tap.
    bool Press(Node* p_pNode);
    // The same press made from the keyboard: it does not count as a pointer press.
    bool PressByKey(Node* p_pNode);
    // Whether a tap on the node's centre would reach it now (it is active, nothing covers
    // it and no fading group holds its input).
    bool Reachable(const Node* p_pNode) const;

    // The first node of that name, depth first: the scene, then the persistent objects.
    Node* FindNode(const std::string& p_sName) const;
    // Visits every node in drawing order (scene first, persistent objects on top).
    void ForEachNode(const std::function<void(Node&)>& p_fnVisit) const;

private:
    struct TimedDestroy {
        Handle<Node> m_hNode;
        float m_fDelay;
    };
    struct DelayedAction {
        std::weak_ptr<char> m_pOwner;
        float m_fDelay;
        std::function<void()> m_fnAction;
    };

    void ApplySceneLoad();
    void DestroyNow(Node* p_pNode);
    Node* HandlerNodeAt(Vec2 p_v2World) const;

    std::map<std::string, SceneBuilder> m_mScenes;
    std::string m_sActiveScene;
    std::string m_sPendingScene;
    std::unique_ptr<Node> m_pSceneRoot;
    std::unique_ptr<Node> m_pPersistentRoot;
    std::vector<TimedDestroy> m_vDestroys;
    std::vector<DelayedAction> m_vActions;
    std::vector<std::function<void()>> m_vPosted;
    float m_fExpectedChange = std::numeric_limits<float>::max();  // ExpectChangeIn's soonest this frame
    // The components a frame updates, kept from frame to frame while no node or component
    // comes, goes or is switched on or off (StructureRevision) and the scene's pause stays.
    std::vector<Handle<Component>> m_vFrameComponents;
    uint64_t m_nFrameComponentsRevision = 0;
    bool m_bFrameComponentsPaused = false;
    Handle<Node> m_hPressed;
    uint64_t m_nFrame = 0;
    float m_fDeltaTime = 0.0f;
    double m_dTime = 0.0;
    bool m_bInFrame = false;
    uint64_t m_nPointerPresses = 0;
    bool m_bActionsCounted = false;  // this frame's delayed actions have been counted down
    int m_nTargetFrameRate = 60;
    bool m_bRunInBackground = false;
    bool m_bScenePaused = false;
    bool m_bFocused = true;
    bool m_bQuitRequested = false;
};

// The calls game code makes on the running engine. Each one checks that an engine is
// running and does nothing (or gives null or 0) when none is, so no caller can forget it.
Node* Instantiate(const Node& p_oTemplate, Node* p_pParent);
void Destroy(Node* p_pNode, float p_fDelay = 0.0f);
void DestroyImmediate(Node* p_pNode);
void Schedule(const Object& p_oOwner, float p_fDelay, std::function<void()> p_fnAction);
void ExpectChangeIn(float p_fSeconds);
float FrameDeltaTime();
Node* CurrentSceneRoot();

}  // namespace tt
