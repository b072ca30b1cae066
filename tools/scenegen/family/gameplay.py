#!/usr/bin/env python3
# "GamePlayFamily": the scene every family environment adds. The hub object (the game manager
# with the activity chain, the cutscene manager and its player, the dialogue manager, the save
# manager, the panel controls and the look-speed slider's link), the player (Dad on foot: the
# movement controller with the family walk and run), his camera rig, the family car with its
# chase camera and passengers, the traffic, the cutscene camera and the cutscene rigs, the ten
# activities in chain order, the map cameras and the interface.
#   python3 tools/scenegen/family/gameplay.py   (after controllers.py; writes the timelines too)
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))
from story_kit import *  # noqa: E402,F401,F403
import story  # noqa: E402
import layout as L  # noqa: E402
from layout import home  # noqa: E402
from flow.menu_kit import ACTIVITY_ENV  # noqa: E402

SCENE = "GamePlayFamily"
OBSTACLES, PLAYER_LAYER, MAP = 8, 9, 11
TUTORIAL = [("touch_app", "Drag the joystick to walk. Drag on the right of the screen to look round."),
            ("directions_run", "Tap RUN to hurry, WALK to go softly. Follow the yellow marker and the map."),
            ("directions_car", "In the car: the arrows steer, GO and BRAKE drive. Mind the traffic!")]


def player():
    look = {}
    return node("Player", r3(home(2.2, -2.7)), [0, -90, 0], [
        comp("FamilyMember", {"who": "Dad"}),
        comp("CapsuleCollider", {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0],
                                 "material": {"dynamicFriction": 0, "staticFriction": 0, "frictionCombine": "Minimum"}}),
        comp("Rigidbody", {"mass": 70, "angularDrag": 0.05, "interpolation": "Interpolate"}),
        comp("Animator", {"controller": "family/Dad", "keepAnimatorStateOnDisable": True}),
        comp("ThirdPersonMovementController", {"m_GroundCheckDistance": 0.3, "m_JumpPower": 6, "m_AnimSpeedMultiplier": 1,
                                               "m_MoveSpeedMultiplier": 1}),
        comp("ThirdPersonInput"),
        comp("AudioSource", {"playOnAwake": False, "spatialBlend": 0}),
        comp("AnimationEvents", {"FootStepClip": "Sound/footstep"}),
    ], tag="Player", layer=PLAYER_LAYER)


def camera_rig():
    cam = node("Main Camera", [0, 0, -5], None, [
        comp("Camera", {"fieldOfView": 58, "clearFlags": "Skybox", "nearClipPlane": 0.1, "farClipPlane": 140,
                        "cullingMask": -1 & ~(1 << MAP)}),
        comp("AudioListener"),
        comp("ProtectCameraFromWallClip", {"clipMoveTime": 0.05, "returnTime": 0.4, "sphereCastRadius": 0.15,
                                           "closestDistance": 0.8, "dontClipTag": "Player", "layerMask": 1 << OBSTACLES}),
    ], tag="MainCamera")
    pivot = node("Pivot", [0, 1.6, 0], None, [], [cam])
    return node("PlayerCamera", r3(home(2.2, -2.7)), None, [
        comp("FreeLookCam", {"m_MoveSpeed": 8, "m_TurnSpeed": 1.6, "m_TurnSmoothing": 0, "m_TiltMax": 40, "m_TiltMin": 25,
                             "m_UpdateType": "LateUpdate", "m_AutoTargetPlayer": True, "xRotationAngle": 16, "Distance": 5.0,
                             "Archery": True, "Height": 0, "Side": 0}),
    ], [pivot])


def car():
    kid = lambda name, who, x: person(name, who, [x, 0.28 + 0.47 - HIPS[who], -0.75], 0,
                                      extra=[comp("EventTriggers", {"OnEnableEvent": [call(CAR + "/Passengers/" + name, "Animator", "Play", "Sit")]})])
    return node("Car", r3(L.HOME_DRIVE), None, [
        comp("BoxCollider", {"size": [1.8, 1.42, 4.6], "center": [0, 0.75, 0]}),
        comp("Rigidbody", {"mass": 1200, "angularDrag": 0.5, "interpolation": "Interpolate"}),
        comp("Car", {"driver": PLAYER, "exitPoint": CAR + "/Door", "OnCrash": [
            call(ui.PATHS["LoseReason"], "Text", "text", "You crashed the car! Drive carefully."), gm("ActivityFailed")]}),
    ], [node("Body", None, None, [comp("TownCar", {"kind": "Sedan", "bodyColor": "#2f62a8", "batch": False})]),
        node("Door", [-1.6, 0.05, 0.4]),
        obj("Passengers", [], [kid("Son", "Son", -0.4), kid("Daughter", "Daughter", 0.4)], active=False)],
        tag="Car", layer=OBSTACLES)


def cameras():
    car_cam = node("CarCamera", [L.HOME_DRIVE[0], 3.4, L.HOME_DRIVE[2] - 7.5], None, [
        comp("Camera", {"fieldOfView": 60, "clearFlags": "Skybox", "nearClipPlane": 0.2, "farClipPlane": 150,
                        "cullingMask": -1 & ~(1 << MAP)}),
        comp("AudioListener"), comp("CarCamera", {"target": CAR})], tag="MainCamera", active=False)
    cut = node("CutsceneCamera", [0, 2, 0], None, [
        comp("Camera", {"fieldOfView": 48, "clearFlags": "Skybox", "nearClipPlane": 0.1, "farClipPlane": 140,
                        "cullingMask": -1 & ~(1 << MAP), "depth": 5}),
        comp("AudioListener")], tag="MainCamera", active=False)
    return [car_cam, cut]


def map_objects():
    def map_camera(name, size, depth):
        return node(name, [0, -30, 0], [90, 180, 0], [comp("Camera", {
            "orthographic": True, "orthographicSize": size, "nearClipPlane": 0.3, "farClipPlane": 300, "clearFlags": "SolidColor",
            "backgroundColor": "#3d6b3a", "cullingMask": 1 << MAP, "depth": depth, "allowFog": False}, enabled=False)])
    return obj("Map", [comp("MiniMapUI", {"panels": {"miniMap": ui.PATHS["MiniMap"], "bigMap": ui.PATHS["MiniMap"]},
                                          "mapUI": {"playerIcon": "/Map/PlayerIcon", "miniMapView": "/Map/MiniMapCamera",
                                                    "bigMapView": "/Map/MiniMapCamera", "mapPlane": "/Map/MapPlane",
                                                    "minimapScale": 90}})], [
        node("MapPlane", [0, -40, 0]),
        map_camera("MiniMapCamera", -55, 20),
        node("PlayerIcon", None, None, [comp("MapIcon", {"sprite": "Mission/MapPlayer"})], active=False, layer=MAP, scale=[9, 9, 9]),
        node("GoalIcon", None, None, [comp("MapIcon", {"sprite": "Mission/MapDestination"})], active=False, layer=MAP, scale=[11, 11, 11]),
    ])


def interiors():
    """While Dad is indoors the camera rises over the rooms (they have no ceilings)."""
    zones = []
    high = [call(RIG, "FreeLookCam", "xRotationAngle", 44), call(RIG, "FreeLookCam", "Distance", 6.2)]
    low = [call(RIG, "FreeLookCam", "xRotationAngle", 16), call(RIG, "FreeLookCam", "Distance", 5.0)]
    boxes = {"Home": (L.HOME_C[0], L.HOME_C[1], L.HOME_SIZE[0], L.HOME_SIZE[1], L.G, 3.0),
             "School": ((L.SCHOOL_BOX[0] + L.SCHOOL_BOX[1]) / 2, 0.0, 15.0, 48.0, L.G, 3.0),
             "Office": (0.0, 80.0, 28.0, 20.0, L.G, 14.0),
             "Grocer": ((L.GROCER_BOX[0] + L.GROCER_BOX[1]) / 2, (L.GROCER_BOX[2] + L.GROCER_BOX[3]) / 2, 9.0, 12.0, L.G, 3.0)}
    for name, (x, z, w, d, y, h) in boxes.items():
        zones.append(node(name, r3([x, y, z]), None, [
            comp("BoxCollider", {"isTrigger": True, "size": r3([w - 0.5, h, d - 0.5]), "center": [0, h / 2, 0]}),
            comp("TriggerEvents", {"TriggerTags": ["Player"], "EnterEvents": high, "ExitEvents": low})]))
    return obj("Interiors", [], zones)


def managers(acts):
    names = ["family/" + n for n in CUTSCENES]
    return obj("GameManager", [
        comp("SaveManager"),
        comp("ActivityManager", {"Activities": "/Activities"}),
        comp("PlayableDirector", {"playOnAwake": False}),
        comp("TimelineManager", {"CutsceneCamera": CUT_CAMERA, "Fade": ui.PATHS["Hud"], "Fades": [],
                                 "SkipButton": ui.PATHS["CutsceneSkip"], "cutscenePlayer": GM, "Custscens": names,
                                 "AllCutscenesAssets": "/Cutscenes", "CutscenesShowObject": [ui.PATHS["Cinema"]],
                                 "CutscenesHideObjects": [ui.PATHS["MiniMap"]], "Player": PLAYER}),
        comp("DialogueManager", {"Dialogue": ui.PATHS["DialogueText"], "DialoguePanel": ui.PATHS["Dialogue"]}),
        comp("panelControls"),
        comp("TouchSensitivity", {"touch": ui.PATHS["LookPad"], "sliderBar": ui.PATHS["Sensitivity"]}),
        comp("GameManager", {
            "player": PLAYER, "WinPanel": ui.PATHS["WinPanel"], "LosePanel": ui.PATHS["LosePanel"],
            "SkipPanel": ui.PATHS["SkipPanel"], "PausePanel": ui.PATHS["PausePanel"], "Controls": ui.PATHS["Controls"],
            "loading": ui.PATHS["Loading"], "ObjectivesPanel": ui.PATHS["Objectives"], "skipBtn": ui.PATHS["Skip"],
            "nextBtn": ui.PATHS["Next"], "PlayerCamera": RIG, "Car": CAR, "CarControls": ui.PATHS["CarControls"],
            "TrafficSpawner": TRAFFIC, "CarCamera": CAR_CAMERA, "infoBtn": ui.PATHS["Info"],
            "DoubleRewardButton": ui.PATHS["Double"], "objectivesText": ui.PATHS["ObjectiveText"],
            "LevelWinText": ui.PATHS["WinCash"], "sliderBar": ui.PATHS["LoadingBar"], "minimap": ui.PATHS["MiniMap"],
            "Env": ACTIVITY_ENV}),
    ])


def traffic():
    return obj("Traffic", [comp("TrafficSpawner", {"count": 9, "streetsX": L.STREETS, "streetsZ": L.STREETS, "laneOffset": 1.0,
                                                   "cruiseSpeed": 8, "spawnMin": 40, "spawnMax": 95, "despawnDistance": 115,
                                                   "player": PLAYER, "playerCar": CAR,
                                                   "carColors": ["#c23b30", "#e8e8e3", "#2c2f33", "#9aa3ab", "#e0a526", "#3c7d57", "#7b2f3f"]})],
               active=False)


def scene():
    acts = story.activities()
    rigs = []
    for a in acts:
        for index, rig, data in a.cutscenes:
            rigs.append(rig)
            write_timeline(CUTSCENES[index], data)
    written = {i for a in acts for i, _, _ in a.cutscenes}
    for i, n in enumerate(CUTSCENES):
        if i not in written: write_timeline(n, placeholder_timeline())
    # the run switch arms Granny's waking in the first activity (walking disarms it)
    canvas = ui.canvas(TUTORIAL)
    room = "/Activities/Activity0/GrannysRoom"
    def patch(node_, path, calls):
        if not path:
            next(c for c in node_["components"] if c["type"] == "Button")["fields"]["onClick"] += calls
            return
        for c in node_.get("children", []):
            if c["name"] == path[0]:
                patch(c, path[1:], calls)
    hud = canvas["children"][0]
    patch(hud, ["Controls", "Run"], [call(room, "TriggerEvents", "AddOnEnterConditionalEvent", room + "/WakesGranny")])
    patch(hud, ["Controls", "Walk"], [call(room, "TriggerEvents", "RemoveOnEnterConditionalEvent")])
    return {"name": SCENE, "objects": [
        managers(acts), player(), camera_rig(), car()] + cameras() + [traffic(), interiors(), map_objects(),
        obj("Activities", [], [a.build() for a in acts]), obj("Cutscenes", [], rigs), canvas]}


if __name__ == "__main__":
    data = scene()
    write_json(os.path.join(ASSETS, "scenes", SCENE + ".json"), data,
               "Generated by tools/scenegen/family/gameplay.py: the family gameplay scene; edit the script, not this file.")
    print("wrote", SCENE)
