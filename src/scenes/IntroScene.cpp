/*
 * Lays out the intro screen and hands its controller the status label at once and the music clip
 * later, from a task scheduled on the engine. With no current engine to schedule on, the clip is
 * fetched during the build instead. The background is made before the logo and the label so that
 * it lies beneath them.
 */
#include "scenes/IntroScene.h"

#include "intro/IntroSceneController.h"
#include "levels/Constants.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"
#include "scenes/CrossScene.h"
#include "scenes/MenuScene.h"
#include "shell/SceneKit.h"
#include "shell/Sounds.h"

namespace {
constexpr float MUSIC_SYNTHESIS_DELAY = 0.25f;
}

void BuildIntroScene(tt::Node& p_oRoot) {
    BuildCrossSceneObjects(p_oRoot);

    MakeBackground(p_oRoot, "background_intro");
    MakeSprite(p_oRoot, "Logo", "logo", {0, 70}, {520, 260});
    tt::Node* pStatus = MakeLabel(p_oRoot, "Status", "", {0, -200}, 36, tt::Color::Hex(0xffffff), true);

    tt::Node* pControllerNode = p_oRoot.CreateChild("IntroSceneController");
    auto* pController = pControllerNode->AddComponent<IntroSceneController>();
    pController->g_uiStatus = pStatus->GetComponent<tt::Label>();
    // The intro music is made while the loading text is on screen rather than before the
    // first frame: it is needed only when the second is over.
    tt::Engine* pEngine = tt::Engine::Current();
    if (pEngine == nullptr) {
        pController->g_acIntroMusic = GetClip("music_intro");
        return;
    }
    // The controller may be gone by the time the task runs, so the task holds a handle, not the
    // pointer, and does nothing when the handle yields null.
    tt::Handle<IntroSceneController> hController(pController);
    pEngine->Schedule(*pController, MUSIC_SYNTHESIS_DELAY, [hController]() {
        if (IntroSceneController* p = hController.Get()) p->g_acIntroMusic = GetClip("music_intro");
    });
}

void RegisterShellScenes(tt::Engine& p_oEngine) {
    p_oEngine.RegisterScene(SceneName::INTRO_SCENE, BuildIntroScene);
    RegisterMenuScene(p_oEngine);
}
