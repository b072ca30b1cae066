#!/usr/bin/env python3
# "GamePlay": the shared scene every open-world mission level adds. The hub object (the mission
# hub with the interface manager, hit effects, mission save data, off-screen indicator and the
# stand-alone start), one player character per character index, the orbit camera rig with its
# lock-on and the camera's wall-clip protection and post effect, the combat sound manager, the
# templates the game clones (arrow, blood, sparks), the default spawn point and the mission
# interface (ui.py's template).
#   python3 tools/scenegen/mission/gameplay.py
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hud import obj, comp, call, ASSETS, write_json, MAP_LAYER
import people, ui

SCENE = "GamePlay"
UI = "/GamePlayUI"
HUB = "/ArcheryManager"
RIG = "/FreeLookCameraRig"
CAM = RIG + "/Pivot/Main Camera"
import levels
LEVELS = [L["scene"] for L in levels.LEVELS]
# where a stand-alone start puts the player (a crossing of the town's streets)
SPAWN = {"position": [-71.85, 0.16, -46.2], "rotation": [0, 0, 0]}  # the town's /Town/Spawns/Player

def ui_path(p):
    return UI + p[1:]

def override_key(path, comp_type):
    return path[2:] + ":" + comp_type

def hub_call(op):
    return call(HUB, "ArcheryManagerUpdated", op)

def players():
    kids = []
    for name, shirt, skin in people.CHARACTERS:
        kids.append({"template": "Characters/Player_" + name, "name": name, "active": False,
                     "position": SPAWN["position"], "rotation": SPAWN["rotation"],
                     # the player's death fails the mission: the failed card at half speed
                     "overrides": {"Player": {"ArrowPrefab": "/Templates/Arrow",
                                              "OnDeath": [call(HUB, "UIManager", "MissionFailed")]}}})
    return obj("Players", [], kids)

def rig():
    camera = obj("Main Camera", [
        comp("Camera", {"fieldOfView": 60, "clearFlags": "Skybox", "nearClipPlane": 0.1, "farClipPlane": 140,
                        "cullingMask": -1 & ~(1 << MAP_LAYER)}),
        comp("AudioListener"),
        comp("PostEffect", {"vignette": 0.28, "saturation": 1.12, "contrast": 1.06}),
        comp("ProtectCameraFromWallClip", {"clipMoveTime": 0.05, "returnTime": 0.4, "sphereCastRadius": 0.15,
                                           "closestDistance": 0.6, "dontClipTag": "Player",
                                           "layerMask": 1 << people.OBSTACLES}),
    ], tag="MainCamera", position=[0, 0, -4])
    pivot = obj("Pivot", [], [camera], position=[0, 1.65, 0])
    return obj("FreeLookCameraRig", [
        comp("FreeLookCam", {"m_MoveSpeed": 8, "m_TurnSpeed": 1.5, "m_TurnSmoothing": 0, "m_TiltMax": 45, "m_TiltMin": 30,
                             "m_UpdateType": "LateUpdate", "m_AutoTargetPlayer": True, "xRotationAngle": 8,
                             "Distance": 4, "Height": 0, "Side": 0, "PlayerLockSpeed": 4}),
        comp("CameraLockOn", {"RunTimePerSecond": 0.1, "RayCastOffSet": 2, "viewRadius": 24, "viewAngle": 110,
                              "targetMask": {"value": 1 << people.ENEMY}, "obstacleMask": {"value": 1 << people.OBSTACLES}}),
    ], [pivot], position=SPAWN["position"])

def hub():
    fields = {k: ui_path(v) for k, v in ui.PATHS.items()}
    H = ui.HUB_PATHS
    return obj("ArcheryManager", [
        comp("UIManager", fields),
        comp("ParticlesManager", {"BloodParticle": "/Templates/BloodParticle", "Hit": "/Templates/HitSpark"}),
        comp("SaveManagerNew"),
        comp("OffScreenIndicator"),
        comp("ArcheryManagerUpdated", {
            "Players": ["/Players/" + n for n, _, _ in people.CHARACTERS],
            "MainCamera": RIG, "Fx": CAM, "CameraProtector": CAM, "CameraPivot": RIG + "/Pivot",
            "cameraLockOn": RIG, "LevelSceneName": LEVELS,
            "Eye": ui_path(H["Eye"]), "EyesSpires": H["EyesSpires"],
            "DetectColor": H["DetectColor"], "CoolColor": H["CoolColor"]}),
        comp("GamePlayStandalone", {"spawnPoint": "/DefaultSpawn", "townTemplate": "Town", "spawnInTown": "Spawns/Player",
                                     "sun": "/StandaloneSun"}),
    ])

def interface():
    H, P = ui.HUB_PATHS, ui.PATHS
    o = override_key
    return {"template": ui.TEMPLATE, "name": "GamePlayUI", "overrides": {
        # the town's flat map lies 40 m under its streets
        "Map/MapPlane:Transform": {"localPosition": [0, -40, 0]},
        o(H["NextLevel"], "Button"): {"onClick": [hub_call("NextLevel")]},
        o(H["CompleteRestart"], "Button"): {"onClick": [hub_call("Restart")]},
        o(H["CompleteMainMenu"], "Button"): {"onClick": [hub_call("MainMenu")]},
        o(H["FailedRestart"], "Button"): {"onClick": [hub_call("Restart")]},
        o(H["FailedMainMenu"], "Button"): {"onClick": [hub_call("MainMenu")]},
        o(H["InfoMainMenu"], "Button"): {"onClick": [hub_call("MainMenu")]},
        # every character's takedown: only the one in play ever has a guard to take down
        o(P["StealthKillButton"], "Button"): {"onClick": [call("/Players/" + n, "Player", "StealthKill")
                                                          for n, _, _ in people.CHARACTERS]},
    }}

def scene():
    return {"name": SCENE, "objects": [
        hub(),
        interface(),
        players(),
        rig(),
        obj("SoundManager", [comp("AudioSource", {"playOnAwake": False}), comp("SoundManagerNew", {
            "Detect": "Sound/detect", "Hurt": "Sound/hurt", "Kill": "Sound/kill", "Coins": "Sound/coin",
            "Win": "Sound/win", "Fail": "Sound/fail"})]),
        obj("DefaultSpawn", position=SPAWN["position"], rotation=SPAWN["rotation"]),
        obj("StandaloneSun", [comp("Light", {"type": "Directional", "intensity": 0.85, "color": "#fff1dc"})],
            active=False, rotation=[48, -38, 0]),
        people.templates_holder(),
    ]}

if __name__ == "__main__":
    write_json(os.path.join(ASSETS, "scenes", SCENE + ".json"), scene(),
               "Generated by tools/scenegen/mission/gameplay.py: the shared gameplay scene; edit the script, not this file.")
    print("wrote", SCENE)
