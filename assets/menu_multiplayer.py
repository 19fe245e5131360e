"""The multiplayer screens of the menu canvas, built by make_startup_assets.py with its helpers:
the multiplayer entry (host or join), the host's set-up (level, privacy drop-down, player limit,
level lock), the lobby screen over the lobby scene, the lobby's settings, the lobby list with its
entry template and button legend, and the invitation screen that finds and joins a private
lobby."""

PLAYER_COUNTS = [str(n) for n in range(2, 9)]
OFF_ON = ["Off", "On"]


def _button_id(body, cid):
    body["components"][2]["id"] = cid
    return body


def _title(h, ids, term, english, cid=None, anchors=((0.1, 0.8), (0.9, 0.92)), size=44):
    text_id = cid if cid is not None else ids.next()
    block = h.text_block("Title", text_id, anchors, size=size, text=english)
    if cid is None:
        block["components"].append({"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": text_id}}})
    return block


def _caption(h, ids, name, term, english, pos, size=28):
    text_id = ids.next()
    return {"name": name, "components": [
        h.rect(pos=pos, size=(360, 60)), h.label(text_id, text=english, size=size, align="MiddleRight"),
        {"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": text_id}}}]}


def _picker(h, ids, name, picker_type, options, pos, cid):
    body = h.picker(name, picker_type, ids, {"options": options})
    body["components"][0] = h.rect(pos=pos, size=(420, 70))
    body["components"][2]["id"] = cid
    return body


def _toggle(h, ids, name, pos, cid):
    on_id, off_id = ids.next(), ids.next()
    body = h.picker(name, "MenuToggle", ids, {"options": OFF_ON, "onToggle": {"component": on_id},
                                                "offToggle": {"component": off_id}})
    body["components"][0] = h.rect(pos=pos, size=(420, 70))
    body["components"][2]["id"] = cid
    body["children"] += [
        {"name": "On", "active": False, "components": [h.rect((1, 0.5), (1, 0.5), pos=(-90, 0), size=(60, 36)),
                                                       h.image((0.3, 0.8, 0.4, 1), cid=on_id)]},
        {"name": "Off", "components": [h.rect((1, 0.5), (1, 0.5), pos=(-90, 0), size=(60, 36)),
                                       h.image((0.5, 0.5, 0.5, 1), cid=off_id)]}]
    return body


def _picture(h, name, cid, pos, size):
    return {"name": name, "components": [h.rect(pos=pos, size=size), h.image((0, 0, 0, 0.35), raycast=False)],
            "children": [{"name": "Picture", "components": [
                h.rect((0, 0), (1, 1), size=(0, 0)), {"type": "engine::RawImage", "id": cid, "fields": {"raycastTarget": False}}]}]}


def multiplayer_menu(ids, h):
    me = ids.next()
    host = ids.next()
    pos = h.column(3, top=80)
    body = h.screen_base("MultiplayerMenu", "MultiplayerMenu", ids, {"defaultElement": {"object": host}}, [
        _title(h, ids, "MULTIPLAYER/MENU.Title", "Multiplayer"),
        h.action_button("HostButton", ids, "MULTIPLAYER/MENU.Host", "Host a game", me, "MultiplayerMenu", "HostClick", pos[0], oid=host),
        h.action_button("JoinButton", ids, "MULTIPLAYER/MENU.Join", "Join a game", me, "MultiplayerMenu", "JoinClick", pos[1]),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "MultiplayerMenu", "BackClick", pos[2])])
    body["id"] = me
    return body


def game_settings_menu(ids, h):
    me = ids.next()
    thumb, name, lock, dropdown, privacy_obj, privacy_btn = (ids.next() for _ in range(6))
    private_obj, private_btn, public_obj, public_btn = (ids.next() for _ in range(4))
    current_label, private_label, public_label, max_players, start = (ids.next() for _ in range(5))
    screen_type = "MultiplayerGameSettingsMenu"

    def privacy_choice(name_, oid, cid, label_id, term, english, method, pos):
        b = h.action_button(name_, ids, term, english, me, screen_type, method, pos, oid=oid)
        b["children"][0]["components"][1]["id"] = label_id
        b["children"][0]["components"][2]["fields"]["target"] = {"component": label_id}
        b["components"][0] = h.rect(pos=pos, size=(520, 64))
        return _button_id(b, cid)

    # The label of the privacy button copies the chosen choice's text: no term of its own.
    privacy = h.action_button("PrivacyButton", ids, "MULTIPLAYER/HOSTSETUP.Public", "Public: anyone may join", me,
                              screen_type, "TogglePrivacyDropdown", (140, -10), oid=privacy_obj)
    privacy["components"][0] = h.rect(pos=(140, -10), size=(520, 70))
    privacy["children"][0]["components"][1]["id"] = current_label
    del privacy["children"][0]["components"][2]
    _button_id(privacy, privacy_btn)
    drop = {"name": "PrivacyDropdown", "id": dropdown, "active": False, "components": [
        h.rect(pos=(140, -120), size=(540, 150)), h.image((0.1, 0.1, 0.12, 0.95))],
        "children": [
            privacy_choice("PrivateButton", private_obj, private_btn, private_label, "MULTIPLAYER/HOSTSETUP.Private",
                           "Private: invited friends only", "ClickPrivateButton", (0, 36)),
            privacy_choice("PublicButton", public_obj, public_btn, public_label, "MULTIPLAYER/HOSTSETUP.Public",
                           "Public: anyone may join", "ClickPublicButton", (0, -36))]}
    body = h.screen_base("MultiplayerGameSettingsMenu", screen_type, ids, {
        "defaultElement": {"object": start}, "levelThumbnail": {"component": thumb}, "levelName": {"component": name},
        "lockGameLevel": {"component": lock}, "privacyDropdownList": {"object": dropdown},
        "gamePrivacyButton": {"component": privacy_btn}, "privateButton": {"component": private_btn},
        "publicButton": {"component": public_btn}, "currentPrivacyLabel": {"component": current_label},
        "privateButtonLabel": {"component": private_label}, "publicButtonLabel": {"component": public_label},
        "maxPlayersSelector": {"component": max_players}}, [
        _title(h, ids, "MULTIPLAYER/HOSTSETUP.Title", "Host a game"),
        _picture(h, "LevelThumbnail", thumb, (-300, 150), (320, 180)),
        {"name": "LevelName", "components": [h.rect(pos=(-300, 30), size=(420, 50)), h.label(name, size=30)]},
        dict(h.action_button("SelectLevelButton", ids, "MULTIPLAYER/HOSTSETUP.Level", "Choose level", me, screen_type,
                             "SelectLevelClick", (200, 150)), ),
        _caption(h, ids, "PrivacyCaption", "MULTIPLAYER/HOSTSETUP.Privacy", "Lobby", (-340, -10)),
        privacy,
        _caption(h, ids, "MaxPlayersCaption", "MULTIPLAYER/HOSTSETUP.MaxPlayers", "Players", (-340, -100)),
        _picker(h, ids, "MaxPlayers", "MenuSelector", PLAYER_COUNTS, (90, -100), max_players),
        _caption(h, ids, "LockLevelCaption", "MULTIPLAYER/LOBBYSETTINGS.LockLevel", "Lock level", (-340, -190)),
        _toggle(h, ids, "LockLevel", (90, -190), lock),
        h.action_button("StartButton", ids, "MULTIPLAYER/HOSTSETUP.Start", "Open lobby", me, screen_type, "StartLobby", (-230, -290), oid=start),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, screen_type, "BackClick", (230, -290)),
        # Drawn last: the open drop-down lies over the rows below it.
        drop])
    body["id"] = me
    return body


# The lobby's button column: its width, each button's height on a phone and on a tablet, and the
# gap between them (authored at 160 dots per inch).
COLUMN_WIDTH = 360
BUTTON_HEIGHT = (64, 80)
BUTTON_GAP = 8


def lobby_menu(ids, h):
    me = ids.next()
    thumb, name, title, settings_text = (ids.next() for _ in range(4))
    objs = {k: ids.next() for k in ("start", "select", "other", "settings", "invite", "leave", "hide")}
    comps = {k: ids.next() for k in objs}
    screen_type = "MultiplayerLobbyMenu"

    def button(key, name_, term, english, method, pos, size=(360, 64), font=30):
        b = h.action_button(name_, ids, term, english, me, screen_type, method, pos, oid=objs[key])
        b["components"][0] = h.rect(pos=pos, size=size)
        b["children"][0]["components"][1]["fields"]["fontSize"] = font
        return _button_id(b, comps[key])

    def scaled(body, height=BUTTON_HEIGHT):
        """The body sized by the device through its layout element: taller on a tablet."""
        body["components"].insert(1, {"type": "engine::LayoutElement", "fields": {"minHeight": height[0]}})
        body["components"].insert(2, {"type": "MobileButtonScale", "fields": {
            "mobileHeight": height[0], "tabletHeight": height[1]}})
        return body

    def button_column(column, row):
        """The lobby's buttons laid out by the device: a column of full-width buttons and, under
        them, a row of two halves. It hangs from the start button's top edge and grows down with
        the buttons' heights; its gaps keep their size in millimetres on denser screens."""
        line = scaled({"name": "BottomRow", "components": [
            h.rect(size=(COLUMN_WIDTH, BUTTON_HEIGHT[0])),
            {"type": "engine::HorizontalLayoutGroup", "fields": {
                "spacing": BUTTON_GAP, "childControlWidth": True, "childControlHeight": True,
                "childForceExpandWidth": True, "childForceExpandHeight": True}},
            {"type": "LayoutSpacingScale"}],
            "children": row})
        return {"name": "Buttons", "components": [
            h.rect(pos=(0, BUTTON_HEIGHT[0] / 2), size=(COLUMN_WIDTH, 0), pivot=(0.5, 1)),
            {"type": "engine::VerticalLayoutGroup", "fields": {
                "spacing": BUTTON_GAP, "childControlWidth": True, "childControlHeight": True,
                "childForceExpandWidth": True, "childForceExpandHeight": False}},
            {"type": "LayoutSpacingScale"},
            {"type": "engine::ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}],
            "children": [scaled(b) for b in column] + [line]}

    # The panel sits on the left, so the lobby scene stays in view on the right.
    panel = {"name": "Panel", "components": [h.rect((0, 0), (0.45, 1), size=(0, 0)), h.image((0.05, 0.05, 0.08, 0.7), raycast=False)],
             "children": [
                 {"name": "Title", "components": [h.rect((0, 1), (1, 1), pos=(0, -60), size=(-40, 70)), h.label(title, size=40)]},
                 _picture(h, "LevelThumbnail", thumb, (-40, 172), (320, 180)),
                 # The level's thumbnail is itself the second way to the level choice.
                 dict(button("other", "OtherSelectLevelButton", "MULTIPLAYER/LOBBY.SelectLevel", "Choose level", "SelectLevelClick",
                             (210, 172), size=(120, 180))),
                 {"name": "LevelName", "components": [h.rect(pos=(0, 58), size=(480, 40)), h.label(name, size=30)]},
                 {"name": "SettingsText", "components": [h.rect(pos=(0, 42), size=(480, 26)), h.label(settings_text, size=20)]},
                 button_column(
                     [button("start", "StartButton", "MULTIPLAYER/LOBBY.Start", "Start game", "StartGameClick", (0, 0)),
                      button("select", "SelectLevelButton", "MULTIPLAYER/LOBBY.SelectLevel", "Choose level", "SelectLevelClick", (0, -72)),
                      button("settings", "SettingsButton", "MULTIPLAYER/LOBBY.Settings", "Settings", "SettingsClick", (0, -144)),
                      button("invite", "InviteButton", "MULTIPLAYER/LOBBY.Invite", "Invite friends", "InviteClick", (0, -216))],
                     [button("hide", "HideButton", "MULTIPLAYER/LOBBY.Hide", "Walk around", "HideUIClick", (-92, -288), size=(176, 64), font=24),
                      button("leave", "LeaveButton", "MULTIPLAYER/LOBBY.Leave", "Leave lobby", "LeaveClick", (92, -288), size=(176, 64), font=24)])]}
    # The other level button shows the level's picture through it: a clear button over the frame.
    other = panel["children"][2]
    other["components"][0] = h.rect(pos=(-40, 172), size=(320, 180))
    other["components"][1] = h.image((1, 1, 1, 0.0), cid=other["components"][2]["fields"]["targetGraphic"]["component"])
    other["children"][0]["components"][1]["fields"]["text"] = ""
    del other["children"][0]["components"][2]
    body = h.screen_base("MultiplayerLobbyMenu", screen_type, ids, {
        "defaultElement": {"object": objs["start"]}, "levelThumbnail": {"component": thumb}, "levelName": {"component": name},
        "titleText": {"component": title}, "settingsText": {"component": settings_text},
        "startGameButton": {"component": comps["start"]}, "selectLevelButton": {"component": comps["select"]},
        "otherSelectLevelButton": {"component": comps["other"]}, "settingsButton": {"component": comps["settings"]},
        "inviteButton": {"component": comps["invite"]}, "leaveButton": {"component": comps["leave"]}}, [panel])
    body["id"] = me
    return body


def lobby_settings_menu(ids, h):
    me = ids.next()
    max_players, invite_only, join_progress, lock, back = (ids.next() for _ in range(5))
    screen_type = "MultiplayerLobbySettingsMenu"
    body = h.screen_base("MultiplayerLobbySettingsMenu", screen_type, ids, {
        "defaultElement": {"object": back}, "maxPlayersSelector": {"component": max_players},
        "inviteOnlySelector": {"component": invite_only}, "joingInProgressSelector": {"component": join_progress},
        "levelProgressSelector": {"component": lock}}, [
        _title(h, ids, "MULTIPLAYER/LOBBYSETTINGS.Title", "Lobby settings"),
        _caption(h, ids, "MaxPlayersCaption", "MULTIPLAYER/HOSTSETUP.MaxPlayers", "Players", (-250, 130)),
        _picker(h, ids, "MaxPlayers", "MenuSelector", PLAYER_COUNTS, (180, 130), max_players),
        _toggle(h, ids, "InviteOnly", (180, 40), invite_only),
        _caption(h, ids, "JoinInProgressCaption", "MULTIPLAYER/LOBBYSETTINGS.GameInProgress", "Join game in progress", (-250, -50)),
        _toggle(h, ids, "JoinInProgress", (180, -50), join_progress),
        _caption(h, ids, "LockLevelCaption", "MULTIPLAYER/LOBBYSETTINGS.LockLevel", "Lock level", (-250, -140)),
        _toggle(h, ids, "LockLevel", (180, -140), lock),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, screen_type, "BackClick", (0, -260), oid=back)])
    body["id"] = me
    return body


def lobby_list_menu(ids, h):
    me = ids.next()
    title, empty, view, content, content_rect, entry_button, entry_graphic, list_id, legend = (ids.next() for _ in range(9))
    host_label, players_label, level_label, level_thumb = (ids.next() for _ in range(4))
    join_obj, friend_obj, refresh_text, join_text, friend_text = (ids.next() for _ in range(5))
    screen_type = "MultiplayerSelectLobbyMenu"
    entry = {"name": "LobbyEntry", "components": [
        h.rect(size=(900, 96)), h.image((1, 1, 1, 0.85), cid=entry_graphic),
        {"type": "MenuButton", "id": entry_button, "fields": {"targetGraphic": {"component": entry_graphic}, "listViewMode": True}},
        {"type": "engine::LayoutElement", "fields": {"minHeight": 96, "preferredHeight": 96}},
        {"type": "MultiplayerSelectLobbyMenuItem", "fields": {
            "label": {"component": host_label}, "labelPlayers": {"component": players_label},
            "levelName": {"component": level_label}, "levelThumbnail": {"component": level_thumb},
            "highlightMode": "None", "normalColor": [1, 1, 1, 0.85], "highlightColor": [1, 0.85, 0.4, 1]}}],
        "children": [
            {"name": "Thumbnail", "components": [h.rect((0, 0.5), (0, 0.5), pos=(80, 0), size=(144, 81)),
                                                  {"type": "engine::RawImage", "id": level_thumb, "fields": {"raycastTarget": False}}]},
            {"name": "HostName", "components": [h.rect((0, 0.5), (0, 0.5), pos=(390, 14), size=(440, 44)),
                                                 h.label(host_label, size=30, align="MiddleLeft", color=(0, 0, 0, 1), rich=False)]},
            {"name": "LevelName", "components": [h.rect((0, 0.5), (0, 0.5), pos=(390, -24), size=(440, 32)),
                                                  h.label(level_label, size=22, align="MiddleLeft", color=(0.2, 0.2, 0.2, 1))]},
            {"name": "Players", "components": [h.rect((1, 0.5), (1, 0.5), pos=(-80, 0), size=(140, 60)),
                                                h.label(players_label, size=32, color=(0, 0, 0, 1), rich=False)]}]}
    lobby_list = {"name": "List", "id": view, "components": [
        h.rect(pos=(0, 5), size=(940, 400)), h.image((0, 0, 0, 0.3)),
        {"type": "engine::RectMask2D"},
        {"type": "engine::ScrollRect", "fields": {"content": {"component": content_rect}, "horizontal": False,
                                                  "vertical": True, "movementType": "Elastic"}},
        {"type": "ListView", "id": list_id, "fields": {"itemTemplate": {"component": entry_button},
                                                       "itemContainer": {"object": content}, "scrollToFocused": False}}],
        "children": [
            {"name": "Content", "id": content, "components": [
                dict(h.rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1)), id=content_rect),
                {"type": "engine::VerticalLayoutGroup", "fields": {
                    "spacing": 10, "childControlWidth": True, "childControlHeight": True, "childForceExpandHeight": False}},
                {"type": "LayoutSpacingScale"},
                {"type": "engine::ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}]},
            entry]}

    # The glyphs name the keys of the input mode in use (LobbySelectMenuOptions writes them):
    # wide enough for a key's name, as "Enter" or "Dbl-click".
    def legend_entry(name_, oid, glyph_id, glyph, text_id, term, english, x, active=True):
        return {"name": name_, "id": oid, "active": active, "components": [h.rect(pos=(x, 0), size=(280, 44))], "children": [
            {"name": "Glyph", "components": [h.rect((0, 0.5), (0, 0.5), pos=(55, 0), size=(110, 44)),
                                              h.label(glyph_id, text=glyph, size=22, color=(1, 0.85, 0.4, 1))]},
            {"name": "Text", "components": [h.rect((0, 0), (1, 1), pos=(58, 0), size=(-116, 0)),
                                             h.label(text_id, text=english, size=24, align="MiddleLeft"),
                                             {"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": text_id}}}]}]}

    join_glyph, refresh_glyph, friend_glyph = ids.next(), ids.next(), ids.next()
    legend_bar = {"name": "Legend", "components": [
        h.rect((0.5, 0), (0.5, 0), pos=(0, 132), size=(900, 44)),
        {"type": "LobbySelectMenuOptions", "id": legend, "fields": {
            "JoinGame": {"object": join_obj}, "FriendGame": {"object": friend_obj},
            "RefreshGlyph": {"component": refresh_glyph}, "JoinGameGlyph": {"component": join_glyph},
            "FriendGlyph": {"component": friend_glyph},
            "RefreshText": {"component": refresh_text}, "JoinGameText": {"component": join_text},
            "FriendText": {"component": friend_text}}}],
        "children": [
            legend_entry("Join", join_obj, join_glyph, "Enter", join_text, "MULTIPLAYER/JOIN.Join", "Join", -300, active=False),
            legend_entry("Refresh", ids.next(), refresh_glyph, "Y", refresh_text, "MULTIPLAYER/JOIN.Refresh", "Refresh", 0),
            legend_entry("Friends", friend_obj, friend_glyph, "F", friend_text, "MENU/PLAYERS/FRIENDS", "Friends", 300)]}
    body = h.screen_base("MultiplayerSelectLobbyMenu", screen_type, ids, {
        "defaultElement": {"object": view}, "titleText": {"component": title}, "noLobbiesMessage": {"component": empty},
        "list": {"component": list_id}, "lobbySelectMenuOptions": {"component": legend}}, [
        _title(h, ids, None, "Join a game", cid=title),
        lobby_list,
        {"name": "NoLobbies", "active": False, "components": [h.rect(pos=(0, 0), size=(900, 80)), h.label(empty, size=30)]},
        legend_bar,
        h.action_button("JoinButton", ids, "MULTIPLAYER/JOIN.Join", "Join", me, screen_type, "JoinClick", (-230, -300)),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, screen_type, "BackClick", (230, -300))])
    body["id"] = me
    return body


def join_private_menu(ids, h):
    me = ids.next()
    start_text, fail_text, ret_obj, ret_btn = (ids.next() for _ in range(4))
    screen_type = "MultiplayerJoinPrivateLobby"

    def text(name_, cid, term, english, active):
        block = h.text_block(name_, cid, ((0.15, 0.45), (0.85, 0.65)), size=32, text=english)
        block["components"].append({"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": cid}}})
        block["active"] = active
        return block
    ret = _button_id(h.action_button("ReturnButton", ids, "MULTIPLAYER/JOINPRIVATE.Return", "Back to the main menu", me,
                                     screen_type, "ReturnButtonClick", (0, -160), oid=ret_obj, active=False), ret_btn)
    ret["components"][0] = h.rect(pos=(0, -160), size=(520, 80))
    body = h.screen_base("MultiplayerJoinPrivateLobby", screen_type, ids, {
        "descriptionStartText": {"component": start_text}, "descriptionFailText": {"component": fail_text},
        "returnButton": {"component": ret_btn}}, [
        _title(h, ids, "MULTIPLAYER/JOIN.Title", "Join a friend"),
        text("Searching", start_text, "MULTIPLAYER/JOINPRIVATE.Searching", "Looking for your friend's game...", True),
        text("Failed", fail_text, "MULTIPLAYER/JOINPRIVATE.Failed",
             "The game could not be found. It may have ended, or the invitation is out of date.", False),
        ret])
    body["id"] = me
    return body


def multiplayer_screens(ids, h):
    return [multiplayer_menu(ids, h), game_settings_menu(ids, h), lobby_menu(ids, h), lobby_settings_menu(ids, h),
            lobby_list_menu(ids, h), join_private_menu(ids, h)]
