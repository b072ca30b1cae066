#!/usr/bin/env python3
# The open world's people as templates under assets/templates/Characters/:
#   Player_<Name>   one per character index (looks of the character screen), with bow and sword
#   Guard_<Type>    the four guard types and "other": build, armour, sword, bar, lock button and
#                   the awareness marks over the head
#   Townsperson_<n> townsfolk that wander or walk routes and fidget when they stand
# and the shared weapon, arrow and hit-effect models.
#   python3 tools/scenegen/mission/people.py
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hud import obj, comp, ASSETS, TEMPLATES, write_json, rgba, MAP_LAYER, CHARACTERS, TOWNSFOLK

OBSTACLES, PLAYER, ENEMY, ARROW, ARROW_SENSE = 8, 9, 10, 12, 13
DEFAULT = 0

def shape(name, kind, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0), **kw):
    return obj(name, [comp("PrimitiveShape", {"shape": kind, "color": color})], position=list(pos), scale=list(scale),
               rotation=list(rot), **kw)

def attach(name, point, children, pos=(0, 0, 0), rot=(0, 0, 0), comps=(), active=True):
    return obj(name, [comp("AttachToPoint", {"point": point, "localPosition": list(pos), "localEulerAngles": list(rot)})]
               + list(comps), children, active=active)

STEEL, WOOD, LEATHER, GOLD = "#d9dee6", "#8a5a2b", "#3b2a1a", "#d4a73a"

# ---------------- weapons ----------------
def sword_parts(blade=0.9, steel=STEEL, hilt=LEATHER, guard=GOLD):
    # in the hand's space: the blade comes out of the fist along +z
    return [
        shape("Grip", "Cylinder", hilt, (0, 0, 0), (0.045, 0.08, 0.045), (90, 0, 0)),
        shape("Pommel", "Sphere", guard, (0, 0, -0.1), (0.065, 0.065, 0.065)),
        shape("CrossGuard", "Cube", guard, (0, 0, 0.09), (0.24, 0.035, 0.05)),
        shape("BladeMesh", "Cube", steel, (0, 0, 0.11 + blade / 2), (0.06, 0.014, blade)),
        shape("Tip", "Cube", steel, (0, 0, 0.11 + blade), (0.043, 0.014, 0.043), (0, 45, 0)),
        obj("Blade", position=[0, 0, 0.11 + blade * 0.62]),  # where the blade's blow lands
    ]

def swoosh(blade):
    # a pale swoosh from the upper blade while it swings (SwordTrail), gone in a blink
    return obj("Swoosh", [comp("TrailRenderer", {"time": 0.18, "startWidth": 0.3, "endWidth": 0.03,
                                                 "startColor": [1, 1, 1, 0.65], "endColor": [0.75, 0.88, 1, 0],
                                                 "minVertexDistance": 0.04, "emitting": False}),
                          comp("SwordTrail", {"minSpeed": 3.0})], position=[0, 0, 0.11 + blade * 0.72])

def hand_sword(name="HandSword", blade=0.9, active=True, steel=STEEL):
    return attach(name, "RightGrip", sword_parts(blade, steel) + [swoosh(blade)], (0, 0, 0), (0, 0, 0), active=active,
                  comps=[comp("Weapons", {"weaponName": "Sword", "weoponOriginPoint": "./" + name + "/Blade",
                                          "weoponHitRadius": 0.85})])

def back_sword(name="ShowSword", active=False):
    # across the back, the hilt over the right shoulder
    return attach(name, "BackSocket", sword_parts(0.8), (0.2, 0.18, -0.05), (60, -90, 0), active=active)

def bow_parts(with_arrow_rest=True):
    # in the left hand's space: the stave along z, bowing away from the archer (-y when the arm
    # points forward), the string on the archer's side
    parts = [shape("Handle", "Cube", LEATHER, (0, 0, 0), (0.05, 0.06, 0.16))]
    for s in (1, -1):
        parts += [
            shape("Limb%s1" % ("Up" if s > 0 else "Down"), "Cube", WOOD, (0, 0.025, s * 0.24), (0.04, 0.035, 0.3), (s * -12, 0, 0)),
            shape("Limb%s2" % ("Up" if s > 0 else "Down"), "Cube", WOOD, (0, 0.09, s * 0.5), (0.035, 0.03, 0.26), (s * -30, 0, 0)),
            shape("Tip%s" % ("Up" if s > 0 else "Down"), "Sphere", GOLD, (0, 0.14, s * 0.62), (0.045, 0.045, 0.045)),
        ]
    parts.append(shape("String", "Cylinder", "#f3ead2", (0, 0.145, 0), (0.008, 0.62, 0.008), (90, 0, 0)))
    return parts

def arrow_parts(length=0.78):
    # the tip at the origin, the shaft running back along -z, fletching at the end
    return [
        shape("Head", "Cube", "#8c939c", (0, 0, -0.04), (0.04, 0.04, 0.08), (0, 0, 45)),
        shape("Shaft", "Cylinder", "#c9a36b", (0, 0, -length / 2), (0.018, length / 2 - 0.04, 0.018), (90, 0, 0)),
        shape("FletchA", "Cube", "#e0533d", (0, 0.025, -length + 0.08), (0.004, 0.05, 0.14)),
        shape("FletchB", "Cube", "#f5f5f5", (0.022, -0.013, -length + 0.08), (0.004, 0.05, 0.14), (0, 0, 60)),
        shape("FletchC", "Cube", "#f5f5f5", (-0.022, -0.013, -length + 0.08), (0.004, 0.05, 0.14), (0, 0, -60)),
    ]

def hand_bow(player_path):
    nocked = obj("ShowArrow", [], [obj("Model", [], arrow_parts(0.78), position=[0, -0.55, 0], rotation=[90, 0, 0])],
                 position=[0.0, 0.15, 0.0], active=False)
    aim = obj("BowAimPoint", position=[0.04, -0.35, 0.02])
    return attach("HandBow", "LeftGrip", bow_parts() + [nocked, aim], (0, 0, 0), (0, 0, 0), active=False)

def back_bow():
    # flat across the back, from the left hip up to the right shoulder
    return attach("ShowBow", "BackSocket", bow_parts(), (0.0, -0.02, -0.06), (-55, 90, 0))

def quiver():
    return attach("Quiver", "BackSocket", [
        shape("Case", "Cylinder", LEATHER, (0, 0, 0), (0.1, 0.22, 0.1)),
        shape("Rim", "Cylinder", GOLD, (0, 0.22, 0), (0.11, 0.015, 0.11)),
        shape("Feathers", "Cube", "#e0533d", (0, 0.3, 0), (0.07, 0.1, 0.07)),
    ], (0.14, -0.08, -0.02), (0, 0, -22))

# ---------------- bodies ----------------
def body(name, body_color, skin, layer, tag="Untagged", controller="characters/Humanoid", look=None, height=1.8, radius=0.3,
         extra=(), children=(), active=True, ground_check=0.3, jump=7.5, spatial=True):
    figure = {"bodyColor": body_color, "skinColor": skin}
    if look: figure["look"] = look
    comps = [
        comp("PrimitiveFigure", figure),
        # no friction on the body: it slides off ledges and walls instead of sticking to them
        comp("CapsuleCollider", {"radius": radius, "height": height, "center": [0, height / 2, 0],
                                 "material": {"dynamicFriction": 0, "staticFriction": 0, "frictionCombine": "Minimum"}}),
        comp("Rigidbody", {"mass": 70, "angularDrag": 0.05, "interpolation": "Interpolate",
                           "collisionDetectionMode": "Discrete"}),
        comp("Animator", {"controller": controller, "keepAnimatorStateOnDisable": True}),
        comp("ThirdPersonMovementController", {"m_GroundCheckDistance": ground_check, "m_JumpPower": jump,
                                               "m_AnimSpeedMultiplier": 1, "m_MoveSpeedMultiplier": 1}),
        comp("AudioSource", {"playOnAwake": False, "spatialBlend": 1 if spatial else 0, "minDistance": 3, "maxDistance": 40}),
        comp("AnimationEvents", {"FootStepClip": "Sound/footstep", "SwordSlashClip": "Sound/sword_swing",
                                 "BowReadyClip": "Sound/bow_ready"}),
    ] + list(extra)
    return obj(name, comps, list(children), active=active, tag=tag, layer=layer)

def map_icon(sprite, scale=12):
    return obj("MapIcon", [comp("MapIcon", {"sprite": sprite})], active=False, layer=MAP_LAYER, scale=[scale] * 3)

def world_canvas(bar_color):
    w, h = 92, 14
    return obj("Canvas", [comp("RectTransform", {"sizeDelta": [120, 60], "pivot": [0.5, 0]}),
                          comp("Canvas", {"renderMode": "WorldSpace", "followTarget": ".", "followOffset": [0, 2.25, 0],
                                          "maxDistance": 28})], [
        obj("HealthBar", [comp("RectTransform", {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 4],
                                                 "sizeDelta": [w, h], "pivot": [0.5, 0]}),
                          comp("Image", {"color": rgba("#0b1626", 0.8), "cornerRadius": h / 2, "raycastTarget": False}),
                          comp("Slider", {"minValue": 0, "maxValue": 100, "value": 100, "interactable": False, "transition": "None",
                                          "fillRect": "./Canvas/HealthBar/Fill"})], [
            obj("Fill", [comp("RectTransform", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]}),
                         comp("Image", {"color": bar_color, "cornerRadius": (h - 4) / 2, "shade": 0.3, "raycastTarget": False})]),
        ], active=False),
        obj("LockButton", [comp("RectTransform", {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 24],
                                                  "sizeDelta": [52, 52], "pivot": [0.5, 0]}),
                           comp("Image", {"color": rgba("#ffd23f", 0.9), "sprite": "Mission/Ring"}),
                           comp("Button", {})], [
            obj("Icon", [comp("RectTransform", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [30, 30]}),
                         comp("Image", {"color": "#ffffff", "sprite": "Mission/Crosshair", "raycastTarget": False})]),
        ]),
        awareness(),
    ])

AWARE = "./Canvas/Awareness/"

def awareness():
    # over the ring: the awareness meter (an eye filling from the bottom on a dark badge), and in
    # its place "!" on red when the guard finds the player, "?" on amber while it searches, a
    # shrug on slate when it gives up; AwarenessMeter shows one at a time
    size = 52
    def rt(s=size):
        return comp("RectTransform", {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [s, s]})
    def badge(name, color, sprite, icon=30, icon_color="#ffffff", kids=()):
        return obj(name, [rt(), comp("Image", {"color": color, "cornerRadius": size / 2, "shade": 0.25, "raycastTarget": False,
                                               "shadowBlur": 6, "shadowOffset": [0, -2]})], [
            obj("Icon", [rt(icon), comp("Image", {"color": icon_color, "sprite": sprite, "raycastTarget": False})]),
        ] + list(kids), active=False)
    meter = obj("Meter", [rt(), comp("Image", {"color": rgba("#0b1626", 0.78), "cornerRadius": size / 2, "raycastTarget": False,
                                               "shadowBlur": 6, "shadowOffset": [0, -2]})], [
        obj("Dim", [rt(40), comp("Image", {"color": rgba("#ffffff", 0.22), "sprite": "Mission/Watch", "raycastTarget": False})]),
        obj("Fill", [rt(40), comp("Image", {"color": "#ffd23f", "sprite": "Mission/Watch", "raycastTarget": False,
                                             "type": "Filled", "fillMethod": "Vertical", "fillAmount": 0})]),
    ], active=False)
    return obj("Awareness", [comp("RectTransform", {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 108],
                                                    "sizeDelta": [size, size], "pivot": [0.5, 0.5]})], [
        meter,
        badge("Alert", "#e0533d", "Mission/Alert", 34),
        badge("Searching", "#f0a630", "Mission/Question", 34),
        badge("Shrug", "#5f6b7a", "Mission/Shrug", 40),
    ])

def awareness_meter():
    return comp("AwarenessMeter", {"Meter": AWARE + "Meter", "Fill": AWARE + "Meter/Fill", "Alert": AWARE + "Alert",
                                   "Searching": AWARE + "Searching", "Shrug": AWARE + "Shrug"})

GUARDS = {  # type: tunic, skin, height scale, armour steel, bar colour, sight range, sight angle
    "Warrior": ("#8e2b2b", "#e5b58f", 1.0, STEEL, "#e0533d", 12, 90),
    "Knight": ("#44546b", "#f0c8a0", 1.04, "#b9c2cf", "#e0533d", 13, 90),
    "Brute": ("#5b3f25", "#c98f6b", 1.1, "#8d9196", "#ff8c1a", 11, 80),
    "BruteKnight": ("#2f353f", "#d9a77f", 1.16, "#7f8894", "#ff4d5e", 12, 85),
    "other": ("#6f7a5c", "#f0c8a0", 0.96, STEEL, "#e0533d", 10, 90),
}
# how each type looks: the guard build, armour pieces, a cape, gloves, hair
LOOKS = {
    "Warrior": {"shape": "Guard", "shoulderPads": True, "cape": True, "capeColor": "#7a1f22", "gloves": "#4a3220",
                "hairStyle": "Short", "hair": "#3b2414", "sleeves": "Long", "bottom": "#3a2a1c"},
    "Knight": {"shape": "Guard", "helmet": True, "breastplate": True, "shoulderPads": True, "gloves": "#5d6570",
               "sleeves": "Long", "bottom": "#2b3442"},
    "Brute": {"shape": "Guard", "girth": 1.22, "breastplate": True, "hairStyle": "Bald", "beard": True, "hair": "#2a1a10",
              "gloves": "#3b2a1a", "sleeves": "None", "bottom": "#3d2c1e"},
    "BruteKnight": {"shape": "Guard", "girth": 1.18, "helmet": True, "breastplate": True, "shoulderPads": True, "cape": True,
                    "capeColor": "#1c1f26", "gloves": "#3a3f47", "sleeves": "Long", "bottom": "#22262d"},
    "other": {"shape": "Man", "hairStyle": "Side", "hair": "#6b4a2b", "sleeves": "Long", "bottom": "#4a4f3a"},
}

def guard_template(kind):
    tunic, skin, build, steel, bar, radius, angle = GUARDS[kind]
    look = dict(LOOKS[kind], heightScale=build, armour=steel)
    blade = 1.1 if kind == "BruteKnight" else 0.9
    enemy = comp("Enemy", {"enemyType": kind, "viewRadius": radius, "viewAngle": angle, "meshResolution": 0.5,
                           "targetMask": {"value": 1 << PLAYER}, "obstacleMask": {"value": 1 << OBSTACLES},
                           "EnemyLayers": {"value": 1 << PLAYER}, "viewMeshFilter": "./ViewVisualisation",
                           "attackDamageValue": 5, "patrollIdleStateTime": 4, "patrollingRadius": 12, "ChasingTime": 10})
    agent = comp("NavMeshAgent", {"speed": 0.5, "stoppingDistance": 1.5, "acceleration": 2, "angularSpeed": 240,
                                  "radius": 0.35, "height": 1.9})
    children = [
        obj("ViewVisualisation", [comp("MeshFilter"), comp("MeshRenderer"), comp("VisionConeMaterial", {"color": [1.0, 0.86, 0.18, 0.62]})],
            position=[0, 0.07, 0]),
        world_canvas(bar),
        hand_sword("Sword", blade, steel=steel),
        map_icon("Mission/MapGuard"),
    ]
    girth = look.get("girth", 1.0)
    o = body("Guard_" + kind, tunic, skin, ENEMY, tag="Enemy", look=look, height=1.9 * build, radius=0.32 * girth,
             extra=[agent, enemy, awareness_meter(), comp("MapMarker2", {"targetIcon": "./MapIcon", "isStandingObj": False})],
             children=children)
    return o

# TOWNSFOLK (shirt, skin, look) and the selectable CHARACTERS come from assets/cast/looks.json.

def townsperson_template(i):
    shirt, skin, look = TOWNSFOLK[i]
    ai = comp("AI", {"patrollIdleStateTime": 6, "patrollingRadius": 14})
    agent = comp("NavMeshAgent", {"speed": 0.5, "stoppingDistance": 0.6, "acceleration": 2, "angularSpeed": 240,
                                  "radius": 0.35, "height": 1.9})
    near = comp("SphereCollider", {"isTrigger": True, "radius": 1.6, "center": [0, 0.9, 0]})
    return body("Townsperson_%d" % i, shirt, skin, DEFAULT, look=look, extra=[agent, near, ai])

TAUNTS = ["Bullseye!", "Headshot!", "Too slow!", "Nailed it!", "Sleep tight!"]

def player_template(name, shirt, skin):
    player = comp("Player", {
        "AimPoint": "./AimPoint", "BowAimPoint": "./HandBow/BowAimPoint",
        "ShowBow": "./ShowBow", "ShowSword": "./ShowSword", "ShowArrow": "./HandBow/ShowArrow",
        "HandBow": "./HandBow", "HandSword": "./HandSword",
        "ArcherEnemy": {"value": (1 << OBSTACLES) | (1 << ENEMY) | (1 << DEFAULT)},
        "StealthLayerMask": {"value": 1 << ENEMY},
        # the sword bites harder than a guard's: a fight with one guard is a matter of seconds
        "EnemyLayers": {"value": 1 << ENEMY}, "attackDamageValue": 10,
        # a speed the eye can follow (50 m/s): the arrow's streak shows where it went
        "ArrowForce": 50, "distance": 3.1, "height": -0.05, "side": 0.85, "CameraZoom": 38})
    skins = comp("Skins", {"NinjaSkin": ".", "NinjaSkins": ["Skins/skin%d" % i for i in range(5)]})
    children = [obj("AimPoint", position=[0, 1.5, 20]),
                hand_sword("HandSword", active=False), back_sword(), back_bow(), hand_bow("."), quiver(),
                map_icon("Mission/MapPlayer", 14)]
    o = body(name, shirt, skin, PLAYER, tag="Player", controller="characters/Player", spatial=False,
             extra=[comp("ThirdPersonInput"), player, skins, comp("AimIK", {"target": "./AimPoint", "weight": 1}, enabled=False)],
             children=children, active=False)
    return o

def arrow_template():
    return obj("Arrow", [
        comp("Rigidbody", {"mass": 0.05, "collisionDetectionMode": "ContinuousDynamic", "drag": 0}),
        comp("CapsuleCollider", {"direction": 2, "radius": 0.03, "height": 0.8, "center": [0, 0, -0.4]}),
        comp("Arrows", {"comments": TAUNTS}),
        comp("TrailRenderer", {"time": 0.25, "startWidth": 0.03, "endWidth": 0.0, "startColor": [1, 1, 1, 0.5],
                               "endColor": [1, 1, 1, 0]}),
    ], [# the sensing volume reaches back along the shaft further than one physics step of
        # flight, so the arrow cannot skip over a guard between two steps
        obj("Sense", [comp("CapsuleCollider", {"isTrigger": True, "direction": 2, "radius": 0.15, "height": 1.4,
                                                "center": [0, 0, -0.55]})], layer=ARROW_SENSE),
        obj("Model", [], arrow_parts())], tag="Arrow", layer=ARROW)

def effect(name, color, end, count, speed, size, gravity, additive=False, spread=70):
    return obj(name, [comp("ParticleBurst", {"count": count, "speed": speed, "speedVariation": 0.6, "spreadAngle": spread,
                                             "lifetime": 0.55, "size": size, "endSize": size * 0.3, "startColor": color,
                                             "endColor": end, "gravity": gravity, "additive": additive}),
                      comp("ExplosionDestruction")], rotation=[-90, 0, 0])

def templates_holder():
    # inactive: clones of its children are live objects of their own
    return obj("Templates", [], [
        arrow_template(),
        effect("BloodParticle", [0.62, 0.03, 0.05, 1], [0.35, 0.0, 0.02, 0], 22, 3.2, 0.11, 9.0, spread=80),
        effect("HitSpark", [1, 0.95, 0.7, 1], [1, 0.6, 0.2, 0], 14, 5.0, 0.09, 2.0, additive=True, spread=90),
    ], active=False)

def write_character(o):
    name = o["name"]
    write_json(os.path.join(TEMPLATES, "Characters", name + ".json"), o,
               "Generated by tools/scenegen/mission/people.py; edit the script, not this file.")

if __name__ == "__main__":
    for kind in GUARDS: write_character(guard_template(kind))
    for i in range(len(TOWNSFOLK)): write_character(townsperson_template(i))
    for n, s, k in CHARACTERS: write_character(player_template("Player_" + n, s, k))
    print("wrote", len(GUARDS) + len(TOWNSFOLK) + len(CHARACTERS), "templates")
