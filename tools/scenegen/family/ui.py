# The family gameplay interface ("GamePlayFamily"'s canvas): the heads-up display (objective
# card with its timer and counter, the minimap, the pause / info / skip buttons, the on-foot
# controls with the joystick, the look pad, the run switch and the action button, the car's
# arrows and pedals), the objective marker, the dialogue card, the tutorial card, the cutscene
# bars with their skip button, the result panels (win, lose, skip, pause), the loading screen
# and the curtain that lifts when the scene starts. PATHS names what the scene wires.
# Built on the mission interface's kit (round buttons, cards, sprites).
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mission"))
from hud import *  # noqa: E402,F401,F403

C = "/FamilyUI"
HUD = C + "/Hud"
CTRL = HUD + "/Controls"
CAR = HUD + "/CarControls"
GM = "/GameManager"

PATHS = {
    "Hud": HUD, "Controls": CTRL, "CarControls": CAR, "MiniMap": HUD + "/MiniMap",
    "Objectives": HUD + "/Objectives", "ObjectiveText": HUD + "/Objectives/Text", "Timer": HUD + "/Objectives/Timer",
    "Count": HUD + "/Objectives/Count", "Marker": HUD + "/Marker",
    "Pause": HUD + "/TopBar/Pause", "Info": HUD + "/TopBar/Info", "Skip": HUD + "/TopBar/Skip",
    "Joystick": CTRL + "/Joystick/Knob", "LookPad": CTRL + "/LookPad", "Run": CTRL + "/Run", "Walk": CTRL + "/Walk",
    "Action": CTRL + "/Action", "ActionLabel": CTRL + "/Action/Caption",
    "Dialogue": C + "/Dialogue", "DialogueText": C + "/Dialogue/Card/Text",
    "Tutorial": C + "/Tutorial", "Cinema": C + "/Cinema", "CutsceneSkip": C + "/Cinema/Skip",
    "WinPanel": C + "/WinPanel", "LosePanel": C + "/LosePanel", "LoseReason": C + "/LosePanel/Card/Message",
    "SkipPanel": C + "/SkipPanel", "PausePanel": C + "/PausePanel", "Loading": C + "/Loading", "LoadingBar": C + "/Loading/Bar",
    "WinCash": C + "/WinPanel/Card/Reward/Amount", "Double": C + "/WinPanel/Card/Double", "Next": C + "/WinPanel/Card/Buttons/Next",
    "WinMessage": C + "/WinPanel/Card/Message", "Sensitivity": C + "/PausePanel/Card/Look/Slider",
    "Blackout": C + "/Blackout", "BlackoutText": C + "/Blackout/Text",
}

DARK = [0.06, 0.09, 0.15, 0.82]


def gm(op, arg=None):
    return call(GM, "GameManager", op, arg)


def panel_opened(freeze=True):
    """A full-screen panel hides the gameplay controls when it opens (and nearly stops time)."""
    calls = [call(GM, "panelControls", "stopControls")]
    if freeze: calls.append(call(GM, "panelControls", "stopTime"))
    return comp("EventTriggers", {"OnEnableEvent": calls})


def text_button(name, rect, h, color, text, icon_name, onclick, text_size=30, active=True, extra=()):
    kids = []
    if icon_name:
        kids.append(label("Icon", icon(icon_name), at((0, 0.5), (18, 0), (h * 0.6, h * 0.6), (0, 0.5)), int(h * 0.48), WHITE))
    kids.append(label("Text", text, rt((0, 0), (1, 1), (h * 0.25 if icon_name else 0, 0), (-h * 0.5 if icon_name else 0, 0)),
                      text_size, WHITE))
    return ui(name, rect, [rimg(color, h // 2, 0.28, raycast=True, shadow=14, shadow_offset=(0, -5)),
                           comp("Button", {"colors": colors(), "onClick": onclick, "pressScale": 0.94})] + list(extra),
              kids, active)


def icon_button(name, rect, d, color, icon_name, onclick, active=True, extra=()):
    return ui(name, rect, [rimg(color, d // 2, 0.25, raycast=True, shadow=12, shadow_offset=(0, -4)),
                           comp("Button", {"colors": colors(), "onClick": onclick, "pressScale": 0.92})] + list(extra),
              [label("Icon", icon(icon_name), fill(), int(d * 0.55), WHITE)], active)


def hold_button(name, rect, d, color, glyph, virtual, caption=None):
    """An on-screen control that holds a virtual button while pressed (steering, pedals)."""
    kids = [ui("Shadow", centred((0.5, 0.5), (0, -6), (d * 1.15, d * 1.15)), [img([0, 0, 0, 0.35], "Mission/Shadow")]),
            ui("Body", fill(), [rimg(color, d // 4, 0.3)]),
            label("Icon", icon(glyph), fill(), int(d * 0.5), WHITE)]
    if caption:
        kids.append(label("Caption", caption, centred((0.5, 0), (0, 14), (d, 26)), 18, rgba(WHITE, 0.9)))
    return ui(name, rect, [img([1, 1, 1, 0], raycast=True), comp("VirtualButton", {"Name": virtual}),
                           comp("Button", {"targetGraphic": CAR + "/" + name + "/Body", "colors": colors()})], kids)


# ---------------- heads-up display ----------------
def objectives():
    w, h = 470, 118
    return ui("Objectives", at((0, 1), (22, -22), (w, h), (0, 1)), [rimg(rgba(INK, 0.78), 24, 0.05, shadow=18),
                                                                     pat((0, 1), (16, -16), (440, 118), (0, 1))], [
        ui("Badge", at((0, 1), (16, -14), (150, 34), (0, 1)), [rimg(ORANGE, 17, 0.2)], [
            label("Text", icon("flag") + " OBJECTIVE", fill(), 18, WHITE)]),
        label("Text", "", rt((0, 0), (1, 1), (0, -12), (-36, -50)), 26, WHITE, "MiddleLeft"),
        ui("Timer", at((1, 1), (-14, -12), (120, 38), (1, 1)), [rimg(RED, 19, 0.2), txt("", 24, WHITE)], active=False),
        ui("Count", at((1, 1), (-14, -12), (96, 38), (1, 1)), [rimg(GREEN, 19, 0.2), txt("0/3", 24, WHITE)], active=False),
    ])


def minimap():
    s = 200
    return ui("MiniMap", at((1, 1), (-22, -22), (s, s), (1, 1)), [comp("CanvasGroup", {"blocksRaycasts": False}),
                                                                 pat((1, 1), (-16, -120), (170, 170), (1, 1))], [
        ui("Viewport", fill(10), [comp("CameraViewport", {"targetCamera": "/Map/MiniMapCamera"})]),
        ui("Bezel", fill(), [img(rgba(NAVY, 0.95), frame_sprite(s, s, 40, 13))]),
        ui("Rim", fill(), [img([1, 1, 1, 0.45], frame_sprite(s, s, 40, 2))]),
        ui("North", centred((0.5, 1), (0, -4), (34, 34)), [rimg(RED, 17, 0.2)], [label("N", "N", fill(), 18, WHITE)]),
    ])


def top_bar():
    return ui("TopBar", at((1, 1), (-238, -22), (0, 0), (1, 1)), [pat((1, 1), (-20, -20), (0, 0), (1, 1))], [
        icon_button("Pause", at((1, 1), (0, 0), (72, 72), (1, 1)), 72, rgba(NAVY, 0.9), "pause",
                    [gm("Pause")], extra=[pat((1, 1), (0, 0), (68, 68), (1, 1))]),
        icon_button("Info", at((1, 1), (0, -84), (72, 72), (1, 1)), 72, rgba(BLUE, 0.9), "info",
                    [call(C + "/Tutorial", None, "SetActive", True)], extra=[pat((1, 1), (-80, 0), (68, 68), (1, 1))]),
        icon_button("Skip", at((1, 1), (0, -168), (72, 72), (1, 1)), 72, rgba(ORANGE, 0.92), "skip_next",
                    [call(C + "/SkipPanel", None, "SetActive", True)], extra=[pat((1, 1), (-160, 0), (68, 68), (1, 1))]),
    ])


def on_foot_controls():
    base = 230
    joystick = ui("Joystick", at((0, 0), (40, 40), (base, base)), [pat((0, 0), (30, 150), (base, base))], [
        ui("Base", fill(), [img([1, 1, 1, 1], "Mission/JoystickBase")]),
        ui("Knob", centred((0.5, 0.5), (0, 0), (base, base)), [
            img([1, 1, 1, 0], raycast=True),
            comp("Joystick", {"MovementRange": 72, "horizontalAxisName": "Horizontal", "verticalAxisName": "Vertical"}),
        ], [ui("Cap", centred((0.5, 0.5), (0, 0), (112, 112)), [img([1, 1, 1, 0.92], "Mission/JoystickKnob")])]),
    ])
    # the right of the screen turns the camera (the look pad lies under the buttons)
    pad = ui("LookPad", rt((0.42, 0), (1, 0.78)), [img([1, 1, 1, 0], raycast=True),
                                                  comp("TouchPad", {"horizontalAxisName": "TouchX", "verticalAxisName": "TouchY",
                                                                    "Xsensitivity": 1, "Ysensitivity": 1})])
    run = text_button("Run", centred((1, 0), (-150, 110), (200, 84)), 84, rgba(GREEN, 0.9), "RUN", "directions_run",
                      [gm("PlayerRun", True), call(CTRL + "/Run", None, "SetActive", False), call(CTRL + "/Walk", None, "SetActive", True)],
                      extra=[pat((1, 0), (-140, 230), (190, 80), (0.5, 0.5))])
    walk = text_button("Walk", centred((1, 0), (-150, 110), (200, 84)), 84, rgba(BLUE, 0.9), "WALK", "emoji_people",
                       [gm("PlayerRun", False), call(CTRL + "/Walk", None, "SetActive", False), call(CTRL + "/Run", None, "SetActive", True)],
                       active=False, extra=[pat((1, 0), (-140, 230), (190, 80), (0.5, 0.5))])
    # the button the story arms for the thing at hand (get in the car, talk, pick up); hidden until then
    action = ui("Action", centred((1, 0), (-170, 260), (150, 150)), [
        img([1, 1, 1, 0], raycast=True),
        comp("Button", {"targetGraphic": CTRL + "/Action/Body", "colors": colors(), "pressScale": 0.92}),
        pulse(), pat((1, 0), (-150, 400), (140, 140), (0.5, 0.5))], [
        ui("Shadow", centred((0.5, 0.5), (0, -6), (172, 172)), [img([0, 0, 0, 0.38], "Mission/Shadow")]),
        ui("Body", fill(), [img(rgba(ORANGE, 0.95), "Mission/DiscShaded")]),
        ui("Ring", fill(2), [img([1, 1, 1, 0.4], "Mission/Ring")]),
        label("Icon", icon("touch_app"), centred((0.5, 0.5), (0, 12), (90, 80)), 64, WHITE),
        label("Caption", "TAP", centred((0.5, 0), (0, 26), (150, 30)), 22, WHITE),
    ], active=False)
    return ui("Controls", fill(), [comp("CanvasGroup")], [pad, joystick, run, walk, action])


def car_controls():
    return ui("CarControls", fill(), [comp("CanvasGroup"), comp("CarControls", {"car": "/Car"})], [
        hold_button("SteerLeft", at((0, 0), (36, 40), (150, 150)), 150, rgba(NAVY, 0.85), "arrow_back", "SteerLeft"),
        hold_button("SteerRight", at((0, 0), (206, 40), (150, 150)), 150, rgba(NAVY, 0.85), "arrow_forward", "SteerRight"),
        hold_button("Brake", at((1, 0), (-206, 40), (150, 150)), 150, rgba(RED, 0.88), "arrow_downward", "Brake", "BRAKE"),
        hold_button("Accelerate", at((1, 0), (-36, 40), (150, 190)), 150, rgba(GREEN, 0.9), "arrow_upward", "Accelerate", "GO"),
    ], active=False)


def marker():
    return ui("Marker", centred((0.5, 0.5), (0, 0), (64, 64)), [
        comp("CanvasGroup", {"alpha": 0, "blocksRaycasts": False}),
        comp("ObjectiveIndicator", {"Arrow": HUD + "/Marker/Arrow", "DistanceText": HUD + "/Marker/Distance/Label",
                                    "yOffset": 2.2}),
    ], [
        ui("Pin", fill(), [img(YELLOW, "Mission/Pin")]),
        ui("Distance", centred((0.5, 0), (0, -16), (110, 30)), [rimg(rgba(INK, 0.7), 15, 0)], [
            plain_label("Label", "", fill(), 20, WHITE)]),
        ui("Arrow", centred((0.5, 0.5), (0, 0), (120, 120)), [img(YELLOW, "Mission/EdgeArrow"),
                                                              comp("TurnedSprite", {"sprite": "Mission/EdgeArrow", "step": 10})]),
    ])


def hud():
    return ui("Hud", fill(), [comp("CanvasGroup")], [marker(), on_foot_controls(), car_controls(), objectives(), minimap(),
                                                     top_bar()])


# ---------------- story cards ----------------
def panel_clips():
    # the dialogue and tutorial cards fade in when their animator's "Open" goes on
    return [comp("CanvasGroup", {"blocksRaycasts": False}), comp("Animator", {"controller": "StoryPanel"}),
            comp("SimpleAnimation", {"playAutomatically": False, "unscaledTime": False, "clips": [
                {"name": "PanelShown", "tracks": [{"channel": "Alpha", "keys": [{"time": 0, "value": [0, 0, 0]},
                                                                                 {"time": 0.15, "value": [1, 0, 0]}]}]},
                {"name": "PanelHidden", "tracks": [{"channel": "Alpha", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}]})]


def dialogue():
    # between the joystick and the buttons, clear of the cutscene bars
    w, h = 690, 112
    return ui("Dialogue", centred((0.5, 0), (0, 152), (w, h)), panel_clips() + [pat((0.5, 0), (0, 480), (660, 130), (0.5, 0.5))], [
        card("Card", fill(), w, h, rgba(CREAM, 0.97), [
            ui("Speech", at((0, 1), (18, 20), (52, 52), (0, 1)), [rimg(ORANGE, 26, 0.2)], [
                label("Icon", icon("chat"), fill(), 28, WHITE)]),
            plain_label("Text", "", rt((0, 0), (1, 1), (24, 0), (-84, -16)), 27, "#24324a", "MiddleLeft"),
        ], radius=26, shade=0.04),
    ])


def tutorial(pages):
    """The paged tips card: pages of (icon, text); Continue runs `done`."""
    T = C + "/Tutorial"
    n = len(pages)
    kids = [ui("Dim", fill(), [img([0.02, 0.04, 0.08, 0.55], raycast=True)])]
    card_kids = [ui("Header", at((0.5, 1), (0, 30), (360, 70), (0.5, 1)), [rimg(BLUE, 35, 0.3)], [
        label("Text", icon("touch_app") + "  HOW TO PLAY", fill(), 30, WHITE)])]
    for i, (glyph, _) in enumerate(pages):
        card_kids.append(ui("Page%d" % i, centred((0.5, 1), (0, -120), (120, 120)), [
            img([1, 1, 1, 0]), comp("Animator", {"controller": "StoryPanel"})], [
            ui("Disc", fill(), [img(rgba(BLUE, 0.16), "Mission/Disc")]),
            label("Icon", icon(glyph), fill(), 70, BLUE)], active=i == 0))
    card_kids += [
        plain_label("Text", "", centred((0.5, 1), (0, -240), (540, 90)), 28, "#24324a"),
        text_button("Previous", at((0, 0), (30, 26), (170, 70), (0, 0)), 70, rgba(GREY, 1), "BACK", "arrow_back",
                    [call(T, "TutorialsTextAnimScript", "ShowPreviousTutorial")], 26, active=False),
        text_button("Next", at((1, 0), (-30, 26), (170, 70), (1, 0)), 70, rgba(BLUE, 1), "NEXT", "arrow_forward",
                    [call(T, "TutorialsTextAnimScript", "ShowNextTutorial")], 26),
        text_button("Continue", at((1, 0), (-30, 26), (240, 70), (1, 0)), 70, rgba(GREEN, 1), "LET'S GO", "check",
                    [call(T, None, "SetActive", False), gm("ControlsOn")], 26, active=False),
        text_button("Skip", at((0.5, 0), (0, 26), (150, 70), (0.5, 0)), 70, rgba(NAVY, 0.6), "SKIP", None,
                    [call(T, "TutorialsTextAnimScript", "SkipTutorials"), call(T, None, "SetActive", False), gm("ControlsOn")], 24),
    ]
    kids.append(card("Card", centred((0.5, 0.5), (0, 0), (620, 420)), 620, 420, CREAM, card_kids, comps=pop_in(False),
                     radius=34, shade=0.05))
    fields = {"tutorialsText": T + "/Card/Text", "next": T + "/Card/Next", "previous": T + "/Card/Previous",
              "ContinueBtn": T + "/Card/Continue", "Skip": T + "/Card/Skip", "text": [t for _, t in pages],
              "TutorialsImage": [T + "/Card/Page%d" % i for i in range(n)], "maxCount": n}
    return ui("Tutorial", fill(), [comp("TutorialsTextAnimScript", fields), panel_opened(False)], kids, active=False)


def cinema():
    bar = lambda name, anchor: ui(name, rt((0, anchor), (1, anchor), (0, 0), (0, 84), (0.5, anchor)), [img([0, 0, 0, 0.92])])
    skip = ui("Skip", at((1, 0), (-30, 18), (190, 60), (1, 0)), [rimg(rgba(WHITE, 0.16), 30, 0.1, raycast=True),
                                                               comp("Button", {"colors": colors()})], [
        label("Text", "SKIP  " + icon("fast_forward"), fill(), 26, WHITE)])
    return ui("Cinema", fill(), [], [bar("Top", 1), bar("Bottom", 0), skip], active=False)


# ---------------- result panels ----------------
def dim(a=0.6):
    return ui("Dim", fill(), [img([0.02, 0.04, 0.08, a], raycast=True)])


def result(name, title, color, glyph, message, buttons, reward=False, extra=(), freeze=True):
    w, h = 620, 500
    kids = [ui("Header", at((0.5, 1), (0, 36), (w - 80, 86), (0.5, 1)), [rimg(color, 43, 0.3)], [label("Text", title, fill(), 40, WHITE)]),
            ui("Badge", centred((0.5, 1), (0, -140), (124, 124)), [img(rgba(color, 0.18), "Mission/Disc")], [
                label("Icon", icon(glyph), fill(), 76, color)]),
            plain_label("Message", message, centred((0.5, 1), (0, -238), (560, 44)), 28, "#33425a")]
    if reward:
        kids.append(pill("Reward", centred((0.5, 1), (0, -302), (280, 64)), 280, 64, rgba(NAVY, 0.94), [
            label("Coin", icon("paid"), at((0, 0.5), (12, 0), (50, 50), (0, 0.5)), 44, YELLOW),
            plain_label("Plus", "+", at((0, 0.5), (70, 2), (30, 50), (0, 0.5)), 34, YELLOW, "MiddleLeft"),
            plain_label("Amount", "200", at((0, 0.5), (92, 2), (170, 50), (0, 0.5)), 38, YELLOW, "MiddleLeft"),
        ]))
        for i, x in enumerate((-112, 0, 112)):
            kids.append(ui("Star%d" % i, centred((0.5, 1), (x, -70 + (14 if i == 1 else 0)), (60, 60) if i != 1 else (74, 74)),
                           [img(YELLOW, "Mission/Star")]))
    kids += list(extra)
    kids.append(ui("Buttons", at((0.5, 0), (0, 30), (w - 60, 92), (0.5, 0)), [], buttons))
    return ui(name, fill(), [panel_opened(freeze)], [
        dim(), card("Card", centred((0.5, 0.5), (0, -6), (w, h)), w, h, CREAM, kids, comps=pop_in(), radius=34, shade=0.05)],
              active=False)


def square(name, glyph, rect, s, color, onclick):
    return ui(name, rect, [rimg(color, 24, 0.28, raycast=True), comp("Button", {"colors": colors(), "onClick": onclick})], [
        label("Icon", icon(glyph), fill(), int(s * 0.5), WHITE)])


def win_panel():
    b = [square("MainMenu", "home", at((0, 0.5), (0, 0), (92, 92), (0, 0.5)), 92, rgba(NAVY, 1), [gm("MainMenu")]),
         square("Restart", "replay", at((0, 0.5), (108, 0), (92, 92), (0, 0.5)), 92, rgba(BLUE, 1), [gm("restart")]),
         text_button("Next", at((1, 0.5), (0, 0), (300, 92), (1, 0.5)), 92, GREEN, "NEXT", "arrow_forward", [gm("Next")], 34)]
    double = text_button("Double", centred((0.5, 1), (0, -384), (330, 64)), 64, PURPLE, "DOUBLE CASH", "add_circle",
                         [gm("DoubleLevelCash")], 26)
    return result("WinPanel", "WELL DONE!", GREEN, "emoji_events", "", b, reward=True, extra=[double], freeze=False)


def lose_panel():
    b = [square("MainMenu", "home", at((0, 0.5), (0, 0), (92, 92), (0, 0.5)), 92, rgba(NAVY, 1), [gm("MainMenu")]),
         text_button("Restart", at((1, 0.5), (0, 0), (400, 92), (1, 0.5)), 92, ORANGE, "TRY AGAIN", "replay", [gm("restart")], 34)]
    return result("LosePanel", "OH NO!", RED, "sentiment_dissatisfied", "Let's try that again.", b)


def skip_panel():
    b = [text_button("No", at((0, 0.5), (0, 0), (250, 92), (0, 0.5)), 92, rgba(NAVY, 1), "KEEP PLAYING", None, [gm("DontSkipLevel")], 26),
         text_button("Yes", at((1, 0.5), (0, 0), (250, 92), (1, 0.5)), 92, ORANGE, "SKIP", "skip_next", [gm("SkipLevel")], 30)]
    return result("SkipPanel", "SKIP THIS PART?", ORANGE, "skip_next", "You get no cash for a skipped part.", b)


def pause_panel():
    look = ui("Look", centred((0.5, 1), (0, -300), (480, 60)), [], [
        plain_label("Label", "Look speed", at((0, 0.5), (0, 0), (160, 50), (0, 0.5)), 26, "#33425a", "MiddleLeft"),
        ui("Slider", at((1, 0.5), (0, 0), (300, 30), (1, 0.5)), [
            rimg(rgba(NAVY, 0.25), 15, 0),
            comp("Slider", {"minValue": 0.3, "maxValue": 2.5, "value": 1, "interactable": True, "transition": "None",
                            "fillRect": C + "/PausePanel/Card/Look/Slider/Area/Fill", "handleRect": C + "/PausePanel/Card/Look/Slider/Area/Handle",
                            "onValueChanged": [call(GM, "TouchSensitivity", "setSensitivity")]})], [
            ui("Area", fill(2), [], [ui("Fill", rt((0, 0), (1, 1)), [rimg(BLUE, 13, 0.2)]),
                                     ui("Handle", rt((0, 0), (0, 1), (0, 0), (40, 14)), [rimg(WHITE, 20, 0.2, shadow=8)])])]),
    ])
    b = [square("MainMenu", "home", at((0, 0.5), (0, 0), (92, 92), (0, 0.5)), 92, rgba(NAVY, 1), [gm("MainMenu")]),
         square("Restart", "replay", at((0, 0.5), (108, 0), (92, 92), (0, 0.5)), 92, rgba(BLUE, 1), [gm("restart")]),
         text_button("Resume", at((1, 0.5), (0, 0), (300, 92), (1, 0.5)), 92, GREEN, "RESUME", "play_arrow", [gm("Resume")], 34)]
    return result("PausePanel", "PAUSED", BLUE, "pause", "Take a breather.", b, extra=[look])


def loading():
    return ui("Loading", fill(), [img(rgba("#0a1220", 0.97), raycast=True)], [
        label("Title", "LOADING", centred((0.5, 0.5), (0, 70), (600, 70)), 52, WHITE),
        ui("Bar", centred((0.5, 0.5), (0, -10), (560, 30)), [
            rimg(rgba(WHITE, 0.14), 15, 0),
            comp("Slider", {"minValue": 0, "maxValue": 1, "value": 0, "interactable": False, "transition": "None",
                            "fillRect": C + "/Loading/Bar/Area/Fill"})],
           [ui("Area", fill(4), [], [ui("Fill", rt((0, 0), (1, 1)), [rimg(YELLOW, 11, 0.3)])])]),
        label("Tip", icon("family_restroom") + "  A father's day is never dull.", at((0.5, 0), (0, 60), (1000, 40), (0.5, 0)), 26,
              rgba(WHITE, 0.7)),
    ], active=False)


def blackout():
    # a short dark screen for a jump in place (the lift)
    return ui("Blackout", fill(), [img(rgba("#05080e", 1), raycast=True)], [
        label("Text", "", centred((0.5, 0.5), (0, 0), (900, 80)), 44, WHITE)], active=False)


def curtain():
    # the scene starts dark and lifts in the first second (the story places everyone meanwhile)
    return ui("Curtain", fill(), [img(rgba("#05080e", 1)), comp("CanvasGroup", {"blocksRaycasts": False}),
                                  comp("SimpleAnimation", {"clip": "Lift", "playAutomatically": True, "unscaledTime": True, "clips": [
                                      {"name": "Lift", "wrapMode": "Once", "tracks": [{"channel": "Alpha", "keys": [
                                          {"time": 0, "value": [1, 0, 0]}, {"time": 0.7, "value": [1, 0, 0]},
                                          {"time": 1.4, "value": [0, 0, 0]}]}]}]})])


def canvas(tutorial_pages):
    c = obj("FamilyUI", [
        comp("Canvas", {"sortingOrder": 10}),
        comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}),
        comp("MissionSprites"),
    ], [hud(), dialogue(), tutorial(tutorial_pages), cinema(), win_panel(), lose_panel(), skip_panel(), pause_panel(),
        blackout(), loading(), curtain()], layer=UI_LAYER)
    c["components"][2]["fields"] = {"shapes": shape_specs()}
    return c
