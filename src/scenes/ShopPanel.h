#pragma once
#include <string>

namespace tt {
class Node;
}

// The reward shop's panel, one look in the menu and the game: a dim cover (child 0) and
// the gift board (child 1) with, in this order, the close button, the title, the offer, the
// watch button, the bonus and the countdown label named p_sCountdownName (the seconds of
// the advert wait, shown on the greyed watch button). Made hidden.
tt::Node* BuildShopPanel(tt::Node& p_oParent, const std::string& p_sCountdownName);
