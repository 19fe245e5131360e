"""The level browser screen of the menu canvas (LevelSelectMenu2), built by make_startup_assets.py
with its helpers: headings by mode, the switch between the player's own and subscribed levels,
the custom-folder line and field, a horizontal list of level entries (thumbnail above title, the
entry under the centre growing a little), and the play and back buttons."""


def level_select_menu(ids, h):
    me = ids.next()
    titles = {k: ids.next() for k in ("campaign", "multiplayer", "subscribed", "subscribedSub", "custom", "customSub", "prompt")}
    show_custom, show_subscribed, top, folder_text, field, field_text = (ids.next() for _ in range(6))
    view, content, content_rect, entry, entry_button, entry_graphic, label_obj, thumb, list_id = (ids.next() for _ in range(9))

    def heading(name, oid, term, english, pos, size=40, active=False):
        text_id = ids.next()
        return {"name": name, "id": oid, "active": active, "components": [
            h.rect((0.5, 1), (0.5, 1), pos=pos, size=(1000, 60)), h.label(text_id, text=english, size=size),
            {"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": text_id}}}]}

    custom_sub = heading("CustomSubtitle", titles["customSub"], "MENU.LEVELSELECT/Folder", "Folder:", (-300, -120), size=24)
    custom_sub["children"] = [
        {"name": "Folder", "components": [h.rect((1, 0.5), (1, 0.5), pos=(360, 0), size=(640, 40)),
                                           dict(h.label(folder_text, size=22, align="MiddleLeft"), id=folder_text)]},
        h.action_button("ChangeFolderButton", ids, "MENU.LEVELSELECT/ChangeFolder", "Change folder", me,
                        "LevelSelectMenu2", "CustomFolder", (900, 0))]
    custom_sub["children"][1]["components"][0] = h.rect(pos=(900, 0), size=(260, 50))

    folder_field = {"name": "FolderField", "id": field, "active": False, "components": [
        h.rect((0.5, 1), (0.5, 1), pos=(0, -120), size=(900, 50)), h.image((1, 1, 1, 0.9)),
        {"type": "engine::InputField", "id": ids.next(), "fields": {"textComponent": {"component": field_text}}}],
        "children": [{"name": "Text", "components": [h.rect((0, 0), (1, 1), size=(-20, 0)),
                                                       h.label(field_text, size=22, align="MiddleLeft", color=(0, 0, 0, 1), rich=False)]}]}

    top_panel = {"name": "TopPanel", "components": [
        h.rect((0.5, 1), (0.5, 1), pos=(0, -190), size=(900, 60)),
        {"type": "AutoNavigation", "id": top, "fields": {"direction": "Horizontal"}}],
        "children": [
            h.action_button("ShowCustomButton", ids, "MENU.LEVELSELECT/ShowMine", "Show my levels", me,
                            "LevelSelectMenu2", "ShowCustom", (0, 0), oid=show_custom, active=False),
            h.action_button("ShowSubscribedButton", ids, "MENU.LEVELSELECT/ShowSubscribed", "Show subscribed levels", me,
                            "LevelSelectMenu2", "ShowSubscribed", (0, 0), oid=show_subscribed, active=False)]}

    level_entry = {"name": "LevelEntry", "id": entry, "components": [
        h.rect(size=(256, 210)), h.image((1, 1, 1, 0.85), cid=entry_graphic),
        {"type": "MenuButton", "id": entry_button, "fields": {"targetGraphic": {"component": entry_graphic}, "listViewMode": True}},
        {"type": "engine::LayoutElement", "fields": {"minWidth": 256, "preferredWidth": 256}},
        {"type": "WorkshopMenuItem", "fields": {"label": {"object": label_obj}, "image": {"component": thumb},
                                                "highlightMode": "None"}}],
        "children": [
            {"name": "Thumbnail", "components": [h.rect((0.5, 1), (0.5, 1), pos=(0, -80), size=(240, 135)),
                                                  {"type": "engine::RawImage", "id": thumb, "fields": {"raycastTarget": False}}]},
            {"name": "Label", "id": label_obj, "components": [h.rect((0, 0), (1, 0), pos=(0, 30), size=(0, 50)),
                                                               h.label(None, size=26, color=(0, 0, 0, 1))]}]}

    level_list = {"name": "List", "id": view, "components": [
        h.rect(pos=(0, -10), size=(1100, 260)), h.image((0, 0, 0, 0.25)),
        {"type": "engine::RectMask2D"},
        {"type": "engine::ScrollRect", "fields": {"content": {"component": content_rect}, "horizontal": True,
                                                  "vertical": False, "movementType": "Elastic"}},
        {"type": "ListView", "id": list_id, "fields": {"itemTemplate": {"component": entry_button},
                                                       "itemContainer": {"object": content},
                                                       "centerItemSizeIncrease": True}}],
        "children": [
            {"name": "Content", "id": content, "components": [
                dict(h.rect((0, 0), (0, 1), size=(0, 0), pivot=(0, 0.5)), id=content_rect),
                {"type": "engine::HorizontalLayoutGroup", "fields": {
                    "spacing": 20, "childControlWidth": True, "childControlHeight": False, "childForceExpandWidth": False}},
                # The gap between entries keeps its size in millimetres on denser screens.
                {"type": "LayoutSpacingScale"},
                {"type": "engine::ContentSizeFitter", "fields": {"horizontalFit": "PreferredSize"}}]},
            level_entry]}

    fields = {"defaultElement": {"object": view}, "topPanel": {"component": top}, "list": {"component": list_id},
              "campaignTitle": {"object": titles["campaign"]}, "multiplayerTitle": {"object": titles["multiplayer"]},
              "subscribedTitle": {"object": titles["subscribed"]}, "subscribedSubtitle": {"object": titles["subscribedSub"]},
              "customTitle": {"object": titles["custom"]}, "customSubtitle": {"object": titles["customSub"]},
              "noSubscribedPrompt": {"object": titles["prompt"]}, "showCustomButton": {"object": show_custom},
              "showSubscribedButton": {"object": show_subscribed}, "customFolder": {"component": folder_text},
              "customFolderEditor": {"component": folder_field["components"][2]["id"]}}
    body = h.screen_base("LevelSelectMenu2", "LevelSelectMenu2", ids, fields, [
        heading("CampaignTitle", titles["campaign"], "MENU.LEVELSELECT/Campaign", "Select a level", (0, -60)),
        heading("MultiplayerTitle", titles["multiplayer"], "MENU.LEVELSELECT/Multiplayer", "Choose the lobby's level", (0, -60)),
        heading("SubscribedTitle", titles["subscribed"], "MENU.LEVELSELECT/Subscribed", "Subscribed levels", (0, -60)),
        heading("SubscribedSubtitle", titles["subscribedSub"], "MENU.LEVELSELECT/SubscribedHint",
                "Levels you subscribe to appear here.", (0, -120), size=24),
        heading("CustomTitle", titles["custom"], "MENU.LEVELSELECT/MyLevels", "My levels", (0, -60)),
        custom_sub, folder_field, top_panel,
        heading("NoLevelsPrompt", titles["prompt"], "MENU.LEVELSELECT/NoLevels", "No levels here yet.", (0, -380)),
        level_list,
        h.action_button("PlayButton", ids, "MENU.LEVELSELECT/Play", "Play", me, "LevelSelectMenu2", "PlayClick", (-230, -290)),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "LevelSelectMenu2", "BackClick", (230, -290))])
    body["id"] = me
    return body
