"""The session's player list, its player-action legend and the name tag over a player's figure,
built by make_startup_assets.py (the list and legend inside the networked pause screen, and the
slot template templates/PlayerSlot.json) and by make_player_assets.py (the tag in the player
template). `h` is make_startup_assets' module, for its widget helpers.

The list is a grid of up to eight slots, four to a column; each slot is a button with the
player's name and, on the host, a kick button. Names come from other devices, so every label
that shows one has rich text off."""

SLOT_SIZE = (360, 56)
SLOT_SPACING = (16, 10)
ROWS = 4
# Slots are dark, so a name is light grey at rest and white under the focus: both stand out from
# the slot by well over the 4.5:1 contrast that small text needs (about 7:1 and 10:1).
SLOT_COLOUR = (0.2, 0.24, 0.42, 1)
NAME_COLOUR = (0.85, 0.85, 0.85, 1)


def player_slot(h):
    """templates/PlayerSlot.json: one slot of a player list."""
    ids = h.Ids()
    me, status, text_id, graphic, kick, kick_graphic, kick_label = (ids.next() for _ in range(7))
    return {"name": "PlayerSlot", "id": me, "components": [
        h.rect(size=SLOT_SIZE), h.image(SLOT_COLOUR, cid=graphic),
        {"type": "engine::Button", "fields": {"targetGraphic": {"component": graphic}}},
        {"type": "UpdatePlayerStatus", "id": status, "fields": {
            "PlayerSlotText": {"component": text_id}, "KickButton": {"component": kick}}}],
        "children": [
            {"name": "Name", "components": [
                h.rect((0, 0), (1, 1), pos=(-50, 0), size=(-120, 0)),
                h.label(text_id, size=26, align="MiddleLeft", color=NAME_COLOUR, rich=False)]},
            {"name": "KickButton", "active": False, "components": [
                h.rect((1, 0.5), (1, 0.5), pos=(-54, 0), size=(96, 40)), h.image((0.85, 0.3, 0.25, 1), cid=kick_graphic),
                {"type": "MenuButton", "id": kick, "fields": {
                    "targetGraphic": {"component": kick_graphic},
                    "onClicked": [{"target": {"object": me}, "component": "UpdatePlayerStatus", "method": "KickUser"}]}}],
             "children": [{"name": "Label", "components": [
                 h.rect((0, 0), (1, 1), size=(0, 0)), h.label(kick_label, text="Kick", size=20, color=(1, 1, 1, 1)),
                 {"type": "LocalizeOnAwake", "fields": {"term": "MULTIPLAYER/VOICECHAT/KICK", "target": {"component": kick_label}}}]}]}]}


def player_list(ids, h, pos=(0, 0), dark=True):
    """A player-list panel: eight slots on a grid of columns of four, navigated in groups of four."""
    width = 2 * SLOT_SIZE[0] + SLOT_SPACING[0]
    height = ROWS * SLOT_SIZE[1] + (ROWS - 1) * SLOT_SPACING[1]
    return {"name": "PlayerList", "components": [
        h.rect(pos=pos, size=(width, height)),
        {"type": "engine::GridLayoutGroup", "fields": {
            "cellSize": list(SLOT_SIZE), "spacing": list(SLOT_SPACING), "startAxis": "Vertical",
            "constraint": "FixedRowCount", "constraintCount": ROWS}},
        {"type": "AutoNavigation", "fields": {"direction": "Vertical"}},
        {"type": "PopulatePlayer", "fields": {"MaxPlayerCount": 8, "m_PlayerSlotButton": "PlayerSlot", "m_DarkBackground": dark}}]}


def player_legend(ids, h, pos=(0, 0)):
    """The legend of the focused player's actions: mute, view profile, kick (one row)."""
    me = ids.next()
    fields = {}
    entries = []
    for i, (key, english) in enumerate((("MutePlayer", "Mute"), ("ViewProfile", "View profile"), ("KickPlayer", "Kick player"))):
        entry, glyph, text = ids.next(), ids.next(), ids.next()
        fields[key] = {"object": entry}
        fields[key + "Glyph"] = {"component": glyph}
        fields[key + "Text"] = {"component": text}
        # This game has no voice chat and no profile screen: mute and view profile would do
        # nothing, so they are not shown (the chat's "/mute" mutes a player's lines).
        entries.append({"name": key, "id": entry, "active": key == "KickPlayer", "components": [h.rect(pos=(-260 + i * 260, 0), size=(250, 40))], "children": [
            {"name": "Glyph", "components": [h.rect((0, 0), (0, 1), pos=(20, 0), size=(40, 0)), h.label(glyph, size=24, rich=False)]},
            {"name": "Label", "components": [h.rect((0, 0), (1, 1), pos=(20, 0), size=(-40, 0)),
                                             h.label(text, text=english, size=24, align="MiddleLeft", rich=False)]}]})
    legend = ids.next()
    second = ids.next()
    entries[2]["children"].append({"name": "Label2", "components": [
        h.rect((0, 0), (1, 1), pos=(20, 0), size=(-40, 0)), h.label(second, size=24, align="MiddleLeft", rich=False)]})
    fields["KickPlayerText2"] = {"component": second}
    return {"name": "PlayerActions", "id": me, "components": [
        h.rect(pos=pos, size=(780, 40)), {"type": "MultiplayerMenuOptions", "id": legend, "fields": fields}],
        "children": entries}


def multiplayer_pause_menu(ids, h):
    """The networked pause screen: resume, last checkpoint, restart level and invite (the host's;
    a spacer holds the restart's place on a client) and exit on the left, the players and their
    legend."""
    me = ids.next()
    resume, exit_ = ids.next(), ids.next()
    # The buttons added later take ids of their own range, so the rest of the canvas keeps its ids.
    more = h.Ids(20000)
    checkpoint, restart, spacer, invite = (more.next() for _ in range(4))
    exit_button = h.action_button("ExitButton", ids, "MENU/PAUSE/EXIT TO MAIN MENU", "Exit to main menu", me,
                                  "MultiplayerPauseMenu", "ExitClick", (-420, -240), oid=exit_)
    exit_label = exit_button["children"][0]["components"][1]
    exit_label["id"] = ids.next()
    # The screen writes this label itself (host or client), so it is not localised on build.
    exit_button["children"][0]["components"].pop()
    heading = ids.next()
    legend = player_legend(ids, h, pos=(200, -190))
    body = h.screen_base("MultiplayerPauseMenu", "MultiplayerPauseMenu", ids, {
        "defaultElement": {"object": resume}, "ExitText": {"component": exit_label["id"]},
        "m_MenuOptions": {"component": legend["components"][1]["id"]},
        "checkpointButton": {"object": checkpoint}, "restartButton": {"object": restart},
        "spacerButton": {"object": spacer}, "inviteButton": {"object": invite}}, [
        h.action_button("ResumeButton", ids, "MENU/PAUSE/RESUME", "Resume", me, "MultiplayerPauseMenu", "ResumeClick",
                        (-420, 160), oid=resume),
        h.action_button("CheckpointButton", more, "MENU/PAUSE/RESTARTCHECKPOINT", "Restart checkpoint", me,
                        "MultiplayerPauseMenu", "LoadClick", (-420, 60), oid=checkpoint),
        h.action_button("RestartButton", more, "MENU/PAUSE/RESTARTLEVEL", "Restart level", me, "MultiplayerPauseMenu",
                        "RestartClick", (-420, -40), oid=restart),
        {"name": "Spacer", "id": spacer, "active": False, "components": [h.rect(pos=(-420, -40), size=(420, 80))]},
        h.action_button("InviteButton", more, "MULTIPLAYER/LOBBY.Invite", "Invite friends", me, "MultiplayerPauseMenu",
                        "InviteClick", (-420, -140), oid=invite),
        exit_button,
        {"name": "PlayersHeading", "components": [
            h.rect(pos=(200, 200), size=(736, 50)), h.label(heading, text="Players", size=32),
            {"type": "LocalizeOnAwake", "fields": {"term": "MULTIPLAYER/LOBBYINFO.Players", "target": {"component": heading}}}]},
        player_list(ids, h, pos=(200, 20)),
        legend])
    body["id"] = me
    return body


def name_tag(ids):
    """The tag over a player's figure: a world-space panel (one canvas unit = one metre before the
    tag's own distance scaling) with a speaker icon and the name, hidden until the player talks."""
    tag, panel, bg, icon, text = (ids.next() for _ in range(5))

    def rect(pos=(0, 0), size=(1, 1)):
        return {"type": "engine::RectTransform", "fields": {
            "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": list(pos), "sizeDelta": list(size),
            "pivot": [0.5, 0.5]}}
    return {"name": "NameTag", "id": tag, "components": [
        {"type": "OverheadNameTag", "fields": {
            "textMesh": {"component": text}, "Child": {"object": panel}, "SpeakerSprite": {"component": icon},
            "childBackground": {"component": bg}, "SpeakerSize": 0.3, "sizeAddition": 0.2}}],
        "children": [
            {"name": "Panel", "id": panel, "active": False, "components": [
                rect(size=(2, 0.5)), {"type": "engine::Canvas", "fields": {"renderMode": "WorldSpace"}}],
             "children": [
                 {"name": "Background", "components": [rect(size=(1, 0.5)),
                                                       {"type": "engine::Image", "id": bg,
                                                        "fields": {"color": [0, 0, 0, 0.6], "raycastTarget": False}}]},
                 {"name": "Speaker", "components": [rect(pos=(-0.6, 0), size=(0.3, 0.3)),
                                                    {"type": "engine::Image", "id": icon,
                                                     "fields": {"color": [1, 1, 1, 1], "raycastTarget": False}}]},
                 {"name": "Name", "scale": [0.01, 0.01, 0.01], "components": [
                     rect(pos=(0.15, 0), size=(400, 40)),
                     {"type": "engine::Text", "id": text, "fields": {
                         "text": "", "fontSize": 28, "alignment": "MiddleCenter", "color": [1, 1, 1, 1],
                         "richText": False, "horizontalOverflow": "Overflow", "raycastTarget": False}}]}]}]}
