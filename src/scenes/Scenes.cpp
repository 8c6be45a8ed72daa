/*
 * Registers the shell scenes and then the game scene, and checks names by exact comparison with
 * the three scene constants.
 */
#include "scenes/Scenes.h"

#include "levels/Constants.h"
#include "platform/scene/Engine.h"
#include "scenes/GameScene.h"

void RegisterAllScenes(tt::Engine& p_oEngine) {
    RegisterShellScenes(p_oEngine);
    RegisterGameScene(p_oEngine);
}

bool IsSceneName(const std::string& p_sName) {
    return p_sName == SceneName::INTRO_SCENE || p_sName == SceneName::MENU_SCENE ||
           p_sName == SceneName::GAME_SCENE;
}
