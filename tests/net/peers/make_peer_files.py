#!/usr/bin/env python3
"""Writes the peer harness's scripts and expected dumps (tests/net/peers).

Each expected file holds the session part of one process's dump: its "app" line, one "player"
line per player (user id, and whether it is that device's own) and the dialogs it showed, in
order (hiding a progress dialog is left out: the error screens do it too). A file may give several endings, each after a line "--- or ---" (which of two peers
notices a loss first is a race). The input each player carries is checked by the test itself.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

HOST = "hostu"
CLIENTS = ["c1", "c2", "c3"]

HOSTING = ["dialog ShowHostServerProgress", "dialog ShowLoadLevelProgress(57005)"]
JOINING = ["dialog ShowJoinGameProgress(false)"]
JOINED = JOINING
OR = "--- or ---"


def players(me, everyone):
    return ["player %s %s" % (u, "local" if u == me else "remote") for u in sorted(everyone)]


def write(name, lines):
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    everyone = [HOST] + CLIENTS
    # Three clients join a lobby for four; the fourth is told the lobby is full.
    write("full-host.expected", ["app ServerLobby"] + players(HOST, everyone) + HOSTING)
    for c in CLIENTS:
        write("full-%s.expected" % c, ["app ClientLobby"] + players(c, everyone) + JOINED)
    write("full-c4.expected", ["app Menu"] + players("c4", ["c4"]) + JOINING + ["dialog ConnectionFailed(LobbyFull)"])
    # The lobby service goes away under a host and its client: both end in the menu with the
    # network-services dialog (the client may first see its host go).
    lost = "dialog NetworkingConnectionLost(false)"
    write("lobbygone-host.expected", ["app Menu"] + players(HOST, [HOST]) + HOSTING + [lost])
    client = ["app Menu"] + players("c1", ["c1"]) + JOINED
    write("lobbygone-c1.expected", client + [lost, OR] + client + ["dialog ConnectionLost(false)"])
    # The host goes away: its client shows the connection-lost dialog.
    write("hostgone-c1.expected", ["app Menu"] + players("c1", ["c1"]) + JOINED + ["dialog ConnectionLost(false)"])
    # A client holds the stick forward (W) from its 30th frame to the end.
    write("walk.keys", ["# walk forward until the end of the run", "30 down W"])
    # A client walks from its 30th frame to its 150th, then lets its figure come to rest.
    write("walkstop.keys", ["# walk forward for two seconds, then stand", "30 down W", "150 up W"])
    # In "Push": the figure sidesteps to the door (whenever it is up after its spawn, it goes
    # until the door stops it), takes the lever beside the door with its left hand, lets the
    # door go and walks back, pulling the lever over; the run ends once the door had time to
    # open. Offline and as a joined client alike.
    write("pulllever.keys", ["# sidestep to the door, take the lever, pull it over, then end",
                             "0 down D", "1270 down Left Mouse Button", "1300 up D", "1300 down S", "1800 quit"])
    # In "Push", the host's own figure: walks away from the path to the side wall and stays.
    write("clearpath.keys", ["# walk off the path to the side wall", "0 down W"])


if __name__ == "__main__":
    main()
