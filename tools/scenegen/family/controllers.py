#!/usr/bin/env python3
# The family story's animation controllers:
#   assets/controllers/family/Dad.json     the player: walking (a brisk walk at full stick) and,
#                                          with the "Run" flag, running; falling off a kerb
#   assets/controllers/family/Person.json  everyone in the scenes and cutscenes: standing with
#                                          idle moods (the HappyState and AngryState hooks pick a
#                                          variation), walking and running after "Forward", and
#                                          the states the cutscenes play by name: Sit, Eat,
#                                          SitTalk, Talk, Sleep, Wave, Phone, Cheer, Carry, Point,
#                                          Stretch, HoldHead, Angry, Happy
#   python3 tools/scenegen/family/controllers.py
# The open world's locomotion and mood poses come from the mission controllers; the family's
# own (sitting, eating, talking, lying asleep, the phone) are below. Axes as there: -X swings a
# limb forward, +X bends a knee or leans the spine forward, +Z lifts the right arm sideways.
import importlib.util
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from helpers import ASSETS  # noqa: E402

_spec = importlib.util.spec_from_file_location("mission_controllers", os.path.join(HERE, "..", "mission", "controllers.py"))
_m = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_m)
ch, cond, tr, blend, P = _m.ch, _m.cond, _m.tr, _m.blend, _m.P
STEPS = _m.STEPS

OUT = os.path.join(ASSETS, "controllers", "family")

SHARED = ("stand", "walk", "run", "walk_back", "wave", "stretch", "look_around", "clap", "arms_crossed", "fist_shake",
          "fall_left", "rise_left")
POSES = {k: _m.POSES[k] for k in SHARED}

# sitting on a chair: thighs forward, knees bent, hands on the knees (the scene lowers the person
# onto the seat; the pose only folds the legs)
SIT_LEGS = {
    "LeftUpperLeg": ch(base=[-88, 0, -4]), "RightUpperLeg": ch(base=[-88, 0, 4]),
    "LeftLowerLeg": ch(base=[86, 0, 0]), "RightLowerLeg": ch(base=[86, 0, 0]),
    "LeftFoot": ch(base=[-6, 0, 0]), "RightFoot": ch(base=[-6, 0, 0]),
}
POSES["sit"] = dict(SIT_LEGS, **{
    "Spine": ch(base=[-4, 0, 0], swing=[1.2, 0, 0]),
    "Head": ch(base=[2, 0, 0], swing=[0, 6, 0], cycles=0.5),
    "LeftUpperArm": ch(base=[-30, 0, -6]), "RightUpperArm": ch(base=[-30, 0, 6]),
    "LeftLowerArm": ch(base=[-40, 0, 0]), "RightLowerArm": ch(base=[-40, 0, 0]),
})
# eating at the table: the right hand goes from the plate to the mouth and back
POSES["eat"] = dict(SIT_LEGS, **{
    "Spine": ch(base=[8, 0, 0], swing=[2, 0, 0], cycles=2),
    "Head": ch(base=[8, 0, 0], swing=[-6, 0, 0], cycles=2, phase=0.1),
    "LeftUpperArm": ch(base=[-38, 0, -8]), "LeftLowerArm": ch(base=[-70, 0, 0]),
    "RightUpperArm": ch(base=[-45, 0, 10], swing=[-18, 0, 0], cycles=2),
    "RightLowerArm": ch(base=[-95, 0, 0], swing=[-30, 0, 0], cycles=2),
})
# talking: the head nods, one hand and then the other open out
TALK_ARMS = {
    "Head": ch(base=[-2, 0, 0], swing=[5, 8, 0], cycles=2),
    "LeftUpperArm": ch(base=[-20, 0, -12], swing=[-10, 0, -6], cycles=1),
    "LeftLowerArm": ch(base=[-60, 0, 0], swing=[-14, 0, 0], cycles=1, phase=0.25),
    "RightUpperArm": ch(base=[-24, 0, 14], swing=[-12, 0, 8], cycles=1, phase=0.5),
    "RightLowerArm": ch(base=[-65, 0, 0], swing=[-16, 0, 0], cycles=1, phase=0.75),
}
POSES["talk"] = dict(TALK_ARMS, **{
    "Spine": ch(base=[2, 0, 0], swing=[0, 5, 0], cycles=1),
    "LeftUpperLeg": ch(base=[0, 0, -3]), "RightUpperLeg": ch(base=[0, 0, 3]),
})
POSES["sit_talk"] = dict(SIT_LEGS, **TALK_ARMS)
POSES["sit_talk"]["Spine"] = ch(base=[-2, 0, 0], swing=[0, 6, 0], cycles=1)
# lying asleep (the scene lays the person down): slow breathing, the head on one side
POSES["sleep"] = {
    "Spine": ch(swing=[2, 0, 0], cycles=0.25),
    "Head": ch(base=[0, 30, 0], swing=[1.5, 0, 0], cycles=0.25),
    "LeftUpperArm": ch(base=[-4, 0, -8]), "RightUpperArm": ch(base=[-6, 0, 8]),
    "LeftLowerArm": ch(base=[-12, 0, 0]), "RightLowerArm": ch(base=[-20, 0, 0]),
    "LeftUpperLeg": ch(base=[-4, 0, -3]), "RightUpperLeg": ch(base=[-8, 0, 4]),
    "LeftLowerLeg": ch(base=[12, 0, 0]), "RightLowerLeg": ch(base=[20, 0, 0]),
}
# on the phone: the right hand at the ear, the left one talking
POSES["phone"] = {
    "Spine": ch(base=[2, 0, 0], swing=[0, 6, 0], cycles=0.5),
    "Head": ch(base=[4, -10, 12], swing=[4, 0, 0], cycles=1),
    "RightUpperArm": ch(base=[-70, 0, 60]), "RightLowerArm": ch(base=[-140, 0, 0]),
    "LeftUpperArm": ch(base=[-20, 0, -12], swing=[-12, 0, -6], cycles=1),
    "LeftLowerArm": ch(base=[-70, 0, 0], swing=[-20, 0, 0], cycles=1),
}
# arms up and a hop of joy
POSES["cheer"] = {
    "Hips": ch(move=[0, 0.0, 0], swing=[0, 0, 0]),
    "Spine": ch(base=[-6, 0, 0], swing=[-3, 0, 0], cycles=2),
    "Head": ch(base=[-12, 0, 0]),
    "LeftUpperArm": ch(base=[-160, 0, -30], swing=[0, 0, -12], cycles=2),
    "RightUpperArm": ch(base=[-160, 0, 30], swing=[0, 0, 12], cycles=2),
    "LeftLowerArm": ch(base=[-20, 0, 0]), "RightLowerArm": ch(base=[-20, 0, 0]),
    "LeftUpperLeg": ch(swing=[-14, 0, 0], cycles=2), "RightUpperLeg": ch(swing=[-14, 0, 0], cycles=2, phase=0.5),
    "LeftLowerLeg": ch(base=[10, 0, 0], swing=[16, 0, 0], cycles=2), "RightLowerLeg": ch(base=[10, 0, 0], swing=[16, 0, 0], cycles=2, phase=0.5),
}
# carrying something in both hands in front, walking
POSES["carry"] = dict(POSES["walk"])
POSES["carry"].update({
    "LeftUpperArm": ch(base=[-40, 0, -10]), "RightUpperArm": ch(base=[-40, 0, 10]),
    "LeftLowerArm": ch(base=[-70, 0, 20]), "RightLowerArm": ch(base=[-70, 0, -20]),
})
# pointing the way
POSES["point"] = {
    "Spine": ch(base=[0, 10, 0]),
    "Head": ch(base=[-4, 14, 0]),
    "RightUpperArm": ch(base=[-85, 0, 10]), "RightLowerArm": ch(base=[-5, 0, 0]),
    "LeftUpperArm": ch(base=[2, 0, -7]), "LeftLowerArm": ch(base=[-15, 0, 0]),
}
# a hand to the brow (a headache, a tired morning)
POSES["hold_head"] = {
    "Spine": ch(base=[10, 0, 0], swing=[2, 0, 0], cycles=0.5),
    "Head": ch(base=[14, 0, 4], swing=[3, 4, 0], cycles=0.5),
    "RightUpperArm": ch(base=[-95, 0, 30]), "RightLowerArm": ch(base=[-125, 0, 0]),
    "LeftUpperArm": ch(base=[-10, 0, -10]), "LeftLowerArm": ch(base=[-40, 0, 0]),
}
# sitting up in bed and stretching (laid back at first, the scene sits the person up)
POSES["wake"] = dict(SIT_LEGS, **{
    "LeftUpperLeg": ch(base=[-86, 0, -4]), "RightUpperLeg": ch(base=[-86, 0, 4]),
    "LeftLowerLeg": ch(base=[4, 0, 0]), "RightLowerLeg": ch(base=[4, 0, 0]),
    "Spine": ch(swing=[-8, 0, 0], cycles=0.5),
    "Head": ch(swing=[-14, 0, 0], cycles=0.5),
    "LeftUpperArm": ch(base=[-165, 0, -12], swing=[0, 0, -10], cycles=0.5),
    "RightUpperArm": ch(base=[-165, 0, 12], swing=[0, 0, 10], cycles=0.5),
    "LeftLowerArm": ch(base=[-25, 0, 0]), "RightLowerArm": ch(base=[-25, 0, 0]),
})

PARAMETERS = [P("Forward", "float"), P("Turn", "float"), P("Crouch", "bool"), P("OnGround", "bool", True),
              P("BattleMode", "bool"), P("ArcherMode", "bool"), P("Jump", "float"), P("JumpLeg", "float"),
              P("Dash", "trigger"), P("Run", "bool"), P("AngryState", "int"), P("HappyState", "int")]


def state(name, pose, length=2.0, loop=True, transitions=(), **extra):
    s = {"name": name, "length": length, "pose": pose}
    if not loop: s["loop"] = False
    if transitions: s["transitions"] = list(transitions)
    s.update(extra)
    return s


def airborne():
    return {"name": "Airborne", "length": 1.0,
            "pose": {"blend": "Jump", "poses": [{"at": -8, "pose": "fall_left"}, {"at": 6, "pose": "rise_left"}]},
            "transitions": [tr("Grounded", [cond("OnGround", "If"), cond("Run", "IfNot")], 0.1),
                            tr("Running", [cond("OnGround", "If"), cond("Run", "If")], 0.1)]}


def dad():
    # A walk at half stick, a brisk walk at full; with "Run" the full stick is a run. The
    # movement controller starts jumps from "Grounded" only; the family has no jump button.
    walking = {"name": "Grounded", "tag": "Move", "length": 1.0, "events": STEPS,
               "pose": blend("Forward", [(-1, "walk_back", -1.2), (-0.05, "stand", 0), (0.05, "stand", 0),
                                         (0.5, "walk", 1.3), (1, "walk", 2.0)]),
               "transitions": [tr("Running", [cond("Run", "If")], 0.2),
                               tr("Airborne", [cond("OnGround", "IfNot")], 0.12)]}
    running = {"name": "Running", "tag": "Move", "length": 1.0, "events": STEPS,
               "pose": blend("Forward", [(-1, "walk_back", -1.4), (-0.05, "stand", 0), (0.05, "stand", 0),
                                         (0.5, "walk", 2.0), (1, "run", 4.6)]),
               "transitions": [tr("Grounded", [cond("Run", "IfNot")], 0.2),
                               tr("Airborne", [cond("OnGround", "IfNot")], 0.12)]}
    base = {"name": "Base Layer", "defaultState": "Grounded", "ikPass": True, "states": [walking, running, airborne()]}
    # the movement controller weighs layer 2 for archer mode: empty layers keep the layout
    layers = [base, {"name": "Upper Body", "weight": 0, "states": [{"name": "Empty"}]},
              {"name": "Archer", "weight": 0, "states": [{"name": "Hold"}]}]
    return {"parameters": PARAMETERS, "poses": POSES, "layers": layers}


def person():
    moving = [tr("Idle", [cond("Forward", "Greater", 0.08)], 0.2)]
    # standing: plain, then a happy fidget, plain again, then a cross one (the hooks pick which)
    states = [
        {"name": "Idle", "tag": "Move", "length": 4.0,
         "pose": blend("Forward", [(-0.05, "stand", 0), (0.05, "stand", 0), (0.5, "walk", 1.5), (1, "run", 3.8)]),
         "transitions": [tr("Happy", [cond("Forward", "Less", 0.05)], 0.4, exit=0.98)]},
        state("Happy", {"blend": "HappyState", "poses": [{"at": 0, "pose": "wave"}, {"at": 1, "pose": "stretch"},
                                                         {"at": 2, "pose": "look_around"}, {"at": 3, "pose": "clap"}]},
              3.0, False, moving + [tr("Idle Again", [], 0.4, exit=1.0)], hooks=[{"type": "HappyState"}]),
        {"name": "Idle Again", "length": 5.0, "pose": "stand", "loop": False,
         "transitions": moving + [tr("Angry", [], 0.4, exit=1.0)]},
        state("Angry", {"blend": "AngryState", "poses": [{"at": 0, "pose": "arms_crossed"}, {"at": 1, "pose": "fist_shake"}]},
              3.0, False, moving + [tr("Idle", [], 0.4, exit=1.0)], hooks=[{"type": "AngryState"}]),
        # what the cutscenes play by name; each holds until the next key
        state("Stand", "stand", 4.0),
        state("Walk", "walk", 1.0),
        state("Run", "run", 1.0),
        state("Sit", "sit", 4.0),
        state("Eat", "eat", 2.0),
        state("SitTalk", "sit_talk", 2.0),
        state("Talk", "talk", 2.0),
        state("Sleep", "sleep", 4.0),
        state("Wake", "wake", 3.0),
        state("Wave", "wave", 1.5),
        state("Phone", "phone", 2.0),
        state("Cheer", "cheer", 1.0),
        state("Carry", "carry", 1.0),
        state("Point", "point", 2.0),
        state("Stretch", "stretch", 2.0),
        state("HoldHead", "hold_head", 2.0),
        state("Clap", "clap", 1.5),
        state("Cross", "arms_crossed", 3.0),
        state("Shake", "fist_shake", 2.0),
    ]
    base = {"name": "Base Layer", "defaultState": "Idle", "ikPass": False, "states": states}
    return {"parameters": PARAMETERS, "poses": POSES, "layers": [base]}


def write(name, data):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".json")
    with open(path, "w") as f:
        json.dump({"generatedBy": "tools/scenegen/family/controllers.py", **data}, f, indent=1)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    write("Dad", dad())
    write("Person", person())
