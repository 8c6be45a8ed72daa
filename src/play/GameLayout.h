#pragma once
#include <cstddef>

// The children of the game scene's root panel, by position: the builder makes them in
// this order and the controller finds them this way.
enum GameRootChild : size_t {
    ROOT_CHALLENGE = 0,    // the new-element challenge widget (Endless)
    ROOT_UNUSED = 1,       // an empty place holder
    ROOT_SHOP = 2,         // the reward shop
    ROOT_TOAST = 3,        // the toast message
    ROOT_HELP = 4,         // the help board
    ROOT_HELP_BUTTON = 5,  // the button that opens the help board
    ROOT_RATE = 6,         // the rate board
    ROOT_GUIDE = 7,        // the Endless guide board
    ROOT_CHILD_COUNT = 8,
};
