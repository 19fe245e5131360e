#!/usr/bin/env python3
"""Writes the tutorial videos and what goes with each: Videos/<name>Video.mp4 (a few seconds at
low resolution, rendered with the ffmpeg tool's libav encoders from its own test sources, sound
included), subtitles/<name>Srt.srt (its SubRip track, whose keys the localisation table
translates as SUBTITLES/<prefix>_<n>.Mobile, the prefix being the name before "Tutorial") and
textures/VideoThumbs/<name>Thumb.png (the video log's picture of it); and the narration clips
of the levels' narration blocks, sounds/<name>.wav, from the same sound sources.

The encoders run single-threaded with bit-exact flags and no metadata, so the same ffmpeg writes
the same bytes each time. Run from anywhere: python3 assets/make_tutorial_videos.py. CI runs it
and fails on a difference."""
import os
import subprocess

from ambience_json import png_rgba

HERE = os.path.dirname(os.path.abspath(__file__))

WIDTH, HEIGHT, RATE = 160, 90, 10

# name: (seconds, the picture's filter graph over a background, the sound's, the subtitle lines).
# The grab video: a figure (orange) walks to a crate (blue), reaches out and carries it off.
VIDEOS = {
    "GrabTutorial": {
        "seconds": 6,
        "background": "0x1c2a3a",
        "picture": (
            "[bg][figure]overlay=x='min(20+t*15,70)':y=40[a];"
            "[a][crate]overlay=x='if(lt(t,3.5),94,94+(t-3.5)*20)':y=56"),
        "parts": {"figure": ("0xf08c33", 18, 34), "crate": ("0x4d80d9", 24, 14)},
        # A low hum with a slow beat, a little like a voice at the speed of a narration.
        "sound": "sine=frequency=220:sample_rate=48000,volume='0.5+0.4*sin(2*PI*1.5*t)':eval=frame",
        "lines": [
            ("00:00:00,300", "00:00:02,000", "Hold a hand button to reach out with that hand."),
            ("00:00:02,200", "00:00:04,000", "Hold both to grab with both hands."),
            ("00:00:04,200", "00:00:05,800", "Let go to drop what you carry."),
        ],
    },
}

# The narration clips: name -> (seconds, the sound's filter graph).
NARRATIONS = {
    "IntroNarration": (2.5, "sine=frequency=180:sample_rate=16000,volume='0.4+0.3*sin(2*PI*2*t)':eval=frame"),
}


def key_prefix(name):
    at = name.find("Tutorial")
    return name if at < 0 else name[:at]


def srt(lines):
    """The SubRip text of the lines, numbered from 1, CR LF line ends as editors write them."""
    blocks = []
    for i, (start, end, text) in enumerate(lines, 1):
        blocks.append(f"{i}\r\n{start} --> {end}\r\n{text}\r\n")
    return "\r\n".join(blocks)


def subtitle_terms():
    """(term, English) of every video's subtitle lines, for the localisation table."""
    out = []
    for name, v in VIDEOS.items():
        for i, (_, _, text) in enumerate(v["lines"], 1):
            out.append((f"SUBTITLES/{key_prefix(name)}_{i}.Mobile", text))
    return out


def render(name, v, path):
    seconds = v["seconds"]
    inputs = ["-f", "lavfi", "-i", f"color=c={v['background']}:size={WIDTH}x{HEIGHT}:rate={RATE}:duration={seconds}"]
    labels = ["[0:v]null[bg]"]
    for i, (part, (colour, w, h)) in enumerate(v["parts"].items(), 1):
        inputs += ["-f", "lavfi", "-i", f"color=c={colour}:size={w}x{h}:rate={RATE}:duration={seconds}"]
        labels.append(f"[{i}:v]null[{part}]")
    sound = len(v["parts"]) + 1
    inputs += ["-f", "lavfi", "-i", v["sound"] + f",atrim=duration={seconds}"]
    graph = ";".join(labels) + ";" + v["picture"] + ",format=yuv420p[v]"
    cmd = ["ffmpeg", "-loglevel", "error", "-y", *inputs, "-filter_complex", graph, "-map", "[v]",
           "-map", f"{sound}:a", "-t", str(seconds), "-c:v", "mpeg4", "-q:v", "8", "-c:a", "aac", "-b:a", "24k",
           "-ac", "1", "-threads", "1", "-filter_threads", "1", "-filter_complex_threads", "1",
           "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1",
           path]
    subprocess.run(cmd, check=True)


def narration(graph, seconds, path):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", graph + f",atrim=duration={seconds}",
                    "-c:a", "pcm_s16le", "-ac", "1", "-fflags", "+bitexact", "-flags:a", "+bitexact",
                    "-map_metadata", "-1", path], check=True)


def thumbnail(v):
    """The first picture of the video drawn again: the background with its parts where they start."""
    bg = int(v["background"][2:], 16)
    colour = lambda c: ((c >> 16) & 255, (c >> 8) & 255, c & 255, 255)
    boxes = []
    starts = {"figure": (20, 40), "crate": (94, 56)}
    for part, (c, w, h) in v["parts"].items():
        x, y = starts[part]
        boxes.append((x, y, w, h, colour(int(c[2:], 16))))

    def pixel(px, py):
        for x, y, w, h, c in reversed(boxes):
            if x <= px < x + w and y <= py < y + h:
                return c
        return colour(bg)
    return png_rgba(WIDTH, HEIGHT, pixel)


def main():
    for sub in ("Videos", "subtitles", os.path.join("textures", "VideoThumbs")):
        os.makedirs(os.path.join(HERE, sub), exist_ok=True)
    for name, v in VIDEOS.items():
        render(name, v, os.path.join(HERE, "Videos", name + "Video.mp4"))
        with open(os.path.join(HERE, "subtitles", name + "Srt.srt"), "w", encoding="utf-8", newline="") as f:
            f.write(srt(v["lines"]))
        with open(os.path.join(HERE, "textures", "VideoThumbs", name + "Thumb.png"), "wb") as f:
            f.write(thumbnail(v))
    for name, (seconds, graph) in NARRATIONS.items():
        narration(graph, seconds, os.path.join(HERE, "sounds", name + ".wav"))


if __name__ == "__main__":
    main()
