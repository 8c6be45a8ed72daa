/*
 * Runs the scene tree frame by frame and routes taps and keys to its components. Step starts and
 * updates components, then runs due actions, then destroys due nodes, and last loads a pending
 * scene; work asked for in mid-frame is queued for one of these later stages. Almost any callback
 * may destroy nodes, so lists of components and nodes are held as handles and looked up again just
 * before use. Scene and persistent objects live under two separate roots, and a scene load
 * replaces only the first.
 */
#include "platform/scene/Engine.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tt {

namespace {
Engine* g_pCurrent = nullptr;

// Lists a node's components before its children's, which fixes the order of Start, Update, focus
// and key calls. An inactive node hides its whole subtree.
void CollectComponents(Node& p_oNode, std::vector<Handle<Component>>& p_vOut) {
    if (!p_oNode.ActiveSelf()) return;
    for (const auto& pComponent : p_oNode.Components())
        p_vOut.emplace_back(pComponent.get());
    for (const auto& pChild : p_oNode.Children())
        CollectComponents(*pChild, p_vOut);
}

// Children first, so a parent's OnDestroy runs after those of everything below it.
void CallOnDestroy(Node& p_oNode) {
    for (const auto& pChild : p_oNode.Children())
        CallOnDestroy(*pChild);
    for (const auto& pComponent : p_oNode.Components())
        pComponent->OnDestroy();
}

// Awake runs on inactive nodes too, while OnEnable needs the node and all its ancestors active.
// All of a node's components are awake before one of them is enabled, and children follow their
// parent. The active state is read before the Awake calls.
void AwakeTree(Node& p_oNode, bool p_bActive) {
    const bool bActive = p_bActive && p_oNode.ActiveSelf();
    std::vector<Handle<Component>> vComponents;
    for (const auto& pComponent : p_oNode.Components())
        vComponents.emplace_back(pComponent.get());
    for (auto& h : vComponents) {
        if (Component* p = h.Get()) p->Awake();
    }
    for (auto& h : vComponents) {
        if (Component* p = h.Get(); p != nullptr && bActive) p->OnEnable();
    }
    std::vector<Handle<Node>> vChildren;
    for (const auto& pChild : p_oNode.Children())
        vChildren.emplace_back(pChild.get());
    for (auto& h : vChildren) {
        if (Node* p = h.Get()) AwakeTree(*p, bActive);
    }
}

// Finds who answers a tap: the nearest node at or above the hit with a pointer handler, so a tap
// on a label inside a button goes to the button. The whole path to the root is checked for a
// non-interactable group first, since such a group may sit above the handler.
Node* HandlerOf(Node* p_pHit) {
    for (Node* p = p_pHit; p != nullptr; p = p->Parent()) {
        if (auto* pGroup = p->GetComponent<FadingGroup>(); pGroup != nullptr && !pGroup->Interactable()) {
            return nullptr;
        }
    }
    for (Node* p = p_pHit; p != nullptr; p = p->Parent()) {
        for (const auto& pComponent : p->Components()) {
            if (pComponent->AsPointerHandler() != nullptr) return p;
        }
    }
    return nullptr;
}

// Later hits overwrite earlier ones, so children win over parents and later siblings over earlier
// ones. Children are tested even when the point lies outside their parent.
void TopmostHit(Node& p_oNode, Vec2 p_v2World, Node*& p_pHit) {
    if (!p_oNode.ActiveSelf()) return;
    if (auto* pGroup = p_oNode.GetComponent<FadingGroup>(); pGroup != nullptr && !pGroup->BlocksInput())
        return;
    if (p_oNode.BlocksTaps() && p_oNode.ContainsWorldPoint(p_v2World)) p_pHit = &p_oNode;
    for (const auto& pChild : p_oNode.Children())
        TopmostHit(*pChild, p_v2World, p_pHit);
}

// Visits inactive nodes as well, parent before children.
void Visit(Node& p_oNode, const std::function<void(Node&)>& p_fnVisit) {
    p_fnVisit(p_oNode);
    for (const auto& pChild : p_oNode.Children())
        Visit(*pChild, p_fnVisit);
}

template <class F>
void ForEachHandler(Node* p_pNode, F p_fnCall) {
    if (p_pNode == nullptr) return;
    // Handles, because one handler may destroy the node while others are still to be called.
    std::vector<Handle<Component>> vComponents;
    for (const auto& pComponent : p_pNode->Components())
        vComponents.emplace_back(pComponent.get());
    for (auto& h : vComponents) {
        Component* p = h.Get();
        if (IPointerHandler* pHandler = p != nullptr ? p->AsPointerHandler() : nullptr) p_fnCall(*pHandler);
    }
}
}  // namespace

void FadingGroup::SetBlocksInput(bool p_b) {
    m_bBlocksInput = p_b;
    // Mirrored to the node, whose own flag the hit test reads. Without a node only the group's
    // flag changes.
    if (GetNode() != nullptr) GetNode()->SetBlocksTaps(p_b);
}

void Animator::SetBool(const std::string& p_sName, bool p_bValue) {
    auto it = m_mBools.find(p_sName);
    // Setting the same value again leaves the scene unmarked, so effects may call this every
    // frame.
    if (it != m_mBools.end() && it->second == p_bValue) return;
    m_mBools[p_sName] = p_bValue;
    MarkSceneChanged();
}

// A name never set reads as false and is not added to the map.
bool Animator::GetBool(const std::string& p_sName) const {
    auto it = m_mBools.find(p_sName);
    return it != m_mBools.end() && it->second;
}

// Each firing adds an entry to the record, repeats included, and restarts that name's age at zero.
void Animator::SetTrigger(const std::string& p_sName) {
    m_vTriggers.push_back(p_sName);
    m_mTriggerAge[p_sName] = 0.0f;
    MarkSceneChanged();
}

float Animator::SecondsSinceTrigger(const std::string& p_sName) const {
    auto it = m_mTriggerAge.find(p_sName);
    return it != m_mTriggerAge.end() ? it->second : 1e9f;
}

void Animator::Update(float p_fDeltaTime) {
    for (auto& [sName, fAge] : m_mTriggerAge)
        fAge += p_fDeltaTime;
}

Engine::Engine() : m_pPersistentRoot(std::make_unique<Node>("DontDestroyOnLoad")) { g_pCurrent = this; }

// The engine stays current while both trees go, so OnDestroy handlers can still reach it. A newer
// engine that has become current is left in place.
Engine::~Engine() {
    if (m_pSceneRoot) DestroyNow(m_pSceneRoot.get());
    if (m_pPersistentRoot) DestroyNow(m_pPersistentRoot.get());
    if (g_pCurrent == this) g_pCurrent = nullptr;
}

Engine* Engine::Current() { return g_pCurrent; }

void Engine::RegisterScene(const std::string& p_sName, SceneBuilder p_fnBuilder) {
    m_mScenes[p_sName] = std::move(p_fnBuilder);
}

bool Engine::HasScene(const std::string& p_sName) const { return m_mScenes.count(p_sName) != 0; }

bool Engine::LoadScene(const std::string& p_sName) {
    if (!HasScene(p_sName)) return false;
    // A second load in the same frame replaces the first; only the last name is built.
    m_sPendingScene = p_sName;
    if (!m_bInFrame) ApplySceneLoad();
    return true;
}

void Engine::ApplySceneLoad() {
    if (m_sPendingScene.empty()) return;
    // Taken out before callbacks run, so a load requested by one of them is not wiped or confused
    // with this one.
    const std::string sName = std::move(m_sPendingScene);
    m_sPendingScene.clear();
    if (m_pSceneRoot) DestroyNow(m_pSceneRoot.get());
    m_pSceneRoot = std::make_unique<Node>(sName);
    // Root and name are set before the builder runs, so it can already use both.
    m_sActiveScene = sName;
    MarkSceneChanged();
    m_mScenes[sName](*m_pSceneRoot);
}

void Engine::DontDestroyOnLoad(Node* p_pNode) {
    // The persistent root cannot become its own parent.
    if (p_pNode == nullptr || p_pNode == m_pPersistentRoot.get()) return;
    p_pNode->SetParent(m_pPersistentRoot.get());
}

void Engine::Step(float p_fDeltaTime) {
    // Must come before the in-frame flag is set, as RunPosted does nothing during a frame.
    RunPosted();
    m_bInFrame = true;
    m_bActionsCounted = false;
    m_fDeltaTime = p_fDeltaTime;
    ++m_nFrame;
    m_fExpectedChange = std::numeric_limits<float>::max();

    // Taken out while the frame runs, so that a frame stepped from inside it (or a list
    // made afresh by one) cannot pull the list from under this loop.
    std::vector<Handle<Component>> vComponents = std::move(m_vFrameComponents);
    m_vFrameComponents.clear();
    // The kept list is good only for the same structure revision and pause state. An empty list is
    // always collected again.
    if (m_nFrameComponentsRevision != StructureRevision() || m_bFrameComponentsPaused != m_bScenePaused ||
        vComponents.empty()) {
        vComponents.clear();
        m_nFrameComponentsRevision = StructureRevision();
        m_bFrameComponentsPaused = m_bScenePaused;
        if (m_pSceneRoot && !m_bScenePaused) CollectComponents(*m_pSceneRoot, vComponents);
        CollectComponents(*m_pPersistentRoot, vComponents);
    }
    const uint64_t nCollected = m_nFrameComponentsRevision;
    // All Starts come before the first Update, so an Update can rely on the other collected,
    // active components having started. Components added meanwhile wait for the next frame's list.
    for (auto& h : vComponents) {
        Component* p = h.Get();
        if (p != nullptr && !p->HasStarted() && p->GetNode()->ActiveInHierarchy()) {
            p->MarkStarted();
            p->Start();
        }
    }
    for (auto& h : vComponents) {
        Component* p = h.Get();
        // A node switched on after the Start pass has components not yet started; they get no
        // Update until a later frame starts them.
        if (p != nullptr && p->HasStarted() && p->GetNode()->ActiveInHierarchy()) p->Update(p_fDeltaTime);
    }
    // Put back only if no nested frame left its own list or collected under another revision.
    if (m_vFrameComponents.empty() && m_nFrameComponentsRevision == nCollected)
        m_vFrameComponents = std::move(vComponents);

    // Delayed actions: an action scheduled during this frame starts counting next frame.
    m_bActionsCounted = true;
    const size_t nActions = m_vActions.size();
    std::vector<std::function<void()>> vDue;
    for (size_t i = 0; i < nActions; ++i) {
        DelayedAction& oAction = m_vActions[i];
        if (oAction.m_pOwner.expired()) continue;
        oAction.m_fDelay -= p_fDeltaTime;
        // Taken with std::exchange: a moved-from std::function need not be empty (libc++,
        // the web build's library, leaves a small one in place), and an action left in the
        // list would run again every frame.
        if (oAction.m_fDelay <= 1e-6f) vDue.push_back(std::exchange(oAction.m_fnAction, nullptr));
    }
    m_vActions.erase(
        std::remove_if(m_vActions.begin(), m_vActions.begin() + static_cast<long>(nActions),
                       [](const DelayedAction& a) { return a.m_pOwner.expired() || !a.m_fnAction; }),
        m_vActions.begin() + static_cast<long>(nActions));
    // Run only after the list is tidied, because an action may schedule another and so grow the
    // list.
    for (auto& fn : vDue)
        fn();

    // Timed destruction.
    std::vector<Handle<Node>> vDoomed;
    for (auto& oDestroy : m_vDestroys) {
        if (!oDestroy.m_hNode) continue;
        oDestroy.m_fDelay -= p_fDeltaTime;
        if (oDestroy.m_fDelay <= 1e-6f) vDoomed.push_back(oDestroy.m_hNode);
    }
    // Removed before the nodes are destroyed, since an OnDestroy may itself add a timed
    // destruction.
    m_vDestroys.erase(std::remove_if(m_vDestroys.begin(), m_vDestroys.end(),
                                     [](const TimedDestroy& d) { return !d.m_hNode || d.m_fDelay <= 1e-6f; }),
                      m_vDestroys.end());
    for (auto& h : vDoomed) {
        if (Node* p = h.Get()) DestroyNow(p);
    }

    // Advanced last, so during a frame Time() still gives the moment the frame began.
    m_dTime += p_fDeltaTime;
    // Cleared before the scene load, so the builder's own calls act as they do between frames.
    m_bInFrame = false;
    ApplySceneLoad();
}

Node* Engine::Instantiate(const Node& p_oTemplate, Node* p_pParent) {
    Node* pParent = p_pParent != nullptr ? p_pParent : m_pSceneRoot.get();
    if (pParent == nullptr) return nullptr;
    Node* pCopy = pParent->AdoptChild(p_oTemplate.CloneTree());
    // An Awake or OnEnable may destroy the copy; the caller then gets null, as it does with
    // neither a parent nor a scene.
    Handle<Node> hCopy(pCopy);
    AwakeTree(*pCopy, pParent->ActiveInHierarchy());
    return hCopy.Get();
}

// With 0.1 s frames, a delay of 0.5 asked for in mid-frame is stored as 0.6 and stands at 0.5 when
// the frame ends. Between frames, no delay means at once; the entry left behind has a dead handle
// and the next Step drops it. Of several calls for one node, the first to fall due destroys it.
void Engine::Destroy(Node* p_pNode, float p_fDelay) {
    if (p_pNode == nullptr) return;
    p_pNode->MarkDestroyScheduled();
    // A delay counts from the next frame; "no delay" means the end of this frame.
    const float fDelay = p_fDelay > 0.0f ? p_fDelay + (m_bInFrame ? m_fDeltaTime : 0.0f) : 0.0f;
    m_vDestroys.push_back({Handle<Node>(p_pNode), fDelay});
    if (!m_bInFrame && p_fDelay <= 0.0f) DestroyNow(p_pNode);
}

void Engine::DestroyImmediate(Node* p_pNode) {
    if (p_pNode != nullptr) DestroyNow(p_pNode);
}

float Engine::TimeToDestroy(const Node* p_pNode) const {
    for (const TimedDestroy& oDestroy : m_vDestroys) {
        // The null test matters: a dead handle also gives null and would otherwise match. With
        // several entries the earliest made is reported, not the soonest.
        if (oDestroy.m_hNode.Get() == p_pNode && p_pNode != nullptr) return std::max(0.0f, oDestroy.m_fDelay);
    }
    return -1.0f;
}

void Engine::DestroyNow(Node* p_pNode) {
    Handle<Node> hNode(p_pNode);
    CallOnDestroy(*p_pNode);
    // An OnDestroy may already have destroyed this node, and then the pointer must not be touched.
    // The two roots are owned by the engine, other nodes by their parent.
    if (!hNode) return;
    if (p_pNode == m_pSceneRoot.get()) {
        m_pSceneRoot.reset();
    } else if (p_pNode == m_pPersistentRoot.get()) {
        m_pPersistentRoot.reset();
    } else {
        p_pNode->Detach();  // the returned owner dies here, and the subtree with it
    }
    MarkSceneChanged();
}

// In a 0.1 s frame, a delay of 0 asked for in an Update is stored as 0.1, counted down to 0 and
// run in the same frame. Asked for inside a delayed action, it stays 0 and runs in the next frame.
void Engine::Schedule(const Object& p_oOwner, float p_fDelay, std::function<void()> p_fnAction) {
    // The wait starts with the next frame. Before this frame's countdown, the time it is
    // about to take off is added back; once the countdown has run (an action scheduled
    // from inside another one), nothing is taken this frame.
    const float fDelay = p_fDelay + (m_bInFrame && !m_bActionsCounted ? m_fDeltaTime : 0.0f);
    m_vActions.push_back({p_oOwner.LifeToken(), fDelay, std::move(p_fnAction)});
}

void Engine::Post(std::function<void()> p_fnAction) {
    if (p_fnAction) m_vPosted.push_back(std::move(p_fnAction));
}

void Engine::RunPosted() {
    if (m_bInFrame || m_vPosted.empty()) return;
    std::vector<std::function<void()>> vBatch;
    // Swapped out, so actions posted by this batch wait for the next call and cannot disturb the
    // loop.
    vBatch.swap(m_vPosted);
    for (auto& fn : vBatch)
        fn();
}

// Takes the soonest of the three sources, skipping entries whose owner or node is gone: an action
// in 0.8 s and a destruction in 0.5 s give 0.5.
float Engine::TimeToNextScheduled() const {
    if (!m_vPosted.empty()) return 0.0f;
    float fNext = m_fExpectedChange;
    for (const DelayedAction& oAction : m_vActions) {
        if (!oAction.m_pOwner.expired() && oAction.m_fnAction) fNext = std::min(fNext, oAction.m_fDelay);
    }
    for (const TimedDestroy& oDestroy : m_vDestroys) {
        if (oDestroy.m_hNode) fNext = std::min(fNext, oDestroy.m_fDelay);
    }
    return std::max(0.0f, fNext);
}

void Engine::ExpectChangeIn(float p_fSeconds) {
    // Counted a little late, so that the frame stepped then finds the change made.
    constexpr float SLACK = 0.002f;
    // The soonest call wins: 0.7 after 0.3 leaves 0.302.
    m_fExpectedChange = std::min(m_fExpectedChange, std::max(0.0f, p_fSeconds) + SLACK);
}

void Engine::SetApplicationFocus(bool p_bFocused) {
    if (p_bFocused == m_bFocused) return;
    // Stored before the calls, so handlers read the new state. A paused scene is told too.
    m_bFocused = p_bFocused;
    // Collected first: a handler may destroy nodes or open panels.
    std::vector<Handle<Component>> vComponents;
    if (m_pSceneRoot) CollectComponents(*m_pSceneRoot, vComponents);
    if (m_pPersistentRoot) CollectComponents(*m_pPersistentRoot, vComponents);
    for (auto& h : vComponents) {
        Component* p = h.Get();
        if (p != nullptr && p->GetNode()->ActiveInHierarchy()) p->OnApplicationFocus(p_bFocused);
    }
}

Node* Engine::HitTest(Vec2 p_v2World) const {
    Node* pHit = nullptr;
    if (m_pSceneRoot && !m_bScenePaused) TopmostHit(*m_pSceneRoot, p_v2World, pHit);
    // Tested second, so a persistent node that is hit wins over anything in the scene.
    if (m_pPersistentRoot) TopmostHit(*m_pPersistentRoot, p_v2World, pHit);
    return pHit;
}

Node* Engine::HandlerNodeAt(Vec2 p_v2World) const { return HandlerOf(HitTest(p_v2World)); }

void Engine::PointerDown(Vec2 p_v2World) {
    // Counted even when the press lands on nothing.
    ++m_nPointerPresses;
    Node* pNode = HandlerNodeAt(p_v2World);
    // Remembered as a handle, so a node destroyed before the release gets no further calls.
    m_hPressed = pNode;
    ForEachHandler(pNode, [](IPointerHandler& h) { h.OnPointerDown(); });
}

void Engine::PointerUp(Vec2 p_v2World) {
    Node* pPressed = m_hPressed.Get();
    m_hPressed.Reset();
    if (pPressed == nullptr) return;
    Handle<Node> hPressed(pPressed);
    // The pressed node hears of the release wherever it happens; the click also needs the release
    // to land on it. Both are looked up again afterwards, since OnPointerUp may destroy or cover
    // the node.
    ForEachHandler(pPressed, [](IPointerHandler& h) { h.OnPointerUp(); });
    pPressed = hPressed.Get();
    if (pPressed != nullptr && HandlerNodeAt(p_v2World) == pPressed) {
        ForEachHandler(pPressed, [](IPointerHandler& h) { h.OnPointerClick(); });
    }
}

// The node must itself be the handler that answers: a button under its own label qualifies, the
// label does not.
bool Engine::Reachable(const Node* p_pNode) const {
    return p_pNode != nullptr && p_pNode->ActiveInHierarchy() && HandlerNodeAt(p_pNode->WorldCentre()) == p_pNode;
}

bool Engine::Press(Node* p_pNode) {
    if (!Reachable(p_pNode)) return false;
    // Read once beforehand, because the press may move or destroy the node.
    const Vec2 v2Centre = p_pNode->WorldCentre();
    PointerDown(v2Centre);
    PointerUp(v2Centre);
    return true;
}

bool Engine::PressByKey(Node* p_pNode) {
    const uint64_t nPresses = m_nPointerPresses;
    const bool bPressed = Press(p_pNode);
    // Put back afterwards, since Press goes through PointerDown, which counts.
    m_nPointerPresses = nPresses;
    return bPressed;
}

bool Engine::KeyDown(Key p_eKey) {
    // Handled before the scene checks, so quitting works while paused or without a scene.
    if (p_eKey == Key::Quit) {
        m_bQuitRequested = true;
        return true;
    }
    if (!m_pSceneRoot || m_bScenePaused) return false;
    std::vector<Handle<Component>> vComponents;
    CollectComponents(*m_pSceneRoot, vComponents);
    // Parents are offered the key before their children, and the first to take it ends the search.
    for (auto& h : vComponents) {
        Component* p = h.Get();
        if (p == nullptr || !p->HasStarted() || !p->GetNode()->ActiveInHierarchy()) continue;
        if (IKeyHandler* pHandler = p->AsKeyHandler();
            pHandler != nullptr && pHandler->OnKeyDown(p_eKey))
            return true;
    }
    return false;
}

namespace {
// Serves both directions. A key without a row here reads as "?" and cannot be parsed.
constexpr struct {
    Key m_eKey;
    const char* m_sName;
} KEY_NAMES[] = {{Key::Up, "up"},
                 {Key::Down, "down"},
                 {Key::Left, "left"},
                 {Key::Right, "right"},
                 {Key::Confirm, "confirm"},
                 {Key::Escape, "escape"},
                 {Key::Hint, "hint"},
                 {Key::Shuffle, "shuffle"},
                 {Key::Pause, "pause"},
                 {Key::Tab, "tab"},
                 {Key::BackTab, "backtab"},
                 {Key::PageUp, "pageup"},
                 {Key::PageDown, "pagedown"},
                 {Key::Quit, "quit"}};
}  // namespace

const char* KeyName(Key p_eKey) {
    for (const auto& o : KEY_NAMES) {
        if (o.m_eKey == p_eKey) return o.m_sName;
    }
    return "?";
}

// The match is exact, including case; an unknown name leaves p_eOut unchanged.
bool ParseKey(const std::string& p_sName, Key& p_eOut) {
    for (const auto& o : KEY_NAMES) {
        if (p_sName == o.m_sName) {
            p_eOut = o.m_eKey;
            return true;
        }
    }
    return false;
}

Node* Engine::FindNode(const std::string& p_sName) const {
    for (Node* pRoot : {m_pSceneRoot.get(), m_pPersistentRoot.get()}) {
        if (pRoot == nullptr) continue;
        // The roots count too: a scene root is created with its scene's name, so that name finds
        // the root.
        if (pRoot->Name() == p_sName) return pRoot;
        if (Node* p = pRoot->FindDescendant(p_sName)) return p;
    }
    return nullptr;
}

void Engine::ForEachNode(const std::function<void(Node&)>& p_fnVisit) const {
    if (m_pSceneRoot) Visit(*m_pSceneRoot, p_fnVisit);
    if (m_pPersistentRoot) Visit(*m_pPersistentRoot, p_fnVisit);
}

Node* Instantiate(const Node& p_oTemplate, Node* p_pParent) {
    Engine* pEngine = Engine::Current();
    return pEngine != nullptr ? pEngine->Instantiate(p_oTemplate, p_pParent) : nullptr;
}
void Destroy(Node* p_pNode, float p_fDelay) {
    if (Engine* pEngine = Engine::Current()) pEngine->Destroy(p_pNode, p_fDelay);
}
void DestroyImmediate(Node* p_pNode) {
    if (Engine* pEngine = Engine::Current()) pEngine->DestroyImmediate(p_pNode);
}
void Schedule(const Object& p_oOwner, float p_fDelay, std::function<void()> p_fnAction) {
    if (Engine* pEngine = Engine::Current()) pEngine->Schedule(p_oOwner, p_fDelay, std::move(p_fnAction));
}
void ExpectChangeIn(float p_fSeconds) {
    if (Engine* pEngine = Engine::Current()) pEngine->ExpectChangeIn(p_fSeconds);
}
// Between frames this is still the length of the last frame.
float FrameDeltaTime() {
    const Engine* pEngine = Engine::Current();
    return pEngine != nullptr ? pEngine->DeltaTime() : 0.0f;
}
// Also null while the engine has no scene loaded.
Node* CurrentSceneRoot() {
    const Engine* pEngine = Engine::Current();
    return pEngine != nullptr ? pEngine->SceneRoot() : nullptr;
}

}  // namespace tt
