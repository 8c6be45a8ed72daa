#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Object.h"

namespace tt {

class Component;
class Node;
class Engine;

// Receives pointer events when its node is the one a tap lands on.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
};

// The keys the game reacts to, whatever the front end calls them. Tab and BackTab
// (Shift+Tab) walk the keyboard focus over the buttons; Quit (Ctrl+Q) ends the game.
enum class Key { Up, Down, Left, Right, Confirm, Escape, Hint, Shuffle, Pause, Tab, BackTab, PageUp, PageDown, Quit };

// Receives key presses while its component is active in the running scene; the first
// handler that takes a key (returns true) ends its journey.
class IKeyHandler {
public:
    virtual ~IKeyHandler() = default;
    virtual bool OnKeyDown(Key p_eKey) = 0;
};

// What kind of component a component is: one tag per component class, so a node finds its
// components of a class by comparing tags instead of casting each one.
using ComponentKind = const void*;
template <class T>
inline constexpr char COMPONENT_KIND_TAG = 0;
template <class T>
constexpr ComponentKind KindOf() {
    return &COMPONENT_KIND_TAG<T>;
}

// Bumped by every visible change of any node or widget, so the window can skip drawing
// frames in which nothing changed.
uint64_t SceneRevision();
void MarkSceneChanged();
// A change the game announced ahead (a clock's bar going down at its steady rate): it
// bumps the scene revision too, and the window tells these from the others by
// UnforeseenRevision, which only the others bump.
void MarkForeseenChange();
uint64_t UnforeseenRevision();
// Bumped whenever a node or component is added, removed, switched on or off: the engine
// keeps its list of components to update until this changes.
uint64_t StructureRevision();

// Behaviour attached to a node. The engine calls Awake when the component is added,
// OnEnable/OnDisable when its node becomes active or inactive in the hierarchy, Start
// before its first Update, Update once per frame while active, OnDestroy before it dies,
// and OnApplicationFocus when the window loses or regains the player's attention.
class Component : public Object {
public:
    ~Component() override = default;

    Node* GetNode() const { return m_pNode; }
    // The tag of the component's class (KindOf<T>), set when it is added to a node.
    ComponentKind Kind() const { return m_pKind; }
    // The same component seen as a pointer or key handler (Engine.h); null when it is none.
    IPointerHandler* AsPointerHandler() { return m_pPointerHandler; }
    IKeyHandler* AsKeyHandler() { return m_pKeyHandler; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(float /*p_fDeltaTime*/) {}
    virtual void OnDestroy() {}
    // The application's window gained (true) or lost (false) the player's attention: it
    // went behind another window, was minimised, or came back. Called between frames, on
    // every component of an active node.
    virtual void OnApplicationFocus(bool /*p_bFocused*/) {}
    // Components that may be copied with a template node return a copy; others null.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    bool HasStarted() const { return m_bStarted; }
    void MarkStarted() { m_bStarted = true; }

protected:
    Component() = default;
    Component(const Component& p_oOther) : Object(p_oOther) {}  // a copy belongs to no node yet

    // Records what the new component of class T is (its tag, the handlers it is).
    template <class T>
    static void Describe(T& p_oComponent) {
        Component& c = p_oComponent;
        c.m_pKind = KindOf<T>();
        if constexpr (std::is_base_of_v<IPointerHandler, T>) c.m_pPointerHandler = &p_oComponent;
        if constexpr (std::is_base_of_v<IKeyHandler, T>) c.m_pKeyHandler = &p_oComponent;
    }

private:
    friend class Node;
    Node* m_pNode = nullptr;
    ComponentKind m_pKind = nullptr;
    IPointerHandler* m_pPointerHandler = nullptr;
    IKeyHandler* m_pKeyHandler = nullptr;
    bool m_bStarted = false;
};

// Base for components that copy with their template: Clone copies every field.
template <class Derived, class Base = Component>
class CopyableComponent : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        auto pCopy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        Component::Describe(*pCopy);
        return pCopy;
    }
};

// One object of a scene: a name, an active flag, children in order, components, and a
// rectangle in layout units. A child's position is the offset of its pivot from its
// parent's pivot; y grows upward; rotation is in degrees, counter-clockwise.
class Node final : public Object {
public:
    explicit Node(std::string p_sName = "Node");
    ~Node() override;
    // How many nodes exist in the process: with the scene and persistent trees this tells
    // whether any node lives outside them (a soak checks that none is left behind).
    static size_t LiveCount();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return m_sName; }
    void SetName(std::string p_sName) { m_sName = std::move(p_sName); }

    bool ActiveSelf() const { return m_bActive; }
    bool ActiveInHierarchy() const;
    void SetActive(bool p_bActive);

    Node* Parent() const { return m_pParent; }
    size_t ChildCount() const { return m_vChildren.size(); }
    Node* Child(size_t p_nIndex) const;                    // null when out of range
    Node* FindChild(std::string_view p_sName) const;       // direct child
    Node* FindDescendant(std::string_view p_sName) const;  // depth first, self excluded
    int SiblingIndex() const;
    Node* CreateChild(std::string p_sName);
    Node* AdoptChild(std::unique_ptr<Node> p_pChild);
    // Moves this node (with its subtree) under another parent, keeping its local values.
    void SetParent(Node* p_pNewParent);
    std::unique_ptr<Node> Detach();

    Vec2 Position() const { return m_v2Position; }
    void SetPosition(Vec2 p_v2Position);
    Vec2 Size() const { return m_v2Size; }
    void SetSize(Vec2 p_v2Size);
    Vec2 Pivot() const { return m_v2Pivot; }
    void SetPivot(Vec2 p_v2Pivot);
    float Rotation() const { return m_fRotation; }
    void SetRotation(float p_fDegrees);
    Vec3 Scale() const { return m_v3Scale; }
    void SetScale(Vec3 p_v3Scale);
    float Alpha() const { return m_fAlpha; }
    void SetAlpha(float p_fAlpha);
    // A node that catches taps: buttons, tiles, panels that must not let taps through.
    bool BlocksTaps() const { return m_bBlocksTaps; }
    void SetBlocksTaps(bool p_bBlocks) { m_bBlocksTaps = p_bBlocks; }

    Affine LocalTransform() const;
    Affine WorldTransform() const;
    // Product of this node's alpha and all its ancestors' alphas.
    float EffectiveAlpha() const;
    // True when the point (in world layout units) lies inside this node's rectangle.
    bool ContainsWorldPoint(Vec2 p_v2World) const;
    // The centre of this node's rectangle in world layout units (where a tap on it lands).
    Vec2 WorldCentre() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... p_args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto pComponent = std::make_unique<T>(std::forward<Args>(p_args)...);
        T* pRaw = pComponent.get();
        Component::Describe(*pRaw);
        AttachComponent(std::move(pComponent));
        return pRaw;
    }
    // The first component of class T. Component classes are final, so their tag names
    // them exactly; a base class or an interface is looked for by a cast.
    template <class T>
    T* GetComponent() const {
        for (const auto& pComponent : m_vComponents) {
            if constexpr (std::is_final_v<T>) {
                if (pComponent->Kind() == KindOf<T>()) return static_cast<T*>(pComponent.get());
            } else if (auto* p = dynamic_cast<T*>(pComponent.get())) {
                return p;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* p = GetComponent<T>()) return p;
        for (const auto& pChild : m_vChildren) {
            if (auto* p = pChild->GetComponentInChildren<T>()) return p;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_vComponents; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return m_vChildren; }

    // A deep copy: same values, copies of the components that can be copied, copies of
    // the children. The copy has no parent yet.
    std::unique_ptr<Node> CloneTree() const;

    bool IsDestroyScheduled() const { return m_bDestroyScheduled; }
    void MarkDestroyScheduled() { m_bDestroyScheduled = true; }

private:
    void AttachComponent(std::unique_ptr<Component> p_pComponent);
    void NotifyActiveChanged(bool p_bWasActive);
    void CallOnEnable(bool p_bEnabled, bool p_bRootOfChange);

    std::string m_sName;
    bool m_bActive = true;
    bool m_bBlocksTaps = false;
    bool m_bDestroyScheduled = false;
    Node* m_pParent = nullptr;
    std::vector<std::unique_ptr<Node>> m_vChildren;
    std::vector<std::unique_ptr<Component>> m_vComponents;
    Vec2 m_v2Position{0, 0};
    Vec2 m_v2Size{0, 0};
    Vec2 m_v2Pivot{0.5f, 0.5f};
    float m_fRotation = 0.0f;
    Vec3 m_v3Scale{1, 1, 1};
    float m_fAlpha = 1.0f;
};

}  // namespace tt
