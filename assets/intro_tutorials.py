"""The first level's guidance, for make_player_assets.py: its tutorial blocks (walking, the video
remote, grabbing the crate), the narration at the start, the video screen beside the path with
its remote, and the hint at the ledge with its remote and text panel. The instruction texts are
the repository items on the game root (make_startup_assets.py), named like the blocks here."""

TOP = 2.0  # the ledge's top (make_player_assets.LEDGE_TOP)

# Component ids of this file's references, apart from those of the level builder.
SCREEN, HINT, HINT_TEXT, NARRATION = 7301, 7302, 7303, 7304
# Network scene ids after the level's own (1 the scene manager, 2 the crate).
VIDEO_REMOTE_NET, HINT_REMOTE_NET, NARRATION_NET = 3, 4, 5
# Where the first guidance waits: the first steps of the road, short of where a figure dropped in
# at the start comes to lie (a zone around a lying figure would change how it gets up).
START_ZONE = ((0, 1, 6.5), (8, 2, 5))
# The video remote's post: off the straight road, at hand height for a figure coming by.
REMOTE_POST = (2.6, 0.65, 7)


def _zone(name, pos, size, *components):
    return {"name": name, "position": list(pos), "components": [
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": list(size)}}, *components]}


def _box(name, pos, size, color, extra=(), mass=None, children=()):
    comps = [{"type": "engine::BoxCollider", "fields": {"size": list(size)}}]
    if mass is not None:
        comps.append({"type": "engine::RigidBody", "fields": {"mass": mass}})
    return {"name": name, "position": list(pos), "components": comps + list(extra), "children": [
        {"name": name + "Mesh", "scale": list(size), "components": [
            {"type": "engine::MeshFilter", "fields": {"mesh": "Cube"}},
            {"type": "engine::MeshRenderer", "fields": {"color": list(color)}}]}] + list(children)}


def _net_body(scene_id):
    # Nothing listens for their respawns.
    return [{"type": "Multiplayer::NetIdentity", "fields": {"sceneId": scene_id}},
            {"type": "Multiplayer::NetBody", "fields": {"m_respawnEvent": []}}]


def narration():
    """Spoken a few seconds after the figure comes by the screen."""
    return _zone("IntroNarration", START_ZONE[0], START_ZONE[1],
                 {"type": "Multiplayer::NetIdentity", "fields": {"sceneId": NARRATION_NET}},
                 {"type": "FloppetAPI::NarrativeBlock", "id": NARRATION, "fields": {
                     "showTime": 5, "triggerDelay": 3, "voiceover": "sounds/IntroNarration.wav",
                     "subtitle": "Welcome, Floppet. The screen beside the path shows how your hands work."}})


def video_screen():
    """The grab video's screen beside the path on its right, and its remote on a post before it."""
    screen = {"name": "GrabTutorialScreen", "position": [3.9, 3.2, 12], "rotation": [0, -90, 0], "components": [
        {"type": "engine::MeshFilter"},
        {"type": "engine::MeshRenderer", "fields": {"color": [0.08, 0.08, 0.1, 1], "castShadows": False}},
        # Grown with the opening; nothing stands on it.
        {"type": "engine::BoxCollider", "fields": {"isTrigger": True, "size": [0, 0, 0]}},
        {"type": "FloppetAPI::TutorialScreen", "id": SCREEN, "fields": {"videoName": "GrabTutorial", "width": 8}}]}
    post = _box("RemotePost", REMOTE_POST, (0.5, 1.3, 0.5), (0.35, 0.35, 0.4, 1))
    remote = _box("VideoRemote", (REMOTE_POST[0], 1.475, REMOTE_POST[2]), (0.35, 0.35, 0.35), (0.9, 0.2, 0.2, 1), mass=0.3, extra=[
        *_net_body(VIDEO_REMOTE_NET),
        {"type": "FloppetAPI::TutorialRemote", "fields": {"screen": {"component": SCREEN}}}])
    return [screen, post, remote]


def blocks():
    return [
        # Standing about on the way instead of walking.
        _zone("IntroWalk", START_ZONE[0], START_ZONE[1],
              {"type": "FloppetAPI::WalkTutorial", "fields": {"activateNonsenseTime": 4}}),
        # Near the remote without taking it; met once the screen has played two seconds.
        _zone("IntroVideo", (REMOTE_POST[0], 1, REMOTE_POST[2] - 1), (3, 2, 4),
              {"type": "FloppetAPI::RemoteTutorial", "fields": {"screen": {"component": SCREEN}}}),
        # At the crate without grabbing.
        _zone("IntroGrab", (0, 1, 33), (8, 2, 6), {"type": "FloppetAPI::GrabTutorial"}),
    ]


def hint():
    """At the foot of the ledge: after a while there a remote appears; held, it shows the hint."""
    remote = _box("HintRemote", (0, 0.3, 0), (0.4, 0.4, 0.4), (0.95, 0.85, 0.2, 1), mass=0.3, extra=[
        *_net_body(HINT_REMOTE_NET),
        {"type": "FloppetAPI::HintRemote", "fields": {"screen": {"component": HINT_TEXT}}}])
    panel = {"name": "HintCanvas", "components": [
        {"type": "engine::Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 40}}],
        "children": [{"name": "HintPanel", "active": False, "components": [
            {"type": "engine::RectTransform", "fields": {"anchorMin": [0.2, 0.62], "anchorMax": [0.8, 0.8],
                                                         "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}},
            {"type": "engine::Image", "fields": {"color": [0, 0, 0, 0.7], "raycastTarget": False}},
            {"type": "FloppetAPI::HintText", "id": HINT_TEXT}],
            "children": [{"name": "Text", "components": [
                {"type": "engine::RectTransform", "fields": {"anchorMin": [0.05, 0.05], "anchorMax": [0.95, 0.95],
                                                             "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}},
                {"type": "engine::Text", "id": HINT_TEXT + 100, "fields": {"text": "", "fontSize": 26, "alignment": "MiddleCenter",
                                                                          "color": [1, 1, 1, 1], "richText": True,
                                                                          "raycastTarget": False}},
                {"type": "LocalizeOnAwake", "fields": {"term": "TUTORIAL/IntroHint", "target": {"component": HINT_TEXT + 100}}}]}]}]}
    return [
        {"name": "IntroHint", "position": [-3, 0, 41],
         "components": [{"type": "FloppetAPI::Hint", "id": HINT, "fields": {"delay": 5}}], "children": [remote]},
        _zone("IntroHintZone", (0, 1, 45.5), (8, 2, 3),
              {"type": "FloppetAPI::HintTriggerOn", "fields": {"hint": {"component": HINT}}}),
        # Up on the ledge nobody needs it any more.
        _zone("IntroHintDone", (0, TOP + 1, 58), (8, 2, 2),
              {"type": "FloppetAPI::HintTriggerOff", "fields": {"hint": {"component": HINT}}}),
        panel,
    ]


def tutorials():
    """Every object of the level's guidance, in the level's root. The order is the order the
    physics world takes their colliders in, which decides the order of the contacts it solves:
    the first level's scripted road (tests/net/peers/introroute.keys) is played through with
    them in this order."""
    return [*video_screen(), *blocks(), narration(), *hint()]


# The repository items on the game root: (block name, term, level, checkpoint), the term's touch
# and keyboard wording being the term + ".Mobile". Each is met where its block stands.
ITEMS = [
    ("IntroWalk", "TUTORIAL/IntroWalk", 0, 0),
    ("IntroVideo", "TUTORIAL/IntroVideo", 0, 0),
    ("IntroGrab", "TUTORIAL/IntroGrab", 0, 1),
]

# The video log's entries: (video name, title, level, checkpoint).
VIDEOS = [("GrabTutorial", "Grabbing and carrying", 0, 0)]


def repositories():
    """The game root's catalogues of tutorial texts and videos."""
    return [
        {"name": "Tutorials", "components": [{"type": "TutorialRepository"}], "children": [
            {"name": name, "components": [{"type": "TutorialRepositoryItem", "fields": {
                "term": term, "mobileTerm": term + ".Mobile", "level": level, "checkpoint": cp}}]}
            for name, term, level, cp in ITEMS]},
        {"name": "Videos", "components": [{"type": "VideoRepository"}], "children": [
            {"name": name, "components": [{"type": "VideoRepositoryItem", "fields": {
                "title": title, "level": level, "checkpoint": cp}}]}
            for name, title, level, cp in VIDEOS]},
    ]
