#!/usr/bin/env python3
"""Writes Localization.csv, the game's translation table, from the term list below.

Run from this folder: python3 make_table.py. The table has 22 columns: Key, Type, Description and
one column per language. Only English is written by us so far; every other language column
carries the English text until a translation arrives, so no screen shows an untranslated marker.
Cells holding a comma, a double quote or a line feed are quoted, with quotes doubled.
"""

import os
import sys

LANGUAGES = [
    "English", "French", "Spanish", "German", "Russian", "Italian", "Chinese Simplified",
    "Chinese Traditional", "Japanese", "Korean", "Brazilian Portuguese", "Turkish", "Thai",
    "Indonesian", "Polish", "Ukrainian", "Arabic", "Portuguese", "Lithuanian",
]

# (term, description, English text). {0}, {1} are format placeholders filled by the caller;
# {[...]} tokens are replaced by the localisation manager.
TERMS = [
    # Start-up permission screen
    ("START/PermissionAsk", "Permission screen, before asking",
     "Floppet keeps your progress, pictures and creations on your device. Please allow access to storage."),
    ("START/PermissionRequired", "Permission screen, after a refusal",
     "Floppet cannot run without access to storage.\nAllow it in your device settings, then start the game again. Tap to quit."),
    ("START/AllowAccess", "Permission button", "Allow access"),
    # Title sequence
    ("START/PressAnyButton", "Title prompt with a controller", "Press {[ACCEPT_BUTTON]} to start"),
    ("START/PressAnyKey", "Title prompt with keyboard or touch", "Press any key to start"),
    ("START/WrittenBy", "Title credit line", "A game written by the Floppet team"),
    # Notices
    ("TUTORIAL/COOP", "Notice", "Press any button on another controller to join the game"),
    ("TUTORIAL/CHEAT", "Notice", "Cheat {0} on: achievements are off until the next level starts"),
    ("TUTORIAL/CAMERADISABLED", "Notice", "Camera disabled"),
    ("TUTORIAL/RECORDERDISABLED", "Notice", "Recorder disabled"),
    ("TUTORIAL/SAVING", "Progress notice", "Saving..."),
    ("MENU.PLAY/CONTINUE", "Play menu and failed-to-load dialog button", "Continue"),
    ("MENU.PLAY/NEWGAME", "Play menu button", "New game"),
    ("MENU.PLAY/SELECTLEVEL", "Play menu button", "Select level"),
    ("MENU.PLAY/WORKSHOP", "Play menu button", "Workshop"),
    ("MENU.PLAY/MULTIPLAYER", "Play menu button", "Multiplayer"),
    ("MENU.PLAY/RESTART", "Play menu button", "Reset progress"),
    ("MENU.PLAY/ResetTitle", "Reset confirmation title", "Reset your progress?"),
    ("MENU/MAIN/PLAY", "Main menu button", "Play"),
    ("MENU/MAIN/CUSTOMIZE", "Main menu button", "Customise"),
    ("MENU/MAIN/EXTRAS", "Main menu button", "Extras"),
    ("MENU/MAIN/OPTIONS", "Main menu button", "Options"),
    ("MENU/OPTIONS/FX", "Options switch and slider", "Effects"),
    ("MENU/OPTIONS/MUSIC", "Options switch and slider", "Music"),
    ("MENU/OPTIONS/VOICE", "Options switch and slider", "Voice"),
    ("MENU/OPTIONS/AUDIO", "Options button", "Audio"),
    ("MENU/AUDIO/MASTER", "Audio slider", "Master volume"),
    ("MENU/EXTRAS/ACHIEVEMENTS", "Extras button", "Achievements"),
    ("MENU/EXTRAS/TUTORIALLOG", "Extras button", "Tutorial log"),
    ("MENU/EXTRAS/VIDEOLOG", "Extras button", "Video log"),
    ("MENU/COOP/CONTINUE", "Co-op screen button", "Continue"),
    ("MENU/COOP/RECONFIGURE", "Co-op screen button", "Reconfigure"),
    ("MENU/PAUSE/RESUME", "Pause menu button", "Resume"),
    ("MENU/PAUSE/RESTARTCHECKPOINT", "Pause menu button", "Restart checkpoint"),
    ("MENU/PAUSE/RESTARTLEVEL", "Pause menu button", "Restart level"),
    ("MENU/PAUSE/RELOADLEVEL", "Pause menu button, local user level", "Reload level"),
    ("MENU/PAUSE/EXIT", "Pause menu button", "Exit level"),
    ("MENU/PAUSE/RestartTitle", "Restart confirmation title", "Restart this level?"),
    ("MENU/PAUSE/ExitTitle", "Leave confirmation title", "Leave this level?"),
    ("MENU/COMMON/CONFIRM", "Confirmation button", "Confirm"),
    ("MENU/COMMON/RETRY", "Sign-in screen button", "Retry"),
    ("CONFIRM.QUITGAME/QUIT", "Quit confirmation title and button", "Quit"),
    ("CONFIRM.QUITGAME/SureQuit", "Quit confirmation text", "Are you sure you want to quit?"),
    ("CONFIRM.QUITGAME/CANCEL", "Quit confirmation button", "Cancel"),
    ("TUTORIAL/LOADING", "Progress notice", "Loading..."),
    ("XTRA/Tilt", "Name of the tilt control in hints", "Tilt"),
    # Customisation
    ("CUSTOMIZATION/MIRROR_OFF", "Toggle", "Mirror off"),
    ("CUSTOMIZATION/MIRROR_ON", "Toggle", "Mirror on"),
    ("CUSTOMIZATION/TIP_MANIPULATE", "Tip", "Drag to turn your Floppet, pinch to zoom"),
    ("CUSTOMIZATION/TIP_MASK", "Tip", "Paint the mask to choose where each colour goes"),
    ("CUSTOMIZATION/TIP_PAINT", "Tip", "Draw on your Floppet to paint it"),
    ("CUSTOMIZATION/PartBody.Mobile", "Part tab", "Body"),
    ("CUSTOMIZATION/PartHead.Mobile", "Part tab", "Head"),
    ("CUSTOMIZATION/PartUpper.Mobile", "Part tab", "Upper body"),
    ("CUSTOMIZATION/PartLower.Mobile", "Part tab", "Lower body"),
    ("CUSTOMIZATION/Primary.Mobile", "Colour channel", "Primary"),
    ("CUSTOMIZATION/Secondary.Mobile", "Colour channel", "Secondary"),
    ("CUSTOMIZATION/Tertiary.Mobile", "Colour channel", "Tertiary"),
    # Menus
    ("MENU/COMMON/BACK", "Button", "Back"),
    ("MENU/COMMON/PLAY", "Video log button", "Play"),
    ("MENU/COMMON/Enabled", "Lobby information value", "Enabled"),
    ("MENU/COMMON/Disabled", "Lobby information value", "Disabled"),
    ("MENU/COOP/Controller", "Device name, {0} its number", "Controller {0}"),
    ("MENU/COOP/MouseAndKeys", "Device name", "Mouse and keyboard"),
    ("MENU/PAUSE/EXIT TO LOBBY", "Pause menu button, host", "Exit to lobby"),
    ("MENU/PAUSE/EXIT TO MAIN MENU", "Pause menu button, client", "Exit to main menu"),
    ("MENU/PLAYERS/FRIENDS", "Lobby list filter", "Friends"),
    ("WORKSHOP/FailedToLoadTitle", "Dialog title", "Could not load"),
    ("WORKSHOP/FailedToLoadDesc", "Dialog text", "This item could not be loaded. It may be damaged or made for another version."),
    # Levels and lobbies
    ("LEVEL/Intro", "Level title", "Intro"),
    ("LEVEL/Train", "Level title", "Train"),
    ("LEVEL/Carry", "Level title", "Carry"),
    ("LEVEL/Climb", "Level title", "Climb"),
    ("LEVEL/Break", "Level title", "Break"),
    ("LEVEL/Siege", "Level title", "Siege"),
    ("LEVEL/Water", "Level title", "Water"),
    ("LEVEL/Power", "Level title", "Power"),
    ("LEVEL/Aztec", "Level title", "Aztec"),
    ("LEVEL/Halloween", "Level title", "Halloween"),
    ("LOBBY/WorkshopLobby", "Lobby title", "Custom lobby"),
    ("LOBBY/Lobby", "Lobby title", "Lobby"),
    ("LOBBY/Xmas", "Lobby title", "Winter lobby"),
    # Level browser
    ("MENU.LEVELSELECT/Campaign", "Level browser heading", "Select a level"),
    ("MENU.LEVELSELECT/Multiplayer", "Level browser heading, lobby", "Choose the lobby's level"),
    ("MENU.LEVELSELECT/Subscribed", "Level browser heading", "Subscribed levels"),
    ("MENU.LEVELSELECT/SubscribedHint", "Level browser subtitle", "Levels you subscribe to appear here."),
    ("MENU.LEVELSELECT/MyLevels", "Level browser heading", "My levels"),
    ("MENU.LEVELSELECT/Folder", "Level browser, before the folder of the player's models", "Folder:"),
    ("MENU.LEVELSELECT/ChangeFolder", "Button", "Change folder"),
    ("MENU.LEVELSELECT/ShowMine", "Button", "Show my levels"),
    ("MENU.LEVELSELECT/ShowSubscribed", "Button", "Show subscribed levels"),
    ("MENU.LEVELSELECT/NoLevels", "Level browser, empty list", "No levels here yet."),
    ("MENU.LEVELSELECT/Play", "Button", "Play"),
    # Multiplayer dialogs and screens
    ("MULTIPLAYER/AUTHENTICATION.InProgress", "Sign-in status", "Signing in..."),
    ("MULTIPLAYER/AUTHENTICATION.FailedPhone", "Sign-in status", "Sign-in failed. Check your connection, then try again."),
    ("MULTIPLAYER/CANTACCEPT.Title", "Dialog title", "Cannot join now"),
    ("MULTIPLAYER/CANTACCEPT.CONTINUE", "Button", "Continue"),
    ("MULTIPLAYER/CONFIRM.CANCEL", "Button", "Cancel"),
    ("MULTIPLAYER/CONFIRM.EXIT", "Button", "Exit"),
    ("MULTIPLAYER/CONFIRM.LEAVE", "Button", "Leave"),
    ("MULTIPLAYER/CONFIRM.STOPLOBBY", "Button", "Stop lobby"),
    ("MULTIPLAYER/CONFIRM.ExitMultiplayer", "Dialog title", "Exit multiplayer?"),
    ("MULTIPLAYER/CONFIRM.ExitToLobby", "Dialog title", "Exit to lobby?"),
    ("MULTIPLAYER/CONFIRM.LeaveLobby", "Dialog title", "Leave lobby?"),
    ("MULTIPLAYER/CONFIRM.StopLobby", "Dialog title", "Stop lobby?"),
    ("MULTIPLAYER/CONFIRM.Leaving", "Dialog text", "You will leave this game and return to the main menu."),
    ("MULTIPLAYER/CONFIRM.WillDestroyLobby", "Dialog text", "This closes the lobby, and every player will be sent back to the main menu."),
    ("MULTIPLAYER/CONFIRM.WillExitMultiplayer", "Dialog text", "You will leave the game and return to the main menu. The others play on."),
    ("MULTIPLAYER/CONFIRM.WillTransferToLobby", "Dialog text", "Every player will be taken back to the lobby."),
    ("MULTIPLAYER/CONNECTING.Title", "Progress title", "Connecting..."),
    ("MULTIPLAYER/CONNECTING.Description", "Progress text", "Joining the game..."),
    ("MULTIPLAYER/CONNECTING.CANCEL", "Button", "Cancel"),
    ("MULTIPLAYER/CONNECTIONFAILED.Title", "Dialog title", "Connection failed"),
    ("MULTIPLAYER/CONNECTIONFAILED.CONTINUE", "Button", "Continue"),
    ("MULTIPLAYER/CONNECTIONLOST.Title", "Dialog title", "Connection lost"),
    ("MULTIPLAYER/CONNECTIONLOST.CONTINUE", "Button", "Continue"),
    ("MULTIPLAYER/CONNECTIONLOST.Description", "Dialog text", "The connection to the other players was lost."),
    ("MULTIPLAYER/CONNECTIONLOST.NetworkServices", "Dialog text", "Online services are not available right now. Please try again later."),
    ("MULTIPLAYER/CONNECTIONLOST.IncorrectPassword", "Join failure", "The invitation is no longer valid."),
    ("MULTIPLAYER/CONNECTIONLOST.InvalidPlayerInfo", "Join failure", "The host refused your player details."),
    ("MULTIPLAYER/CONNECTIONLOST.DuplicatePlayerID", "Join failure", "You are already in this game on another device."),
    ("MULTIPLAYER/KICKED.Description", "Dialog text", "You were removed from the game by the host."),
    ("MULTIPLAYER/SERVERFAILED.Title", "Dialog title", "Could not host the game"),
    ("MULTIPLAYER/SERVERFAILED.Description", "Dialog text",
     "The game could not be hosted online. Check your connection, then try again."),
    ("MULTIPLAYER/SERVERFAILED.CONTINUE", "Button", "Continue"),
    ("MULTIPLAYER/HOSTING.Title", "Progress title", "Starting the game..."),
    ("MULTIPLAYER/HOSTING.CANCEL", "Button of the hosting progress", "Cancel"),
    ("MULTIPLAYER/IncompatibleVersion", "Dialog text, {0} the host's version, {1} ours",
     "The host runs version {0}, you have {1}. Both players need the same version."),
    ("MULTIPLAYER/LevelNotNetReady", "Error code text", "This level cannot be played online."),
    ("MULTIPLAYER/IncompatibleLevel", "Error code text", "The host has a different version of this level."),
    # The middleware transport's code for a game it could not host (the session not published).
    ("MULTIPLAYER/-", "Error code text: the hosted game did not start online",
     "The game could not be hosted online. Check your connection, then try again."),
    ("MULTIPLAYER/LobbyFull", "Connection-failed text: the lobby has no free place", "This lobby is full. Try again when a player leaves."),
    ("MULTIPLAYER/INVITEURL.Text", "Invitation text, {0} the link", "Join my Floppet game: {0}"),
    ("MULTIPLAYER/JOIN.Title", "Screen title", "Join a friend"),
    ("MULTIPLAYER/MULTIPLAYER.JOIN.Mobile", "Screen title", "Join a game"),
    ("MULTIPLAYER/JOIN.NoServers", "Empty list", "No games found. Why not host one?"),
    ("MULTIPLAYER/JOIN.NoFriends", "Empty list", "None of your friends is hosting a game."),
    ("MULTIPLAYER/JOIN.Closed", "Lobby list entry", "Closed"),
    ("MULTIPLAYER/LOBBY.ALL", "Lobby list filter", "All"),
    ("MULTIPLAYER/LOBBY.ListingLobbies", "Progress text", "Looking for games..."),
    ("MULTIPLAYER/LOBBY.TitleClient", "Lobby title", "Lobby"),
    ("MULTIPLAYER/LOBBY.TitleServerPrivate.Mobile", "Lobby title", "Your private lobby"),
    ("MULTIPLAYER/LOBBY.TitleServerPublic.Mobile", "Lobby title", "Your public lobby"),
    ("MULTIPLAYER/LOBBYINFO.InGame", "Lobby information", "In game"),
    ("MULTIPLAYER/LOBBYINFO.InLobby", "Lobby information", "In lobby"),
    ("MULTIPLAYER/LOBBYINFO.Players", "Lobby information", "Players"),
    ("MULTIPLAYER/LOBBYINFO.LobbyLevel", "Lobby information", "Level"),
    ("MULTIPLAYER/LOBBYSETTINGS.GameInProgress", "Lobby setting", "Join game in progress"),
    ("MULTIPLAYER/LOBBYSETTINGS.LockLevel", "Lobby setting", "Lock level"),
    ("MULTIPLAYER/LOBBYSETTINGS.InviteOnly", "Lobby setting", "Invite only"),
    # Lobby screens: the multiplayer entry, hosting set-up, lobby, lobby settings, lobby list, invitation
    ("MULTIPLAYER/MENU.Title", "Multiplayer screen title", "Multiplayer"),
    ("MULTIPLAYER/MENU.Host", "Multiplayer screen button", "Host a game"),
    ("MULTIPLAYER/MENU.Join", "Multiplayer screen button", "Join a game"),
    ("MULTIPLAYER/HOSTSETUP.Title", "Hosting set-up title", "Host a game"),
    ("MULTIPLAYER/HOSTSETUP.Level", "Hosting set-up button", "Choose level"),
    ("MULTIPLAYER/HOSTSETUP.Privacy", "Hosting set-up label", "Lobby"),
    ("MULTIPLAYER/HOSTSETUP.Private", "Privacy choice", "Private: invited friends only"),
    ("MULTIPLAYER/HOSTSETUP.Public", "Privacy choice", "Public: anyone may join"),
    ("MULTIPLAYER/HOSTSETUP.MaxPlayers", "Setting label", "Players"),
    ("MULTIPLAYER/HOSTSETUP.Start", "Hosting set-up button", "Open lobby"),
    ("MULTIPLAYER/LOBBY.Start", "Lobby button", "Start game"),
    ("MULTIPLAYER/LOBBY.SelectLevel", "Lobby button", "Choose level"),
    ("MULTIPLAYER/LOBBY.Settings", "Lobby button", "Settings"),
    ("MULTIPLAYER/LOBBY.Invite", "Lobby button", "Invite friends"),
    ("MULTIPLAYER/LOBBY.Leave", "Lobby button", "Leave lobby"),
    ("MULTIPLAYER/LOBBY.Hide", "Lobby button", "Walk around"),
    ("MULTIPLAYER/LOBBYSETTINGS.Title", "Lobby settings title", "Lobby settings"),
    ("MULTIPLAYER/JOIN.Refresh", "Lobby list legend", "Refresh"),
    ("MULTIPLAYER/JOIN.Join", "Lobby list legend and button", "Join"),
    ("MULTIPLAYER/JOIN.Players", "Lobby list column", "Players"),
    ("MULTIPLAYER/JOINPRIVATE.Searching", "Invitation screen text", "Looking for your friend's game..."),
    ("MULTIPLAYER/JOINPRIVATE.Failed", "Invitation screen text", "The game could not be found. It may have ended, or the invitation is out of date."),
    ("MULTIPLAYER/JOINPRIVATE.Return", "Invitation screen button", "Back to the main menu"),
    ("MENU/COMMON/OFF", "Toggle value", "Off"),
    ("MENU/COMMON/ON", "Toggle value", "On"),
    ("MULTIPLAYER/NOINTERNET.Title", "Dialog title", "No internet connection"),
    ("MULTIPLAYER/NOINTERNET.Description", "Dialog text", "Connect to the internet to play online."),
    ("MULTIPLAYER/NOACCOUNTID.Title", "Dialog title", "Not signed in"),
    ("MULTIPLAYER/NOACCOUNTID.DescriptionPhone", "Dialog text", "Sign in to your game services account to play online."),
    ("MULTIPLAYER/SWITCHMODE.Title", "Screen title", "Play online"),
    ("MULTIPLAYER/INVITE.Shared", "Chat note after Invite friends", "Invitation copied to the clipboard: paste it to your friends."),
    ("MULTIPLAYER/INVITE.OwnLobby", "Chat note, a host opened its own invitation", "That is your own lobby's invitation: you stay in your lobby. Send it to your friends."),
    ("MULTIPLAYER/Relayed", "Chat line, {0} the player's name", "{0} is connected through the relay server"),
    ("MULTIPLAYER/CHAT.HelpList", "Chat command help", "list the players"),
    ("MULTIPLAYER/CHAT.HelpMute", "Chat command help", "mute or unmute a player by number"),
    ("MULTIPLAYER/CHAT.HelpKick", "Chat command help", "remove a player from the game by number"),
    ("MULTIPLAYER/VOICECHAT/JOINING", "Player list entry", "Joining..."),
    ("MULTIPLAYER/VOICECHAT/KICKPLAYER", "Player menu", "Kick player"),
    ("MULTIPLAYER/VOICECHAT/KICK", "Kick button of a player in the player list", "Kick"),
    ("MULTIPLAYER/VOICECHAT/KICKINGPLAYER", "Player menu", "Kicking..."),
    ("MULTIPLAYER/VOICECHAT/PLAYERKICKEDMP", "Player menu, {0} the name", "{0} was kicked"),
    ("MULTIPLAYER/VOICECHAT/MUTEPLAYER", "Player menu", "Mute"),
    ("MULTIPLAYER/VOICECHAT/UNMUTEPLAYER", "Player menu", "Unmute"),
    ("MULTIPLAYER/VOICECHAT/VIEWPLAYERPROFILE", "Player menu", "View profile"),
    # The first level's tutorial instructions (the controller wording, then the keyboard and touch
    # one), its hint and its narration
    ("TUTORIAL/IntroWalk", "Tutorial instruction", "Push the left stick to walk"),
    ("TUTORIAL/IntroWalk.Mobile", "Tutorial instruction", "Hold W to walk; the mouse turns you"),
    ("TUTORIAL/IntroGrab", "Tutorial instruction", "Hold both triggers to grab the crate with both hands"),
    ("TUTORIAL/IntroGrab.Mobile", "Tutorial instruction", "Hold both mouse buttons to grab the crate with both hands"),
    ("TUTORIAL/IntroVideo", "Tutorial instruction", "Grab the remote and keep holding it to watch the screen"),
    ("TUTORIAL/IntroVideo.Mobile", "Tutorial instruction", "Walk into the remote, hold a mouse button on it and watch the screen"),
    ("TUTORIAL/IntroHint", "Hint panel", "Stuck at the ledge? Carry the crate to it, stand on it and reach up with both hands."),
    ("TUTORIAL/IntroNarration", "Narration subtitle", "Welcome, Floppet. The screen beside the path shows how your hands work."),
]

# The tutorial videos' subtitle lines, as their builder numbers them.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make_tutorial_videos import subtitle_terms  # noqa: E402

TERMS += [(term, "Tutorial video subtitle", english) for term, english in subtitle_terms()]
from menu_customization import TERMS as CUSTOMIZATION_TERMS  # noqa: E402

TERMS += [(term, "Customisation screens", english) for term, english in CUSTOMIZATION_TERMS]


def cell(text: str) -> str:
    if any(c in text for c in ',"\n'):
        return '"' + text.replace('"', '""') + '"'
    return text


def main() -> None:
    rows = [["Key", "Type", "Description"] + LANGUAGES]
    seen = set()
    for term, description, english in TERMS:
        assert term not in seen, term
        seen.add(term)
        rows.append([term, "Text", description] + [english] * len(LANGUAGES))
    with open("Localization.csv", "w", encoding="utf-8", newline="") as out:
        for row in rows:
            assert len(row) == 22
            out.write(",".join(cell(c) for c in row) + "\n")


if __name__ == "__main__":
    main()
