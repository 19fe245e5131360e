"""The option screens of the menu canvas, built by make_startup_assets.py with its helpers: the
hub with its audio switches and the ways to every page, the audio page, accessibility (the touch
controls), the language page (each language named in its own script), the cloud retrieval, the
controller, camera, keyboard-and-mouse and key-binding pages, the basic and advanced video pages
and the discard question."""

OFF_ON = ["Off", "On"]

# (button field, action, the language's own name) in button order.
LANGUAGES = [
    ("english", "English", "English"), ("french", "French", "Français"), ("spanish", "Spanish", "Español"),
    ("german", "German", "Deutsch"), ("russian", "Russian", "Русский"), ("italian", "Italian", "Italiano"),
    ("chineseSimplified", "ChineseSimplified", "简体中文"), ("japanese", "Japanese", "日本語"),
    ("korean", "Korean", "한국어"), ("brazilianPortuguese", "BrazilianPortuguese", "Português (Brasil)"),
    ("turkish", "Turkish", "Türkçe"), ("thai", "Thai", "ไทย"), ("indonesian", "Indonesian", "Bahasa Indonesia"),
    ("polish", "Polish", "Polski"), ("ukrainian", "Ukrainian", "Українська"), ("arabic", "Arabic", "العربية"),
    ("portuguese", "Portuguese", "Português"), ("lithuanian", "Lithuanian", "Lietuvių"),
]


def _title(h, ids, term, english):
    text_id = ids.next()
    block = h.text_block("Title", text_id, ((0.1, 0.86), (0.9, 0.96)), size=40, text=english)
    block["components"].append({"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": text_id}}})
    return block


def _selector(h, ids, name, pos, cid, oid, options):
    body = h.picker(name, "MenuSelector", ids, {"options": list(options)})
    body["id"] = oid
    body["components"][0] = h.rect(pos=pos, size=(420, 60))
    body["components"][2]["id"] = cid
    return body


def _toggle(h, ids, name, pos, cid, oid):
    body = h.toggle(name, ids, pos, cid)
    body["id"] = oid
    return body


def _rows(h, ids, rows, x=60, caption_x=-350, top=250, step=-72):
    """Captioned widgets, one per row: (kind, name, term, english, extra). Returns the children, the
    component ids and the object ids by name."""
    children, cids, oids = [], {}, {}
    for i, (kind, name, term, english, extra) in enumerate(rows):
        y = top + i * step
        cid, oid = ids.next(), ids.next()
        cids[name], oids[name] = cid, oid
        children.append(h.caption(name + "Caption", ids, term, english, (caption_x, y)))
        if kind == "toggle":
            children.append(_toggle(h, ids, name, (x, y), cid, oid))
        elif kind == "slider":
            children.append(h.slider(name, ids, (x, y), cid, oid))
        else:
            children.append(_selector(h, ids, name, (x, y), cid, oid, extra))
    return children, cids, oids


def _screen(h, ids, name, fields, children, me):
    body = h.screen_base(name, name, ids, fields, children)
    body["id"] = me
    return body


def options_menu(h, ids):
    """The switches and the audio page down the left, the other pages down the right. The audio
    page sits right under the three level switches it refines."""
    me = ids.next()
    children, cids, oids = [_title(h, ids, "MENU/MAIN/OPTIONS", "Options")], {}, {}
    left = [("toggle", "FX", "MENU/OPTIONS/FX", "Effects"), ("toggle", "Music", "MENU/OPTIONS/MUSIC", "Music"),
            ("toggle", "Voice", "MENU/OPTIONS/VOICE", "Voice"), ("button", "AudioButton", "MENU/OPTIONS/AUDIO", "Audio"),
            ("toggle", "Subtitles", "MENU/OPTIONS/SUBTITLES", "Subtitles"),
            ("toggle", "Shuffle", "MENU/OPTIONS/SHUFFLE", "Shuffle music")]
    for i, (kind, name, term, english) in enumerate(left):
        y = 230 - i * 80
        if kind == "button":
            children.append(h.action_button(name, ids, term, english, me, "OptionsMenu", "AudioClick", (-100, y)))
            continue
        cid, oid = ids.next(), ids.next()
        cids[name], oids[name] = cid, oid
        children.append(h.caption(name + "Caption", ids, term, english, (-530, y)))
        children.append(_toggle(h, ids, name, (-100, y), cid, oid))
    retrieve = ids.next()
    right = [("VideoButton", "MENU/OPTIONS/VIDEO", "Video", "VideoClick", None),
             ("ControlsButton", "MENU/OPTIONS/CONTROLS", "Controls", "ControlsClick", None),
             ("AccessibilityButton", "MENU/OPTIONS/ACCESSIBILITY", "Accessibility", "AccessibilityClick", None),
             ("LanguageButton", "MENU/OPTIONS/LANGUAGE", "Language", "LanguageClick", None),
             ("RetrieveButton", "MENU/OPTIONS/RETRIEVE", "Restore cloud save", "RetrieveClick", retrieve)]
    for i, (name, term, english, method, oid) in enumerate(right):
        children.append(h.action_button(name, ids, term, english, me, "OptionsMenu", method, (400, 230 - i * 80), oid=oid))
    children.append(h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "OptionsMenu", "BackClick", (0, -290)))
    return _screen(h, ids, "OptionsMenu", {
        "defaultElement": {"object": oids["FX"]}, "fxSelector": {"component": cids["FX"]},
        "musicSelector": {"component": cids["Music"]}, "voiceSelector": {"component": cids["Voice"]},
        "subtitlesSelector": {"component": cids["Subtitles"]}, "shuffleSelector": {"component": cids["Shuffle"]},
        "retrieveButton": {"object": retrieve}}, children, me)


def audio_menu(h, ids):
    me = ids.next()
    rows = [("slider", "Master", "MENU/AUDIO/MASTER", "Master volume", None),
            ("slider", "FX", "MENU/OPTIONS/FX", "Effects", None),
            ("slider", "Music", "MENU/OPTIONS/MUSIC", "Music", None),
            ("slider", "Voice", "MENU/OPTIONS/VOICE", "Voice", None),
            ("selector", "Subtitles", "MENU/OPTIONS/SUBTITLES", "Subtitles", OFF_ON),
            ("selector", "Shuffle", "MENU/OPTIONS/SHUFFLE", "Shuffle music", OFF_ON)]
    children, cids, oids = _rows(h, ids, rows)
    children.insert(0, _title(h, ids, "MENU/OPTIONS/AUDIO", "Audio"))
    children.append(h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "AudioMenu", "BackClick", (0, -250)))
    return _screen(h, ids, "AudioMenu", {
        "defaultElement": {"object": oids["Master"]}, "masterSlider": {"component": cids["Master"]},
        "fxSlider": {"component": cids["FX"]}, "musicSlider": {"component": cids["Music"]},
        "voiceSlider": {"component": cids["Voice"]}, "subtitlesSelector": {"component": cids["Subtitles"]},
        "shuffleSelector": {"component": cids["Shuffle"]}}, children, me)


def accessibility_menu(h, ids):
    me = ids.next()
    rows = [("toggle", "TapScreenToRelease", "MENU/ACCESSIBILITY/TAPTORELEASE", "Tap screen to release", None),
            ("toggle", "FloatingJoystick", "MENU/ACCESSIBILITY/FLOATINGJOYSTICK", "Floating joystick", None),
            ("toggle", "HiddenJoystick", "MENU/ACCESSIBILITY/HIDDENJOYSTICK", "Hidden joystick", None),
            ("toggle", "AlternateControls", "MENU/ACCESSIBILITY/ALTERNATECONTROLS", "Alternate controls", None),
            ("toggle", "InvertXAxis", "MENU/ACCESSIBILITY/INVERTX", "Invert X axis", None),
            ("toggle", "InvertYAxis", "MENU/ACCESSIBILITY/INVERTY", "Invert Y axis", None),
            ("toggle", "EnableCheatsToggle", "MENU/ACCESSIBILITY/CHEATS", "Cheats", None)]
    children, cids, oids = _rows(h, ids, rows, top=230, step=-66)
    children.insert(0, _title(h, ids, "MENU/OPTIONS/ACCESSIBILITY", "Accessibility"))
    children.append(h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "AccessibilityMenu", "BackClick", (0, -280)))
    fields = {"defaultElement": {"object": oids["TapScreenToRelease"]}}
    fields.update({name: {"component": cids[name]} for name in cids})
    return _screen(h, ids, "AccessibilityMenu", fields, children, me)


def language_menu(h, ids):
    me = ids.next()
    children = [_title(h, ids, "MENU/OPTIONS/LANGUAGE", "Language")]
    fields = {}
    for i, (field, action, own) in enumerate(LANGUAGES):
        oid, cid, text_id = ids.next(), ids.next(), ids.next()
        col, row = i % 3, i // 3
        body = h.button_body(field, ids, text_id, pos=(-420 + col * 420, 220 - row * 82), size=(400, 70), cid=cid, oid=oid,
                             fields={"onClicked": [{"target": {"object": me}, "component": "LanguageMenu", "method": action}]})
        # Each language is named as its speakers write it, whatever the current language.
        body["children"][0]["components"][1]["fields"]["text"] = own
        children.append(body)
        fields[field] = {"component": cid}
        if i == 0:
            fields["defaultElement"] = {"object": oid}
    children.append(h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "LanguageMenu", "BackClick", (0, -290)))
    return _screen(h, ids, "LanguageMenu", fields, children, me)


def retrieve_menu(h, ids):
    me = ids.next()
    spinner, retry_o, retry_c, ok_icon, bad_icon, ok_text, bad_text, back = (ids.next() for _ in range(8))

    def notice(name, oid, term, english, y):
        text_id = ids.next()
        return {"name": name, "id": oid, "active": False, "components": [
            h.rect((0.15, 0.5 + y), (0.85, 0.6 + y), size=(0, 0)), h.label(text_id, text=english, size=30),
            {"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": text_id}}}]}
    retry = h.action_button("RetryButton", ids, "MENU/COMMON/RETRY", "Retry", me, "RetrieveCloudSaveMenu", "Retrieve",
                            (0, -120), oid=retry_o, active=False)
    retry["components"][2]["id"] = retry_c
    children = [
        _title(h, ids, "MENU/OPTIONS/RETRIEVE", "Restore cloud save"),
        {"name": "ProgressSpinner", "id": spinner, "components": [h.rect(pos=(0, 60), size=(96, 96)), h.image((1, 1, 1, 0.9), raycast=False)]},
        {"name": "SuccessIcon", "id": ok_icon, "active": False, "components": [h.rect(pos=(0, 120), size=(80, 80)), h.image((0.3, 0.8, 0.4, 1), raycast=False)]},
        {"name": "FailedIcon", "id": bad_icon, "active": False, "components": [h.rect(pos=(0, 120), size=(80, 80)), h.image((0.9, 0.3, 0.3, 1), raycast=False)]},
        notice("SuccessText", ok_text, "MENU/RETRIEVE/SUCCESS", "Your saved game was restored.", 0),
        notice("FailedText", bad_text, "MENU/RETRIEVE/FAILED", "No saved game could be restored.", 0),
        retry,
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "RetrieveCloudSaveMenu", "BackClick", (0, -220), oid=back)]
    return _screen(h, ids, "RetrieveCloudSaveMenu", {
        "defaultElement": {"object": back}, "progressSpinner": {"object": spinner},
        "retryButton": {"component": retry_c}, "successIcon": {"object": ok_icon}, "failedIcon": {"object": bad_icon},
        "successText": {"object": ok_text}, "failedText": {"object": bad_text}}, children, me)


def controller_menu(h, ids):
    me = ids.next()
    rows = [("selector", "Layout", "MENU/CONTROLLER/LAYOUT", "Layout", ["1", "2", "3"]),
            ("selector", "Invert", "MENU/CONTROLLER/INVERT", "Invert look", OFF_ON),
            ("slider", "HSensitivity", "MENU/CONTROLLER/HSENSITIVITY", "Horizontal sensitivity", None),
            ("slider", "VSensitivity", "MENU/CONTROLLER/VSENSITIVITY", "Vertical sensitivity", None),
            ("selector", "LookMode", "MENU/CONTROLLER/LOOKMODE", "Look mode", ["Free", "Follow"])]
    children, cids, oids = _rows(h, ids, rows, x=-60, caption_x=-450)
    images = []
    for i in range(3):
        oid = ids.next()
        images.append({"object": oid})
        children.append({"name": "Layout%d" % i, "id": oid, "active": i == 0, "components": [
            h.rect(pos=(430, 60), size=(300, 200)), h.image((0.2 + 0.2 * i, 0.4, 0.8 - 0.2 * i, 1), raycast=False)]})
    children.insert(0, _title(h, ids, "MENU/OPTIONS/CONTROLS", "Controls"))
    children.append(h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "ControllerMenu", "BackClick", (0, -250)))
    return _screen(h, ids, "ControllerMenu", {
        "defaultElement": {"object": oids["Layout"]}, "layoutSelector": {"component": cids["Layout"]},
        "invertSelector": {"component": cids["Invert"]}, "hSensitivity": {"component": cids["HSensitivity"]},
        "vSensitivity": {"component": cids["VSensitivity"]}, "lookModeSelector": {"component": cids["LookMode"]},
        "layoutImages": images}, children, me)


def controls_menu(h, ids):
    me = ids.next()
    rows = [("slider", "Fov", "MENU/CONTROLS/FOV", "Field of view", None),
            ("slider", "Smooth", "MENU/CONTROLS/SMOOTHING", "Camera smoothing", None)]
    children, cids, oids = _rows(h, ids, rows, top=160, step=-90)
    children.insert(0, _title(h, ids, "MENU/CONTROLS/CAMERA", "Camera"))
    children += [
        h.action_button("KeyboardMouseButton", ids, "MENU/CONTROLS/KEYBOARDMOUSE", "Keyboard and mouse", me, "ControlsMenu", "MouseKeyboardClick", (0, -40)),
        h.action_button("ControllerButton", ids, "MENU/CONTROLS/CONTROLLER", "Controller", me, "ControlsMenu", "ControllerClick", (0, -140)),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "ControlsMenu", "BackClick", (0, -240))]
    return _screen(h, ids, "ControlsMenu", {
        "defaultElement": {"object": oids["Fov"]}, "fovSlider": {"component": cids["Fov"]},
        "smoothSlider": {"component": cids["Smooth"]}}, children, me)


def keyboard_mouse_menu(h, ids):
    me = ids.next()
    rows = [("slider", "Sensitivity", "MENU/KEYBOARDMOUSE/SENSITIVITY", "Mouse sensitivity", None),
            ("selector", "Invert", "MENU/CONTROLLER/INVERT", "Invert look", OFF_ON),
            ("selector", "LookMode", "MENU/CONTROLLER/LOOKMODE", "Look mode", ["Free", "Follow"])]
    children, cids, oids = _rows(h, ids, rows, top=180, step=-90)
    children.insert(0, _title(h, ids, "MENU/CONTROLS/KEYBOARDMOUSE", "Keyboard and mouse"))
    children += [
        h.action_button("ConfigureButton", ids, "MENU/KEYBOARDMOUSE/CONFIGURE", "Configure keys", me, "KeyboardMouseMenu", "ConfigureClick", (0, -120)),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "KeyboardMouseMenu", "BackClick", (0, -220))]
    return _screen(h, ids, "KeyboardMouseMenu", {
        "defaultElement": {"object": oids["Sensitivity"]}, "sensitivitySlider": {"component": cids["Sensitivity"]},
        "invertSelector": {"component": cids["Invert"]}, "lookModeSelector": {"component": cids["LookMode"]}}, children, me)


def configure_keys_menu(h, ids):
    me, page = ids.next(), ids.next()
    cover, listen_ids = ids.next(), []
    children = [_title(h, ids, "MENU/KEYBOARDMOUSE/CONFIGURE", "Configure keys")]
    rows = []
    for i, (name, term, english) in enumerate([("Jump", "MENU/KEYS/JUMP", "Jump"),
                                               ("GrabLeft", "MENU/KEYS/GRABLEFT", "Left hand"),
                                               ("GrabRight", "MENU/KEYS/GRABRIGHT", "Right hand")]):
        row_o, row_c, keys_id, label_id, listen_id, button_label = (ids.next() for _ in range(6))
        row = h.button_body(name + "Row", ids, button_label, pos=(0, 180 - i * 90), size=(700, 70), oid=row_o, fields={
            "onClicked": [{"target": {"object": row_o}, "component": "KeyBindingButton", "method": "OnClick"}]})
        row["children"] += [
            {"name": "Action", "components": [h.rect((0, 0), (0.5, 1), size=(0, 0)), h.label(label_id, text=english, size=28, color=(0, 0, 0, 1)),
                                             {"type": "LocalizeOnAwake", "fields": {"term": term, "target": {"component": label_id}}}]},
            {"name": "Keys", "components": [h.rect((0.5, 0), (1, 1), size=(0, 0)), h.label(keys_id, text="---", size=28, color=(0, 0, 0, 1))]},
            {"name": "Listen", "components": [h.rect((0, 0), (1, 1), size=(0, 0)), h.image((1, 1, 1, 1), raycast=False, cid=listen_id)]}]
        row["components"].append({"type": "KeyBindingButton", "id": row_c, "fields": {
            "keysText": {"component": keys_id}, "labelText": {"component": label_id}, "parent": {"component": page},
            "listenRect": {"component": listen_id}, "coverRect": {"component": cover}}})
        rows.append({"component": row_c})
        listen_ids.append(listen_id)
        children.append(row)
    children += [
        h.action_button("ResetButton", ids, "MENU/KEYS/RESET", "Reset keys", me, "ConfigureKeysMenu", "ResetClick", (0, -110)),
        h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "ConfigureKeysMenu", "BackClick", (0, -210)),
        # Drawn last, over the rest of the page, while a row waits for a key.
        {"name": "Cover", "components": [h.rect((0, 0), (1, 1), size=(0, 0)), h.image((0, 0, 0, 0.6), raycast=False, cid=cover)]}]
    body = _screen(h, ids, "ConfigureKeysMenu", {"keyButtons": rows}, children, me)
    body["components"][2]["id"] = page
    return body


def video_menu(h, ids):
    me = ids.next()
    rows = [("slider", "Brightness", "MENU/VIDEO/BRIGHTNESS", "Brightness", None),
            ("selector", "Resolution", "MENU/VIDEO/RESOLUTION", "Resolution", []),
            ("selector", "Fullscreen", "MENU/VIDEO/FULLSCREEN", "Full screen", OFF_ON)]
    children, cids, oids = _rows(h, ids, rows, top=200, step=-90)
    apply_o, apply_c = ids.next(), ids.next()
    apply = h.action_button("ApplyButton", ids, "MENU/VIDEO/APPLY", "Apply", me, "VideoMenu", "ApplyClick", (0, -70), oid=apply_o, active=False)
    apply["components"][2]["id"] = apply_c
    children.insert(0, _title(h, ids, "MENU/OPTIONS/VIDEO", "Video"))
    children += [apply,
                 h.action_button("AdvancedButton", ids, "MENU/VIDEO/ADVANCED", "Advanced", me, "VideoMenu", "AdvancedClick", (0, -160)),
                 h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "VideoMenu", "BackClick", (0, -250))]
    return _screen(h, ids, "VideoMenu", {
        "defaultElement": {"object": oids["Brightness"]}, "brightnessSlider": {"component": cids["Brightness"]},
        "resolutionSelector": {"component": cids["Resolution"]}, "fullscreenSelector": {"component": cids["Fullscreen"]},
        "applyButton": {"component": apply_c}}, children, me)


def advanced_video_menu(h, ids):
    me = ids.next()
    rows = [("selector", "Preset", "MENU/VIDEO/PRESET", "Quality", ["Custom", "Lowest", "Low", "Medium", "High", "Highest"]),
            ("slider", "Clouds", "MENU/VIDEO/CLOUDS", "Clouds", None),
            ("slider", "Shadows", "MENU/VIDEO/SHADOWS", "Shadows", None),
            ("slider", "Texture", "MENU/VIDEO/TEXTURE", "Textures", None),
            ("selector", "Ambient", "MENU/VIDEO/AO", "Ambient occlusion", OFF_ON),
            ("selector", "Antialiasing", "MENU/VIDEO/AA", "Anti-aliasing", ["Off", "FXAA", "SMAA", "TAA"]),
            ("selector", "Vsync", "MENU/VIDEO/VSYNC", "Vsync", OFF_ON),
            ("selector", "Hdr", "MENU/VIDEO/HDR", "HDR", OFF_ON),
            ("selector", "Bloom", "MENU/VIDEO/BLOOM", "Bloom", OFF_ON),
            ("selector", "Depth", "MENU/VIDEO/DOF", "Depth of field", OFF_ON),
            ("selector", "Chroma", "MENU/VIDEO/CHROMA", "Chromatic aberration", OFF_ON),
            ("selector", "Exposure", "MENU/VIDEO/EXPOSURE", "Auto exposure", OFF_ON)]
    children, cids, oids = _rows(h, ids, rows, top=290, step=-46)
    apply_o, apply_c = ids.next(), ids.next()
    apply = h.action_button("ApplyButton", ids, "MENU/VIDEO/APPLY", "Apply", me, "AdvancedVideoMenu", "ApplyClick", (-230, -300), oid=apply_o, active=False)
    apply["components"][2]["id"] = apply_c
    children.insert(0, _title(h, ids, "MENU/VIDEO/ADVANCED", "Advanced video"))
    children += [apply, h.action_button("BackButton", ids, "MENU/COMMON/BACK", "Back", me, "AdvancedVideoMenu", "BackClick", (230, -300))]
    names = {"Preset": "presetSelector", "Clouds": "cloudSlider", "Shadows": "shadowSlider", "Texture": "textureSlider",
             "Ambient": "ambientSelector", "Antialiasing": "antialiasingSelector", "Vsync": "vsyncSelector",
             "Hdr": "hdrSelector", "Bloom": "bloomSelector", "Depth": "depthSelector", "Chroma": "chromaSelector",
             "Exposure": "exposureSelector"}
    fields = {"defaultElement": {"object": oids["Preset"]}, "applyButton": {"component": apply_c}}
    fields.update({names[n]: {"component": cids[n]} for n in names})
    return _screen(h, ids, "AdvancedVideoMenu", fields, children, me)


def option_screens(ids, h):
    return [options_menu(h, ids), audio_menu(h, ids), accessibility_menu(h, ids), language_menu(h, ids),
            retrieve_menu(h, ids), controller_menu(h, ids), controls_menu(h, ids), keyboard_mouse_menu(h, ids),
            configure_keys_menu(h, ids), video_menu(h, ids), advanced_video_menu(h, ids),
            h.confirm_screen("ConfirmDiscardVideoMenu", "ConfirmDiscardVideoMenu", ids, "MENU/VIDEO/DISCARDTITLE",
                             "Discard the changes?")]
