#include "shell/CrossSceneObjects.h"

#include "platform/scene/Engine.h"

void CrossSceneObjects::Awake() {
    tt::Engine* pEngine = tt::Engine::Current();
    if (pEngine == nullptr) return;
    pEngine->SetTargetFrameRate(60);
    pEngine->SetRunInBackground(true);

    tt::Node* pNode = GetNode();
    if (ms_hInstance && ms_hInstance.Get() != this) {
        // Another root is running. This one must never act: switch it off at once (its
        // objects get no frames and no taps) and destroy it with its subtree. The scene
        // may still be adding children to it, so it goes once the building is over.
        m_bDuplicate = true;
        pNode->SetActive(false);
        pNode->MarkDestroyScheduled();
        if (pEngine->InsideFrame()) {
            pEngine->Destroy(pNode);
        } else {
            tt::Handle<tt::Node> hNode(pNode);
            pEngine->Schedule(*pNode, 0.0f, [hNode]() {
                if (tt::Node* p = hNode.Get()) {
                    if (tt::Engine* pCurrent = tt::Engine::Current()) pCurrent->Destroy(p);
                }
            });
        }
        return;
    }
    ms_hInstance = this;
    pEngine->DontDestroyOnLoad(pNode);
}
