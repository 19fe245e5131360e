#!/usr/bin/env python3
"""Writes the peer harness's scripts and expected dumps (tests/net/peers).

Each expected file holds the session part of one process's dump: its "app" line, the scene it
shows ("scene"), one "player" line per player (user id, and whether it is that device's own) and
the dialogs it showed, in order (hiding a progress dialog is left out: the error screens do it
too). A file may give several endings, each after a line "--- or ---" (which of two peers
notices a loss first is a race). The input each player carries is checked by the test itself.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

HOST = "hostu"
CLIENTS = ["c1", "c2", "c3"]

# Hosting: the hosting progress, then the lobby loads.
HOSTING = ["dialog ShowHostServerProgress", "dialog ShowLoadLevelProgress(57005)"]
# Joining (its cancel button given): the connecting progress; once in, the lobby loads.
JOINING = ["dialog ShowJoinGameProgress(true)"]
JOINED = JOINING + ["dialog ShowLoadLevelProgress(57005)"]
OR = "--- or ---"
NO_LEVEL = 57005


def players(me, everyone):
    return ["player %s %s" % (u, "local" if u == me else "remote") for u in sorted(everyone)]


def write(name, lines):
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def either_scene(head, rest):
    """The ending with the menu's scene loaded, or with the lobby still shown."""
    return head + ["scene Empty"] + rest + [OR] + head + ["scene Lobby"] + rest


def loads(*levels):
    """The loading progress of each level started for everybody, in order."""
    return ["dialog ShowLoadLevelProgress(%d)" % n for n in levels]


def main():
    everyone = [HOST] + CLIENTS
    # Three clients join a lobby for four and load it; the fourth is told the lobby is full.
    write("full-host.expected", ["app ServerLobby", "scene Lobby"] + players(HOST, everyone) + HOSTING)
    for c in CLIENTS:
        write("full-%s.expected" % c, ["app ClientLobby", "scene Lobby"] + players(c, everyone) + JOINED)
    write("full-c4.expected", ["app Menu", "scene Empty"] + players("c4", ["c4"]) + JOINING + ["dialog ConnectionFailed(LobbyFull)"])
    # The lobby service goes away under a host and its client: both end in the menu with the
    # network-services dialog (the client may first see its host go). The menu's scene loads in
    # the background: a process stopped at once may still show the lobby.
    lost = "dialog NetworkingConnectionLost(false)"
    write("lobbygone-host.expected", either_scene(["app Menu"], players(HOST, [HOST]) + HOSTING + [lost]))
    client = players("c1", ["c1"]) + JOINED
    write("lobbygone-c1.expected", either_scene(["app Menu"], client + [lost]) + [OR] +
          either_scene(["app Menu"], client + ["dialog ConnectionLost(false)"]))
    # The host goes away: its client shows the connection-lost dialog.
    write("hostgone-c1.expected", either_scene(["app Menu"], client + ["dialog ConnectionLost(false)"]))
    # The demo: two clients in the lobby, the host starts level 0 (Intro), then moves everybody
    # on to level 1 (Push) mid-play.
    two = [HOST, "c1", "c2"]
    write("levels-host.expected", ["app ServerPlayLevel", "scene Push"] + players(HOST, two) + HOSTING + loads(0, 1))
    for c in ["c1", "c2"]:
        write("levels-%s.expected" % c, ["app ClientPlayLevel", "scene Push"] + players(c, two) + JOINED + loads(0, 1))
    # A client whose Intro differs from the host's loads it, finds another hash and leaves.
    write("changed-c1.expected", ["app Menu", "scene Empty"] + players("c1", ["c1"]) + JOINED + loads(0) +
          ["dialog ConnectionFailed(IncompatibleLevel)"])
    write("changed-host.expected", ["app ServerPlayLevel", "scene Intro"] + players(HOST, [HOST]) + HOSTING + loads(0))
    # A client holds the stick forward (W) from its 30th frame to the end.
    write("walk.keys", ["# walk forward until the end of the run", "30 down W"])
    # A client walks from its 30th frame to its 150th, then lets its figure come to rest.
    write("walkstop.keys", ["# walk forward for two seconds, then stand", "30 down W", "150 up W"])
    # In "Push", counted in the level's steps from its load: once the figure is up after its
    # drop-in it walks to the side wall and back a measured way, so every run starts its sidestep
    # from about the same line; it sidesteps to the door and slides along it into the corner the
    # lever post makes, takes the lever with its left hand and walks back, pulling it over. A grab
    # is a matter of centimetres (where the drop-in landed the figure still shows in how it
    # stands), so after the first try it tries again from where the last one left it until the
    # lever is over (a later try finds the door open). It waits until the door it shows is open
    # (a client's steps are not the host's: under load either may run behind) and ends 300 steps
    # later, time for a client to show it too. Offline and as a joined client alike.
    pull = ["# line up on the side wall, sidestep to the door, take the lever, pull it over; again until it is over",
            "0 level Push", "700 down W", "900 up W", "950 down S", "1034 up S", "1100 down D"]
    for at, approach in ((1100, 300), (1600, 50)):
        grab = at + approach + (70 if at == 1100 else 100)
        if at != 1100:
            pull.append(f"{at} down D")
        pull += [f"{at + approach} down W", f"{grab} down Left Mouse Button", f"{grab + 30} up D", f"{grab + 30} up W",
                 f"{grab + 30} down S", f"{grab + 110} up S", f"{grab + 110} up Left Mouse Button"]
    write("pulllever.keys", pull + ["1900 repeat 1600 until lever Push/LeverHandle", "2100 repeat 2000 until joint Push/Door",
                                    "2400 quit"])
    # In "Break", a client breaks the bridge plank on its own (as its own impact logic might
    # before the host's does), well after the level started, then ends.
    write("earlybreak.keys", ["# break the plank here alone, then end", "900 break Break/BridgePlank", "1000 quit"])
    # In "Break", the host breaks the breakable lever.
    write("breaklever.keys", ["# snap the lever off", "700 break Break/BreakLever"])
    # In "Break": the host shatters the glass wall once the level runs; its client watches and ends.
    write("glasswall.keys", ["# once in the level, shatter the glass wall", "0 level Break", "100 break Break/GlassWall"])
    write("glasswatch.keys", ["# watch the level for a while, then end", "0 level Break", "400 quit"])
    # In "Intro", counted from the level's load: once the figure stands after its drop-in it
    # jumps three times, a second apart, and ends a while after the last landing.
    hops = ["# jump three times on the spot, then end", "0 level Intro"]
    for at in (300, 350, 400):
        hops += [f"{at} down Space", f"{at + 10} up Space"]
    write("jumps.keys", hops + ["600 quit"])
    # A player that does nothing.
    write("none.keys", ["# no input"])
    # In "Power", walk from the start over the pilot plate that lights the boiler, stand, and end
    # once the steam door has had time to open.
    write("stokeboiler.keys", ["# walk over the boiler's pilot plate, stand, end", "0 level Power", "100 down W",
                               "0 reach z 5", "0 up W", "900 quit"])
    write("pressbutton.keys", ["# press the latching button in (no figure: a finger on it), then end a while later",
                               "0 level Push", "300 press Push/PushButton", "900 quit"])
    # A client that pauses once the level plays (its host is then lost under the pause screen).
    write("pause.keys", ["# open the pause screen once the level plays", "0 level Intro", "25 down Escape", "27 up Escape"])
    # In "Push", the host's own figure: walks away from the path to the side wall and stays.
    write("clearpath.keys", ["# walk off the path to the side wall", "0 level Push", "0 down W"])
    # The first level played through as a player would, counted in its steps from the figure's
    # drop-in (the offline run and the host play it alike): see intro_route.
    write("introroute.keys", ["# walk, jump, carry the box, climb the ledge with the hands, pass the level"] + intro_route())
    # The host of the two-process box demo: the same road as far as the box, carried 3 m and put
    # down, then a while for the client to show where it lies. A host comes through the lobby:
    # the level line waits for the lobby first, so that the level's load it counts from is the
    # one the session starts (not the scene the process opened).
    write("introcarry.keys", ["# carry the box in both hands, put it down, end", "0 level Lobby"] +
          intro_route(carry_only=True) + ["200 quit"])

    # The lobby screens driven as a player would, by keys: see lobby_screen_scripts.
    for name, lines in lobby_screen_scripts().items():
        write(name, lines)


# The first level's road. Its lines count physics steps from the figure's drop-in (a spawn line)
# and from the places the figure reaches on the way (reach lines): where a drop-in lands and how
# a gait gets going differ from run to run, so each step is taken from where the figure is.


def looks(start, end, dy):
    """A look line every step from `start` up to `end`: the mouse moved `dy` pixels a step (up
    positive), which holds the look stick at its end: the view tilts 1.2 degrees a step."""
    return ["%d look 0 %d" % (t, dy) for t in range(start, end)]


def intro_route(carry_only=False):
    """Walk (the figure stands from about step 267); jump the gap at z = 25; look down and reach
    with both hands for the box on the way (z = 33), carry it on and let go 4 m on; step right
    past it, look up and raise both hands, walk into the ledge's face (z = 47) with them: they
    come down on its top as the look goes down to the floor, and the hands haul the figure up;
    let go on top and walk on, past the checkpoint and through the pass zone off the upper
    floor's end, which passes the level. With `carry_only`, the road ends where the box is put
    down."""
    lines = ["0 level Intro", "0 spawn", "280 down W",
             "0 reach z 23.6", "0 down Space", "10 up Space",
             "0 reach z 27.5"]
    lines += looks(0, 55, -20)  # down to 66 degrees: the hands at the box's top
    # The hands close early on the way, at the first tenth of the look: they meet the box some
    # 80 steps after z = 27.5, and hands that close less than about 20 steps before they meet
    # it come up into it and shove it aside instead of taking it. A drop-in and a gait that got
    # going faster bring the figure to the box sooner; closing at 35 left too little for that.
    lines += ["10 down Left Mouse Button", "10 down Right Mouse Button",
              "0 reach z 36.8", "0 up Left Mouse Button", "0 up Right Mouse Button"]
    if carry_only:
        return lines
    lines += ["10 down D", "80 up D"]
    lines += looks(15, 105, 20)  # up to -42 degrees: the hands raised over the ledge's top
    lines += ["55 down Left Mouse Button", "55 down Right Mouse Button", "0 reach z 46.6"]
    lines += looks(90, 230, -20)  # down to the floor: the hands come down on top and pull
    lines += ["270 up Left Mouse Button", "270 up Right Mouse Button"]
    lines += looks(280, 350, 20)  # level again for the walk on
    return lines + ["900 quit"]


def presses(keys, start=30, gap=30):
    """Each key pressed for two frames, `gap` frames apart from frame `start` (the menus' action
    gate stays shut for 0.3 s after each action; a frame is at least 16 ms)."""
    out = []
    for i, k in enumerate(keys):
        at = start + i * gap
        out += ["%d down %s" % (at, k), "%d up %s" % (at + 2, k)]
    return out


CHAT = "hello from c2"
# From the lobby screen's Invite (or Leave) to its "Walk around", which hides the screen. On the
# lobby screen Space presses the focused button: Return opens the chat line there.
WALK_AROUND = ["Down Arrow", "Left Arrow", "Space"]


def lobby_screen_scripts():
    # A key held through the title skips its logos and opens the trapdoor; the main menu follows.
    title = ["5 down Space", "0 menu MainMenu", "1 up Space"]
    # Main menu: Play; the play menu (no saved game: New game focused): down to Multiplayer.
    to_multiplayer = presses(["Return"]) + ["0 menu PlayMenu"] + presses(["Down Arrow", "Return"]) + ["0 menu MultiplayerMenu"]

    def host(private):
        # Host; on the set-up screen (Open lobby focused): up to the privacy button, open the
        # drop-down (the stored choice, public, focused), pick a choice, down past the player
        # limit and the level lock to Back, left to Open lobby. In the lobby: down to Invite.
        return (["# open a %s lobby from the menus and share its invitation" % ("private" if private else "public")] + title +
                to_multiplayer + presses(["Return"]) + ["0 menu MultiplayerGameSettingsMenu"] +
                presses(["Up Arrow", "Return"] + (["Up Arrow"] if private else []) +
                        ["Return", "Down Arrow", "Down Arrow", "Down Arrow", "Left Arrow", "Return"]) +
                ["0 menu MultiplayerLobbyMenu"] + presses(["Down Arrow", "Down Arrow", "Down Arrow", "Space"]))

    to_list = title + to_multiplayer + presses(["Down Arrow", "Return"]) + ["0 menu MultiplayerSelectLobbyMenu"]
    return {
        # The public lobby's host: once c2's chat line showed, it kicks player 3 (c2, the second
        # client in).
        # The lobby screen holds the keyboard, so the chat line opens once the host walks around
        # (down and left from Invite to "Walk around").
        "lobby-host-public.keys": host(False) + presses(WALK_AROUND, start=150) + ["0 chat c2: " + CHAT] + presses(["Return"]) +
        ["60 type /kick 3"] + presses(["Return"], start=90),
        "lobby-host-private.keys": host(True),
        # The lobby list's client: joins the first entry once the listing holds one, walks around
        # once its figure is in (the focus is on Invite or Leave: down and left reach "Walk
        # around" from either), chats (Return opens the chat line, Return sends it), and ends once
        # it shows the error screen.
        "lobby-list-join.keys": ["# find the lobby in the list, join, chat, end on the error screen"] + to_list +
        ["0 log after filter: 1 entries"] + presses(["Return"]) + ["0 menu MultiplayerLobbyMenu"] +
        presses(WALK_AROUND, start=120) + presses(["Return"], start=240) + ["270 type " + CHAT] + presses(["Return"], start=300) +
        ["0 menu MultiplayerErrorMenu", "30 quit"],
        # The link's client: waits for c2's line and stays (the test ends it).
        "lobby-link-chat.keys": ["# wait for c2's chat line", "0 chat c2: " + CHAT],
        # A client opens the lobby list and stays there.
        "lobby-list-look.keys": ["# open the lobby list"] + to_list,
    }


if __name__ == "__main__":
    main()
