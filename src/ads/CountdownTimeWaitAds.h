#pragma once
#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

// Shows, in whole seconds, how long the shop must still wait before another rewarded
// video may be asked for; hidden (and empty) while there is no wait. Both scenes' shops
// carry one, and they share the wait.
class CountdownTimeWaitAds final : public tt::Component {
public:
    tt::Handle<tt::Label> labelTime;

    void Update(float p_fDeltaTime) override;
};
