#!/usr/bin/env python3
# "MissionSelection": the mission screen the skin screen's Play leads to. A tile a mission of
# the ladder (levels.py): its number, name, district and reward, locked past "UnlockLevel";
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
W, H, GAP = 262, 168, 18
PW, PH = 300, 150

def tile(i, L):
    name = "Mission%d" % (i + 1)
    path = C + "/Grid/" + name
    c, r = i % 4, i // 4
    land = ((c - 1.5) * (W + GAP), (0.5 - r) * (H + GAP))
    pc, pr = i % 2, i // 2
    port = ((pc - 0.5) * (PW + GAP), (1.5 - pr) * (PH + GAP))
    night = " by night" if L["night"] else ""
    kids = [
        panel("Badge", at((0, 1), (12, -12), (54, 54), (0, 1)), "#00000040", [
            label("Number", str(i + 1), fill(), 32, WHITE, shadow=[0, 0, 0, 0.3])], raycast=False, radius=27),
        label("Kind", icon(KIND_ICON[L["kind"]]), at((1, 1), (-14, -10), (56, 56), (1, 1)), 40, "#ffffffd8"),
        label("Title", L["title"], at((0.5, 0.5), (0, 4), (W - 20, 44)), 30, WHITE, shadow=[0, 0, 0, 0.3],
              comps=[pat((0.5, 0.5), (18, 10), (PW - 90, 40), font=27)]),
        label("District", L["district"] + night, at((0.5, 0.5), (0, -30), (W - 20, 30)), 21, "#ffffffc8",
              comps=[pat((0.5, 0.5), (18, -22), (PW - 90, 28), font=20)]),
        panel("Reward", at((0.5, 0), (0, 10), (140, 36), (0.5, 0)), "#00000038", [
            label("Amount", icon("toll") + " " + str(L["reward"]), fill(), 24, YELLOW)], raycast=False, radius=18),
        obj("Selected", [at((0.5, 0), (0, -14), (W - 40, 8), (0.5, 0)), img(YELLOW, False, radius=4, shadow=6)], active=False),
        panel("Lock", fill(), "#0b1626b8", [
            label("Icon", icon("lock"), at((0.5, 0.5), (0, 8), (W, 70)), 58, "#ffffffd8")], raycast=False, radius=24,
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
                        pat((0.5, 0.5), (0, 40), (2 * (PW + GAP), 4 * (PH + GAP))), transition()], tiles)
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
                  radius=34, comps=[pat((0.5, 0.5), (0, 40), (2 * (PW + GAP) + 30, 4 * (PH + GAP) + 30))]),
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
