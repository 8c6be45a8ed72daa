/*
 * Keeps a tree of nodes in which a parent owns its children and components, and derives
 * transforms, alpha and active state by walking parent pointers on demand, with nothing cached.
 * Edits to the tree or its values bump process-wide revision counters, which others compare to
 * learn whether to redraw or rebuild lists. A change of active state runs down the subtree as
 * OnEnable or OnDisable calls. SetActive and SetParent therefore note the old state before they
 * touch anything, and compare it with the new one afterwards.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <atomic>

namespace tt {

namespace {
uint64_t g_nSceneRevision = 1;
uint64_t g_nForeseenChanges = 0;
uint64_t g_nStructureRevision = 1;
void MarkStructureChanged() {
    ++g_nStructureRevision;
    ++g_nSceneRevision;
}
std::atomic<size_t> g_nLiveNodes{0};
}  // namespace

uint64_t SceneRevision() { return g_nSceneRevision; }
void MarkSceneChanged() { ++g_nSceneRevision; }
void MarkForeseenChange() {
    ++g_nSceneRevision;
    ++g_nForeseenChanges;
}
// A foreseen change raises both counters, so the difference stays put. From 1 and 0, a foreseen
// change gives 2 - 1 = 1, and a plain change after it gives 3 - 1 = 2.
uint64_t UnforeseenRevision() { return g_nSceneRevision - g_nForeseenChanges; }
uint64_t StructureRevision() { return g_nStructureRevision; }

Node::Node(std::string p_sName) : m_sName(std::move(p_sName)) { ++g_nLiveNodes; }

size_t Node::LiveCount() { return g_nLiveNodes.load(); }

Node::~Node() {
    --g_nLiveNodes;
    MarkStructureChanged();
    // Children first, then our components, so that a component's destructor never sees a
    // half-destroyed subtree below it.
    m_vChildren.clear();
    m_vComponents.clear();
}

bool Node::ActiveInHierarchy() const {
    for (const Node* p = this; p != nullptr; p = p->m_pParent) {
        if (!p->m_bActive) return false;
    }
    return true;
}

void Node::SetActive(bool p_bActive) {
    if (m_bActive == p_bActive) return;
    // Read before the flag changes. Under an inactive parent both old and new state are false, so
    // no component is called.
    const bool bWas = ActiveInHierarchy();
    m_bActive = p_bActive;
    MarkStructureChanged();
    NotifyActiveChanged(bWas);
}

void Node::NotifyActiveChanged(bool p_bWasActive) {
    const bool bNow = ActiveInHierarchy();
    if (bNow != p_bWasActive) CallOnEnable(bNow, true);
}

// Tells the components of every node of this subtree that is (or was) active through
// this change. Nodes inactive by themselves are untouched, and so are their subtrees.
void Node::CallOnEnable(bool p_bEnabled, bool p_bRootOfChange) {
    // The root of a switch-off already has its flag cleared here, so without the exception its
    // components would never get OnDisable.
    if (!m_bActive && !p_bRootOfChange) return;
    // Callbacks may add or remove components, which would upset a loop over the live vector, so
    // the loop runs over handles and looks up each one just before its call.
    std::vector<Handle<Component>> vComponents;
    for (auto& pComponent : m_vComponents)
        vComponents.emplace_back(pComponent.get());
    for (auto& hComponent : vComponents) {
        if (Component* p = hComponent.Get()) {
            if (p_bEnabled) {
                p->OnEnable();
            } else {
                p->OnDisable();
            }
        }
    }
    std::vector<Handle<Node>> vChildren;
    for (auto& pChild : m_vChildren)
        vChildren.emplace_back(pChild.get());
    for (auto& hChild : vChildren) {
        if (Node* p = hChild.Get()) p->CallOnEnable(p_bEnabled, false);
    }
}

Node* Node::Child(size_t p_nIndex) const {
    return p_nIndex < m_vChildren.size() ? m_vChildren[p_nIndex].get() : nullptr;
}

Node* Node::FindChild(std::string_view p_sName) const {
    for (const auto& pChild : m_vChildren) {
        if (pChild->m_sName == p_sName) return pChild.get();
    }
    return nullptr;
}

// A child's whole subtree is searched before its next sibling, so with duplicate names a deep
// match under the first child wins over the second child itself.
Node* Node::FindDescendant(std::string_view p_sName) const {
    for (const auto& pChild : m_vChildren) {
        if (pChild->m_sName == p_sName) return pChild.get();
        if (Node* p = pChild->FindDescendant(p_sName)) return p;
    }
    return nullptr;
}

// A node without a parent gives 0, the same as a first child.
int Node::SiblingIndex() const {
    if (m_pParent == nullptr) return 0;
    const auto& v = m_pParent->m_vChildren;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

Node* Node::CreateChild(std::string p_sName) {
    return AdoptChild(std::make_unique<Node>(std::move(p_sName)));
}

// Appends the child as the last sibling and calls no OnEnable; SetParent does that notifying
// itself.
Node* Node::AdoptChild(std::unique_ptr<Node> p_pChild) {
    if (!p_pChild) return nullptr;
    Node* pRaw = p_pChild.get();
    pRaw->m_pParent = this;
    m_vChildren.push_back(std::move(p_pChild));
    MarkStructureChanged();
    return pRaw;
}

// Ownership passes to the caller, so dropping the result destroys the node and its subtree. Null
// means there was no parent to take it from.
std::unique_ptr<Node> Node::Detach() {
    if (m_pParent == nullptr) return nullptr;
    auto& v = m_pParent->m_vChildren;
    auto it =
        std::find_if(v.begin(), v.end(), [this](const std::unique_ptr<Node>& p) { return p.get() == this; });
    if (it == v.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy this very node.
    std::unique_ptr<Node> pSelf = std::move(*it);
    v.erase(it);
    m_pParent = nullptr;
    MarkStructureChanged();
    return pSelf;
}

// A node without a parent stays where it is, since Detach has no owning pointer to hand over.
// Moving between two active parents calls neither OnDisable nor OnEnable, as only the states
// before and after the whole move are compared.
void Node::SetParent(Node* p_pNewParent) {
    if (p_pNewParent == m_pParent || p_pNewParent == nullptr) return;
    for (Node* p = p_pNewParent; p != nullptr; p = p->m_pParent) {
        if (p == this) return;  // never under our own subtree
    }
    const bool bWas = ActiveInHierarchy();
    std::unique_ptr<Node> pSelf = Detach();
    if (!pSelf) return;
    p_pNewParent->AdoptChild(std::move(pSelf));
    NotifyActiveChanged(bWas);
}

void Node::SetPosition(Vec2 p_v2Position) {
    // Setting an equal value leaves the revision alone, so code may set the same position every
    // frame without causing a redraw.
    if (m_v2Position == p_v2Position) return;
    m_v2Position = p_v2Position;
    MarkSceneChanged();
}
void Node::SetSize(Vec2 p_v2Size) {
    if (m_v2Size == p_v2Size) return;
    m_v2Size = p_v2Size;
    MarkSceneChanged();
}
void Node::SetPivot(Vec2 p_v2Pivot) {
    if (m_v2Pivot == p_v2Pivot) return;
    m_v2Pivot = p_v2Pivot;
    MarkSceneChanged();
}
void Node::SetRotation(float p_fDegrees) {
    if (m_fRotation == p_fDegrees) return;
    m_fRotation = p_fDegrees;
    MarkSceneChanged();
}
void Node::SetScale(Vec3 p_v3Scale) {
    if (m_v3Scale == p_v3Scale) return;
    m_v3Scale = p_v3Scale;
    MarkSceneChanged();
}
void Node::SetAlpha(float p_fAlpha) {
    if (m_fAlpha == p_fAlpha) return;
    m_fAlpha = p_fAlpha;
    MarkSceneChanged();
}

Affine Node::LocalTransform() const {
    return Affine::Trs(m_v2Position, m_fRotation, m_v3Scale.x, m_v3Scale.y);
}

Affine Node::WorldTransform() const {
    Affine oWorld = LocalTransform();
    // The parent's transform goes on the left, so the child's is applied first. With a parent at
    // (100, 0) scaled by 2 and a child at (10, 0), the child's pivot lands at x = 2 * 10 + 100 =
    // 120.
    for (const Node* p = m_pParent; p != nullptr; p = p->m_pParent)
        oWorld = p->LocalTransform() * oWorld;
    return oWorld;
}

float Node::EffectiveAlpha() const {
    float f = 1.0f;
    for (const Node* p = this; p != nullptr; p = p->m_pParent)
        f *= p->m_fAlpha;
    return f;
}

Vec2 Node::WorldCentre() const {
    // Local coordinates start at the pivot: with pivot (0, 0) and size (100, 40) the centre is
    // (50, 20) before the world transform.
    return WorldTransform().Apply({(0.5f - m_v2Pivot.x) * m_v2Size.x, (0.5f - m_v2Pivot.y) * m_v2Size.y});
}

bool Node::ContainsWorldPoint(Vec2 p_v2World) const {
    Affine oInverse;
    // The point is brought into local space, so turned and scaled nodes need only a plain
    // rectangle test. A node scaled to zero has no inverse and contains nothing.
    if (!WorldTransform().Invert(oInverse)) return false;
    const Vec2 v = oInverse.Apply(p_v2World);
    // With pivot x 0.25 and width 100 the rectangle runs from -25 to 75, both edges included.
    const float fLeft = -m_v2Pivot.x * m_v2Size.x;
    const float fBottom = -m_v2Pivot.y * m_v2Size.y;
    return v.x >= fLeft && v.x <= fLeft + m_v2Size.x && v.y >= fBottom && v.y <= fBottom + m_v2Size.y;
}

void Node::AttachComponent(std::unique_ptr<Component> p_pComponent) {
    Component* pRaw = p_pComponent.get();
    pRaw->m_pNode = this;
    m_vComponents.push_back(std::move(p_pComponent));
    MarkStructureChanged();
    // Awake may remove its own component, so the handle is checked before OnEnable. On an inactive
    // node OnEnable waits until the node becomes active.
    Handle<Component> hComponent(pRaw);
    pRaw->Awake();
    if (hComponent && ActiveInHierarchy()) pRaw->OnEnable();
}

std::unique_ptr<Node> Node::CloneTree() const {
    auto pCopy = std::make_unique<Node>(m_sName);
    pCopy->m_bActive = m_bActive;
    pCopy->m_bBlocksTaps = m_bBlocksTaps;
    pCopy->m_v2Position = m_v2Position;
    pCopy->m_v2Size = m_v2Size;
    pCopy->m_v2Pivot = m_v2Pivot;
    pCopy->m_fRotation = m_fRotation;
    pCopy->m_v3Scale = m_v3Scale;
    pCopy->m_fAlpha = m_fAlpha;
    for (const auto& pComponent : m_vComponents) {
        // Components whose Clone returns null are left out of the copy. The others are attached
        // directly, without Awake or OnEnable being called here.
        if (auto pClone = pComponent->Clone()) {
            pClone->m_pNode = pCopy.get();
            pClone->m_bStarted = false;
            pCopy->m_vComponents.push_back(std::move(pClone));
        }
    }
    for (const auto& pChild : m_vChildren)
        pCopy->AdoptChild(pChild->CloneTree());
    return pCopy;
}

}  // namespace tt
