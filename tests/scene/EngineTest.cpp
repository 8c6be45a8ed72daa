#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

using namespace tt;

namespace {

// Records its lifecycle calls into a shared log.
class Probe final : public CopyableComponent<Probe> {
public:
    explicit Probe(std::vector<std::string>* p_pLog = nullptr, std::string p_sTag = "")
        : m_pLog(p_pLog), m_sTag(p_sTag) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update(float) override {
        ++m_nUpdates;
        Log("Update");
    }
    void OnDestroy() override { Log("OnDestroy"); }
    int m_nUpdates = 0;

private:
    void Log(const char* p_sWhat) {
        if (m_pLog != nullptr) m_pLog->push_back(m_sTag + p_sWhat);
    }
    std::vector<std::string>* m_pLog;
    std::string m_sTag;
};

constexpr float DT = 1.0f / 60.0f;

}  // namespace

TEST(Handle, ReadsEmptyOnceTheNodeIsDestroyed) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    Node* pNode = oEngine.SceneRoot()->CreateChild("Tile");
    auto* pProbe = pNode->AddComponent<Probe>();
    Handle<Node> hNode(pNode);
    Handle<Probe> hProbe(pProbe);
    Handle<Component> hBase(hProbe);
    ASSERT_TRUE(hNode);
    oEngine.DestroyImmediate(pNode);
    EXPECT_FALSE(hNode);
    EXPECT_EQ(hNode.Get(), nullptr);
    EXPECT_EQ(hProbe.Get(), nullptr);
    EXPECT_EQ(hBase.Get(), nullptr);
}

TEST(Engine, LifecycleOrderAndStartBeforeFirstUpdate) {
    std::vector<std::string> vLog;
    Engine oEngine;
    oEngine.RegisterScene("S", [&](Node& r) { r.CreateChild("A")->AddComponent<Probe>(&vLog); });
    oEngine.LoadScene("S");
    EXPECT_EQ(vLog, (std::vector<std::string>{"Awake", "OnEnable"}));
    oEngine.Step(DT);
    oEngine.Step(DT);
    EXPECT_EQ(vLog, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "Update"}));
}

TEST(Engine, InactiveSubtreeIsNotUpdatedAndGetsEnableCalls) {
    std::vector<std::string> vLog;
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    Node* pParent = oEngine.SceneRoot()->CreateChild("Parent");
    Node* pChild = pParent->CreateChild("Child");
    auto* pProbe = pChild->AddComponent<Probe>(&vLog);
    vLog.clear();
    pParent->SetActive(false);
    EXPECT_FALSE(pChild->ActiveInHierarchy());
    EXPECT_TRUE(pChild->ActiveSelf());
    oEngine.Step(DT);
    EXPECT_EQ(pProbe->m_nUpdates, 0);
    pChild->SetActive(false);  // no change in hierarchy: no call
    pParent->SetActive(true);  // child still inactive by itself: no call
    EXPECT_EQ(vLog, (std::vector<std::string>{"OnDisable"}));
    pChild->SetActive(true);
    EXPECT_EQ(vLog.back(), "OnEnable");
}

TEST(Engine, DestroyWithDelayCountsFrameTimeFromTheNextFrame) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    Handle<Node> hNode;
    // Destroy scheduled from inside a frame, as game code does.
    class Destroyer final : public Component {
    public:
        Handle<Node>* m_pTarget = nullptr;
        void Update(float) override {
            if (!m_bDone) {
                Node* p = GetNode()->Parent()->CreateChild("Doomed");
                *m_pTarget = p;
                Engine::Current()->Destroy(p, 0.2f);
                m_bDone = true;
            }
        }
        bool m_bDone = false;
    };
    oEngine.SceneRoot()->CreateChild("D")->AddComponent<Destroyer>()->m_pTarget = &hNode;
    oEngine.Step(DT);  // scheduled in this frame
    ASSERT_TRUE(hNode);
    EXPECT_TRUE(hNode->IsDestroyScheduled());
    for (int i = 0; i < 11; ++i)
        oEngine.Step(DT);
    EXPECT_TRUE(hNode) << "gone before 0.2 s";
    oEngine.Step(DT);
    EXPECT_FALSE(hNode) << "still there after 0.2 s";
}

TEST(Engine, AnActionScheduledInsideAFrameWaitsItsWholeDelayFromTheNextFrame) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    std::vector<uint64_t> vRunFrames;
    // Scheduled from an Update (as the toast and the guide are) and, when that runs, again
    // from inside the action itself.
    class Scheduler final : public Component {
    public:
        std::vector<uint64_t>* m_pRuns = nullptr;
        void Update(float) override {
            if (m_bDone) return;
            m_bDone = true;
            Engine::Current()->Schedule(*GetNode(), 0.5f, [this]() {
                m_pRuns->push_back(Engine::Current()->FrameCount());
                Engine::Current()->Schedule(
                    *GetNode(), 0.25f, [this]() { m_pRuns->push_back(Engine::Current()->FrameCount()); });
            });
        }
        bool m_bDone = false;
    };
    oEngine.SceneRoot()->CreateChild("S")->AddComponent<Scheduler>()->m_pRuns = &vRunFrames;
    oEngine.Step(DT);  // frame 0 schedules
    const uint64_t nScheduled = oEngine.FrameCount();
    for (int i = 0; i < 60 && vRunFrames.size() < 2; ++i)
        oEngine.Step(DT);
    ASSERT_EQ(vRunFrames.size(), 2u);
    // 0.5 s is 30 frames counted from the frame after the one that scheduled it.
    EXPECT_EQ(vRunFrames[0] - nScheduled, 30u);
    EXPECT_EQ(vRunFrames[1] - vRunFrames[0], 15u);
    for (int i = 0; i < 60; ++i)
        oEngine.Step(DT);
    EXPECT_EQ(vRunFrames.size(), 2u) << "an action runs once";
}

TEST(Engine, ScheduledActionRunsOnceAndIsDroppedWithItsOwner) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.RegisterScene("T", [](Node&) {});
    oEngine.LoadScene("S");
    int nRuns = 0, nDropped = 0;
    Node* pOwner = oEngine.SceneRoot()->CreateChild("Owner");
    oEngine.Schedule(*pOwner, 0.5f, [&]() { ++nRuns; });
    oEngine.Schedule(*pOwner, 2.0f, [&]() { ++nDropped; });
    for (int i = 0; i < 29; ++i)
        oEngine.Step(DT);
    EXPECT_EQ(nRuns, 0);
    oEngine.Step(DT);
    EXPECT_EQ(nRuns, 1);
    oEngine.LoadScene("T");  // the owner dies with its scene
    for (int i = 0; i < 200; ++i)
        oEngine.Step(DT);
    EXPECT_EQ(nRuns, 1);
    EXPECT_EQ(nDropped, 0);
    EXPECT_EQ(oEngine.PendingActions(), 0u);
}

TEST(Engine, SceneLoadInsideAFrameHappensAtItsEndAndKeepsPersistentObjects) {
    std::vector<std::string> vLog;
    Engine oEngine;
    oEngine.RegisterScene("A", [&](Node& r) { r.CreateChild("InA")->AddComponent<Probe>(&vLog, "a."); });
    oEngine.RegisterScene("B", [&](Node& r) { r.CreateChild("InB"); });
    oEngine.LoadScene("A");
    Node* pKeep = oEngine.SceneRoot()->CreateChild("Keep");
    oEngine.DontDestroyOnLoad(pKeep);
    Handle<Node> hKeep(pKeep);
    class Loader final : public Component {
    public:
        void Update(float) override { Engine::Current()->LoadScene("B"); }
    };
    oEngine.SceneRoot()->CreateChild("Loader")->AddComponent<Loader>();
    EXPECT_FALSE(oEngine.LoadScene("Nope"));
    oEngine.Step(DT);
    EXPECT_EQ(oEngine.ActiveSceneName(), "B");
    EXPECT_NE(oEngine.FindNode("InB"), nullptr);
    EXPECT_EQ(oEngine.FindNode("InA"), nullptr);
    EXPECT_TRUE(hKeep);
    EXPECT_EQ(vLog.back(), "a.OnDestroy");
    // The old scene's component ran its whole frame before the load.
    EXPECT_NE(std::find(vLog.begin(), vLog.end(), "a.Update"), vLog.end());
}

TEST(Engine, InstantiateCopiesTheTreeAndCopyableComponents) {
    std::vector<std::string> vLog;
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    Node* pTemplates = oEngine.SceneRoot()->CreateChild("Templates");
    pTemplates->SetActive(false);
    Node* pTemplate = pTemplates->CreateChild("Tile");
    pTemplate->SetSize({80, 80});
    pTemplate->AddComponent<Probe>(&vLog, "t.");
    pTemplate->CreateChild("Icon")->AddComponent<Sprite>()->SetSprite("item_3");
    pTemplate->CreateChild("Selected")->SetActive(false);
    vLog.clear();
    Node* pCopy = oEngine.Instantiate(*pTemplate, oEngine.SceneRoot());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->Parent(), oEngine.SceneRoot());
    EXPECT_EQ(pCopy->Size(), (Vec2{80, 80}));
    ASSERT_NE(pCopy->FindChild("Icon"), nullptr);
    EXPECT_EQ(pCopy->FindChild("Icon")->GetComponent<Sprite>()->SpriteName(), "item_3");
    EXPECT_FALSE(pCopy->FindChild("Selected")->ActiveSelf());
    EXPECT_EQ(vLog, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    pCopy->FindChild("Icon")->GetComponent<Sprite>()->SetSprite("item_9");
    EXPECT_EQ(pTemplate->FindChild("Icon")->GetComponent<Sprite>()->SpriteName(), "item_3");
}

TEST(Engine, PressReachesOnlyAnActiveUncoveredButton) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    int nClicks = 0;
    Node* pButton = oEngine.SceneRoot()->CreateChild("Button");
    pButton->SetSize({100, 50});
    pButton->AddComponent<Button>()->SetOnClick([&](Node*) { ++nClicks; });
    EXPECT_TRUE(oEngine.Press(pButton));
    EXPECT_EQ(nClicks, 1);

    pButton->SetActive(false);
    EXPECT_FALSE(oEngine.Press(pButton));
    pButton->SetActive(true);

    // A cover drawn later swallows the tap; a cover that lets input through does not.
    Node* pCover = oEngine.PersistentRoot()->CreateChild("Cover");
    pCover->SetSize({1280, 720});
    auto* pGroup = pCover->AddComponent<FadingGroup>();
    pGroup->SetBlocksInput(true);
    EXPECT_FALSE(oEngine.Press(pButton));
    EXPECT_EQ(nClicks, 1);
    pGroup->SetBlocksInput(false);
    EXPECT_TRUE(oEngine.Press(pButton));
    EXPECT_EQ(nClicks, 2);
}

TEST(Engine, HitTestFollowsRotationScaleAndPivot) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    Node* pParent = oEngine.SceneRoot()->CreateChild("Parent");
    pParent->SetPosition({100, 0});
    pParent->SetRotation(90);
    Node* pBar = pParent->CreateChild("Bar");
    pBar->SetPivot({0, 0.5f});
    pBar->SetSize({200, 10});
    pBar->SetBlocksTaps(true);
    // Rotated by 90 degrees the bar runs from (100, 0) up to (100, 200).
    EXPECT_EQ(oEngine.HitTest({100, 150}), pBar);
    EXPECT_EQ(oEngine.HitTest({150, 0}), nullptr);
    pParent->SetScale({0.5f, 0.5f, 1});
    EXPECT_EQ(oEngine.HitTest({100, 150}), nullptr);
    EXPECT_EQ(oEngine.HitTest({100, 90}), pBar);
}

TEST(Widgets, ButtonListenersMayDestroyTheButton) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    Node* pButton = oEngine.SceneRoot()->CreateChild("B");
    int nSecond = 0;
    auto* pComponent = pButton->AddComponent<Button>();
    pComponent->AddListener([&](Node* p) { Engine::Current()->DestroyImmediate(p); });
    pComponent->AddListener([&](Node* p) {
        ++nSecond;
        EXPECT_EQ(p, nullptr);  // the handle read empty: the node is gone
    });
    EXPECT_TRUE(pComponent->Click());
    EXPECT_EQ(nSecond, 1);
    EXPECT_EQ(oEngine.FindNode("B"), nullptr);
}

TEST(Widgets, TextInputKeepsItsMaximumLengthInCharacters) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    auto* pInput = oEngine.SceneRoot()->CreateChild("Name")->AddComponent<TextInput>();
    pInput->SetMaxLength(5);
    pInput->Type("Tiến\tlên!");
    EXPECT_EQ(pInput->Value(), "Tiếnl");  // 5 characters, the tab dropped
    pInput->Backspace();
    EXPECT_EQ(pInput->Value(), "Tiến");
    pInput->Backspace();
    EXPECT_EQ(pInput->Value(), "Tiế");
}

// A device without a keyboard: a tap on the field asks for the text (a phone's browser
// shows its own box); the answer is typed into the emptied field, a cancel keeps it.
TEST(Widgets, ATapOnTheFieldAsksForTheTextWhereTheFrontEndCanAsk) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    auto* pInput = oEngine.SceneRoot()->CreateChild("Name")->AddComponent<TextInput>();
    pInput->SetMaxLength(5);
    pInput->Type("Hoa");
    pInput->OnPointerClick();  // no front end asks: the tap only focuses the field
    EXPECT_TRUE(pInput->Focused());
    EXPECT_EQ(pInput->Value(), "Hoa");

    std::vector<std::string> vAsked;
    std::optional<std::string> oAnswer = "Nguyễn Văn";
    TextInput::SetAskText([&](const std::string& p_sCurrent) {
        vAsked.push_back(p_sCurrent);
        return oAnswer;
    });
    pInput->OnPointerClick();
    EXPECT_EQ(pInput->Value(), "Nguyễ");  // typed as typing is: five characters
    oAnswer.reset();                       // the player cancels the box
    pInput->OnPointerClick();
    EXPECT_EQ(pInput->Value(), "Nguyễ");
    TextInput::SetAskText(nullptr);
    EXPECT_EQ(vAsked, (std::vector<std::string>{"Hoa", "Nguyễ"}));
}

TEST(Engine, TimeToDestroyCountsDownATimedDestruction) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    Node* pNode = oEngine.SceneRoot()->CreateChild("Popup");
    EXPECT_LT(oEngine.TimeToDestroy(pNode), 0.0f);
    oEngine.Destroy(pNode, 1.0f);
    EXPECT_FLOAT_EQ(oEngine.TimeToDestroy(pNode), 1.0f);
    for (int i = 0; i < 30; ++i)
        oEngine.Step(DT);
    EXPECT_NEAR(oEngine.TimeToDestroy(pNode), 0.5f, 1e-4f);
}

namespace {

// Adds a component to another node, or destroys a node, the first time it is updated.
class Meddler final : public Component {
public:
    std::function<void()> m_fnOnce;
    void Update(float) override {
        if (m_fnOnce) std::exchange(m_fnOnce, nullptr)();
    }
};

// The engine keeps the list of components it updates between frames; every change of the
// tree must still reach the next frame as if the list were made afresh.
TEST(Engine, TheUpdatedComponentsFollowEveryChangeOfTheTree) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    Node* pA = oEngine.SceneRoot()->CreateChild("A");
    Probe* pFirst = pA->AddComponent<Probe>();
    Node* pB = oEngine.SceneRoot()->CreateChild("B");
    Probe* pSecond = pB->AddComponent<Probe>();
    Node* pLater = oEngine.SceneRoot()->CreateChild("Later");
    Probe* pAdded = nullptr;
    auto* pMeddler = oEngine.SceneRoot()->CreateChild("M")->AddComponent<Meddler>();
    const auto fnUpdates = [&] { return std::vector<int>{pFirst->m_nUpdates, pSecond->m_nUpdates}; };

    oEngine.Step(DT);
    oEngine.Step(DT);
    EXPECT_EQ(fnUpdates(), (std::vector<int>{2, 2}));

    struct Change {
        const char* m_sWhat;
        std::function<void()> m_fnChange;
        std::vector<int> m_vAfterTwoFrames;  // the updates of the first and second probe
    };
    const Change arChanges[] = {
        {"a node switched off", [&] { pA->SetActive(false); }, {2, 4}},
        {"and on again", [&] { pA->SetActive(true); }, {4, 6}},
        {"the scene paused", [&] { oEngine.SetScenePaused(true); }, {4, 6}},
        {"and going on", [&] { oEngine.SetScenePaused(false); }, {6, 8}},
        {"a node moved under a switched-off one",
         [&] {
             pB->SetParent(pA);
             pA->SetActive(false);
         },
         {6, 8}},
        {"its parent switched on", [&] { pA->SetActive(true); }, {8, 10}},
    };
    for (const Change& c : arChanges) {
        c.m_fnChange();
        oEngine.Step(DT);
        oEngine.Step(DT);
        EXPECT_EQ(fnUpdates(), c.m_vAfterTwoFrames) << c.m_sWhat;
    }

    // Added in the middle of a frame: started and updated from the next frame on.
    pMeddler->m_fnOnce = [&] { pAdded = pLater->AddComponent<Probe>(); };
    oEngine.Step(DT);
    ASSERT_NE(pAdded, nullptr);
    EXPECT_EQ(pAdded->m_nUpdates, 0);
    oEngine.Step(DT);
    EXPECT_EQ(pAdded->m_nUpdates, 1);

    // Destroyed in the middle of a frame by a component updated before it: never updated
    // again, not even later in that frame (the list holds handles, not pointers).
    std::vector<std::string> vLog;
    Node* pLast = oEngine.SceneRoot()->CreateChild("Last");
    pLast->AddComponent<Probe>(&vLog, "last:");
    oEngine.Step(DT);
    ASSERT_EQ(std::count(vLog.begin(), vLog.end(), "last:Update"), 1);
    Handle<Probe> hSecond(pSecond);
    pMeddler->m_fnOnce = [&] {
        oEngine.DestroyImmediate(pLast);
        oEngine.DestroyImmediate(pA);
    };
    oEngine.Step(DT);
    oEngine.Step(DT);
    EXPECT_FALSE(hSecond.IsSet());
    EXPECT_EQ(std::count(vLog.begin(), vLog.end(), "last:Update"), 1);
    EXPECT_EQ(pAdded->m_nUpdates, 4);

    // Switched off in the middle of a frame by a component updated before it: not updated
    // in that frame.
    Probe* pOff = oEngine.SceneRoot()->CreateChild("Off")->AddComponent<Probe>();
    oEngine.Step(DT);
    ASSERT_EQ(pOff->m_nUpdates, 1);
    pMeddler->m_fnOnce = [&] { pOff->GetNode()->SetActive(false); };
    oEngine.Step(DT);
    EXPECT_EQ(pOff->m_nUpdates, 1);
}

// Components are found by their class without casts: a copy of a tree keeps them
// findable, and a copied button still takes taps.
TEST(Engine, ComponentsOfACopiedTreeAreFoundByClassAndTheirButtonsTakeTaps) {
    Engine oEngine;
    oEngine.RegisterScene("S", [](Node&) {});
    oEngine.LoadScene("S");
    Node oTemplate("Template");
    oTemplate.SetSize({100, 100});
    oTemplate.SetBlocksTaps(true);
    oTemplate.AddComponent<Label>()->SetText("x");
    oTemplate.AddComponent<Button>();
    oTemplate.CreateChild("Child")->AddComponent<Sprite>()->SetSprite("tile_face");

    Node* pCopy = oEngine.Instantiate(oTemplate, nullptr);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetComponent<Sprite>(), nullptr);
    ASSERT_NE(pCopy->GetComponent<Label>(), nullptr);
    EXPECT_EQ(pCopy->GetComponent<Label>()->Text(), "x");
    EXPECT_NE(pCopy->GetComponent<Label>(), oTemplate.GetComponent<Label>());
    ASSERT_NE(pCopy->GetComponentInChildren<Sprite>(), nullptr);
    EXPECT_EQ(pCopy->GetComponentInChildren<Sprite>()->SpriteName(), "tile_face");
    EXPECT_EQ(pCopy->GetComponent<Label>()->Kind(), KindOf<Label>());
    EXPECT_NE(KindOf<Label>(), KindOf<Sprite>());

    int nClicks = 0;
    pCopy->GetComponent<Button>()->SetOnClick([&](Node*) { ++nClicks; });
    EXPECT_TRUE(oEngine.Press(pCopy));
    EXPECT_EQ(nClicks, 1);
}

}  // namespace
