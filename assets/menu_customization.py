"""The customisation screens of the menu canvas, built by make_startup_assets.py with its helpers:
the root (edit, save, load, back), the edit screen (whole model, head, upper and lower body; the
paint button is kept hidden), the model list, the preset list with its buttons, and the delete
confirmation. Their button groups sit at the screen's sides, so that the camera ignores drags
that begin over them and the figure in the middle stays free to turn."""

# (term, English) of every caption these screens show; make_table.py lists them too.
TERMS = [
    ("CUSTOMIZATION/Title", "Customise your Floppet"),
    ("CUSTOMIZATION/Edit", "Edit"),
    ("CUSTOMIZATION/Save", "Save preset"),
    ("CUSTOMIZATION/Load", "Load preset"),
    ("CUSTOMIZATION/EditTitle", "What do you want to change?"),
    ("CUSTOMIZATION/Model", "Model"),
    ("CUSTOMIZATION/Head", "Head"),
    ("CUSTOMIZATION/Upper", "Upper body"),
    ("CUSTOMIZATION/Lower", "Lower body"),
    ("CUSTOMIZATION/Paint", "Paint"),
    ("CUSTOMIZATION/ModelTitle", "Choose a model"),
    ("CUSTOMIZATION/HeadTitle", "Choose a head"),
    ("CUSTOMIZATION/UpperTitle", "Choose an upper body"),
    ("CUSTOMIZATION/LowerTitle", "Choose a lower body"),
    ("CUSTOMIZATION/Apply", "Apply"),
    ("CUSTOMIZATION/LoadTitle", "My presets"),
    ("CUSTOMIZATION/LoadSubscribedTitle", "Subscribed presets"),
    ("CUSTOMIZATION/SaveTitle", "Save into a preset"),
    ("CUSTOMIZATION/LoadButton", "Load"),
    ("CUSTOMIZATION/LoadEmpty", "Default look"),
    ("CUSTOMIZATION/SaveButton", "Save"),
    ("CUSTOMIZATION/Delete", "Delete"),
    ("CUSTOMIZATION/ShowMine", "Show my presets"),
    ("CUSTOMIZATION/NewSlot", "New preset"),
    ("CUSTOMIZATION/NoPresets", "No presets yet."),
    ("CUSTOMIZATION/NoSubscriptions", "No subscribed presets yet."),
    ("CUSTOMIZATION/TooManyPresets", "Too many presets! Delete one or save over one."),
    ("CUSTOMIZATION/DeleteTitle", "Delete this preset?"),
]


def _heading(h, ids, name, term, english, pos, oid=None, active=True, size=40):
    text_id = ids.next()
    body = {"name": name, "components": [
        h.rect((0.5, 1), (0.5, 1), pos=pos, size=(1000, 60)), h.label(text_id, text=english, size=size),
        {"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": text_id}}}]}
    if oid is not None:
        body["id"] = oid
    if not active:
        body["active"] = False
    return body


def _side_group(h, name, oid, children, left=True):
    """A column of buttons at the left or right side of the screen; its rectangle is the one the
    camera ignores."""
    anchor = (0, 0.5) if left else (1, 0.5)
    return {"name": name, "id": oid, "components": [
        h.rect(anchor, anchor, pos=(260 if left else -260, 0), size=(460, 640)), h.image((0, 0, 0, 0.2))],
        "children": children}


def _column(n, top=200, step=-100):
    return [(0, top + i * step) for i in range(n)]


def root_menu(ids, h):
    me, group_obj, group, edit = ids.next(), ids.next(), ids.next(), ids.next()
    pos = _column(4)
    buttons = [
        h.action_button("EditButton", ids, "CUSTOMIZATION/Edit", "Edit", me, "CustomizationRootMenuMobile", "EditClick", pos[0], oid=edit),
        h.action_button("SaveButton", ids, "CUSTOMIZATION/Save", "Save preset", me, "CustomizationRootMenuMobile", "SaveClick", pos[1]),
        h.action_button("LoadButton", ids, "CUSTOMIZATION/Load", "Load preset", me, "CustomizationRootMenuMobile", "LoadClick", pos[2]),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "CustomizationRootMenuMobile", "BackClick", pos[3])]
    side = _side_group(h, "MenuButtons", group_obj, buttons)
    side["components"].append({"type": "ButtonGroup", "id": group})
    body = h.screen_base("CustomizationRootMenuMobile", "CustomizationRootMenuMobile", ids,
                         {"defaultElement": {"object": edit}, "menuButtons": {"component": group}},
                         [_heading(h, ids, "Title", "CUSTOMIZATION/Title", "Customise your Floppet", (0, -60)), side])
    body["id"] = me
    return body


def edit_menu(ids, h):
    me, group = ids.next(), ids.next()
    model, head, upper, lower, paint = (ids.next() for _ in range(5))
    pos = _column(6, top=250)
    kind = "CustomizationEditMenu"
    buttons = [
        h.action_button("ModelButton", ids, "CUSTOMIZATION/Model", "Model", me, kind, "ModelClick", pos[0], oid=model),
        h.action_button("HeadButton", ids, "CUSTOMIZATION/Head", "Head", me, kind, "HeadClick", pos[1], oid=head),
        h.action_button("UpperBodyButton", ids, "CUSTOMIZATION/Upper", "Upper body", me, kind, "UpperClick", pos[2], oid=upper),
        h.action_button("LowerBodyButton", ids, "CUSTOMIZATION/Lower", "Lower body", me, kind, "LowerClick", pos[3], oid=lower),
        h.action_button("PaintButton", ids, "CUSTOMIZATION/Paint", "Paint", me, kind, None, pos[4], oid=paint, active=False),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, kind, "BackClick", pos[5])]
    body = h.screen_base(kind, kind, ids, {
        "defaultElement": {"object": model}, "buttonGroup": {"object": group}, "modelButton": {"object": model},
        "headButton": {"object": head}, "upperBodyButton": {"object": upper}, "lowerBodyButton": {"object": lower},
        "paintButton": {"object": paint}},
        [_heading(h, ids, "Title", "CUSTOMIZATION/EditTitle", "What do you want to change?", (0, -60)),
         _side_group(h, "Buttons", group, buttons)])
    body["id"] = me
    return body


def _list(h, ids, entry, item_type, item_fields, size=(440, 560), pos=(-260, 0)):
    """A vertical list at the right side, its entries made from `entry`."""
    view, content, content_rect, list_id = (ids.next() for _ in range(4))
    body = {"name": "List", "id": view, "components": [
        h.rect((1, 0.5), (1, 0.5), pos=pos, size=size), h.image((0, 0, 0, 0.25)),
        {"type": "engine::RectMask2D"},
        {"type": "engine::ScrollRect", "fields": {"content": {"component": content_rect}, "horizontal": False,
                                                  "vertical": True, "movementType": "Elastic"}},
        {"type": "ListView", "id": list_id, "fields": {"itemTemplate": {"component": entry["button"]},
                                                       "itemContainer": {"object": content}}}],
        "children": [
            {"name": "Content", "id": content, "components": [
                dict(h.rect((0, 1), (1, 1), size=(0, 0), pivot=(0.5, 1)), id=content_rect),
                {"type": "engine::VerticalLayoutGroup", "fields": {
                    "spacing": 12, "childControlWidth": True, "childControlHeight": True, "childForceExpandHeight": False}},
                {"type": "engine::ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}]},
            entry["body"]]}
    return body, view, list_id


def _entry(h, ids, item_type, extra_fields, children):
    oid, button, graphic = ids.next(), ids.next(), ids.next()
    body = {"name": "Entry", "id": oid, "components": [
        h.rect(size=(420, 120)), h.image((1, 1, 1, 0.85), cid=graphic),
        {"type": "MenuButton", "id": button, "fields": {"targetGraphic": {"component": graphic}, "listViewMode": True}},
        {"type": "engine::LayoutElement", "fields": {"minHeight": 120, "preferredHeight": 120}},
        {"type": item_type, "fields": dict({"highlightMode": "None"}, **extra_fields)}],
        "children": children}
    return {"body": body, "button": button}


def select_model_menu(ids, h):
    me, group, label, thumb, marker = (ids.next() for _ in range(5))
    titles = {k: ids.next() for k in ("character", "head", "upper", "lower")}
    kind = "CustomizationSelectModelMenu"
    entry = _entry(h, ids, "CustomizationSelectModelMenuItem", {
        "label": {"component": label}, "image": {"component": thumb}, "activeMarker": {"object": marker}}, [
        {"name": "Thumbnail", "components": [h.rect((0, 0.5), (0, 0.5), pos=(60, 0), size=(100, 100)),
                                              {"type": "engine::RawImage", "id": thumb, "fields": {"raycastTarget": False}}]},
        {"name": "Label", "components": [h.rect((0, 0), (1, 1), pos=(60, 0), size=(-120, 0)),
                                          h.label(label, size=26, color=(0, 0, 0, 1))]},
        {"name": "Chosen", "id": marker, "active": False, "components": [
            h.rect((1, 0.5), (1, 0.5), pos=(-20, 0), size=(20, 20)), h.image((0.2, 0.7, 0.3, 1), raycast=False)]}])
    model_list, view, list_id = _list(h, ids, entry, "CustomizationSelectModelMenuItem", {})
    buttons = [
        h.action_button("ApplyButton", ids, "CUSTOMIZATION/Apply", "Apply", me, kind, "ApplyClick", (0, 60)),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, kind, "BackClick", (0, -60))]
    body = h.screen_base(kind, kind, ids, {
        "defaultElement": {"object": view}, "list": {"component": list_id}, "buttonGroup": {"object": group},
        "characterTitle": {"object": titles["character"]}, "headTitle": {"object": titles["head"]},
        "upperBodyTitle": {"object": titles["upper"]}, "lowerBodyTitle": {"object": titles["lower"]}}, [
        _heading(h, ids, "CharacterTitle", "CUSTOMIZATION/ModelTitle", "Choose a model", (0, -60), titles["character"]),
        _heading(h, ids, "HeadTitle", "CUSTOMIZATION/HeadTitle", "Choose a head", (0, -60), titles["head"], active=False),
        _heading(h, ids, "UpperTitle", "CUSTOMIZATION/UpperTitle", "Choose an upper body", (0, -60), titles["upper"], active=False),
        _heading(h, ids, "LowerTitle", "CUSTOMIZATION/LowerTitle", "Choose a lower body", (0, -60), titles["lower"], active=False),
        model_list,
        _side_group(h, "Buttons", group, buttons)])
    body["id"] = me
    return body


def preset_menu(ids, h):
    me, group, label, new_label, thumb, marker, normal, new_slot, error = (ids.next() for _ in range(9))
    titles = {k: ids.next() for k in ("loadMy", "loadSubscribed", "save", "noPresets", "noSubscriptions")}
    load, load_empty, save, delete, show_my = (ids.next() for _ in range(5))
    load_c, load_empty_c, save_c, delete_c = (ids.next() for _ in range(4))
    kind = "CustomizationPresetMenu"
    entry = _entry(h, ids, "CustomizationPresetMenuItem", {
        "label": {"component": label}, "newSlotLabel": {"component": new_label}, "image": {"component": thumb},
        "activeMarker": {"object": marker}, "normalTemplate": {"object": normal}, "newSlotTemplate": {"object": new_slot}}, [
        {"name": "Preset", "id": normal, "components": [h.rect((0, 0), (1, 1), size=(0, 0))], "children": [
            {"name": "Thumbnail", "components": [h.rect((0, 0.5), (0, 0.5), pos=(60, 0), size=(100, 100)),
                                                  {"type": "engine::RawImage", "id": thumb, "fields": {"raycastTarget": False}}]},
            {"name": "Label", "components": [h.rect((0, 0), (1, 1), pos=(60, 0), size=(-120, 0)),
                                              h.label(label, size=26, color=(0, 0, 0, 1))]}]},
        {"name": "NewSlot", "id": new_slot, "active": False, "components": [h.rect((0, 0), (1, 1), size=(0, 0))], "children": [
            {"name": "Label", "components": [h.rect((0, 0), (1, 1), size=(0, 0)), h.label(new_label, text="New preset", size=26,
                                                                                            color=(0, 0, 0, 1)),
                                              {"type": "LocalizeOnAwake", "fields": {"term": "CUSTOMIZATION/NewSlot",
                                                                                     "target": {"component": new_label}}}]}]},
        {"name": "Chosen", "id": marker, "active": False, "components": [
            h.rect((1, 0.5), (1, 0.5), pos=(-20, 0), size=(20, 20)), h.image((0.2, 0.7, 0.3, 1), raycast=False)]}])
    preset_list, view, list_id = _list(h, ids, entry, "CustomizationPresetMenuItem", {})

    def button(name, oid, cid, term, english, method, pos, active=True):
        b = h.action_button(name, ids, term, english, me, kind, method, pos, oid=oid, active=active)
        b["components"][2]["id"] = cid
        return b

    buttons = [
        button("LoadButton", load, load_c, "CUSTOMIZATION/LoadButton", "Load", "LoadClick", (0, 180)),
        button("LoadEmptyButton", load_empty, load_empty_c, "CUSTOMIZATION/LoadEmpty", "Default look", "LoadEmptyClick", (0, 80)),
        button("SaveButton", save, save_c, "CUSTOMIZATION/SaveButton", "Save", "SaveClick", (0, 180)),
        button("DeleteButton", delete, delete_c, "CUSTOMIZATION/Delete", "Delete", "DeleteClick", (0, -20)),
        h.action_button("ShowMyButton", ids, "CUSTOMIZATION/ShowMine", "Show my presets", me, kind, "ShowMyClick", (0, -120),
                        oid=show_my, active=False),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, kind, "BackClick", (0, -220))]
    error_text = ids.next()
    body = h.screen_base(kind, kind, ids, {
        "defaultElement": {"object": view}, "list": {"component": list_id}, "buttonGroupRect": {"object": group},
        "loadButton": {"component": load_c}, "loadEmptyButton": {"component": load_empty_c},
        "saveButton": {"component": save_c}, "deleteButton": {"component": delete_c},
        "showMyButton": {"object": show_my},
        "loadMyTitle": {"object": titles["loadMy"]}, "loadSubscribedTitle": {"object": titles["loadSubscribed"]},
        "saveTitle": {"object": titles["save"]}, "noPresetsMessage": {"object": titles["noPresets"]},
        "noSubscriptionsMessage": {"object": titles["noSubscriptions"]}, "errorMessage": {"component": error_text}}, [
        _heading(h, ids, "LoadMyTitle", "CUSTOMIZATION/LoadTitle", "My presets", (0, -60), titles["loadMy"], active=False),
        _heading(h, ids, "LoadSubscribedTitle", "CUSTOMIZATION/LoadSubscribedTitle", "Subscribed presets", (0, -60),
                 titles["loadSubscribed"], active=False),
        _heading(h, ids, "SaveTitle", "CUSTOMIZATION/SaveTitle", "Save into a preset", (0, -60), titles["save"], active=False),
        _heading(h, ids, "NoPresets", "CUSTOMIZATION/NoPresets", "No presets yet.", (0, -500), titles["noPresets"],
                 active=False, size=28),
        _heading(h, ids, "NoSubscriptions", "CUSTOMIZATION/NoSubscriptions", "No subscribed presets yet.", (0, -500),
                 titles["noSubscriptions"], active=False, size=28),
        {"name": "Error", "id": error, "active": False, "components": [
            h.rect((0.5, 0), (0.5, 0), pos=(0, 80), size=(1000, 60)), h.label(error_text, size=28, color=(1, 0.5, 0.4, 1))]},
        preset_list,
        _side_group(h, "Buttons", group, buttons)])
    body["id"] = me
    return body


def confirm_delete_menu(ids, h):
    return h.confirm_screen("CustomizationConfirmDeleteMenu", "CustomizationConfirmDeleteMenu", ids,
                            "CUSTOMIZATION/DeleteTitle", "Delete this preset?")


def customization_screens(ids, h):
    return [root_menu(ids, h), edit_menu(ids, h), select_model_menu(ids, h), preset_menu(ids, h),
            confirm_delete_menu(ids, h)]
