#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

using namespace tt;

namespace {

// A scene with two panels, each with a dim cover that starts switched off, and a tree of
// other nodes beside them.
struct CoverScene {
    Engine oEngine;
    Node* pPanelA = nullptr;
    Node* pPanelB = nullptr;
    Node* pCoverA = nullptr;
    Node* pCoverB = nullptr;
    Node* pOther = nullptr;

    CoverScene() {
        oEngine.RegisterScene("Covers", [this](Node& p_oRoot) {
            pPanelA = p_oRoot.CreateChild("PanelA");
            pCoverA = pPanelA->CreateChild("Dim");
            pCoverA->AddComponent<DimCover>();
            pCoverA->SetActive(false);
            pPanelB = p_oRoot.CreateChild("PanelB");
            pCoverB = pPanelB->CreateChild("Dim");
            pCoverB->AddComponent<DimCover>();
            pCoverB->SetActive(false);
            pOther = p_oRoot.CreateChild("Other");
            for (int i = 0; i < 20; ++i)
                pOther->CreateChild("Leaf" + std::to_string(i));
        });
        oEngine.LoadScene("Covers");
    }
};

// What the whole scene shows, searched afresh.
bool SearchedAfresh(const Engine& p_oEngine) {
    bool bShown = false;
    const std::function<void(const Node&)> fnVisit = [&](const Node& p_oNode) {
        if (!p_oNode.ActiveSelf()) return;
        if (p_oNode.GetComponent<DimCover>() != nullptr && p_oNode.EffectiveAlpha() > 0.01f) bShown = true;
        for (const auto& pChild : p_oNode.Children())
            fnVisit(*pChild);
    };
    fnVisit(*p_oEngine.SceneRoot());
    return bShown;
}

}  // namespace

// The watch keeps the covers it found until the tree changes: every change of the tree, of
// a cover's or its panel's switch or alpha, a new cover and a removed one show at once.
TEST(DimCoverWatchTest, FollowsEveryChangeOfTheCoversAndTheirPanels) {
    CoverScene s;
    DimCoverWatch oWatch;
    struct Change {
        const char* m_sWhat;
        std::function<void()> m_fnDo;
        bool m_bShown;
    };
    Node* pNewCover = nullptr;
    const std::vector<Change> vChanges = {
        {"nothing yet", [] {}, false},
        {"cover A on", [&] { s.pCoverA->SetActive(true); }, true},
        {"a leaf moves", [&] { s.pOther->Child(3)->SetPosition({10, 10}); }, true},
        {"panel A faded out", [&] { s.pPanelA->SetAlpha(0.0f); }, false},
        {"panel A faded in", [&] { s.pPanelA->SetAlpha(1.0f); }, true},
        {"panel A off", [&] { s.pPanelA->SetActive(false); }, false},
        {"cover B on", [&] { s.pCoverB->SetActive(true); }, true},
        {"cover B faded", [&] { s.pCoverB->SetAlpha(0.005f); }, false},
        {"a new cover under the leaves",
         [&] {
             pNewCover = s.pOther->Child(7)->CreateChild("Dim");
             pNewCover->AddComponent<DimCover>();
         },
         true},
        {"the new cover destroyed", [&] { s.oEngine.Destroy(pNewCover); s.oEngine.Step(0.0f); }, false},
        {"panel A on again", [&] { s.pPanelA->SetActive(true); }, true},
        {"cover A off", [&] { s.pCoverA->SetActive(false); }, false},
    };
    for (const Change& oChange : vChanges) {
        oChange.m_fnDo();
        EXPECT_EQ(SearchedAfresh(s.oEngine), oChange.m_bShown) << oChange.m_sWhat;
        EXPECT_EQ(oWatch.Shown(s.oEngine), oChange.m_bShown) << oChange.m_sWhat;
        EXPECT_EQ(oWatch.Shown(s.oEngine), oChange.m_bShown) << oChange.m_sWhat << " (asked again)";
    }
    // Another scene: its own covers only.
    s.pCoverA->SetActive(true);
    EXPECT_TRUE(oWatch.Shown(s.oEngine));
    s.oEngine.RegisterScene("Bare", [](Node& p_oRoot) { p_oRoot.CreateChild("Nothing"); });
    s.oEngine.LoadScene("Bare");
    s.oEngine.Step(0.0f);
    EXPECT_FALSE(oWatch.Shown(s.oEngine));
}
