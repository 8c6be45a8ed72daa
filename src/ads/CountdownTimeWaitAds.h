#pragma once
#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/Widgets.h"

// Shows, in whole seconds, how long the shop must still wait before another rewarded
// video may be asked for; hidden (and empty) while there is no wait. Both scenes' shops
// carry one, and they share the wait. Meanwhile the watch button shows the wait: greyed,
// its caption saying what the seconds beside it count down to, and it takes no press.
class CountdownTimeWaitAds final : public tt::Component {
public:
    tt::Handle<tt::Label> labelTime;
    tt::Handle<tt::Node> watchButton;
    tt::Handle<tt::Label> watchCaption;

    void Update(float p_fDeltaTime) override;

private:
    std::string m_sButtonSprite;  // the watch button's picture when it takes presses
};
