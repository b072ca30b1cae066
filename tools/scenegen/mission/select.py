#!/usr/bin/env python3
# "MissionSelection": the mission screen the skin screen's Play leads to. A tile a mission of
# the ladder (levels.py): a still from its fly-over (thumbnails.py), its number, name, district
# and reward, locked past "UnlockLevel";
# PLAY loads the selected one, PRACTICE the free practice ground. Landscape 4 x 2, portrait 2 x 4.
#   python3 tools/scenegen/mission/select.py
import json, os, sys
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
from flow.menu_kit import *  # noqa: E402,F401,F403
import levels  # noqa: E402

SCENE = "MissionSelection"
C = "/MissionCanvas"
KIND_ICON = {"tutorial": "school", "destination": "flag", "target": "gps_fixed"}
KIND_COLOR = {"tutorial": "#2f80ed", "destination": "#26a69a", "target": "#e0533d"}
# Landscape 4 x 2 and portrait 2 x 4 tiles of the same shape as the fly-over stills
# (thumbnails.py writes them at 312 x 200).
W, H, GAP = 262, 168, 18
PW, PH, PGAP = 281, 180, 16

def tile(i, L):
    name = "Mission%d" % (i + 1)
    path = C + "/Grid/" + name
    c, r = i % 4, i // 4
    land = ((c - 1.5) * (W + GAP), (0.5 - r) * (H + GAP))
    pc, pr = i % 2, i // 2
    port = ((pc - 0.5) * (PW + PGAP), (1.5 - pr) * (PH + PGAP))
    night = " by night" if L["night"] else ""
    kids = [
        # a still from the level's fly-over, framed by the tile's colour (the kind of mission)
        obj("Picture", [fill(4), img(WHITE, False, sprite="Pictures/missions/" + L["scene"])]),
        panel("Badge", at((0, 1), (12, -12), (46, 46), (0, 1)), "#0b1626b0", [
            label("Number", str(i + 1), fill(), 28, WHITE, shadow=[0, 0, 0, 0.3])], raycast=False, radius=23),
        panel("Reward", at((1, 1), (-12, -12), (116, 40), (1, 1)), "#0b1626b0", [
            label("Amount", icon("toll") + " " + str(L["reward"]), fill(), 23, YELLOW)], raycast=False, radius=20),
        label("Title", L["title"], at((0, 0), (16, 38), (W - 32, 40), (0, 0)), 29, WHITE, align="MiddleLeft",
              shadow=[0, 0, 0, 0.55], comps=[pat((0, 0), (16, 42), (PW - 32, 40), font=30)]),
        label("District", icon(KIND_ICON[L["kind"]]) + " " + L["district"] + night, at((0, 0), (16, 12), (W - 32, 28), (0, 0)),
              19, "#ffffffd0", align="MiddleLeft", shadow=[0, 0, 0, 0.55],
              comps=[pat((0, 0), (16, 14), (PW - 32, 28), font=20)]),
        obj("Selected", [at((0.5, 0), (0, -14), (W - 40, 8), (0.5, 0)), img(YELLOW, False, radius=4, shadow=6)], active=False),
        panel("Lock", fill(4), "#0b1626c8", [
            label("Icon", icon("lock"), at((0.5, 0.5), (0, 16), (W, 70)), 56, "#ffffffe0")], raycast=False, radius=20,
              active=False),
    ]
    return button(name, None, at((0.5, 0.5), land, (W, H)), KIND_COLOR[L["kind"]],
                  [call("/MissionSelection", "MissionSelection", "Select", i)], radius=24, children=kids,
                  extra=[pat((0.5, 0.5), port, (PW, PH))]), path

def scene():
    tiles, paths = [], []
    for i, L in enumerate(levels.LEVELS):
        t, p = tile(i, L)
        tiles.append(t)
        paths.append(p)
    grid = obj("Grid", [at((0.5, 0.5), (0, 10), (4 * (W + GAP), 2 * (H + GAP))),
                        pat((0.5, 0.5), (0, 33), (2 * (PW + PGAP), 4 * (PH + PGAP))), transition()], tiles)
    return [
        camera((0, 1, -10), (0, 0, 0)),
        obj("MissionSelection", [{"type": "MissionSelection", "fields": {
            "LevelSceneName": [L["scene"] for L in levels.LEVELS], "Titles": [L["title"] for L in levels.LEVELS],
            "Tiles": paths, "Locks": [p + "/Lock" for p in paths], "Rings": [p + "/Selected" for p in paths],
            "SelectedTitle": C + "/Footer/Selected", "Loading": C + "/Loading",
            "LoadingSlider": C + "/Loading/Bar", "LoadingText": C + "/Loading/Percent"}}]),
        obj("SceneLinks", [{"type": "LoadScene1"}]),
        canvas("MissionCanvas", background("#5d8fc9", "#3f7d3a") + [
            shadowed("Title", icon("gps_fixed") + "  Missions", at((0.5, 1), (0, -24), (760, 100)), 68,
                     comps=[pat((0.5, 1), (0, -104), (680, 84), font=60)]),
            panel("Board", at((0.5, 0.5), (0, 10), (4 * (W + GAP) + 30, 2 * (H + GAP) + 30)), "#ffffff30", raycast=False,
                  radius=34, comps=[pat((0.5, 0.5), (0, 33), (2 * (PW + PGAP) + 26, 4 * (PH + PGAP) + 26))]),
            grid,
            obj("Footer", [at((0.5, 0), (0, 24), (1180, 100), (0.5, 0)), pat((0.5, 0), (0, 24), (660, 230), (0.5, 0))], [
                button("PracticeButton", "PRACTICE", at((0, 0.5), (0, 0), (300, 92), (0, 0.5)), PURPLE,
                       [call("/MissionSelection", "MissionSelection", "Practice")], 38, icon_name="directions_run",
                       extra=[pat((0, 0), (0, 0), (300, 92), (0, 0))]),
                label("Selected", "", at((0.5, 0.5), (0, 0), (420, 60)), 36, WHITE, shadow=TEXT_SHADOW,
                      comps=[pat((0.5, 1), (0, -24), (640, 56))]),
                button("PlayButton", "PLAY", at((1, 0.5), (0, 0), (300, 100), (1, 0.5)), ORANGE,
                       [call("/MissionSelection", "MissionSelection", "Play")], 52, icon_name="play_arrow",
                       extra=[pat((1, 0), (0, 0), (320, 100), (1, 0))]),
            ]),
            back_button([call("/SceneLinks", "LoadScene1", "LoadSceneName", "SkinSelection")]),
            loading_panel(C + "/Loading"),
        ]),
    ]

if __name__ == "__main__":
    write_screen(SCENE, scene())
    path = os.path.join(ASSETS, "build.json")
    names = json.load(open(path))
    if SCENE not in names:
        names.append(SCENE)
        with open(path, "w") as f:
            json.dump(names, f, indent=1)
            f.write("\n")
    print("wrote", SCENE)
