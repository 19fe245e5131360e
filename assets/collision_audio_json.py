"""The collision sounds of a level: the surface-pair table (a CollisionAudioEngine with its
configurations), the impact banks it plays (SampleLibrary components over the clips in
assets/Audio, written by assets/Audio/make_sounds.py, each with its measured loudness) and the
pool of sources they play on. Levels that name their own table put collision_audio() in their
scene; every other level gets the game's template (templates/CollisionAudio.json, written by
make_collision_audio.py) when it loads."""
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
AUDIO = os.path.join(HERE, "Audio")


def clip_rms(rel):
    """The loudness of a written clip, as the game measures it (all of it, channel 0)."""
    with wave.open(os.path.join(AUDIO, rel), "rb") as w:
        frames = w.readframes(w.getnframes())
        width, channels = w.getsampwidth(), w.getnchannels()
    assert width == 2, rel
    values = struct.unpack("<%dh" % (len(frames) // 2), frames)[::channels]
    return round(math.sqrt(sum((v / 32768.0) ** 2 for v in values) / len(values)), 6)


def bank(name, cid, clips, level_db=-12):
    paths = ["Audio/%s.wav" % c for c in clips]
    return {"name": name, "components": [{"type": "SampleLibrary", "id": cid, "fields": {
        "poolId": "Impacts", "levelDB": level_db, "maxVoices": 4, "maxVoicesPerEntity": 2,
        "rndVolumeMin": 0.9, "rndVolumeMax": 1.1, "rndPitchMin": 0.95, "rndPitchMax": 1.05,
        "clips": paths, "clipsRms": [clip_rms(c + ".wav") for c in clips]}}]}


# (configuration, surface 1, surface 2, default for surface 1's row, bank component, level dB)
PAIRS = [
    ("FeetStone", "RagdollFeet", "Stone", False, 505, -6),
    ("StoneDefault", "Stone", "Stone", True, 501, 0),
    ("WoodDefault", "Wood", "Wood", True, 502, 0),
    ("MetalDefault", "MetalSolid", "MetalSolid", True, 503, 0),
    ("GlassPanelDefault", "GlassPanel", "GlassPanel", True, 504, 0),
    ("GlassShardDefault", "GlassShard", "GlassShard", True, 504, -4),
]


def collision_audio(oid=40, runtime_id=41):
    """The surface-pair table: the feet on stone as footsteps, and a default for each surface a
    level names that fills the rest of its row (its mirrors fill the columns). A collider that
    names no material sounds as stone. Component ids 501.. are the banks."""
    banks = [bank("StoneImpacts", 501, ["Impacts/stoneImpact-%d" % k for k in (1, 2, 3)]),
             bank("WoodImpacts", 502, ["Impacts/woodImpact-%d" % k for k in (1, 2, 3)]),
             bank("MetalImpacts", 503, ["Impacts/metalImpact-%d" % k for k in (1, 2, 3)]),
             bank("GlassImpacts", 504, ["Impacts/glassImpact-%d" % k for k in (1, 2, 3)]),
             bank("FootstepImpacts", 505, ["Footsteps/footstep-%d" % k for k in (1, 2, 3, 4)])]
    configs = [{"name": name, "components": [{"type": "CollisionAudioSurfSurfConfig", "fields": {
        "surf1": a, "surf2": b, "isDefault": default, "slideTreshold": 0.8,
        "hit": {"sampleLib": {"component": cid}, "levelDB": level, "compTresholdDB": -6,
                "pitch0": 0.9, "pitch1": 1.1, "pitch0velocity": 0, "pitch1velocity": 8}}}]}
        for name, a, b, default, cid, level in PAIRS]
    # The table brings the pool of sources its impacts play on. Each bank holds its voices to 4 in
    # game time, but a source is free only once its clip has sounded in real time: a game run
    # faster than real time (headless, a replay) keeps many more sources busy at once.
    return {"name": "CollisionAudio", "id": oid, "components": [
        {"type": "AudioSourcePool", "fields": {"poolId": "Impacts", "minItems": 4, "maxItems": 128}},
        {"type": "CollisionAudioEngine", "fields": {"runtimeConfigs": {"object": runtime_id}}}],
        "children": [{"name": "Banks", "children": banks}] + configs + [{"name": "RuntimeConfigs", "id": runtime_id}]}
