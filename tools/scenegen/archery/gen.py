# Writes assets/scenes/ArcheryGamePlay.json: the fruit-smash archery range. An orchard
# clearing with a mown range in front of the archer's mat, the navigation mesh the fruit
# spawn on, one archer per character, the fruit creatures and their bursts, practice targets,
# the result camera with the celebrating / angry characters, and the interface (health bar
# with portrait, counters, minimap, cross-hair, shoot pad, objectives, win, lose, pause, skip
# and loading panels). The twenty levels' tables are below; edit and re-run:
#     python3 tools/scenegen/archery/gen.py
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# The menu screens' interface look, palette and icons.
from flow.menu_kit import *  # noqa: E402,F401,F403

# ---------------- the twenty levels ----------------
# Targets to smash, arrows in the quiver, most fruit alive at once, fruit speed factor.
LEVEL_TARGETS = [3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 25]
ARROWS = [8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 30]
LEVELS_AI = [1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6]
FRUIT_SPEED = [0.75, 0.8, 0.85, 0.9, 0.95, 1.0, 1.0, 1.05, 1.1, 1.1, 1.15, 1.2, 1.2, 1.25, 1.3, 1.3, 1.35, 1.4, 1.45, 1.5]
PRACTICE_LEVELS = [2, 6, 11, 16]
assert all(len(t) == 20 for t in (LEVEL_TARGETS, ARROWS, LEVELS_AI, FRUIT_SPEED))

# The selectable characters, dressed as on the character screen.
CHARS = CHARACTERS
# Fruit creatures: kind, base speed, damage on reaching the archer, collider radius, size.
FRUIT = [("Apple", 1.9, 20, 0.5, 1.0), ("Orange", 2.3, 20, 0.48, 1.0), ("Watermelon", 1.4, 34, 0.66, 1.0),
         ("Strawberry", 2.9, 15, 0.45, 0.95)]
JUICE = {"Apple": ["#fff3c4", "#ffe08a", "#ff5a4a"], "Orange": ["#ffb23e", "#ffd27a", "#ff8c1a"],
         "Watermelon": ["#ff4f6d", "#ff8aa0", "#2e7d32"], "Strawberry": ["#e8203a", "#ff6f86", "#ffe07a"]}

GRASS = "#6fb446"
PLAYER_LAYER = 9   # the layers the open world's arrows know: they pass through the player
ARROW_LAYER = 12
WOOD = "#9a6b3f"


def prop(name, kind, pos, rot=(0, 0, 0), color=None, accent=None, size=None, seed=None, extra=(), children=(), active=True):
    f = {"kind": kind}
    if color: f["color"] = color
    if accent: f["accent"] = accent
    if size is not None: f["size"] = size
    if seed is not None: f["seed"] = seed
    return node(name, pos, rot, [comp("ArcheryProp", f)] + list(extra), children, active=None if active else False)


# ---------------- the world ----------------
def world():
    objs = [node("Look", comps=[comp("OrchardLook")]),
            node("Sun", rot=[46, -38, 0], comps=[comp("Light", {"type": "Directional", "intensity": 1.15})])]
    objs.append(node("Ground", comps=[comp("BoxCollider", {"center": [0, -0.5, 10], "size": [220, 1, 220]})], children=[
        prop("Meadow", "Meadow", (0, 0, 10), color=GRASS, size=170, seed=7)]))
    # The fruit spawn on the range ahead; the archer's own ground is carved out, so nothing
    # appears at his feet.
    objs.append(node("Navigation", comps=[comp("NavMeshSurface", {"cellSize": 0.25, "cellHeight": 0.1, "agentRadius": 0.5})],
                     children=[
        node("Range", (0, 0, 17), comps=[comp("NavMeshSource", {"shape": "Plane", "size": [34, 0, 36]})]),
        node("ArcherZone", (0, 0, 0), comps=[comp("NavMeshSource", {"shape": "Box", "size": [16, 1, 14],
                                                                    "center": [0, 0.5, 0], "walkable": False})])]))
    scenery = []
    seed = 1
    # The orchard: a row of apple trees down each side of the range (a second, staggered row
    # where the camera sees it) and a row across the far end.
    for side in (-1, 1):
        for i, z in enumerate(range(-6, 46, 6)):
            rows = (21, 27) if z < 30 else (22,)
            for row, x in enumerate(rows):
                seed += 1
                # Four shapes of tree, each shared by its kind, turned every way.
                scenery.append(prop("Tree%d" % seed, "Tree", (side * (x + (i % 2) * 1.5), 0, z + row * 3), (0, seed * 37 % 360, 0),
                                    color="#4f9a3a" if seed % 2 else "#5fae44", accent="#e53935" if seed % 4 else "#ffb300",
                                    size=1.15 + (seed % 2) * 0.2, seed=seed % 4))
    for i, x in enumerate(range(-21, 22, 7)):
        seed += 1
        scenery.append(prop("Tree%d" % seed, "Tree", (x, 0, 45 + (i % 2) * 2), (0, seed * 53 % 360, 0), color="#4f9a3a",
                            accent="#e53935", size=1.25 + (seed % 2) * 0.2, seed=seed % 4))
    for side in (-1, 1):
        for z in range(-2, 38, 8):
            scenery.append(prop("Fence", "Fence", (side * 18.5, 0, z + 4), (0, 90, 0), color=WOOD, size=8))
    for x in range(-16, 18, 8):
        scenery.append(prop("Fence", "Fence", (x + 2.5, 0, 37), color=WOOD, size=8))
    for n, (x, z, s) in enumerate([(-70, 120, 60), (-15, 135, 70), (45, 125, 65), (95, 110, 55), (-110, 95, 50), (130, 90, 45)]):
        scenery.append(prop("Hill%d" % n, "Hill", (x, -6, z), color="#7fbf58" if n % 2 else "#6aac4c", size=s))
    for n, (x, z) in enumerate([(-13, 3), (13, 5), (-16, 22), (16, 26), (-9, 39), (10, 40), (-3, 41)]):
        scenery.append(prop("Bush%d" % n, "Bush", (x, 0, z), color="#3f8f35", size=1.1 + 0.2 * (n % 3), seed=n + 3))
    for n, (x, z) in enumerate([(-6, -1), (7, 2), (-12, 12), (12, 15), (-5, 30), (6, 33), (-15, 34), (15, 8)]):
        scenery.append(prop("Flowers%d" % n, "Flowers", (x, 0, z), size=1.2, seed=n + 11))
    scenery += [prop("HayBale1", "HayBale", (-6.2, 0, 3.0), (0, 18, 0), size=1.0),
                prop("HayBale2", "HayBale", (-6.4, 0.7, 2.8), (0, 8, 0), size=0.9),
                prop("HayBale3", "HayBale", (6.8, 0, 2.2), (0, -12, 0), size=1.0),
                prop("Barrel", "Barrel", (-7.4, 0, 4.2), accent="#e53935"),
                prop("Barrel2", "Barrel", (7.9, 0, 3.4), accent="#ff8c1a"),
                prop("Mat", "Mat", (0, 0, 0))]
    objs.append(node("Scenery", children=scenery))
    return objs


# ---------------- the archer and the result characters ----------------
def archers():
    players = []
    for n, body, skin in CHARS:
        players.append(dict(layer=PLAYER_LAYER, **node(n, active=False, tag="Player", comps=[
            comp("PrimitiveFigure", {"bodyColor": body, "skinColor": skin}),
            comp("Animator", {"controller": "archery/Archer"}),
            comp("Rigidbody", {"isKinematic": True, "useGravity": False}),
            comp("CapsuleCollider", {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}),
            comp("ArcheryController"),
            comp("Bow", {"ArrowPrefab": "/Templates/Arrow"}),
            comp("HandProp", {"point": "LeftHand", "prop": "/PlayerSpot/%s/Bow" % n}),
            comp("HandProp", {"point": "RightHand", "prop": "/PlayerSpot/%s/NockedArrow" % n}),
            comp("HandProp", {"point": "Spine", "prop": "/PlayerSpot/%s/QuiverMount" % n}),
            comp("EventTriggers", {"OnStartEvent": [call("/PlayerSpot/" + n, "ArcheryController", "ArcheryMode", True)]}),
        ], children=[
            prop("Bow", "Bow", (0, -0.02, 0.02), color="#7a4a24", accent="#f4f1e6"),
            prop("NockedArrow", "Arrow", (0.02, -0.05, 0), (-90, 0, 0), color="#d7a86e", accent="#ff5252", active=False),
            node("QuiverMount", (0.1, 0.3, -0.19), (8, 0, -28), scale=[0.72, 0.72, 0.72], children=[
                prop("Quiver", "Quiver", (0, 0, 0), color="#8d5a34", accent="#ff5252")]),
        ])))
    spot = node("PlayerSpot", (0, 0, 0), children=players)
    result = []
    for n, body, skin in CHARS:
        result.append(node(n, active=False, comps=[
            comp("PrimitiveFigure", {"bodyColor": body, "skinColor": skin}),
            comp("Animator", {"controller": "archery/Result"}),
            comp("HandProp", {"point": "LeftHand", "prop": "/ResultSpot/%s/Bow" % n})],
            children=[prop("Bow", "Bow", (0, -0.02, 0.02), color="#7a4a24", accent="#f4f1e6")]))
    # The result camera stands in front of the archer, looking past him down the range.
    rs = node("ResultSpot", (0, 0, 0), (0, 180, 0), children=result)
    cam = node("ResultCamera", (0.7, 1.45, -4.9), (2, -8, 0), active=False, tag="MainCamera", comps=[
        comp("Camera", {"fieldOfView": 42, "depth": 5, "clearFlags": "Skybox", "nearClipPlane": 0.1, "farClipPlane": 400}),
        comp("OrientationLayout", {"portraitFieldOfView": 62}),
        # The celebration and the angry archer are watched, not played: the aim pad, cross-hair,
        # hint, Pause and Skip go away when this camera takes over.
        comp("EventTriggers", {"OnEnableEvent": [call(C + "/Controls", None, "SetActive", False)]})])
    main = node("Main Camera", (0.6, 2.2, -3.2), (4, 0, 0), tag="MainCamera", comps=[
        comp("Camera", {"fieldOfView": 55, "clearFlags": "Skybox", "nearClipPlane": 0.1, "farClipPlane": 400}),
        comp("AudioListener"),
        # A tall screen sees the range through a wider lens.
        comp("OrientationLayout", {"portraitFieldOfView": 78})])
    return [main, cam, spot, rs]


# ---------------- fruit, bursts, arrows ----------------
def templates():
    kids = []
    for kind, speed, damage, radius, size in FRUIT:
        path = "/Templates/" + kind
        juice = JUICE[kind]
        kids.append(node(kind, active=False, comps=[
            comp("FruitFigure", {"kind": kind, "size": size, "body": path + "/Body", "squash": path + "/Squash"}),
            comp("Animator", {"controller": "archery/Fruit"}),
            comp("AudioSource", {"clip": "Sound/fruit_smash", "playOnAwake": False}),
            comp("CapsuleCollider", {"center": [0, 0.78, 0], "radius": radius, "height": 1.5}),
            comp("SphereCollider", {"isTrigger": True, "center": [0, 0.7, 0], "radius": 0.9}),
            comp("FruitSmasher", {"Squash": path + "/Squash", "Fruit": path + "/Body", "DamageOnPlayer": damage,
                                  "Explosion": "/Templates/Explosion", "Speed": speed}),
        ], children=[
            node("Body"),
            node("Squash", active=False, comps=[comp("ParticleBurst", {
                "count": 70, "speed": 7, "speedVariation": 0.6, "spreadAngle": 80, "lifetime": 1.1, "size": 0.28,
                "endSize": 0.06, "gravity": 9, "palette": juice, "playOnEnable": True})], children=[
                # A quick bright splash where the arrow went in.
                node("Splash", (0, 0.8, 0), comps=[comp("ParticleBurst", {
                    "count": 18, "speed": 3, "speedVariation": 0.5, "spreadAngle": 180, "lifetime": 0.35, "size": 0.55,
                    "endSize": 0.1, "palette": ["#ffffff", "#fff3b0"], "additive": True, "playOnEnable": True})])]),
        ]))
    kids.append(node("Explosion", active=False, comps=[
        comp("ParticleBurst", {"count": 70, "speed": 6.5, "speedVariation": 0.7, "spreadAngle": 180, "lifetime": 0.75,
                               "size": 0.45, "endSize": 0.08, "palette": ["#fff3b0", "#ffd23f", "#ff8c1a", "#ff5a1f"],
                               "additive": True, "playOnEnable": True}),
        comp("AudioSource", {"clip": "Sound/explosion", "playOnAwake": True}),
        comp("TimedDestroy", {"lifetime": 2.0})], children=[
        node("Smoke", comps=[comp("ParticleBurst", {"count": 26, "speed": 2.2, "speedVariation": 0.5, "spreadAngle": 180,
                                                    "lifetime": 1.4, "size": 0.5, "endSize": 0.9, "gravity": -1.5,
                                                    "startColor": [0.55, 0.52, 0.5, 0.8], "endColor": [0.6, 0.6, 0.6, 0],
                                                    "playOnEnable": True})])]))
    # The bow's arrow: the same Arrows behaviour as the open world's, on the arrow layer, so it
    # flies through the archer who shot it and sticks in whatever else it strikes.
    arrow = node("Arrow", active=False, tag="Arrow", comps=[
        comp("ArcheryProp", {"kind": "Arrow", "color": "#d7a86e", "accent": "#ff5252"}),
        comp("Rigidbody", {"mass": 0.05, "useGravity": True, "collisionDetectionMode": "ContinuousDynamic"}),
        comp("CapsuleCollider", {"radius": 0.04, "height": 0.8, "direction": 2}),
        comp("TrailRenderer", {"time": 0.22, "startWidth": 0.05, "endWidth": 0.0, "startColor": [1, 1, 1, 0.6],
                               "endColor": [1, 1, 1, 0]}),
        comp("ArrowFlight", {"lifetime": 8}),
        comp("Arrows")])
    arrow["layer"] = ARROW_LAYER
    kids.append(arrow)
    return [node("Templates", active=False, children=kids)]


def practice_targets():
    points = [(-8, 14), (7, 13), (-4, 21), (9, 22), (0, 27), (-10, 26)]
    pts = [node("Point%d" % i, (x, 0, z)) for i, (x, z) in enumerate(points)]
    targets = []
    for i, (x, z) in enumerate([points[0], points[3]]):
        targets.append(prop("Target%d" % (i + 1), "Target", (x, 0, z), (0, 180, 0), color=WOOD, extra=[
            comp("Animator", {"controller": "archery/Target"}),
            comp("BoxCollider", {"center": [0, 1.22, 0.12], "size": [1.35, 1.35, 0.2]}),
            comp("Taget"), comp("TargetsAnimatorController")]))
    return node("PracticeTargets", active=False, comps=[
        comp("TargetsSpawner", {"TargetPoints": ["/PracticeTargets/Points/Point%d" % i for i in range(len(points))]})],
        children=[node("Points", children=pts)] + targets)


# ---------------- interface ----------------
C = "/Canvas"
GM = "/ArcheryManager"
CARD_BG = "#10243d"
HUD_BG = [0.05, 0.1, 0.2, 0.82]


def chip(name, sprite, caption, text_name, value, x):
    # a rounded counter: a picture, a small caption and the number
    return panel(name, at((0, 1), (x, -112), (150, 76), (0, 1)), HUD_BG, [
        obj("Icon", [at((0, 0.5), (10, 0), (54, 54), (0, 0.5)), img(WHITE, False, sprite)]),
        label("Caption", caption, at((1, 1), (-12, -10), (90, 20), (1, 1)), 17, "#9fd3ff", "MiddleRight"),
        label(text_name, value, at((1, 0), (-12, 6), (90, 48), (1, 0)), 40, WHITE, "MiddleRight",
              shadow=[0, 0, 0, 0.3]),
    ], raycast=False, radius=22, shadow=14)


def result_card(name, title, subtitle, buttons, header=ORANGE, badge=None, badge_sprite=None, extra=(), active=False,
                height=470, portrait_buttons=None):
    # a result card as the football game has them: ribbon header, a big badge, a line, a row of
    # buttons (a column in portrait, the main one on top)
    kids = [panel("Header", rt((0, 1), (1, 1), (0, 26), (-120, 92), (0.5, 1)), header, raycast=False, radius=30,
                  shade=0.25, shadow=14, children=[label("Title", title, fill(), 54, WHITE, shadow=TEXT_SHADOW)])]
    if badge or badge_sprite:
        face = [label("Icon", icon(badge), fill(), 96, YELLOW, shadow=[0, 0, 0, 0.35])] if badge else \
               [obj("Icon", [at((0.5, 0.5), (0, 0), (104, 104)), img(WHITE, False, badge_sprite)])]
        # Between the ribbon and the line below it, clear of both.
        kids.append(panel("Badge", at((0.5, 1), (0, -110), (140, 140)), "#ffffff18", face, raycast=False, radius=70,
                          comps=[pat((0.5, 1), (0, -110), (140, 140))]))
    kids.append(label("Subtitle", subtitle, at((0.5, 1), (0, -262), (660, 54)), 34, YELLOW, shadow=[0, 0, 0, 0.3],
                      comps=[pat((0.5, 1), (0, -262), (560, 54))]))
    kids += list(extra)
    n = len(buttons)
    for i, (bname, text, onclick, color, ic) in enumerate(buttons):
        x = (i - (n - 1) / 2) * 222
        kids.append(button(bname, text, at((0.5, 0), (x, 44), (206, 84), (0.5, 0)), color, onclick, 30, icon_name=ic,
                           extra=[pat((0.5, 0), (0, 40 + (n - 1 - i) * 96), (440, 84), (0.5, 0))]))
    ph = height - 84 + 96 * (portrait_buttons or n)
    card = panel("Card", at((0.5, 0.5), (0, -14), (760, height)), CARD_BG, kids, radius=34, shadow=36,
                 comps=[transition(), pat((0.5, 0.5), (0, -14), (640, ph))])
    return obj(name, [fill(), img([0, 0, 0, 0.55]), transition("Fade")], [card], active=active)


def hud():
    bar_path = C + "/Hud/Health/Bar"
    health = panel("Health", at((0, 1), (20, -18), (330, 84), (0, 1)), HUD_BG, [
        obj("Bar", [at((0, 0.5), (96, -8), (216, 26), (0, 0.5)), img("#3a1414", radius=13),
                    comp("Slider", {"minValue": 0, "maxValue": 100, "value": 100, "interactable": False,
                                    "fillRect": bar_path + "/Fill"})], [
            # The bar's first child carries the character's portrait.
            obj("Portrait", [at((0, 0.5), (-50, 8), (88, 88), (0.5, 0.5)), img(WHITE, False, "Archery/Portrait0")]),
            obj("Fill", [fill(), img("#4cd964", False, radius=13, shade=0.2)]),
        ]),
        label("Label", icon("favorite") + " HEALTH", at((0, 1), (98, -10), (210, 22), (0, 1)), 18, "#ff9a9a",
              "MiddleLeft"),
    ], raycast=False, radius=24, shadow=16)
    radar = obj("MiniMap", [at((1, 1), (-22, -120), (160, 160), (1, 1)), comp("CanvasGroup")], [
        obj("Radar", [fill(), img(WHITE, False, "Archery/Radar"), comp("FruitRadar", {"range": 32, "radius": 66})])])
    return obj("Hud", [fill()], [
        health,
        chip("TargetsChip", "Archery/FruitIcon", "FRUIT", "TargetsText", "0", 20),
        chip("ArrowsChip", "Archery/ArrowIcon", "ARROWS", "ArrowText", "0", 180),
        radar,
    ])


def controls():
    pad = obj("ShootPad", [fill(), img([1, 1, 1, 0]), comp("Button"), comp("PointerTrigger"),
                           comp("AudioSource", {"clip": "Sound/arrow_shoot", "playOnAwake": False}),
                           comp("ArcherAim", {"aimCamera": "/Main Camera", "ArrowPrefab": "/Templates/Arrow",
                                              "crosshair": C + "/Controls/Crosshair", "hint": C + "/Controls/Hint",
                                              "Shoulder": [0.75, 2.0, 0], "CameraDistance": 3.4, "pitch": -3.5,
                                              "onRelease": [call(GM, "ArcheryManager", "ArrowCheck")]})])
    return obj("Controls", [fill()], [
        pad,
        obj("Crosshair", [at((0.5, 0.5), (0, 0), (104, 104)), img(WHITE, False, "Archery/Crosshair")]),
        panel("Hint", at((0.5, 0), (0, 30), (660, 58), (0.5, 0)), [0.05, 0.1, 0.2, 0.62], [
            label("Text", icon("touch_app") + "  Touch and drag to aim - lift to shoot", fill(), 27, WHITE,
                  comps=[pat((0.5, 0.5), (0, 0), (560, 58), font=23)])],
            raycast=False, radius=29, comps=[pat((0.5, 0), (0, 30), (600, 58), (0.5, 0))]),
        button("PauseButton", "", at((1, 1), (-22, -18), (84, 84), (1, 1)), "#1e3a5f",
               [call(GM, "ArcheryManager", "Pause"), call(GM, "ArcheryManager", "ControlsOff")], 44,
               icon_name="pause", radius=42),
        button("SkipButton", "Skip", at((1, 1), (-118, -18), (150, 84), (1, 1)), "#b86e14",
               [call(C + "/SkipPanel", None, "SetActive", True), call(GM, "ArcheryManager", "ControlsOff")], 30,
               icon_name="skip_next"),
    ])


def objectives():
    # One icon a fruit up to six; a longer level shows one fruit and its count (ObjectiveFruitRow).
    tints = ["#ffffff", "#ffb74d", "#a5d6a7", "#ff8a80", "#fff59d", "#ce93d8"]
    row = "/Canvas/ObjectivesPanel/Card/Fruits/"
    fruit = obj("Fruits", [at((0.5, 0.5), (0, -62), (560, 70)), pat((0.5, 0.5), (0, -72), (520, 70)),
                           comp("ObjectiveFruitRow", {"icons": [row + "F%d" % i for i in range(len(tints))],
                                                      "countLabel": row + "Count", "spacing": 84})], [
        obj("F%d" % i, [at((0.5, 0.5), ((i - 2.5) * 84, 0), (66, 66)), img(c, False, "Archery/FruitIcon")])
        for i, c in enumerate(tints)] + [
        label("Count", "", at((0.5, 0.5), (0, 0), (120, 66)), 44, WHITE, "MiddleLeft", active=False,
              shadow=TEXT_SHADOW)])
    card = panel("Card", at((0.5, 0.5), (0, -14), (720, 470)), CARD_BG, [
        panel("Header", rt((0, 1), (1, 1), (0, 26), (-120, 92), (0.5, 1)), PURPLE, raycast=False, radius=30, shade=0.25,
              shadow=14, children=[label("Level", "LEVEL 1", fill(), 54, WHITE, shadow=TEXT_SHADOW)]),
        label("Goal", icon("gps_fixed") + "  Fruit smash", at((0.5, 1), (0, -92), (600, 44)), 30, YELLOW),
        label("Objectives", "", at((0.5, 0.5), (0, 46), (640, 130)), 32, WHITE,
              comps=[pat((0.5, 0.5), (0, 46), (580, 150), font=28)]),
        fruit,
        button("Continue", "CONTINUE", at((0.5, 0), (0, 30), (330, 92), (0.5, 0)), GREEN,
               [call(GM, "ArcheryManager", "Continue")], 42, icon_name="play_arrow"),
    ], radius=34, shadow=36, comps=[transition(), pat((0.5, 0.5), (0, -14), (640, 520))])
    return obj("ObjectivesPanel", [fill(), img(DIM)], [card])


def panels():
    stop = [call("/PanelControls", "panelControls", "stopControls")]
    reward = obj("Reward", [at((0.5, 1), (0, -322), (300, 64)), pat((0.5, 1), (0, -322), (300, 64))], [
        # The coin beside the amount, never over its plus sign.
        obj("Coin", [at((0, 0.5), (56, 0), (58, 58), (0, 0.5)), img(WHITE, False, "Archery/Coin")]),
        label("Amount", "+400", at((0, 0.5), (126, 0), (170, 64), (0, 0.5)), 50, YELLOW, "MiddleLeft",
              shadow=[0, 0, 0, 0.3])])
    win = result_card("WinPanel", "Level Complete!", "Every fruit smashed!", [
        ("Home", "Home", [call(GM, "ArcheryManager", "Home")], NAVY, "home"),
        ("Restart", "Replay", [call(GM, "ArcheryManager", "Restart")], NAVY, "replay"),
        ("Next", "Next", [call(GM, "ArcheryManager", "Next")], GREEN, "arrow_forward")],
        header=GREEN, badge="emoji_events", extra=[reward], height=560)
    win["components"].append(comp("EventTriggers", {"OnEnableEvent": stop}))
    lose = result_card("LosePanel", "Level Failed", "The fruit got the better of you", [
        ("Home", "Home", [call(GM, "ArcheryManager", "Home")], NAVY, "home"),
        ("Skip", "Skip", [call(C + "/SkipPanel", None, "SetActive", True), call(GM, "ArcheryManager", "ControlsOff")],
         "#b86e14", "skip_next"),
        ("Restart", "Retry", [call(GM, "ArcheryManager", "Restart")], GREEN, "refresh")],
        header=RED, badge_sprite="Archery/FruitIcon")
    lose["components"].append(comp("EventTriggers", {"OnEnableEvent": stop}))
    pause = result_card("PausePanel", "Paused", "Take a breath, archer", [
        ("Home", "Home", [call(GM, "ArcheryManager", "Home")], NAVY, "home"),
        ("Restart", "Restart", [call(GM, "ArcheryManager", "Restart")], NAVY, "restart_alt"),
        ("Resume", "Resume", [call(GM, "ArcheryManager", "Resume")], GREEN, "play_arrow")],
        header=NAVY, badge="pause")
    skip = result_card("SkipPanel", "Skip Level?", "Watch a short advert to skip", [
        ("No", "No", [call(GM, "ArcheryManager", "DontSkip")], NAVY, "close"),
        ("Yes", "Skip", [call(GM, "ArcheryManager", "Skip")], "#b86e14", "fast_forward")],
        # as tall as the lose card it opens over, which must not peek out from under it
        header="#b86e14", badge="fast_forward", portrait_buttons=3)
    return [win, lose, pause, skip, loading_panel(C + "/Loading", percent=False)]


def interface():
    return [canvas("Canvas", [hud(), controls(), objectives()] + panels()),
            obj("PanelControls", [comp("panelControls")])]


# ---------------- managers ----------------
def managers():
    return [
        node("ArcheryManager", comps=[
            comp("AudioSource", {"playOnAwake": False}),
            # The activity tells the family activity manager it starts, when one is loaded.
            comp("EventTriggers", {"OnStartEvent": [call(GM, "ArcheryManager", "Init")]}),
            comp("ArcheryManager", {
                "WinPanel": C + "/WinPanel", "LosePanel": C + "/LosePanel", "PausePanel": C + "/PausePanel",
                "SkipPanel": C + "/SkipPanel", "Controls": C + "/Controls", "Loading": C + "/Loading",
                "Players": ["/PlayerSpot/" + n for n, _, _ in CHARS],
                "ArrowsLength": ARROWS, "ArrowText": C + "/Hud/ArrowsChip/ArrowText",
                "LevelTargets": LEVEL_TARGETS, "CurrentTargetText": C + "/Hud/TargetsChip/TargetsText",
                "AnimatingCharacters": ["/ResultSpot/" + n for n, _, _ in CHARS],
                "AnimatingCamera": "/ResultCamera", "PlayerCamera": "/Main Camera",
                "HealthSlider": C + "/Hud/Health/Bar",
                "HealthSliderSprites": ["Archery/Portrait%d" % i for i in range(len(CHARS))],
                "WinSound": "Sound/win", "LoseSound": "Sound/fail", "AISpawner": "/AISpawner",
                "ObjectivesText": C + "/ObjectivesPanel/Card/Objectives", "ObjectivesPanel": C + "/ObjectivesPanel",
                "ObjectiveFruits": C + "/ObjectivesPanel/Card/Fruits",
                "MiniMap": C + "/Hud/MiniMap", "sliderBar": C + "/Loading/Bar"})]),
        node("ArcheryManagerNew", comps=[comp("ArcheryManagerNew", {
            "ShootButton": C + "/Controls/ShootPad", "ShootButtonEventTrigger": C + "/Controls/ShootPad"})]),
        node("AISpawner", (0, 0, 19), active=False, comps=[comp("RandomPointOnNavMesh", {
            "AI": ["/Templates/" + FRUIT[0][0]] + ["/Templates/" + f[0] for f in FRUIT],
            "range": 13, "LevelsAI": LEVELS_AI, "PlayerPosition": "/PlayerSpot"})]),
        node("LevelTuning", comps=[comp("ArcheryLevelTuning", {
            "FruitSpeed": FRUIT_SPEED, "FruitTemplates": ["/Templates/" + f[0] for f in FRUIT],
            "PracticeLevels": PRACTICE_LEVELS, "PracticeTargets": "/PracticeTargets",
            "LevelLabel": C + "/ObjectivesPanel/Card/Header/Level"})]),
        obj("AdsManager", [{"type": "AdsManager"}]),
        node("Music", comps=[comp("AudioSource", {"clip": "Sound/music_game", "loop": True, "playOnAwake": True,
                                                  "volume": 0.45})]),
    ]


objects = world() + archers() + templates() + [practice_targets()] + managers() + interface()
write_scene("ArcheryGamePlay", objects,
            "The fruit-smash archery range: one of twenty levels. Smash LevelTargets[level] fruit (or practice\n"
            "targets) with ArrowsLength[level] arrows before the fruit that reach the archer drain his health.\n"
            "Generated by tools/scenegen/archery/gen.py; the level tables there are the game's authored data.")
print("wrote", os.path.join(SCENES, "ArcheryGamePlay.json"))
