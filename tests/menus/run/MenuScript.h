#pragma once
// The keys of a player going through the game's menus, shared by the headless and windowed runs.

namespace floppet_test {

// Through the title first: Return skips the logos, Return again opens the trapdoor, and the
// figure's drop brings the main menu (about frame 310). Then Return on the focused Play, Return
// on the play menu's big New game (no save yet), Escape in the level; Down three times to Exit
// level, Return, Return on the leave confirmation, Escape on the main menu and Return on the quit
// confirmation.
inline constexpr const char* kMenuScript =
    "100 down Return\n102 up Return\n"
    "250 down Return\n252 up Return\n"
    "400 down Return\n402 up Return\n"
    "500 down Return\n502 up Return\n"
    "700 down Escape\n702 up Escape\n"
    "740 down Down Arrow\n742 up Down Arrow\n"
    "760 down Down Arrow\n762 up Down Arrow\n"
    "780 down Down Arrow\n782 up Down Arrow\n"
    "820 down Return\n822 up Return\n"
    "880 down Return\n882 up Return\n"
    "1000 down Escape\n1002 up Escape\n"
    "1060 down Return\n1062 up Return\n";

}  // namespace floppet_test
