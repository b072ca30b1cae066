#!/usr/bin/env python3
# "MissionHUD": the mission interface by itself, for trying it by hand (--scene MissionHUD),
# its scenario test and its screenshots. A few blocks of houses on a lawn, the player, a
# guard to mark on the map, a destination with the objective marker, the flat town map on
# the map layer below the ground, the interface template and a stand-in hub.
#   python3 tools/scenegen/mission/preview.py
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hud import *
import ui

SCENE = "MissionHUD"
MAP_Y = -30

HOUSES = [  # centre x, z, size x, z, height, colour
    (-16, 16, 9, 8, 6, "#e8c39e"), (0, 20, 8, 7, 8, "#c9d6e3"), (16, 16, 10, 8, 5, "#f1d27b"),
    (-18, -14, 8, 10, 7, "#d9a5a0"), (18, -16, 9, 9, 9, "#b7d3a8"), (-32, 40, 12, 10, 10, "#cfc2e8"),
    (32, 42, 10, 12, 6, "#e8c39e"), (2, 50, 14, 8, 12, "#9fb7d6"), (-36, -30, 10, 10, 5, "#f1d27b"),
    (-44, 8, 10, 8, 7, "#d9a5a0"), (44, 10, 9, 10, 8, "#c9d6e3"),
]
ROADS = [(0, -4, 120, 7), (-6, 0, 7, 120), (0, 31, 120, 6)]  # centre x, z, size x, z
TREES = [(-6, -20), (8, -24), (-24, 2), (24, 4), (-40, 12), (40, -6), (22, 24), (-22, 24)]

def shape(name, kind, color, pos, scale, rot=(0, 0, 0), layer=None):
    comps = [comp("PrimitiveShape", {"shape": kind, "color": color})]
    if layer == MAP_LAYER:
        # the map lies under the town: the town's shadows must not fall on it
        comps.insert(0, comp("MeshRenderer", {"castShadows": False, "receiveShadows": False}))
    o = obj(name, comps, position=list(pos), scale=list(scale), rotation=list(rot))
    if layer is not None: o["layer"] = layer
    return o

def world():
    kids = [shape("Lawn", "Plane", "#79b35b", (0, 0, 0), (16, 1, 16))]
    for i, (x, z, w, d) in enumerate(ROADS):
        kids.append(shape("Road%d" % i, "Cube", "#5b5f66", (x, 0.02, z), (w, 0.04, d)))
    for i, (x, z, w, d, h, c) in enumerate(HOUSES):
        kids.append(shape("House%d" % i, "Cube", c, (x, h / 2, z), (w, h, d)))
        kids.append(shape("Roof%d" % i, "Cube", "#a4493d", (x, h + 0.4, z), (w + 0.6, 0.8, d + 0.6)))
    for i, (x, z) in enumerate(TREES):
        kids.append(shape("Trunk%d" % i, "Cylinder", "#7a5232", (x, 1.2, z), (0.5, 1.2, 0.5)))
        kids.append(shape("Crown%d" % i, "Sphere", "#3f8f3a", (x, 3.4, z), (3.2, 3.2, 3.2)))
    return obj("Town", [], kids)

def flat_map():
    # the town seen from above, in flat colours on the map layer
    kids = [shape("Ground", "Quad", "#6fae57", (0, 0, 0), (600, 600, 1), (90, 0, 0), MAP_LAYER)]
    for i, (x, z, w, d) in enumerate(ROADS):
        kids.append(shape("Road%d" % i, "Quad", "#e9e4d8", (x, 0.05, z), (w, d, 1), (90, 0, 0), MAP_LAYER))
    for i, (x, z, w, d, h, c) in enumerate(HOUSES):
        kids.append(shape("House%d" % i, "Quad", "#c6b8a4", (x, 0.1, z), (w, d, 1), (90, 0, 0), MAP_LAYER))
    for i, (x, z) in enumerate(TREES):
        kids.append(shape("Tree%d" % i, "Quad", "#3f8f3a", (x, 0.15, z), (3, 3, 1), (90, 0, 0), MAP_LAYER))
    return obj("TownMap", [], kids, position=[0, MAP_Y, 0])

def figure(name, body, pos, rot=0, tag=None, layer=None, extra=()):
    o = obj(name, [comp("PrimitiveFigure", {"bodyColor": body, "skinColor": "#f0c8a0"})] + list(extra),
            position=list(pos), rotation=[0, rot, 0])
    if tag: o["tag"] = tag
    if layer is not None: o["layer"] = layer
    return o

def map_icon(name, sprite, scale=14):
    return obj(name, [comp("MapIcon", {"sprite": sprite})], active=False, layer=MAP_LAYER, scale=[scale] * 3)

def hub_call(op):
    return call("/MissionHub", "InterfacePreviewHub", op)

def scene():
    gp = "/GamePlayUI"
    def p(path):
        return gp + path[1:]
    def o(path, comp_type):  # an override key: a path inside the template and a component type
        return path[2:] + ":" + comp_type
    hub_fields = {k: p(v) for k, v in ui.PATHS.items()}
    H, P = ui.HUB_PATHS, ui.PATHS
    objects = [
        obj("Sun", [comp("Light", {"intensity": 1.1})], rotation=[50, -30, 0]),
        obj("Main Camera", [comp("Camera", {"fieldOfView": 55, "clearFlags": "Skybox", "nearClipPlane": 0.1,
                                            "farClipPlane": 400, "cullingMask": -1 & ~(1 << MAP_LAYER)}),
                            comp("PostEffect", {"vignette": 0.25})],
            tag="MainCamera", position=[0, 3.6, -6.5], rotation=[12, 0, 0]),
        world(),
        flat_map(),
        figure("Dad", "#2f6fb5", (2, 0, 4), 0, tag="Player", layer=PLAYER_LAYER),
        figure("Guard", "#8e2b2b", (10, 0, 22), 200, extra=[comp("MapMarker2", {"targetIcon": "/Guard/MapIcon"})]),
        obj("Destination", [comp("MapMarker2", {"targetIcon": "/Destination/MapIcon"})], position=[-40, 0, 60]),
        {"template": ui.TEMPLATE, "name": "GamePlayUI", "overrides": {
            "Map/MapPlane:Transform": {"localPosition": [0, MAP_Y, 0]},
            o(H["ObjectiveIndicator"], "ObjectiveIndicator"): {"Target": "/Destination"},
            o(P["archerModeBtn"], "Button"): {"onClick": [hub_call("ArcherMode")]},
            o(H["NextLevel"], "Button"): {"onClick": [hub_call("NextLevel")]},
            o(H["CompleteRestart"], "Button"): {"onClick": [hub_call("Restart")]},
            o(H["CompleteMainMenu"], "Button"): {"onClick": [hub_call("MainMenu")]},
            o(H["FailedRestart"], "Button"): {"onClick": [hub_call("Restart")]},
            o(H["FailedMainMenu"], "Button"): {"onClick": [hub_call("MainMenu")]},
            o(H["InfoMainMenu"], "Button"): {"onClick": [hub_call("MainMenu")]},
            o(P["SkipAnimationbutton"], "Button"): {"onClick": [call(p(P["SkipAnimationbutton"]), None, "SetActive", False)]},
        }},
        obj("MissionHub", [
            comp("UIManager", hub_fields),
            comp("ParticlesManager"),
            comp("SaveManagerNew"),
            comp("InterfacePreviewHub", {
                "Player": "/Dad", "MainCamera": "/Main Camera", "Fx": "/Main Camera", "UI": "/MissionHub",
                "Particles": "/MissionHub", "Eye": p(ui.HUB_PATHS["Eye"]), "EyesSpires": ui.HUB_PATHS["EyesSpires"],
                "DetectColor": ui.HUB_PATHS["DetectColor"], "CoolColor": ui.HUB_PATHS["CoolColor"],
                "LevelSceneName": [SCENE, SCENE, SCENE],
                "Missioninfo": "Reach the market square", "MissioninfoNote": "Assassinante Guards to get extra reward"}),
        ]),
    ]
    # map icons of the marked objects (templates the markers clone)
    objects[5]["children"] = [map_icon("MapIcon", "Mission/MapTarget")]
    objects[6]["children"] = [map_icon("MapIcon", "Mission/MapDestination", 16)]
    return {"name": SCENE, "objects": objects}

if __name__ == "__main__":
    write_json(os.path.join(ASSETS, "scenes", SCENE + ".json"), scene(),
               "Generated by tools/scenegen/mission/preview.py: the mission interface by itself; edit the script, not this file.")
    print("wrote", SCENE)
