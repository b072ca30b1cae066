#!/usr/bin/env python3
# The open world's humanoid animation controllers:
#   assets/controllers/characters/Player.json    the player (bare-handed combos, a sword in battle stance, the bow)
#   assets/controllers/characters/Humanoid.json  townsfolk and guards (sword attacks, hit dodges, idle moods)
#   python3 tools/scenegen/mission/controllers.py
# Poses turn the figures' named points (docs/figures.md, docs/animation_format.md): -X swings a
# limb forward, +X bends a knee or leans the spine forward, +Z lifts the right arm sideways and
# -Z the left one, +Y turns the spine (and the head) to the right. Ground speeds come from the
# locomotion blend: a walk at 1.5 m/s at "Forward" 0.5 and a run at 4.5 m/s at 1, so the NPC
# agent speeds 0.5 and 1 walk and run.
import json, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from helpers import ASSETS  # noqa: E402

OUT = os.path.join(ASSETS, "controllers", "characters")

def ch(base=None, swing=None, ramp=None, cycles=None, phase=None, rampTime=None, move=None, moveRamp=None):
    c = {}
    for k, v in (("base", base), ("swing", swing), ("ramp", ramp), ("move", move), ("moveRamp", moveRamp)):
        if v is not None: c[k] = list(v)
    if cycles is not None: c["cycles"] = cycles
    if phase is not None: c["phase"] = phase
    if rampTime is not None: c["rampTime"] = rampTime
    return c

def mirror(p):
    """The same pose for the other side (left <-> right, turns and sideways lifts reversed)."""
    out = {}
    for bone, c in p.items():
        nb = bone.replace("Left", "#").replace("Right", "Left").replace("#", "Right")
        m = dict(c)
        for k in ("base", "swing", "ramp"):
            if k in m: m[k] = [m[k][0], -m[k][1], -m[k][2]]
        for k in ("move", "moveRamp"):
            if k in m: m[k] = [-m[k][0], m[k][1], m[k][2]]
        out[nb] = m
    return out

# ---------------- locomotion ----------------
POSES = {
    "stand": {
        "Spine": ch(swing=[1.2, 0, 0]),
        "Head": ch(swing=[0, 4, 0], phase=0.25),
        "LeftUpperArm": ch(base=[2, 0, -7], swing=[0, 0, -1.5]),
        "RightUpperArm": ch(base=[2, 0, 7], swing=[0, 0, 1.5]),
        "LeftLowerArm": ch(base=[-12, 0, 0]),
        "RightLowerArm": ch(base=[-12, 0, 0]),
        "LeftUpperLeg": ch(base=[0, 0, -2]),
        "RightUpperLeg": ch(base=[0, 0, 2]),
    },
    # one stride (left and right step) per cycle; at 1 s a cycle: 1.5 m strides at 1.5 m/s
    "walk": {
        "Hips": ch(swing=[0, 5, 0], move=[0, 0, 0]),
        "Spine": ch(base=[4, 0, 0], swing=[0, -7, 0]),
        "Head": ch(base=[-3, 0, 0], swing=[0, 4, 0]),
        "LeftUpperArm": ch(base=[2, 0, -6], swing=[-26, 0, 0], phase=0.5),
        "RightUpperArm": ch(base=[2, 0, 6], swing=[-26, 0, 0]),
        "LeftLowerArm": ch(base=[-22, 0, 0], swing=[-8, 0, 0], phase=0.5),
        "RightLowerArm": ch(base=[-22, 0, 0], swing=[-8, 0, 0]),
        "LeftUpperLeg": ch(base=[-4, 0, 0], swing=[-30, 0, 0]),
        "RightUpperLeg": ch(base=[-4, 0, 0], swing=[-30, 0, 0], phase=0.5),
        "LeftLowerLeg": ch(base=[24, 0, 0], swing=[22, 0, 0], phase=0.75),
        "RightLowerLeg": ch(base=[24, 0, 0], swing=[22, 0, 0], phase=0.25),
        "LeftFoot": ch(swing=[12, 0, 0], phase=0.6),
        "RightFoot": ch(swing=[12, 0, 0], phase=0.1),
    },
    # two strides per cycle
    "run": {
        "Spine": ch(base=[14, 0, 0], swing=[0, -9, 0], cycles=2),
        "Head": ch(base=[-10, 0, 0]),
        "LeftUpperArm": ch(base=[-10, 0, -10], swing=[-48, 0, 0], cycles=2, phase=0.5),
        "RightUpperArm": ch(base=[-10, 0, 10], swing=[-48, 0, 0], cycles=2),
        "LeftLowerArm": ch(base=[-85, 0, 0], swing=[-10, 0, 0], cycles=2, phase=0.5),
        "RightLowerArm": ch(base=[-85, 0, 0], swing=[-10, 0, 0], cycles=2),
        "LeftUpperLeg": ch(base=[-18, 0, 0], swing=[-46, 0, 0], cycles=2),
        "RightUpperLeg": ch(base=[-18, 0, 0], swing=[-46, 0, 0], cycles=2, phase=0.5),
        "LeftLowerLeg": ch(base=[48, 0, 0], swing=[40, 0, 0], cycles=2, phase=0.8),
        "RightLowerLeg": ch(base=[48, 0, 0], swing=[40, 0, 0], cycles=2, phase=0.3),
        "LeftFoot": ch(swing=[18, 0, 0], cycles=2, phase=0.6),
        "RightFoot": ch(swing=[18, 0, 0], cycles=2, phase=0.1),
    },
}
# the walk backwards: the walk with time running the other way (each swing and phase reversed)
def reversed_pose(p):
    out = {}
    for bone, c in p.items():
        m = dict(c)
        if "swing" in m: m["swing"] = [-v for v in m["swing"]]
        if "phase" in m: m["phase"] = -m["phase"]
        out[bone] = m
    return out
POSES["walk_back"] = reversed_pose(POSES["walk"])
POSES["walk_back"]["Spine"] = ch(base=[-3, 0, 0], swing=[0, 5, 0])

# battle stance: crouched a little, weight forward, fists (or the sword) up in front
POSES["guard"] = {
    "Hips": ch(move=[0, -0.06, 0], swing=[0, 4, 0], cycles=1),
    "Spine": ch(base=[10, 14, 0], swing=[2, 0, 0]),
    "Head": ch(base=[-6, -12, 0]),
    "LeftUpperArm": ch(base=[-38, 0, -18], swing=[-3, 0, 0]),
    "LeftLowerArm": ch(base=[-95, 0, 0]),
    "RightUpperArm": ch(base=[-30, 0, 22], swing=[-3, 0, 0], phase=0.5),
    "RightLowerArm": ch(base=[-80, 0, 0]),
    "LeftUpperLeg": ch(base=[-22, 0, -6]),
    "RightUpperLeg": ch(base=[8, 0, 6]),
    "LeftLowerLeg": ch(base=[26, 0, 0]),
    "RightLowerLeg": ch(base=[16, 0, 0]),
    "LeftFoot": ch(base=[-4, 0, 0]),
    "RightFoot": ch(base=[-8, 0, 0]),
}
def stance_step(forward):
    s = -1 if forward else 1
    p = json.loads(json.dumps(POSES["guard"]))
    p["LeftUpperLeg"] = ch(base=[-18, 0, -6], swing=[s * 20, 0, 0])
    p["RightUpperLeg"] = ch(base=[4, 0, 6], swing=[s * 20, 0, 0], phase=0.5)
    p["LeftLowerLeg"] = ch(base=[28, 0, 0], swing=[16, 0, 0], phase=0.25 if forward else -0.25)
    p["RightLowerLeg"] = ch(base=[20, 0, 0], swing=[16, 0, 0], phase=0.75 if forward else 0.25)
    return p
POSES["guard_forward"] = stance_step(True)
POSES["guard_back"] = stance_step(False)

POSES["dash"] = {
    "Hips": ch(move=[0, -0.1, 0]),
    "Spine": ch(base=[26, 0, 0]),
    "Head": ch(base=[-20, 0, 0]),
    "LeftUpperArm": ch(base=[40, 0, -20]),
    "RightUpperArm": ch(base=[40, 0, 20]),
    "LeftLowerArm": ch(base=[-40, 0, 0]),
    "RightLowerArm": ch(base=[-40, 0, 0]),
    "LeftUpperLeg": ch(base=[-55, 0, 0]),
    "RightUpperLeg": ch(base=[25, 0, 0]),
    "LeftLowerLeg": ch(base=[60, 0, 0]),
    "RightLowerLeg": ch(base=[55, 0, 0]),
}

# in the air, leading with the left leg; rising knees up, falling legs reaching for the ground
POSES["rise_left"] = {
    "Spine": ch(base=[6, 0, 0]),
    "LeftUpperArm": ch(base=[-70, 0, -30]), "RightUpperArm": ch(base=[-20, 0, 40]),
    "LeftLowerArm": ch(base=[-40, 0, 0]), "RightLowerArm": ch(base=[-30, 0, 0]),
    "LeftUpperLeg": ch(base=[-70, 0, 0]), "RightUpperLeg": ch(base=[15, 0, 0]),
    "LeftLowerLeg": ch(base=[80, 0, 0]), "RightLowerLeg": ch(base=[40, 0, 0]),
    "LeftFoot": ch(base=[-10, 0, 0]), "RightFoot": ch(base=[25, 0, 0]),
}
POSES["fall_left"] = {
    "Spine": ch(base=[-4, 0, 0]),
    "LeftUpperArm": ch(base=[-40, 0, -55]), "RightUpperArm": ch(base=[-40, 0, 55]),
    "LeftLowerArm": ch(base=[-20, 0, 0]), "RightLowerArm": ch(base=[-20, 0, 0]),
    "LeftUpperLeg": ch(base=[-35, 0, -4]), "RightUpperLeg": ch(base=[-10, 0, 4]),
    "LeftLowerLeg": ch(base=[30, 0, 0]), "RightLowerLeg": ch(base=[20, 0, 0]),
}
POSES["rise_right"] = mirror(POSES["rise_left"])
POSES["fall_right"] = mirror(POSES["fall_left"])

# ---------------- combat ----------------
# a right jab: shoulder turns in, the arm shoots out at chest height and comes back
POSES["punch"] = {
    "Hips": ch(move=[0, -0.04, 0]),
    "Spine": ch(base=[8, 20, 0], ramp=[4, -45, 0], rampTime=0.3),
    "Head": ch(base=[-6, -15, 0], ramp=[0, 25, 0], rampTime=0.3),
    "RightUpperArm": ch(base=[-40, 0, 30], ramp=[-50, 0, -32], rampTime=0.3),
    "RightLowerArm": ch(base=[-110, 0, 0], ramp=[105, 0, 0], rampTime=0.3),
    "LeftUpperArm": ch(base=[-45, 0, -20]), "LeftLowerArm": ch(base=[-110, 0, 0]),
    "LeftUpperLeg": ch(base=[-25, 0, -6]), "RightUpperLeg": ch(base=[10, 0, 6]),
    "LeftLowerLeg": ch(base=[25, 0, 0]), "RightLowerLeg": ch(base=[12, 0, 0]),
}
# a front kick with the right leg: knee up, foot snaps out, chambers back
POSES["front_kick"] = {
    "Spine": ch(base=[-6, 0, 0], ramp=[-10, 0, 0], rampTime=0.35),
    "Head": ch(base=[8, 0, 0]),
    "LeftUpperArm": ch(base=[-30, 0, -35]), "RightUpperArm": ch(base=[-10, 0, 40]),
    "LeftLowerArm": ch(base=[-95, 0, 0]), "RightLowerArm": ch(base=[-70, 0, 0]),
    "RightUpperLeg": ch(base=[-40, 0, 0], ramp=[-55, 0, 0], rampTime=0.35),
    "RightLowerLeg": ch(base=[100, 0, 0], ramp=[-95, 0, 0], rampTime=0.35),
    "RightFoot": ch(base=[10, 0, 0], ramp=[-30, 0, 0], rampTime=0.35),
    "LeftUpperLeg": ch(base=[-6, 0, -4]), "LeftLowerLeg": ch(base=[12, 0, 0]),
}
# an overhead diagonal slash: the sword cocked behind the head comes down across the body
POSES["slash"] = {
    "Hips": ch(move=[0, -0.05, 0], ramp=[0, -15, 0], rampTime=0.5),
    "Spine": ch(base=[-6, 28, 0], ramp=[26, -66, 0], rampTime=0.5),
    "Head": ch(base=[-4, -18, 0], ramp=[4, 30, 0], rampTime=0.5),
    "RightUpperArm": ch(base=[-165, 0, 25], ramp=[125, 0, -45], rampTime=0.5),
    "RightLowerArm": ch(base=[-70, 0, 0], ramp=[60, 0, 0], rampTime=0.5),
    "RightHand": ch(base=[-10, 0, 0], ramp=[50, 0, 0], rampTime=0.5),
    "LeftUpperArm": ch(base=[-40, 0, -30], ramp=[20, 0, -15], rampTime=0.5),
    "LeftLowerArm": ch(base=[-80, 0, 0]),
    "LeftUpperLeg": ch(base=[-28, 0, -8]), "RightUpperLeg": ch(base=[12, 0, 8]),
    "LeftLowerLeg": ch(base=[30, 0, 0]), "RightLowerLeg": ch(base=[14, 0, 0]),
}
# a backhand slash from the left: the combo's second blow
POSES["backslash"] = {
    "Hips": ch(move=[0, -0.05, 0]),
    "Spine": ch(base=[10, -35, 0], ramp=[0, 65, 0], rampTime=0.45),
    "Head": ch(base=[-6, 20, 0], ramp=[0, -30, 0], rampTime=0.45),
    "RightUpperArm": ch(base=[-95, 0, -55], ramp=[0, 0, 120], rampTime=0.45),
    "RightLowerArm": ch(base=[-60, 0, 0], ramp=[50, 0, 0], rampTime=0.45),
    "RightHand": ch(base=[0, 0, 0]),
    "LeftUpperArm": ch(base=[-30, 0, -40]), "LeftLowerArm": ch(base=[-70, 0, 0]),
    "LeftUpperLeg": ch(base=[-24, 0, -8]), "RightUpperLeg": ch(base=[10, 0, 8]),
    "LeftLowerLeg": ch(base=[28, 0, 0]), "RightLowerLeg": ch(base=[14, 0, 0]),
}
# struck: the head and chest snap back, arms fly up, then recover
POSES["struck"] = {
    "Hips": ch(swing=[8, 0, 0], cycles=0.5),
    "Spine": ch(swing=[-24, 8, 0], cycles=0.5),
    "Head": ch(swing=[-28, -10, 0], cycles=0.5),
    "LeftUpperArm": ch(base=[-20, 0, -15], swing=[-20, 0, -40], cycles=0.5),
    "RightUpperArm": ch(base=[-20, 0, 15], swing=[-20, 0, 40], cycles=0.5),
    "LeftLowerArm": ch(base=[-60, 0, 0]), "RightLowerArm": ch(base=[-60, 0, 0]),
    "LeftUpperLeg": ch(base=[-10, 0, 0], swing=[10, 0, 0], cycles=0.5),
    "LeftLowerLeg": ch(base=[15, 0, 0]), "RightLowerLeg": ch(base=[10, 0, 0]),
}
# cut down from the front: knees give, the body topples backwards onto the ground
POSES["death"] = {
    "Hips": ch(ramp=[-82, 0, 6], rampTime=0.55, moveRamp=[0, -0.8, -0.25]),
    "Spine": ch(ramp=[-8, 0, 0], rampTime=0.55),
    "Head": ch(ramp=[-10, 25, 0], rampTime=0.6),
    "LeftUpperArm": ch(ramp=[-60, 0, -70], rampTime=0.5), "RightUpperArm": ch(ramp=[-40, 0, 85], rampTime=0.5),
    "LeftLowerArm": ch(ramp=[-30, 0, 0], rampTime=0.5), "RightLowerArm": ch(ramp=[-15, 0, 0], rampTime=0.5),
    "LeftUpperLeg": ch(ramp=[-30, 0, -8], rampTime=0.55), "RightUpperLeg": ch(ramp=[-8, 0, 8], rampTime=0.55),
    "LeftLowerLeg": ch(ramp=[55, 0, 0], rampTime=0.55), "RightLowerLeg": ch(ramp=[20, 0, 0], rampTime=0.55),
}
# taken from behind: a stagger, then down to the knees and forward onto the face
POSES["killed"] = {
    "Hips": ch(ramp=[75, 0, -4], rampTime=0.75, moveRamp=[0, -0.78, 0.35]),
    "Spine": ch(base=[-18, 0, 0], ramp=[30, 0, 0], rampTime=0.6),
    "Head": ch(base=[-25, 0, 0], ramp=[10, -30, 0], rampTime=0.7),
    "LeftUpperArm": ch(base=[-30, 0, -20], ramp=[-80, 0, -40], rampTime=0.7),
    "RightUpperArm": ch(base=[-30, 0, 20], ramp=[-70, 0, 50], rampTime=0.7),
    "LeftLowerArm": ch(base=[-40, 0, 0]), "RightLowerArm": ch(base=[-30, 0, 0]),
    "LeftUpperLeg": ch(ramp=[-20, 0, -6], rampTime=0.7), "RightUpperLeg": ch(ramp=[-8, 0, 6], rampTime=0.7),
    "LeftLowerLeg": ch(ramp=[20, 0, 0], rampTime=0.7), "RightLowerLeg": ch(ramp=[12, 0, 0], rampTime=0.7),
}
# the player's takedown: the left hand grabs the guard's shoulder, the right drives into its
# back twice
POSES["takedown"] = {
    "Hips": ch(move=[0, -0.1, 0]),
    "Spine": ch(base=[16, -12, 0], swing=[5, 4, 0], cycles=2),
    "Head": ch(base=[-8, 8, 0]),
    "LeftUpperArm": ch(base=[-88, 12, 0]), "LeftLowerArm": ch(base=[-25, 0, 0]),
    "RightUpperArm": ch(base=[-40, 0, 12], swing=[-30, 0, 0], cycles=2),
    "RightLowerArm": ch(base=[-45, 0, 0], swing=[35, 0, 0], cycles=2),
    "LeftUpperLeg": ch(base=[-35, 0, -6]), "RightUpperLeg": ch(base=[15, 0, 6]),
    "LeftLowerLeg": ch(base=[40, 0, 0]), "RightLowerLeg": ch(base=[30, 0, 0]),
}
# a side-step away from the blow, leaning out of it
POSES["dodge_left"] = {
    "Hips": ch(ramp=[0, 0, 14], rampTime=0.3, moveRamp=[-0.05, -0.1, 0]),
    "Spine": ch(ramp=[0, 0, 14], rampTime=0.3),
    "LeftUpperArm": ch(ramp=[-20, 0, -40], rampTime=0.3), "RightUpperArm": ch(ramp=[-30, 0, 30], rampTime=0.3),
    "LeftLowerArm": ch(base=[-60, 0, 0]), "RightLowerArm": ch(base=[-80, 0, 0]),
    "LeftUpperLeg": ch(ramp=[-20, 0, -18], rampTime=0.3), "RightUpperLeg": ch(ramp=[0, 0, 14], rampTime=0.3),
    "LeftLowerLeg": ch(ramp=[35, 0, 0], rampTime=0.3), "RightLowerLeg": ch(ramp=[5, 0, 0], rampTime=0.3),
}
POSES["dodge_right"] = mirror(POSES["dodge_left"])
POSES["dodge_back"] = {
    "Hips": ch(moveRamp=[0, -0.08, 0], rampTime=0.3),
    "Spine": ch(ramp=[-16, 0, 0], rampTime=0.3),
    "Head": ch(ramp=[10, 0, 0], rampTime=0.3),
    "LeftUpperArm": ch(ramp=[-50, 0, -25], rampTime=0.3), "RightUpperArm": ch(ramp=[-50, 0, 25], rampTime=0.3),
    "LeftLowerArm": ch(base=[-80, 0, 0]), "RightLowerArm": ch(base=[-80, 0, 0]),
    "LeftUpperLeg": ch(ramp=[-35, 0, 0], rampTime=0.3), "RightUpperLeg": ch(ramp=[25, 0, 0], rampTime=0.3),
    "LeftLowerLeg": ch(ramp=[30, 0, 0], rampTime=0.3), "RightLowerLeg": ch(ramp=[30, 0, 0], rampTime=0.3),
}

# ---------------- idle moods ----------------
POSES["arms_crossed"] = {  # angry 0
    "Spine": ch(base=[-3, 0, 0], swing=[1.5, 0, 0]),
    "Head": ch(base=[6, 0, 0], swing=[0, 10, 0], cycles=0.5),
    "LeftUpperArm": ch(base=[-40, 0, 30]), "RightUpperArm": ch(base=[-45, 0, -30]),
    "LeftLowerArm": ch(base=[-100, -30, 0]), "RightLowerArm": ch(base=[-95, 30, 0]),
    "LeftUpperLeg": ch(base=[0, 0, -6]), "RightUpperLeg": ch(base=[0, 0, 6]),
}
POSES["fist_shake"] = {  # angry 1
    "Spine": ch(base=[6, 0, 0]),
    "Head": ch(base=[-10, 0, 0], swing=[4, 0, 0], cycles=3),
    "RightUpperArm": ch(base=[-110, 0, 20], swing=[-12, 0, 0], cycles=3),
    "RightLowerArm": ch(base=[-70, 0, 0], swing=[-15, 0, 0], cycles=3),
    "LeftUpperArm": ch(base=[-10, 0, -25]), "LeftLowerArm": ch(base=[-60, 0, 0]),
    "LeftUpperLeg": ch(base=[-10, 0, -4]),
}
POSES["wave"] = {  # happy 0
    "Head": ch(base=[-4, 8, 0]),
    "RightUpperArm": ch(base=[-20, 0, 140]), "RightLowerArm": ch(base=[-30, 0, 0], swing=[0, 0, 25], cycles=3),
    "LeftUpperArm": ch(base=[0, 0, -6]), "LeftLowerArm": ch(base=[-12, 0, 0]),
}
POSES["stretch"] = {  # happy 1
    "Spine": ch(swing=[-8, 0, 0], cycles=0.5),
    "Head": ch(swing=[-15, 0, 0], cycles=0.5),
    "LeftUpperArm": ch(base=[-170, 0, -10], swing=[0, 0, -10], cycles=0.5),
    "RightUpperArm": ch(base=[-170, 0, 10], swing=[0, 0, 10], cycles=0.5),
    "LeftLowerArm": ch(base=[-20, 0, 0]), "RightLowerArm": ch(base=[-20, 0, 0]),
}
POSES["look_around"] = {  # happy 2
    "Spine": ch(swing=[0, 12, 0], cycles=1),
    "Head": ch(swing=[0, 40, 0], cycles=1, phase=0.1),
    "LeftUpperArm": ch(base=[10, 0, -8]), "RightUpperArm": ch(base=[10, 0, 8]),
    "LeftLowerArm": ch(base=[-30, 0, 0]), "RightLowerArm": ch(base=[-30, 0, 0]),
}
POSES["clap"] = {  # happy 3
    "Spine": ch(base=[3, 0, 0]),
    "Head": ch(base=[-6, 0, 0], swing=[4, 0, 0], cycles=4),
    "LeftUpperArm": ch(base=[-50, 0, 10], swing=[0, 0, -14], cycles=4),
    "RightUpperArm": ch(base=[-50, 0, -10], swing=[0, 0, 14], cycles=4),
    "LeftLowerArm": ch(base=[-60, 0, 0]), "RightLowerArm": ch(base=[-60, 0, 0]),
}

# ---------------- the bow (arms only, layer 2) ----------------
# left arm straight out holding the bow; the right hand draws the string back to the chin
POSES["bow_hold"] = {
    "Spine": ch(base=[0, -10, 0]),
    "LeftUpperArm": ch(base=[-25, 0, -10]), "LeftLowerArm": ch(base=[-30, 0, 0]),
    "RightUpperArm": ch(base=[-10, 0, 10]), "RightLowerArm": ch(base=[-25, 0, 0]),
}
POSES["bow_draw"] = {
    # turning side-on: the hips and chest swing right, the head stays on the target, the bow arm
    # comes up to point at it and the right hand draws the string back past the cheek
    "Hips": ch(ramp=[0, 35, 0], rampTime=0.8),
    "Spine": ch(base=[0, 10, 0], ramp=[0, 45, 0], rampTime=0.8),
    "Head": ch(base=[0, -10, 0], ramp=[0, -75, 0], rampTime=0.8),
    "LeftUpperArm": ch(base=[-45, -30, 0], ramp=[-45, -60, 0], rampTime=0.6),
    "LeftLowerArm": ch(base=[-15, 0, 0], ramp=[15, 0, 0], rampTime=0.6),
    "RightUpperArm": ch(base=[40, 10, 0], ramp=[82, 28, 0], rampTime=0.8),
    "RightLowerArm": ch(base=[60, 30, 0], ramp=[80, 50, 0], rampTime=0.8),
}
POSES["bow_aim"] = {
    # side-on to the target (hips and chest 90 degrees right), the bow arm straight at it, the
    # drawing elbow high behind the shoulder, the string hand at the cheek
    "Hips": ch(base=[0, 35, 0]),
    "Spine": ch(base=[0, 55, 0], swing=[0.8, 0, 0]),
    "Head": ch(base=[0, -85, 0]),
    "LeftUpperArm": ch(base=[-90, -90, 0]), "LeftLowerArm": ch(base=[0, 0, 0]),
    "RightUpperArm": ch(base=[122, 38, 0]), "RightLowerArm": ch(base=[140, 80, 0]),
}
POSES["bow_release"] = {
    # the string hand flies back and drops, the bow arm follows through and the body turns back
    "Hips": ch(base=[0, 35, 0], ramp=[0, -35, 0], rampTime=1),
    "Spine": ch(base=[0, 55, 0], ramp=[0, -45, 0], rampTime=1),
    "Head": ch(base=[0, -85, 0], ramp=[0, 75, 0], rampTime=1),
    "LeftUpperArm": ch(base=[-90, -90, 0], ramp=[45, 60, 0], rampTime=1), "LeftLowerArm": ch(base=[0, 0, 0]),
    "RightUpperArm": ch(base=[110, 50, 0], ramp=[-95, -40, 0], rampTime=1),
    "RightLowerArm": ch(base=[70, 40, 0], ramp=[-50, -40, 0], rampTime=1),
}

# ---------------- controller pieces ----------------
def P(name, kind, default=None):
    p = {"name": name, "type": kind}
    if default is not None: p["default"] = default
    return p

PARAMETERS = [
    P("Forward", "float"), P("Turn", "float"), P("Crouch", "bool"), P("OnGround", "bool", True),
    P("BattleMode", "bool"), P("ArcherMode", "bool"), P("Jump", "float"), P("JumpLeg", "float"),
    P("Dash", "trigger"), P("Attack", "trigger"), P("Damage", "trigger"), P("Killed", "trigger"), P("Kill", "trigger"),
    P("AutoDodge", "int"), P("Shoot", "bool"), P("AngryState", "int"), P("HappyState", "int"),
]

def cond(param, mode, threshold=None):
    c = {"param": param, "mode": mode}
    if threshold is not None: c["threshold"] = threshold
    return c

def tr(to, conds=(), duration=0.12, exit=None, offset=None):
    t = {"to": to, "duration": duration}
    if conds: t["conditions"] = list(conds)
    if exit is not None:
        t["hasExitTime"] = True
        t["exitTime"] = exit
    if offset is not None: t["offset"] = offset
    return t

def blend(param, entries):
    return {"blend": param, "poses": [{"at": a, "pose": p, "velocity": [0, 0, v]} for a, p, v in entries]}

# heel strikes: twice a cycle at a walk, four times at a run (its legs cycle twice), quiet standing
STEPS = [{"time": t, "function": "FootStep", "when": {"param": "Forward", "atLeast": 0.2}} for t in (0.05, 0.55)] + \
        [{"time": t, "function": "FootStep", "when": {"param": "Forward", "atLeast": 0.8}} for t in (0.3, 0.8)]

def grounded(moods):
    s = {"name": "Grounded", "tag": "Move", "length": 1.0, "events": STEPS,
         "pose": blend("Forward", [(-1, "walk_back", -1.4), (-0.05, "stand", 0), (0.05, "stand", 0),
                                   (0.5, "walk", 1.5), (1, "run", 4.5)]),
         "transitions": [
             tr("Battle", [cond("BattleMode", "If")], 0.2),
             tr("AirborneLeft", [cond("OnGround", "IfNot"), cond("JumpLeg", "Less", 0)], 0.12),
             tr("AirborneRight", [cond("OnGround", "IfNot")], 0.12),
             tr("Slash" if moods else "Punch", [cond("Attack", "If")], 0.08),
         ]}
    if moods:
        # standing a while, townsfolk and guards fidget: a plain idle, then a mood
        s["transitions"].append(tr("Idle", [cond("Forward", "Less", 0.05), cond("Forward", "Greater", -0.05)], 0.3, exit=0.98))
    return s

def leave_idle():
    # anything that moves, fights or attacks ends a fidget at once
    return [tr("Grounded", [cond("Forward", "Greater", 0.08)], 0.2), tr("Grounded", [cond("Forward", "Less", -0.08)], 0.2),
            tr("Battle", [cond("BattleMode", "If")], 0.2), tr("Slash", [cond("Attack", "If")], 0.08)]

def battle(moods):
    return {"name": "Battle", "tag": "Move", "length": 1.0,
            "pose": blend("Forward", [(-1, "guard_back", -1.3), (-0.05, "guard", 0), (0.05, "guard", 0), (1, "guard_forward", 1.4)]),
            "transitions": [
                tr("Grounded", [cond("BattleMode", "IfNot")], 0.25),
                tr("Dash", [cond("Dash", "If")], 0.06),
                tr("Slash", [cond("Attack", "If")], 0.06),
                tr("AirborneLeft", [cond("OnGround", "IfNot")], 0.12),
            ]}

def airborne(side):
    return {"name": "Airborne" + side, "length": 1.0,
            "pose": {"blend": "Jump", "poses": [{"at": -8, "pose": "fall_" + side.lower()}, {"at": 6, "pose": "rise_" + side.lower()}]},
            "transitions": [tr("Grounded", [cond("OnGround", "If")], 0.1)]}

def attack_state(name, pose, length, origin, radius, nxt=None, events=()):
    s = {"name": name, "tag": "Attack", "loop": False, "length": length, "pose": pose,
         "hooks": [{"type": "Attack", "fields": {"attackOrigin": origin, "attackRadius": radius}}],
         "transitions": [tr("Battle", [cond("BattleMode", "If")], 0.15, exit=0.95),
                         tr("Grounded", [], 0.15, exit=0.95)]}
    if nxt: s["transitions"].insert(0, tr(nxt, [cond("Attack", "If")], 0.06, exit=0.5))
    if events: s["events"] = list(events)
    return s

def controller(player):
    moods = not player
    states = [grounded(moods), battle(moods), airborne("Left"), airborne("Right"),
              {"name": "Dash", "loop": False, "length": 0.35, "pose": "dash", "rootMotion": {"velocity": [0, 0, 7.5]},
               "transitions": [tr("Battle", [cond("BattleMode", "If")], 0.12, exit=0.9), tr("Grounded", [], 0.12, exit=0.9)]},
              attack_state("Slash", "slash", 0.8, "Weapon", 1, nxt="BackSlash", events=[{"time": 0.3, "function": "SwordSlash"}]),
              attack_state("BackSlash", "backslash", 0.75, "Weapon", 1, nxt="Kick", events=[{"time": 0.25, "function": "SwordSlash"}]),
              attack_state("Punch", "punch", 0.55, "RightHand", 0.55, nxt="Kick"),
              attack_state("Kick", "front_kick", 0.75, "RightLeg", 0.55, nxt="Punch" if player else None),
              {"name": "Damage", "tag": "Hit", "loop": False, "length": 1.0, "pose": "struck",
               "hooks": [{"type": "DamageCoolDown"}],
               "transitions": ([tr("DodgeLeft", [cond("AutoDodge", "Less", 3)], 0.1, exit=0.85),
                                tr("DodgeRight", [cond("AutoDodge", "Greater", 2), cond("AutoDodge", "Less", 6)], 0.1, exit=0.85),
                                tr("DodgeBack", [cond("AutoDodge", "Greater", 5), cond("AutoDodge", "Less", 8)], 0.1, exit=0.85)]
                               if not player else []) + [
                   tr("Battle", [cond("BattleMode", "If")], 0.15, exit=0.95), tr("Grounded", [], 0.15, exit=0.95)]},
              {"name": "Death", "tag": "Dead", "loop": False, "length": 1.2, "pose": "death"},
              {"name": "Killed", "tag": "Dead", "loop": False, "length": 1.6, "pose": "killed"},
              {"name": "Kill", "loop": False, "length": 1.8, "pose": "takedown",
               "events": [{"time": 0.3, "function": "SwordSlash"}],
               "transitions": [tr("Grounded", [], 0.25, exit=0.98)]}]
    if not player:
        for side, vel in (("Left", -2.2), ("Right", 2.2), ("Back", None)):
            states.append({"name": "Dodge" + side, "loop": False, "length": 0.5, "pose": "dodge_" + side.lower(),
                           "rootMotion": {"velocity": [vel, 0, 0] if vel else [0, 0, -2.4]},
                           "transitions": [tr("Battle", [cond("BattleMode", "If")], 0.15, exit=0.9),
                                           tr("Grounded", [], 0.15, exit=0.9)]})
        # idle moods, in turn: a plain idle, a happy one (wave, stretch, look round, clap), a plain
        # idle, an angry one (arms crossed or a shaken fist); the state hooks pick the variation
        states.append({"name": "Idle", "loop": False, "length": 4.0, "pose": "stand",
                       "transitions": leave_idle() + [tr("Happy", [], 0.4, exit=1.0)]})
        states.append({"name": "Happy", "loop": False, "length": 3.0,
                       "pose": {"blend": "HappyState", "poses": [{"at": 0, "pose": "wave"}, {"at": 1, "pose": "stretch"},
                                                                 {"at": 2, "pose": "look_around"}, {"at": 3, "pose": "clap"}]},
                       "hooks": [{"type": "HappyState"}],
                       "transitions": leave_idle() + [tr("Idle Again", [], 0.4, exit=1.0)]})
        states.append({"name": "Idle Again", "loop": False, "length": 5.0, "pose": "stand",
                       "transitions": leave_idle() + [tr("Angry", [], 0.4, exit=1.0)]})
        states.append({"name": "Angry", "loop": False, "length": 3.0,
                       "pose": {"blend": "AngryState", "poses": [{"at": 0, "pose": "arms_crossed"}, {"at": 1, "pose": "fist_shake"}]},
                       "hooks": [{"type": "AngryState"}],
                       "transitions": leave_idle() + [tr("Idle", [], 0.4, exit=1.0)]})
    any_state = [tr("Damage", [cond("Damage", "If")], 0.06),
                 tr("Killed", [cond("Killed", "If")], 0.1),
                 tr("Kill", [cond("Kill", "If")], 0.1)]
    base = {"name": "Base Layer", "defaultState": "Grounded", "ikPass": True, "states": states, "anyStateTransitions": any_state}
    layers = [base, {"name": "Upper Body", "weight": 0, "states": [{"name": "Empty"}]}]
    archer = {"name": "Archer", "weight": 0, "defaultState": "Hold", "states": [
        {"name": "Hold", "pose": "bow_hold", "transitions": [tr("Draw", [cond("Shoot", "If")], 0.1)]},
        {"name": "Draw", "loop": False, "length": 0.7, "pose": "bow_draw",
         "events": [{"time": 0.05, "function": "ArrowDrawStart"}, {"time": 0.3, "function": "ArrowDraw"},
                    {"time": 0.9, "function": "ArrowDrawEnd"}, {"time": 0.95, "function": "BowReady"}],
         "transitions": [tr("Aim", [], 0.08, exit=1.0), tr("Release", [cond("Shoot", "IfNot")], 0.05)]},
        {"name": "Aim", "pose": "bow_aim", "length": 2.0,
         "transitions": [tr("Release", [cond("Shoot", "IfNot")], 0.03)]},
        {"name": "Release", "loop": False, "length": 0.45, "pose": "bow_release",
         "transitions": [tr("Draw", [cond("Shoot", "If")], 0.1, exit=0.6), tr("Hold", [], 0.15, exit=1.0)]},
    ]}
    layers.append(archer)
    if not player:
        # townsfolk and guards carry no bow: the layer stays for the shared layout
        layers[2] = {"name": "Archer", "weight": 0, "states": [{"name": "Hold"}]}
    return {"parameters": PARAMETERS, "poses": POSES, "layers": layers}

def write_controller(name, data):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".json")
    with open(path, "w") as f:
        # controller files are plain JSON (no comments): the generator's name sits in a key
        json.dump({"generatedBy": "tools/scenegen/mission/controllers.py", **data}, f, indent=1)
        f.write("\n")
    print("wrote", path)

if __name__ == "__main__":
    write_controller("Player", controller(True))
    write_controller("Humanoid", controller(False))
