#!/usr/bin/env python3
# The mission interface of "GamePlay" as a template: assets/templates/Mission/GamePlayUI.json.
#   python3 tools/scenegen/mission/ui.py
# The template's root carries the map (MiniMapUI) and makes the interface's sprites; under it
# the canvas holds the heads-up display, the mission panels, the loading screen and the pop-up
# text template, and "Map" holds the map cameras, the portrait camera and the player's map icon.
# PATHS below are what the gameplay scene points its interface manager and hub at (relative to
# the template instance's root); docs/mission_ui.md lists them.
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hud import *

TEMPLATE = "Mission/GamePlayUI"

# ---------- paths (relative to the template root) ----------
C = "./Canvas"
GP = C + "/GamePlayPanel"
CTRL = GP + "/Controls"
ARCH = GP + "/Controls/ArcherControls"
ACT = CTRL + "/Actions"

PATHS = {
    # UIManager fields
    "Healthbar": CTRL + "/Health/Bar",
    "unLockBtn": ACT + "/Unlock",
    "archerModeBtn": ACT + "/ArcherMode",
    "SkipAnimationbutton": C + "/SkipAnimation",
    "NextLevelButton": C + "/MissionComplete/Card/Buttons/NextLevel",
    "MissionInfoButton": C + "/MissionInfo/Card/Ok",
    "archerBtn": ARCH,
    "CrossAir": GP + "/Controls/CrossHair",
    "StealthKillButton": ACT + "/StealthKill",
    "MainCanvas": C,
    "GamePlayPanel": GP,
    "MissionInfoPanel": C + "/MissionInfo",
    "MissionCompletePanel": C + "/MissionComplete",
    "MissionFailedPanel": C + "/MissionFailed",
    "Loading": C + "/Loading",
    "PopUpText": C + "/PopUpText",
    "Coinstxt": CTRL + "/Coins/Count",
    "MissionInfoTxt": C + "/MissionInfo/Card/Info",
    "MissionNotetxt": C + "/MissionInfo/Card/Note",
    "RewardCoinstxt": C + "/MissionComplete/Card/Reward/Amount",
    "LoadingText": C + "/Loading/Percent",
    "LoadingSlider": C + "/Loading/Bar",
}

# What else the gameplay scene wires: the hub's eye, the panel buttons, the objective marker,
# the map and the virtual controls.
HUB_PATHS = {
    "Eye": CTRL + "/Detection/Eye",
    "EyesSpires": ["Mission/EyeOpen", "Mission/EyeClosed"],  # detected, not detected
    "DetectColor": RED, "CoolColor": "#9fe3ff",
    "NextLevel": PATHS["NextLevelButton"],
    "CompleteRestart": C + "/MissionComplete/Card/Buttons/Restart",
    "CompleteMainMenu": C + "/MissionComplete/Card/Buttons/MainMenu",
    "FailedRestart": C + "/MissionFailed/Card/Buttons/Restart",
    "FailedMainMenu": C + "/MissionFailed/Card/Buttons/MainMenu",
    "InfoMainMenu": C + "/MissionInfo/Card/MainMenu",
    "MissionInfoButton": CTRL + "/MissionButton",
    "ObjectiveIndicator": CTRL + "/ObjectiveMarker",
    "MiniMap": CTRL + "/MiniMap",
    "BigMap": GP + "/BigMap",
    "Joystick": CTRL + "/Joystick/Knob",
    "LookPad": ARCH + "/LookPad",
    "Jump": ACT + "/Jump",
    "Attack": ACT + "/Attack",
    "Fire": ARCH + "/Fire",
    "MapPlane": "./Map/MapPlane",
    "MiniMapCamera": "./Map/MiniMapCamera",
    "BigMapCamera": "./Map/BigMapCamera",
    "PortraitCamera": "./Map/PortraitCamera",
    "PlayerIcon": "./Map/PlayerIcon",
}

def rel(path):
    return path  # template-relative references are written as they are

# The on-screen controls for either hand: in the left-handed layout the marked ones take the
# mirror place (joystick right, buttons and look pad left).
def mirrored(node):
    node["components"][0]["fields"]["mirrorForLeftHand"] = True
    return node

# Touch targets of the controls: at least 104 canvas units, about 9 mm on a 6-inch 20:9 phone
# and 11 mm on a 16:9 one (720 units span the short side); the drawn disc may be smaller.
MIN_TARGET = 104

def target(d):
    return max(d, MIN_TARGET)

# ---------- heads-up display ----------
# The map and portrait cameras draw under the whole interface: nothing opaque may cover their
# viewports, only frames around them.

def health():
    # top left: the live portrait in a rounded frame, the health bar with a heart
    bar_w, bar_h = 250, 26
    portrait = ui("Portrait", at((0, 1), (0, 0), (96, 96)), [], [
        ui("View", fill(7), [comp("CameraViewport", {"targetCamera": "./Map/PortraitCamera"})]),
        ui("Frame", fill(), [img(rgba(NAVY, 1), frame_sprite(96, 96, 24, 9))]),
        ui("Rim", fill(), [img([1, 1, 1, 0.5], frame_sprite(96, 96, 24, 2))]),
    ])
    bar = ui("Bar", at((0, 1), (112, -20), (bar_w, bar_h)), [
        rimg(rgba(INK, 0.75), bar_h // 2, 0),
        comp("Slider", {"minValue": 0, "maxValue": 100, "value": 100, "interactable": False, "transition": "None",
                        "fillRect": CTRL + "/Health/Bar/FillArea/Fill"}),
    ], [
        ui("FillArea", fill(3), [], [
            ui("Fill", rt((0, 0), (1, 1)), [rimg("#5ad15a", (bar_h - 6) // 2, 0.35)]),
        ]),
        ui("Shine", rt((0, 0.5), (1, 1), (0, -2), (-16, -4)), [rimg([1, 1, 1, 0.16], 4, 0)]),
    ])
    heart = ui("Heart", at((0, 1), (96, -10), (46, 46)), [img("#ff4d5e", "Mission/Heart")])
    name = label("Title", "HEALTH", at((0, 1), (118, -50), (200, 26)), 18, rgba(WHITE, 0.85), "MiddleLeft")
    return ui("Health", at((0, 1), (22, -22), (380, 100)), [], [portrait, bar, heart, name])

def coins():
    return pill("Coins", at((0, 1), (22, -136), (160, 48)), 160, 48, rgba(INK, 0.72), [
        ui("Icon", at((0, 0.5), (4, 0), (40, 40), (0, 0.5)), [img(WHITE, "Mission/Coin")]),
        ui("Count", at((0, 0.5), (52, 0), (100, 44), (0, 0.5)),
           [txt("0", 28, YELLOW, "MiddleLeft"), comp("CoinCounter")]),
    ])

def detection():
    return pill("Detection", at((0, 1), (192, -136), (64, 48)), 64, 48, rgba(INK, 0.72), [
        ui("Eye", centred((0.5, 0.5), (0, 0), (40, 40)), [img("#9fe3ff", "Mission/EyeClosed")]),
    ])

def minimap():
    s = 212
    return ui("MiniMap", at((1, 1), (-22, -22), (s, s)), [], [
        ui("Viewport", fill(10), [comp("CameraViewport", {"targetCamera": "./Map/MiniMapCamera"})]),
        ui("Bezel", fill(), [img(rgba(NAVY, 0.95), frame_sprite(s, s, 40, 13))]),
        ui("Rim", fill(), [img([1, 1, 1, 0.45], frame_sprite(s, s, 40, 2))]),
        ui("Inner", fill(11), [img([0, 0, 0, 0.35], frame_sprite(s - 22, s - 22, 29, 3))]),
        round_button("Open", at((0, 0), (19 - target(58) / 2, 19 - target(58) / 2), (target(58), target(58)), (0, 0)), 58,
                     rgba(NAVY, 0.95), "Mission/Expand",
                     CTRL + "/MiniMap/Open",
                     onclick=[call(GP + "/BigMap", None, "SetActive", True)],
                     icon_scale=0.46),
    ])

def mission_button():
    # re-opens the mission card; sits under the minimap
    return round_button("MissionButton", at((1, 1), (-288 + target(64) / 2, -54 + target(64) / 2), (target(64), target(64)), (1, 1)),
                        64, rgba(NAVY, 0.85), "Mission/Flag",
                        CTRL + "/MissionButton", onclick=[call(C + "/MissionInfo", None, "SetActive", True)], icon_scale=0.5)

def joystick():
    base = 232
    knob = ui("Knob", centred((0.5, 0.5), (0, 0), (base, base)), [
        img([1, 1, 1, 0], raycast=True),
        comp("Joystick", {"MovementRange": 72, "horizontalAxisName": "Horizontal", "verticalAxisName": "Vertical"}),
    ], [
        ui("Cap", centred((0.5, 0.5), (0, 0), (112, 112)), [img([1, 1, 1, 0.92], "Mission/JoystickKnob")]),
    ])
    return mirrored(ui("Joystick", at((0, 0), (40, 40), (base, base)), [], [
        ui("Base", fill(), [img([1, 1, 1, 1], "Mission/JoystickBase")]),
        knob,
    ]))

def actions():
    # bottom right: attack, jump, the archer-mode switch, stealth kill and unlock
    kids = [
        round_button("Jump", centred((1, 0), (-318, 96), (target(104), target(104))), 104, rgba(BLUE, 0.82), "Mission/Jump",
                     ACT + "/Jump", virtual="Jump"),
        round_button("Attack", centred((1, 0), (-128, 132), (156, 156)), 156, rgba(ORANGE, 0.85), "Mission/Sword",
                     ACT + "/Attack", virtual="Attack", icon_scale=0.56),
        round_button("ArcherMode", centred((1, 0), (-92, 318), (target(88), target(88))), 88, rgba(PURPLE, 0.85), "Mission/Bow",
                     ACT + "/ArcherMode", icon_scale=0.62),
        round_button("StealthKill", centred((1, 0), (-282, 262), (118, 118)), 118, rgba("#c0392b", 0.9), "Mission/Dagger",
                     ACT + "/StealthKill", active=False, extra=[pulse()], icon_scale=0.6,
                     kids=[label("Caption", "TAKE DOWN", centred((0.5, 0), (0, -6), (180, 28)), 18, WHITE)]),
        round_button("Unlock", centred((1, 0), (-208, 376), (target(76), target(76))), 76, rgba(TEAL, 0.88), "Mission/Unlock",
                     ACT + "/Unlock", active=False, icon_scale=0.5),
    ]
    return ui("Actions", rt((0, 0), (1, 1), (0, 0), (0, 0), (1, 0)), [], [mirrored(k) for k in kids])

def archer_controls():
    # archer mode: the right side becomes a look pad ("TouchX" / "TouchY") and Fire shows
    pad = mirrored(ui("LookPad", rt((0.4, 0), (1, 1)), [
        img([1, 1, 1, 0], raycast=True),
        comp("TouchPad", {"horizontalAxisName": "TouchX", "verticalAxisName": "TouchY", "Xsensitivity": 1, "Ysensitivity": 1}),
    ], [
        label("Hint", "Hold FIRE, drag here to aim", at((0.5, 1), (0, -250), (460, 30)), 20, rgba(WHITE, 0.55)),
    ]))
    fire = mirrored(round_button("Fire", centred((1, 0), (-282, 262), (126, 126)), 126, rgba(RED, 0.88), "Mission/Reticle",
                                 ARCH + "/Fire", virtual="Fire", icon_scale=0.6))
    return ui("ArcherControls", fill(), [], [pad, fire], active=False)

def objective_marker():
    return ui("ObjectiveMarker", centred((0.5, 0.5), (0, 0), (64, 64)), [
        comp("CanvasGroup", {"alpha": 0, "blocksRaycasts": False}),
        comp("ObjectiveIndicator", {"Arrow": CTRL + "/ObjectiveMarker/Arrow", "DistanceText": CTRL + "/ObjectiveMarker/Distance/Label",
                                    # the marker stays off the controls and counters at the screen's edges
                                    "keepClearOf": [CTRL + "/Health", CTRL + "/Coins", CTRL + "/Detection", CTRL + "/MiniMap",
                                                    CTRL + "/MissionButton", CTRL + "/Joystick"]
                                                   + [ACT + "/" + b for b in ("Jump", "Attack", "ArcherMode", "StealthKill", "Unlock")]
                                                   + [ARCH + "/Fire"]}),
    ], [
        ui("Pin", fill(), [img(YELLOW, "Mission/Pin")]),
        ui("Distance", centred((0.5, 0), (0, -16), (110, 30)), [rimg(rgba(INK, 0.7), 15, 0)], [
            plain_label("Label", "", fill(), 20, WHITE)]),
        ui("Arrow", centred((0.5, 0.5), (0, 0), (120, 120)), [img(YELLOW, "Mission/EdgeArrow"),
                                                              comp("TurnedSprite", {"sprite": "Mission/EdgeArrow", "step": 10})]),
    ])

def big_map():
    legend_rows = [("Mission/MapPlayer", "You"), ("Mission/MapDestination", "Goal"), ("Mission/MapTarget", "Target")]
    legend = card("Legend", at((0, 0), (24, 24), (190, 150)), 190, 150, rgba(INK, 0.78), [
        ui("Rows", fill(), [], [
            ui(n, at((0, 1), (14, -16 - 42 * i), (170, 38)), [], [
                ui("Icon", at((0, 0.5), (0, 0), (34, 34), (0, 0.5)), [img(WHITE, s)]),
                plain_label("Text", n, at((0, 0.5), (46, 0), (120, 34), (0, 0.5)), 24, WHITE, "MiddleLeft"),
            ]) for i, (s, n) in enumerate(legend_rows)]),
    ], radius=20, shadow=False)
    close = [call(GP + "/BigMap", None, "SetActive", False)]
    # while the map shows, the controls under it step aside
    return ui("BigMap", fill(), [comp("PanelCover", {"covered": CTRL})], [
        ui("View", fill(), [comp("CameraViewport", {"targetCamera": "./Map/BigMapCamera"})]),
        ui("TopBar", rt((0, 1), (1, 1), (0, 0), (0, 88), (0.5, 1)), [img(rgba(INK, 0.72))], [
            label("Title", "TOWN MAP", at((0, 0.5), (36, 0), (400, 60), (0, 0.5)), 38, WHITE, "MiddleLeft"),
        ]),
        round_button("Close", at((1, 1), (-52 + target(68) / 2, -44 + target(68) / 2), (target(68), target(68)), (1, 1)), 68,
                     rgba(RED, 0.92), "Mission/Close",
                     GP + "/BigMap/Close", onclick=close, icon_scale=0.46),
        round_button("ZoomIn", centred((1, 0.5), (-64, 54), (target(84), target(84))), 84, rgba(NAVY, 0.9), "Mission/Plus",
                     GP + "/BigMap/ZoomIn", onclick=[call(".", "MiniMapUI", "MapSize", 100)], icon_scale=0.45),
        round_button("ZoomOut", centred((1, 0.5), (-64, -54), (target(84), target(84))), 84, rgba(NAVY, 0.9), "Mission/Minus",
                     GP + "/BigMap/ZoomOut", onclick=[call(".", "MiniMapUI", "MapSize", -100)], icon_scale=0.45),
        legend,
    ], active=False)

def crosshair():
    return ui("CrossHair", centred((0.5, 0.5), (0, 0), (72, 72)), [img(rgba(WHITE, 0.95), "Mission/Crosshair")], active=False)

def gameplay_panel():
    # the look pad lies under every other control, so buttons over it keep their presses; the
    # big map takes the whole of Controls out of the way while it shows
    controls = ui("Controls", fill(), [comp("CanvasGroup")], [
        archer_controls(), objective_marker(), crosshair(),
        joystick(), actions(), health(), coins(), detection(), minimap(), mission_button(),
    ])
    return ui("GamePlayPanel", fill(), [], [controls, big_map()])

# ---------- panels ----------

def dim(a=0.55):
    return ui("Dim", fill(), [img([0.02, 0.04, 0.08, a], raycast=True)])

def wide_button(name, text, icon, rect, w, h, color, path, onclick=None, text_size=30):
    return ui(name, rect, [rimg(color, h // 2, 0.28, raycast=True),
                          comp("Button", {"colors": colors(), **({"onClick": onclick} if onclick else {})})], [
        ui("Icon", at((0, 0.5), (18, 0), (h * 0.5, h * 0.5), (0, 0.5)), [img(WHITE, icon)]),
        label("Text", text, rt((0, 0), (1, 1), (h * 0.22, 0), (-h * 0.5, 0)), text_size, WHITE),
    ])

def square_button(name, icon, rect, s, color, path, onclick=None):
    return ui(name, rect, [rimg(color, 24, 0.28, raycast=True),
                          comp("Button", {"colors": colors(), **({"onClick": onclick} if onclick else {})})], [
        ui("Icon", centred((0.5, 0.5), (0, 0), (s * 0.5, s * 0.5)), [img(WHITE, icon)]),
    ])

def header(text, color, w):
    return ui("Header", at((0.5, 1), (0, 34), (w - 60, 84), (0.5, 1)), [rimg(color, 42, 0.3)], [
        label("Text", text, fill(), 40, WHITE),
    ])

def result_panel(name, title, color, icon, message, buttons, reward=False, tip=None):
    w, h = 600, 470
    kids = [header(title, color, w),
            ui("Badge", centred((0.5, 1), (0, -140), (120, 120)), [img(rgba(color, 0.18), "Mission/Disc")], [
                ui("Icon", centred((0.5, 0.5), (0, 0), (84, 84)), [img(color, icon)]),
            ]),
            plain_label("Message", message, centred((0.5, 1), (0, -232), (520, 40)), 28, "#33425a")]
    if tip:
        # a hint where the reward would be: what to try next time
        kids.append(pill("Tip", centred((0.5, 1), (0, -300), (520, 70)), 520, 70, rgba(NAVY, 0.08), [
            plain_label("Text", tip, fill(12), 21, "#4a5a72")]))
    if reward:
        kids.append(pill("Reward", centred((0.5, 1), (0, -296), (260, 62)), 260, 62, rgba(NAVY, 0.92), [
            ui("Coin", at((0, 0.5), (10, 0), (48, 48), (0, 0.5)), [img(WHITE, "Mission/Coin")]),
            plain_label("Plus", "+", at((0, 0.5), (64, 2), (30, 50), (0, 0.5)), 34, YELLOW, "MiddleLeft"),
            plain_label("Amount", "100", at((0, 0.5), (86, 2), (150, 50), (0, 0.5)), 38, YELLOW, "MiddleLeft"),
        ]))
        for i, x in enumerate((-70, 0, 70)):
            kids.append(ui("Star%d" % i, centred((0.5, 1), (x * 1.6, -86 + (12 if i == 1 else 0)), (56, 56) if i != 1 else (68, 68)),
                           [img(YELLOW, "Mission/Star")]))
    kids.append(ui("Buttons", at((0.5, 0), (0, 30), (w - 60, 92), (0.5, 0)), [], buttons))
    return ui(name, fill(), [], [
        dim(),
        card("Card", centred((0.5, 0.5), (0, -10), (w, h)), w, h, CREAM, kids, comps=pop_in(), radius=34, shade=0.05),
    ], active=False)

def complete_panel():
    b = C + "/MissionComplete/Card/Buttons"
    return result_panel("MissionComplete", "MISSION COMPLETE", GREEN, "Mission/Trophy", "The town is a little safer.", [
        square_button("MainMenu", "Mission/Home", at((0, 0.5), (0, 0), (92, 92), (0, 0.5)), 92, rgba(NAVY, 1), b + "/MainMenu"),
        square_button("Restart", "Mission/Replay", at((0, 0.5), (108, 0), (92, 92), (0, 0.5)), 92, rgba(BLUE, 1), b + "/Restart"),
        wide_button("NextLevel", "NEXT", "Mission/Next", at((1, 0.5), (0, 0), (310, 92), (1, 0.5)), 310, 92, GREEN, b + "/NextLevel"),
    ], reward=True)

def failed_panel():
    b = C + "/MissionFailed/Card/Buttons"
    return result_panel("MissionFailed", "MISSION FAILED", RED, "Mission/Skull", "The guards got you. Try again!", [
        square_button("MainMenu", "Mission/Home", at((0, 0.5), (0, 0), (92, 92), (0, 0.5)), 92, rgba(NAVY, 1), b + "/MainMenu"),
        wide_button("Restart", "RETRY", "Mission/Replay", at((1, 0.5), (0, 0), (410, 92), (1, 0.5)), 410, 92, ORANGE, b + "/Restart"),
    ], tip="Keep out of the yellow cones, wait for a guard to turn his back, or slip into a hedge.")

def mission_info():
    w, h = 620, 300
    close = [call(C + "/MissionInfo", None, "SetActive", False)]
    return ui("MissionInfo", fill(), [], [
        card("Card", centred((0.5, 0.5), (0, 40), (w, h)), w, h, rgba(NAVY, 0.93), [
            ui("Badge", at((0.5, 1), (0, 30), (220, 60), (0.5, 1)), [rimg(ORANGE, 30, 0.3)], [
                ui("Icon", at((0, 0.5), (18, 0), (34, 34), (0, 0.5)), [img(WHITE, "Mission/Flag")]),
                label("Text", "MISSION", rt((0, 0), (1, 1), (18, 0), (-36, 0)), 30, WHITE),
            ]),
            label("Info", "Current Missions", at((0.5, 1), (0, -48), (w - 60, 84), (0.5, 1)), 34, WHITE),
            label("Note", "Assassinante Guards to get extra reward", at((0.5, 1), (0, -134), (w - 60, 64), (0.5, 1)), 24, YELLOW),
            wide_button("Ok", "LET'S GO", "Mission/Next", at((0.5, 0), (0, 24), (300, 72), (0.5, 0)), 300, 72, GREEN,
                        C + "/MissionInfo/Card/Ok", onclick=close, text_size=28),
            # the way back to the menu in the middle of a mission (the card opens from the flag)
            square_button("MainMenu", "Mission/Home", at((0, 0), (28, 24), (72, 72), (0, 0)), 72, rgba(BLUE, 1),
                          C + "/MissionInfo/Card/MainMenu"),
        ], comps=pop_in(unscaled=False), radius=30, shade=0.06),
    ], active=False)

def loading():
    bar_w = 560
    return ui("Loading", fill(), [img(rgba("#0a1220", 0.97), raycast=True)], [
        ui("Glow", centred((0.5, 0.5), (0, 60), (520, 520)), [img(rgba(BLUE, 0.18), "Mission/Shadow")]),
        label("Title", "LOADING", centred((0.5, 0.5), (0, 70), (600, 70)), 52, WHITE),
        ui("Bar", centred((0.5, 0.5), (0, -10), (bar_w, 30)), [
            rimg(rgba(WHITE, 0.14), 15, 0),
            comp("Slider", {"minValue": 0, "maxValue": 1, "value": 0, "interactable": False, "transition": "None", "fillRect": C + "/Loading/Bar/Area/Fill"}),
        ], [
            ui("Area", fill(4), [], [ui("Fill", rt((0, 0), (1, 1)), [rimg(YELLOW, 11, 0.3)])]),
        ]),
        plain_label("Percent", "0%", centred((0.5, 0.5), (0, -60), (300, 50)), 34, YELLOW),
        label("Tip", "Tip: sneak up behind a guard to take him down without a fight.",
              at((0.5, 0), (0, 60), (1000, 40), (0.5, 0)), 24, rgba(WHITE, 0.7)),
    ], active=False)

def skip_button():
    return ui("SkipAnimation", at((1, 0), (-30, 30), (200, 70), (1, 0)), [
        rimg(rgba(INK, 0.78), 35, 0.2, raycast=True), comp("Button", {"colors": colors()}),
    ], [
        label("Text", "SKIP", at((0, 0.5), (34, 0), (100, 60), (0, 0.5)), 30, WHITE, "MiddleLeft"),
        ui("Icon", at((1, 0.5), (-22, 0), (44, 44), (1, 0.5)), [img(WHITE, "Mission/Skip")]),
    ], active=False)

def popup_template():
    # the floating text: Style 1 pops and flies to its target, Style 2 pops, rises and fades
    def clip(name, keys_scale, keys_pos, keys_alpha):
        tracks = [{"channel": "Scale", "keys": [{"time": t, "value": [v, v, 1]} for t, v in keys_scale]},
                  {"channel": "Alpha", "keys": [{"time": t, "value": [a, 0, 0]} for t, a in keys_alpha]}]
        if keys_pos:
            tracks.append({"channel": "Position", "keys": [{"time": t, "value": [0, y, 0]} for t, y in keys_pos]})
        return {"name": name, "wrapMode": "Once", "tracks": tracks}
    # clips carry the names of the controller's states: its events call Play with the state's
    # name, which the animator itself takes as "keep playing this state"
    fly = clip("FlyToTarget", [(0, 0.4), (0.18, 1.35), (0.32, 1.0), (1.3, 1.0), (1.9, 0.55)], None,
               [(0, 0), (0.1, 1), (1.5, 1), (1.95, 0)])
    rise = clip("RiseAndFade", [(0, 0.4), (0.15, 1.3), (0.3, 1.0)], [(0, 0), (1.6, 90)],
                [(0, 0), (0.1, 1), (1.0, 1), (1.7, 0)])
    body = ui("Body", fill(), [
        comp("CanvasGroup", {"blocksRaycasts": False}),
        comp("Animator", {"controller": "Mission/PopUpText"}),
        comp("SimpleAnimation", {"playAutomatically": False, "clips": [fly, rise]}),
    ], [
        ui("Text", fill(), [txt("+0", 48, WHITE)]),
    ])
    return ui("PopUpText", centred((0, 0), (0, 0), (420, 72)), [
        comp("FloatingText", {"anim": C + "/PopUpText/Body", "FloatText": C + "/PopUpText/Body/Text"}),
    ], [body], active=False)

def canvas():
    return obj("Canvas", [
        comp("Canvas", {"sortingOrder": 10}),
        comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}),
    ], [gameplay_panel(), mission_info(), complete_panel(), failed_panel(), skip_button(), loading(), popup_template()],
        layer=UI_LAYER)

# ---------- map cameras, portrait, icons ----------

def map_objects():
    everything_but_map = -1 & ~(1 << MAP_LAYER) & ~(1 << UI_LAYER)
    def map_camera(name, size, depth, pos, rot):
        return obj(name, [comp("Camera", {"orthographic": True, "orthographicSize": size, "nearClipPlane": 0.3,
                                          "farClipPlane": 300, "clearFlags": "SolidColor", "backgroundColor": "#3d6b3a",
                                          "cullingMask": 1 << MAP_LAYER, "depth": depth, "allowFog": False},
                                     enabled=False)],
                   position=pos, rotation=rot)
    return obj("Map", [], [
        # the town's map plane stands at y = -40 (docs/town.md); override when it moves
        obj("MapPlane", position=[0, -40, 0]),
        map_camera("MiniMapCamera", -60, 20, [0, 10, 0], [90, 180, 0]),
        # the big map looks down on the town's middle, north up (a negative size turns the picture);
        # it draws last, over the minimap and the portrait
        map_camera("BigMapCamera", -220, 30, [0, 60, 0], [90, 180, 0]),
        obj("PortraitCamera", [comp("Camera", {"fieldOfView": 30, "nearClipPlane": 0.05, "farClipPlane": 6,
                                               "clearFlags": "SolidColor", "backgroundColor": "#2b5d86",
                                               "cullingMask": everything_but_map, "depth": 21}, enabled=False),
                               comp("PortraitCamera")]),
        obj("PlayerIcon", [comp("MapIcon", {"sprite": "Mission/MapPlayer"})], active=False, layer=MAP_LAYER, scale=[16, 16, 16]),
    ])

def template():
    root = obj("GamePlayUI", [], [canvas(), map_objects()])
    root["components"] = [
        comp("MissionSprites", {"shapes": shape_specs()}),
        comp("MiniMapUI", {"panels": {"miniMap": HUB_PATHS["MiniMap"], "bigMap": HUB_PATHS["BigMap"]},
                           "mapUI": {"playerIcon": HUB_PATHS["PlayerIcon"], "miniMapView": HUB_PATHS["MiniMapCamera"],
                                     "bigMapView": HUB_PATHS["BigMapCamera"], "mapPlane": HUB_PATHS["MapPlane"],
                                     "minimapScale": 175}}),
    ]
    return root

def build():
    t = template()  # builds the tree first, so every frame is known
    t["components"][0]["fields"]["shapes"] = shape_specs()
    return t

if __name__ == "__main__":
    write_json(os.path.join(ASSETS, "templates", TEMPLATE + ".json"), build(),
               "Generated by tools/scenegen/mission/ui.py: the mission interface of \"GamePlay\"; edit the script, not this file.")
    print("wrote", TEMPLATE)
