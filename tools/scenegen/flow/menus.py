import json
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from flow.menu_kit import *  # noqa: E402,F401,F403

def ads_manager():
    return obj("AdsManager", [{"type": "AdsManager"}])

# ---------------- Splash ----------------
write_screen("Splash", [
    camera((0, 1, -10), (0, 0, 0), "#ff8c1a"),
    obj("Splash", [{"type": "Splash"}]),
    ads_manager(),
    canvas("SplashCanvas", [
        panel("Background", fill(), ORANGE, raycast=False, shade=0.3),
        panel("Band", rt((0, 0.36), (1, 0.64)), "#ffffff22", raycast=False),
        label("Badge", icon("family_restroom"), at((0.5, 0.5), (0, 175), (200, 160)), 150, WHITE, shadow=TEXT_SHADOW),
        shadowed("Title", "Dad's Day", at((0.5, 0.5), (0, 10), (1100, 170)), 140,
                 comps=[pat((0.5, 0.5), (0, 10), (700, 150), font=None)]),
        label("Tagline", "A day in the life of a super dad", at((0.5, 0.5), (0, -90), (1000, 60)), 40, NAVY,
              comps=[pat((0.5, 0.5), (0, -90), (680, 60), font=32)]),
        label("Studio", "Dad's Day Studio", at((0.5, 0), (0, 30), (600, 40)), 26, "#ffffffcc"),
    ]),
])

# ---------------- MainMenu ----------------
MM = "/MenuCanvas"
SP = MM + "/SettingsPanel/Card"
_, sens = slider(SP + "/Sensitivity", at((1, 1), (-48, -132), (250, 30), (1, 0.5)), 1.0, 0.2, 3.0,
                 handle=True, interactable=True,
                 on=[call("/Managers", "MenuManager", "setSensitivity")])

def switch(name, path, setting):
    # an on / off switch bound to one of the player's settings: a grey pill with the knob on
    # the left, and over it while on an orange pill with the knob on the right
    w, h = 104, 54
    knob = lambda x: obj("Knob", [at((0, 0.5), (x, 0), (h - 12, h - 12), (0, 0.5)),
                                  img(WHITE, False, radius=(h - 12) / 2, shadow=6, shadow_offset=(0, -2))])
    return obj(name, [at((1, 1), (-48, -0), (w, h), (1, 0.5)), img("#b8c2d0", radius=h / 2, shade=0.15),
                      {"type": "Toggle", "fields": {"isOn": False}},
                      {"type": "SettingToggle", "fields": {"key": setting, "toggle": path, "onLook": path + "/On"}}], [
        knob(6),
        obj("On", [fill(), img(ORANGE, False, radius=h / 2, shade=0.2)], [knob(w - h + 6)], active=False),
    ])

def setting_row(label_text, icon_name, y, control):
    control["components"][0]["fields"]["anchoredPosition"][1] = y
    return [label(label_text.replace(" ", "") + "Label", icon(icon_name) + "  " + label_text,
                  at((0, 1), (44, y), (330, 56), (0, 0.5)), 30, INK, "MiddleLeft"), control]
pulse = {"name": "Pulse", "wrapMode": "Loop", "tracks": [{"channel": "Scale", "keys": [
    {"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [1.07, 1.07, 1]}, {"time": 1.0, "value": [1, 1, 1]}]}]}
write_screen("MainMenu", [
    camera((0, 1.7, -7), (6, 0, 0), portrait_view=((2.4, 1.5, -7.4), (4, 0, 0), 56), sky=True),
    light({"skyColor": "#3d7ed6", "horizonColor": "#cfe6f7", "clouds": 0.5, "ambientSkyColor": "#8494ad",
           "ambientGroundColor": "#5b6447", "fog": True, "fogColor": "#cfe6f7", "fogStart": 30, "fogEnd": 150,
           "shadowDistance": 30}),
    # The family's front garden: a lawn, a cottage with a tiled gable roof, windows and a door,
    # a picket fence and a leafy tree.
    shape("Ground", "Plane", "#f2f2ea", (0, 0, 0), (30, 1, 30), texture="Materials/Grass", tex_scale=(70, 70)),
    shape("Path", "Cube", "#ffffff", (4.5, 0.01, 3.2), (1.1, 0.02, 4.5), texture="Materials/Pavement", tex_scale=(1, 4)),
    shape("House", "Cube", "#fbeedd", (4.5, 1.2, 7), (4, 2.4, 3), texture="Materials/Plaster", tex_scale=(2, 2)),
    shape("Gable", "Cube", "#fbeedd", (4.5, 2.4, 7), (2.83, 2.83, 2.9), (0, 0, 45), texture="Materials/Plaster"),
    shape("Roof", "Cube", "#ffffff", (3.43, 3.47, 7), (3.2, 0.16, 3.5), (0, 0, 45), texture="Materials/RoofTiles",
          tex_scale=(3, 3)),
    shape("RoofRight", "Cube", "#ffffff", (5.57, 3.47, 7), (3.2, 0.16, 3.5), (0, 0, -45), texture="Materials/RoofTiles",
          tex_scale=(3, 3)),
    shape("Chimney", "Cube", "#ffffff", (5.4, 4.0, 7.6), (0.5, 1.2, 0.5), texture="Materials/Brick", tex_scale=(1, 2)),
    shape("Door", "Cube", "#ffffff", (4.5, 0.85, 5.47), (0.9, 1.7, 0.08), texture="Materials/Wood"),
    shape("DoorStep", "Cube", "#ffffff", (4.5, 0.06, 5.3), (1.3, 0.12, 0.45), texture="Materials/Concrete"),
    shape("WindowLeft", "Cube", "#3b5f86", (3.25, 1.45, 5.47), (0.9, 0.8, 0.06), shader="Specular"),
    shape("WindowLeftFrame", "Cube", "#ffffff", (3.25, 1.45, 5.49), (1.04, 0.94, 0.03)),
    shape("WindowRight", "Cube", "#3b5f86", (5.75, 1.45, 5.47), (0.9, 0.8, 0.06), shader="Specular"),
    shape("WindowRightFrame", "Cube", "#ffffff", (5.75, 1.45, 5.49), (1.04, 0.94, 0.03)),
] + [shape("Picket%d" % i, "Cube", "#f7f3ea", (0.6 + i * 0.5 + (1.0 if i > 5 else 0), 0.45, 4.4), (0.09, 0.9, 0.05))
     for i in range(13) if i not in (6,)] + [
    shape("FenceRail", "Cube", "#f7f3ea", (3.75, 0.62, 4.42), (6.6, 0.08, 0.04)),
    shape("TreeTrunk", "Cylinder", "#ffffff", (9.5, 1.0, 9), (0.42, 1.0, 0.42), texture="Materials/Bark"),
    shape("TreeTop", "Sphere", "#9fd27a", (9.5, 2.6, 9), (2.4, 2.1, 2.4), texture="Materials/Leaves", tex_scale=(2, 2)),
    shape("TreeTopSide", "Sphere", "#a8d880", (8.6, 2.2, 8.6), (1.5, 1.4, 1.5), texture="Materials/Leaves"),
    shape("TreeTopBack", "Sphere", "#94c872", (10.2, 2.3, 9.5), (1.6, 1.5, 1.6), texture="Materials/Leaves"),
    shape("Bush", "Sphere", "#8cc46a", (2.0, 0.35, 5.8), (1.3, 0.8, 0.9), texture="Materials/Leaves"),
    figure(*CHARACTERS[0], (2.1, 0, -1), (0, 200, 0), "menu/MenuDad",
           look={"hairStyle": "Side", "hair": "#4a2f1b", "bottom": "#3a4a63"}),
    figure("Kid", "#ffb300", "#f2c7a5", (3.0, 0, -1.3), (0, 215, 0), "menu/CharacterSelect",
           look={"shape": "Child", "hairStyle": "Spiky", "hair": "#3b2414", "legwear": "Shorts", "bottom": "#2f5d9e"}),
    figure("Mum", "#e2566e", "#f5cdb0", (3.85, 0, -0.7), (0, 222, 0), "menu/CharacterSelect",
           look={"shape": "Woman", "hairStyle": "Long", "hair": "#7a4424", "legwear": "Skirt", "bottom": "#3d3f6e",
                 "sleeves": "Long"}),
    obj("Managers", [
        # Play's load fills a bar only; the percent screen is the Missions button's.
        {"type": "MenuManager", "fields": {"loading": MM + "/PlayLoading", "settingsPanel": MM + "/SettingsPanel",
                                            "SensitivitSlider": SP + "/Sensitivity",
                                            "sliderBar": MM + "/PlayLoading/Bar"}},
        {"type": "MainMenu", "fields": {"LoadingSlider": MM + "/Loading/Bar", "LoadingText": MM + "/Loading/Percent",
                                         "Loading": MM + "/Loading"}},
        {"type": "Animator", "fields": {"controller": "menu/MainMenuIntro"}},
        {"type": "MainMenuEvent", "fields": {"MainMenuAnimator": "/Managers", "anim": MM + "/PlayButton",
                                              "infoBtn": MM + "/TopBar/InfoButton"}},
    ]),
    obj("Fader", [{"type": "Fading", "fields": {"FadeOutTexture": "white"}}]),
    ads_manager(),
    canvas("MenuCanvas", [
        shadowed("Title", "Dad's Day", at((0, 1), (56, -30), (720, 130), (0, 1)), 110, align="MiddleLeft",
                 comps=[pat((0.5, 1), (0, -110), (680, 130), (0.5, 1), align="MiddleCenter")]),
        label("Tagline", "Be the best dad in town!", at((0, 1), (62, -160), (720, 50), (0, 1)), 36, NAVY, "MiddleLeft",
              comps=[pat((0.5, 1), (0, -236), (680, 50), (0.5, 1), align="MiddleCenter")]),
        button("PlayButton", "PLAY", at((0, 0.5), (60, 6), (380, 116)), ORANGE,
               [call("/Managers", "MenuManager", "play")], 60, icon_name="play_arrow",
               extra=[{"type": "SimpleAnimation", "enabled": False, "fields": {"clip": "Pulse", "clips": [pulse]}},
                      pat((0.5, 0), (0, 330), (440, 120))]),
        button("MissionsButton", "MISSIONS", at((0, 0.5), (60, -122), (380, 88)), TEAL,
               [call("/Managers", "MainMenu", "SceneLoad", "SkinSelection")], 40, icon_name="shield",
               extra=[pat((0.5, 0), (0, 200), (440, 96))]),
        # Rate Us and More open this game's own pages named in the settings, and hide without one.
        obj("Links", [rt((0, 0), (0, 0), (60, 30), (620, 64), (0, 0)), pat((0.5, 0), (0, 56), (660, 64), (0.5, 0)),
                      {"type": "ShowIfSetting", "fields": {"key": "links.gamePage", "objects": [MM + "/Links/RateButton"]}},
                      {"type": "ShowIfSetting", "fields": {"key": "links.developerPage",
                                                           "objects": [MM + "/Links/MoreGamesButton"]}}], [
            button("RateButton", "Rate Us", rt((0, 0), (0.3, 1), (0, 0), (0, 0)), WHITE,
                   [call("/Managers", "MenuManager", "rateUs")], 26, NAVY, icon_name="star"),
            button("MoreGamesButton", "More", rt((0.35, 0), (0.65, 1)), WHITE,
                   [call("/Managers", "MenuManager", "moreGames")], 26, NAVY, icon_name="add_circle"),
            button("PrivacyButton", "Privacy", rt((0.7, 0), (1, 1)), WHITE,
                   [call("/Managers", "MenuManager", "privacypolicy")], 26, NAVY, icon_name="privacy_tip"),
        ]),
        obj("TopBar", [rt((1, 1), (1, 1), (-30, -30), (276, 80), (1, 1)), pat((1, 1), (-24, -24), (260, 76), (1, 1))], [
            icon_button("QuitButton", "power_settings_new", rt((0, 0), (0.29, 1)), RED,
                        [call("/NetworkCanvas", "InternetChecker", "ExitGame")]),
            icon_button("InfoButton", "info", rt((0.355, 0), (0.645, 1)), NAVY, [call(MM + "/InfoPanel", None, "SetActive", True)]),
            icon_button("SettingsButton", "settings", rt((0.71, 0), (1, 1)), NAVY,
                        [call(MM + "/SettingsPanel", None, "SetActive", True), call("/Managers", "MainMenuEvent", "CloseInfoBtn")]),
        ]),
        # The player's settings, kept in the settings file of the config folder (and the look
        # sensitivity in the progress store): one card in both orientations.
        panel("SettingsPanel", fill(), DIM, [
            card("Card", at((0.5, 0.5), (0, 0), (660, 560)), icon("settings") + "  Settings",
                 setting_row("Look sensitivity", "touch_app", -132, sens)
                 + setting_row("Left-handed", "swap_horiz", -222, switch("LeftHanded", SP + "/LeftHanded", "controls.leftHanded"))
                 + setting_row("Fullscreen", "fullscreen", -312, switch("Fullscreen", SP + "/Fullscreen", "display.fullscreen"))
                 + [
                button("ControlsButton", "Controls", at((0.5, 0), (-150, 40), (260, 84)), NAVY,
                       [call(MM + "/ControlsPanel", None, "SetActive", True)], 32, icon_name="keyboard"),
                button("CloseButton", "Done", at((0.5, 0), (150, 40), (260, 84)), ORANGE,
                       [call(MM + "/SettingsPanel", None, "SetActive", False),
                        call("/Managers", "MainMenuEvent", "ShowInfoBtn")], 34, icon_name="check"),
            ], comps=[transition(), pat((0.5, 0.5), (0, 0), (660, 560))]),
        ], active=False, comps=[transition("Fade")]),
        # Every control of the keyboard, mouse and pad, as --help and the manual list them.
        panel("ControlsPanel", fill(), DIM, [
            card("Card", at((0.5, 0.5), (0, 0), (680, 640)), icon("sports_esports") + "  Controls", [
                label("Actions", "", at((0, 1), (36, -104), (210, 430), (0, 1)), 22, INK, "UpperLeft"),
                label("Keys", "", at((0, 1), (252, -104), (400, 430), (0, 1)), 22, "#4a5870", "UpperLeft"),
                button("CloseButton", "Close", at((0.5, 0), (0, 32), (240, 80)), ORANGE,
                       [call(MM + "/ControlsPanel", None, "SetActive", False)], 34, icon_name="close"),
            ], comps=[transition(), pat((0.5, 0.5), (0, 0), (680, 640)),
                      {"type": "ControlsList", "fields": {"actions": MM + "/ControlsPanel/Card/Actions",
                                                          "keys": MM + "/ControlsPanel/Card/Keys"}}]),
        ], active=False, comps=[transition("Fade")]),
        panel("InfoPanel", fill(), DIM, [
            card("Card", at((0.5, 0.5), (0, 0), (760, 460)), icon("info") + "  About Dad's Day", [
                label("Body", "Live a busy day of family life: wake the kids, make breakfast, do the school run, "
                      "meet the boss and look after the whole family. Play football penalties and archery "
                      "for extra cash, and take on open-world missions for coins.",
                      at((0.5, 0.5), (0, 10), (660, 220)), 30, INK, comps=[pat((0.5, 0.5), (0, 20), (580, 300))]),
                button("CloseButton", "Close", at((0.5, 0), (0, 40), (240, 80)), ORANGE,
                       [call(MM + "/InfoPanel", None, "SetActive", False)], 34, icon_name="close"),
            ], comps=[transition(), pat((0.5, 0.5), (0, 0), (660, 560))]),
        ], active=False, comps=[transition("Fade")]),
        loading_panel(MM + "/Loading"),
        loading_panel(MM + "/PlayLoading", percent=False),
    ]),
    canvas("NetworkCanvas", [
        panel("NoInternetPanel", fill(), [0.05, 0.08, 0.15, 0.55], [
            card("Card", at((0.5, 0.5), (0, 0), (680, 340)), "No internet connection", [
                label("Body", "Please check your connection. You can keep playing offline.",
                      at((0.5, 0.5), (0, 0), (600, 110)), 30, INK),
                button("ExitButton", "Exit Game", at((0.5, 0), (0, 36), (280, 80)), RED,
                       [call("/NetworkCanvas", "InternetChecker", "ExitGame")], 32, icon_name="exit_to_app"),
            ], header=RED, title_size=38, comps=[pat((0.5, 0.5), (0, 0), (640, 360))]),
        ], active=False, raycast=False),
    ], order=20, comps=[{"type": "InternetChecker", "fields": {"internetCheckerPanel": "/NetworkCanvas/NoInternetPanel"}}]),
])

# ---------------- ModeSelection ----------------
MS = "/ModeCanvas"
def mode_card(name, title, sub, color, i, op, arg, icon_name):
    x = (i - 1) * 380
    py = 250 - i * 270
    return button(name, None, at((0.5, 0.5), (x, -30), (340, 400)), color, [call("/ModeSelection", "ModeSelection", op, arg)],
                  radius=34, extra=[transition(delay=0.06 * i), pat((0.5, 0.5), (0, py - 40), (600, 236))],
                  children=[
                      panel("Badge", at((0.5, 1), (0, -36), (170, 170), (0.5, 1)), "#ffffff38", raycast=False, radius=85,
                            children=[label("Icon", icon(icon_name), fill(), 120, shadow=[0, 0, 0, 0.2])],
                            comps=[pat((0, 0.5), (36, 0), (164, 164), (0, 0.5))]),
                      label("Title", title, at((0.5, 0), (0, 104), (320, 70)), 52, shadow=TEXT_SHADOW,
                            comps=[pat((0, 0.5), (230, 26), (340, 70), (0, 0.5))], align="MiddleCenter"),
                      label("Sub", sub, at((0.5, 0), (0, 52), (320, 50)), 30, "#ffffffe0",
                            comps=[pat((0, 0.5), (230, -34), (340, 50), (0, 0.5))]),
                  ])
write_screen("ModeSelection", [
    camera((0, 1, -10), (0, 0, 0)),
    obj("ModeSelection", [{"type": "ModeSelection", "fields": {"sliderBar": MS + "/Loading/Bar", "Loading": MS + "/Loading"}}]),
    canvas("ModeCanvas", background() + [
        shadowed("Title", "Choose a mode", at((0.5, 1), (0, -28), (800, 100)), 72,
                 comps=[pat((0.5, 1), (0, -120), (680, 100))]),
        mode_card("FamilyButton", "Family", "Live a dad's day", ORANGE, 0, "FamilyMode", "Family", "family_restroom"),
        mode_card("FootBallButton", "FootBall", "Penalty kicks", GREEN, 1, "EntertainmentMode", "FootBall", "sports_soccer"),
        mode_card("ArcheryButton", "Archery", "Fruit smash", PURPLE, 2, "EntertainmentMode", "Archery", "gps_fixed"),
        back_button([call("/ModeSelection", "ModeSelection", "Back")]),
        loading_panel(MS + "/Loading", percent=False),
    ]),
])

# ---------------- level screens ----------------
FAMILY = [("Wake Up", "alarm"), ("Breakfast", "breakfast_dining"), ("School Run", "school"), ("Boss Calls", "phone_in_talk"),
          ("Boss Meeting", "business_center"), ("Ice Cream", "icecream"), ("Kids Home", "child_care"),
          ("Shopping", "shopping_cart"), ("Granny's Pills", "medication"), ("Happy Wife", "favorite")]

def stars_row(size):
    return label("Stars", icon("star") * 3, at((0.5, 0), (0, 10), (size * 4, size + 8)), size, YELLOW, shadow=[0, 0, 0, 0.3])

def level_tile(i, w, h, color, calls, caption=None, icon_name=None, land=(0, 0), port=(0, 0), pw=None, ph=None):
    name = "Level%d" % (i + 1)
    pw, ph = pw or w, ph or h
    open_kids = [label("Number", str(i + 1), at((0, 1), (14, -8), (60, 44), (0, 1)), 34, WHITE, "MiddleLeft", shadow=[0, 0, 0, 0.25])
                 if caption else label("Number", str(i + 1), at((0.5, 0.5), (0, 8), (w, h * 0.6)), int(h * 0.38), shadow=TEXT_SHADOW)]
    if icon_name:
        open_kids.append(label("Icon", icon(icon_name), at((0.5, 0.5), (0, 14), (w, 80)), 64, WHITE, shadow=[0, 0, 0, 0.2]))
    if caption:
        open_kids.append(label("Caption", caption, at((0.5, 0), (0, 12), (w - 10, 34)), 26, WHITE, shadow=[0, 0, 0, 0.25]))
    done_rect = at((1, 1), (-8, -6), (90, 30), (1, 1)) if caption else at((0.5, 0), (0, 4), (90, 26), (0.5, 0))
    done = obj("Done", [done_rect], [label("Stars", icon("star") * 3, fill(), 24 if caption else 20, YELLOW,
                                           shadow=[0, 0, 0, 0.35])], active=False)
    current = obj("Current", [at((1, 1), (6, 10), (74, 30), (1, 1)), img(YELLOW, False, radius=15, shade=0.2, shadow=8)],
                  [label("Text", icon("play_arrow") + "PLAY", fill(), 18, NAVY)], active=False)
    path = "/LevelCanvas/Grid/" + name
    kids = [obj("Open", [fill()], open_kids + [done], active=False),
            obj("Locked", [fill()], [label("Lock", icon("lock"), at((0.5, 0.5), (0, 8), (w, 80)), 56, "#ffffffd0"),
                                     label("Number", str(i + 1), at((0.5, 0), (0, 8), (w, 34)), 26, "#ffffffb0")]),
            current]
    return button(name, None, at((0.5, 0.5), land, (w, h)), color, calls, interactable=False, radius=24, children=kids,
                  look={"interactableLook": path + "/Open", "lockedLook": path + "/Locked",
                        "colors": {"normalColor": [1, 1, 1, 1], "highlightedColor": [0.96, 0.96, 0.96, 1],
                                   "pressedColor": [0.8, 0.8, 0.8, 1], "disabledColor": [0.62, 0.66, 0.72, 1],
                                   "colorMultiplier": 1}},
                  extra=[{"type": "LevelTileLook", "fields": {"level": i, "doneLook": path + "/Open/Done",
                                                              "currentLook": path + "/Current"}},
                         {"type": "LockedLevelHint", "fields": {"hint": "/LevelCanvas/Grid/LockedHint",
                                                                "message": icon("lock") + "  Win level {0} first"}},
                         pat((0.5, 0.5), port, (pw, ph))])

def locked_hint():
    # what a tap on a locked tile says; LockedLevelHint puts it over the tile and sounds the lock
    return obj("LockedHint", [at((0.5, 0.5), (0, 0), (340, 60)), img("#16263df0", False, radius=30, shadow=14),
                              {"type": "Toast", "fields": {"duration": 1.6, "rise": 46}},
                              {"type": "AudioSource", "fields": {"playOnAwake": False}}],
               [label("Text", "", fill(), 28, YELLOW)])

def level_screen(scene, title, count, cols, pcols, op_calls, color, bsize, psize, gap, captions=None, title_icon=None,
                 board_color="#ffffff40"):
    C = "/LevelCanvas"
    rows = (count + cols - 1) // cols
    prows = (count + pcols - 1) // pcols
    w, h = bsize
    pw, ph = psize
    buttons, paths = [], []
    for i in range(count):
        r, c = divmod(i, cols)
        x = (c - (cols - 1) / 2) * (w + gap)
        y = ((rows - 1) / 2 - r) * (h + gap)
        pr, pc = divmod(i, pcols)
        px = (pc - (pcols - 1) / 2) * (pw + gap)
        py = ((prows - 1) / 2 - pr) * (ph + gap)
        paths.append(C + "/Grid/Level%d" % (i + 1))
        cap, ic = captions[i] if captions else (None, None)
        buttons.append(level_tile(i, w, h, color, op_calls(i), cap, ic, (x, y), (px, py), pw, ph))
    bw, bh = cols * (w + gap) + gap + 20, rows * (h + gap) + gap + 20
    pbw, pbh = pcols * (pw + gap) + gap + 20, prows * (ph + gap) + gap + 20
    return C, paths, [
        shadowed("Title", (icon(title_icon) + "  " if title_icon else "") + title, at((0.5, 1), (0, -24), (760, 100)), 68,
                 comps=[pat((0.5, 1), (0, -104), (680, 84), font=60)]),
        panel("Board", at((0.5, 0.5), (0, -36), (bw, bh)), board_color, raycast=False, radius=34,
              comps=[pat((0.5, 0.5), (0, -10), (pbw, pbh))]),
        obj("Grid", [at((0.5, 0.5), (0, -36), (bw, bh)), pat((0.5, 0.5), (0, -10), (pbw, pbh)), transition()],
            buttons + [locked_hint()]),
    ]

def write_level_screen(scene, title, count, cols, pcols, op_calls, color, bsize, psize, gap, captions=None, title_icon=None,
                       extra=(), objects=()):
    C, paths, kids = level_screen(scene, title, count, cols, pcols, op_calls, color, bsize, psize, gap, captions, title_icon)
    write_screen(scene, list(objects) + [
        camera((0, 1, -10), (0, 0, 0)),
        obj("LevelSelection", [{"type": "LevelSelection", "fields": {
            "Levels": paths, "loading": C + "/Loading", "sliderBar": C + "/Loading/Bar", "levels": C + "/Grid"}}]),
        canvas("LevelCanvas", background() + kids + list(extra) + [
            back_button([call("/LevelSelection", "LevelSelection", "Back")]),
            loading_panel(C + "/Loading", percent=False),
        ]),
    ])

write_level_screen("LevelSelection", "Family Day", 10, 5, 2,
                   lambda i: [call("/LevelSelection", "LevelSelection", "PlayLvl", i),
                              call("/LevelSelection", "LevelSelection", "PlayEnv", ACTIVITY_ENV[i])],
                   ORANGE, (196, 196), (300, 150), 22, FAMILY, "family_restroom")
# The football screen also opens the penalty duel, the keeper practice and the AI shooter demo.
def mode_link(name, text, scene, icon_name, i):
    return button(name, text, at((0.5, 0), ((i - 1) * 300, 40), (280, 70)), "#7a4b12",
                  [call("/FootballModes", "FootballNavigation", "Open", scene)], 28, icon_name=icon_name,
                  extra=[pat((0.5, 0), (0, 60 + (2 - i) * 86), (420, 72))])
write_level_screen("FootBallLevelSelection", "Football", 20, 5, 4,
                   lambda i: [call("/LevelSelection", "LevelSelection", "PlayFootBall", i)], GREEN, (150, 96), (138, 120), 18,
                   None, "sports_soccer",
                   extra=[mode_link("DuelButton", "Penalty duel", "FootBallDuel", "sports_score", 0),
                          mode_link("KeeperDemoButton", "Keeper practice", "FootBallDemoGoalKeeper", "sports_handball", 1),
                          mode_link("ShooterDemoButton", "AI shooter demo", "FootBallDemoShootAI", "sports_soccer", 2)],
                   objects=[obj("FootballModes", [{"type": "FootballNavigation"}])])
write_level_screen("ArcheryLevelSelection", "Archery", 20, 5, 4,
                   lambda i: [call("/LevelSelection", "LevelSelection", "PlayArcheryLvl", i)], PURPLE, (150, 96), (138, 120), 18,
                   None, "gps_fixed")
