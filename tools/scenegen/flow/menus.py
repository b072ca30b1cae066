import os
__file__ = os.path.abspath(__file__)
exec(open(os.path.join(os.path.dirname(__file__), "common.py")).read())

def ads_manager():
    return obj("AdsManager", [{"type": "AdsManager"}])

# ---------------- Splash ----------------
write("Splash", [
    camera((0, 1, -10), (0, 0, 0), "#ff8c1a"),
    obj("Splash", [{"type": "Splash"}]),
    ads_manager(),
    canvas("SplashCanvas", [
        panel("Background", fill(), ORANGE, raycast=False),
        panel("Band", rt((0, 0.36), (1, 0.64)), "#ffffff22", raycast=False),
        shadowed("Title", "Dad's Day", at((0.5, 0.5), (0, 30), (1100, 170)), 140),
        label("Tagline", "A day in the life of a super dad", at((0.5, 0.5), (0, -80), (1000, 60)), 40, NAVY),
        label("Studio", "Dad's Day Studio", at((0.5, 0), (0, 30), (600, 40)), 26, "#ffffffcc"),
    ]),
])

# ---------------- MainMenu ----------------
MM = "/MenuCanvas"
_, sens = slider("/MenuCanvas/SettingsPanel/Card/Sensitivity", at((0.5, 0.5), (0, -10), (460, 30)), 1.0, 0.2, 3.0,
                 handle=True, interactable=True,
                 on=[call("/Managers", "MenuManager", "setSensitivity")])
pulse = {"name": "Pulse", "wrapMode": "Loop", "tracks": [{"channel": "Scale", "keys": [
    {"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [1.07, 1.07, 1]}, {"time": 1.0, "value": [1, 1, 1]}]}]}
write("MainMenu", [
    camera((0, 1.7, -7), (6, 0, 0)),
    light(),
    shape("Ground", "Plane", "#78c850", (0, 0, 0), (6, 1, 6)),
    shape("House", "Cube", "#f3e1c0", (4.5, 1.2, 7), (4, 2.4, 3)),
    shape("Roof", "Cube", "#c8553d", (4.5, 2.7, 7), (4.4, 0.6, 3.4)),
    shape("Door", "Cube", "#7a4a2a", (4.5, 0.7, 5.45), (0.8, 1.4, 0.1)),
    shape("TreeTrunk", "Cylinder", "#8d5a34", (9.5, 0.8, 9), (0.35, 0.8, 0.35)),
    shape("TreeTop", "Sphere", "#3f9b45", (9.5, 2.3, 9), (2, 2, 2)),
    figure("Dad", "#2f6fd6", "#f2c7a5", (2.1, 0, -1), (0, 200, 0), "menu/MenuDad"),
    figure("Kid", "#ffb300", "#f2c7a5", (3.0, 0, -1.3), (0, 215, 0), "menu/CharacterSelect", 0.62),
    obj("Managers", [
        {"type": "MenuManager", "fields": {"loading": MM + "/Loading", "settingsPanel": MM + "/SettingsPanel",
                                            "SensitivitSlider": "/MenuCanvas/SettingsPanel/Card/Sensitivity",
                                            "sliderBar": MM + "/Loading/Bar"}},
        {"type": "MainMenu", "fields": {"LoadingSlider": MM + "/Loading/Bar", "LoadingText": MM + "/Loading/Percent",
                                         "Loading": MM + "/Loading"}},
        {"type": "Animator", "fields": {"controller": "menu/MainMenuIntro"}},
        {"type": "MainMenuEvent", "fields": {"MainMenuAnimator": "/Managers", "anim": MM + "/PlayButton",
                                              "infoBtn": MM + "/TopBar/InfoButton"}},
    ]),
    obj("Fader", [{"type": "Fading", "fields": {"FadeOutTexture": "white"}}]),
    ads_manager(),
    canvas("MenuCanvas", [
        shadowed("Title", "Dad's Day", at((0, 1), (56, -34), (720, 130), (0, 1)), 104, align="MiddleLeft"),
        label("Tagline", "Be the best dad in town!", at((0, 1), (62, -162), (720, 50), (0, 1)), 34, NAVY, "MiddleLeft"),
        button("PlayButton", "PLAY", at((0, 0.5), (60, 6), (380, 116), (0, 0.5)), ORANGE,
               [call("/Managers", "MenuManager", "play")], 60,
               extra=[{"type": "SimpleAnimation", "enabled": False, "fields": {"clip": "Pulse", "clips": [pulse]}}]),
        button("MissionsButton", "MISSIONS", at((0, 0.5), (60, -120), (380, 88), (0, 0.5)), TEAL,
               [call("/Managers", "MainMenu", "SceneLoad", "SkinSelection")], 40),
        obj("Links", [rt((0, 0), (0, 0), (60, 36), (640, 70), (0, 0))], [
            button("RateButton", "Rate Us", rt((0, 0), (0.3, 1), (0, 0), (0, 0)), WHITE,
                   [call("/Managers", "MenuManager", "rateUs")], 28, NAVY),
            button("MoreGamesButton", "More Games", rt((0.33, 0), (0.67, 1)), WHITE,
                   [call("/Managers", "MenuManager", "moreGames")], 28, NAVY),
            button("PrivacyButton", "Privacy", rt((0.7, 0), (1, 1)), WHITE,
                   [call("/Managers", "MenuManager", "privacypolicy")], 28, NAVY),
        ]),
        obj("TopBar", [rt((1, 1), (1, 1), (-36, -34), (520, 76), (1, 1))], [
            button("QuitButton", "Quit", rt((0, 0), (0.24, 1)), RED, [call("/NetworkCanvas", "InternetChecker", "ExitGame")], 30),
            button("InfoButton", "Info", rt((0.27, 0), (0.5, 1)), NAVY, [call(MM + "/InfoPanel", None, "SetActive", True)], 30),
            button("SettingsButton", "Settings", rt((0.53, 0), (1, 1)), NAVY,
                   [call(MM + "/SettingsPanel", None, "SetActive", True), call("/Managers", "MainMenuEvent", "CloseInfoBtn")], 30),
        ]),
        panel("SettingsPanel", fill(), DIM, [
            panel("Card", at((0.5, 0.5), (0, 0), (640, 400)), CARD, [
                label("Title", "Settings", at((0.5, 1), (0, -30), (560, 70)), 50, NAVY),
                label("SensitivityLabel", "Look sensitivity", at((0.5, 0.5), (0, 50), (560, 50)), 32, NAVY),
                sens,
                button("CloseButton", "Done", at((0.5, 0), (0, 36), (240, 76)), ORANGE,
                       [call(MM + "/SettingsPanel", None, "SetActive", False),
                        call("/Managers", "MainMenuEvent", "ShowInfoBtn")], 34),
            ]),
        ], active=False),
        panel("InfoPanel", fill(), DIM, [
            panel("Card", at((0.5, 0.5), (0, 0), (760, 440)), CARD, [
                label("Title", "About Dad's Day", at((0.5, 1), (0, -30), (680, 70)), 48, NAVY),
                label("Body", "Live a busy day of family life: wake the kids, make breakfast, do the school run, "
                      "meet the boss and look after the whole family. Play football penalties and archery "
                      "for extra cash, and take on open-world missions for coins.",
                      at((0.5, 0.5), (0, 10), (660, 200)), 28, NAVY),
                button("CloseButton", "Close", at((0.5, 0), (0, 36), (240, 76)), ORANGE,
                       [call(MM + "/InfoPanel", None, "SetActive", False)], 34),
            ]),
        ], active=False),
        loading_panel(MM + "/Loading"),
    ]),
    canvas("NetworkCanvas", [
        panel("NoInternetPanel", fill(), [0.05, 0.08, 0.15, 0.55], [
            panel("Card", at((0.5, 0.5), (0, 0), (720, 330)), CARD, [
                label("Title", "No internet connection", at((0.5, 1), (0, -34), (660, 70)), 44, RED),
                label("Body", "Please check your connection. You can keep playing offline.",
                      at((0.5, 0.5), (0, 0), (620, 90)), 28, NAVY),
                button("ExitButton", "Exit Game", at((0.5, 0), (0, 36), (260, 76)), RED,
                       [call("/NetworkCanvas", "InternetChecker", "ExitGame")], 32),
            ]),
        ], active=False, raycast=False),
    ], order=20, comps=[{"type": "InternetChecker", "fields": {"internetCheckerPanel": "/NetworkCanvas/NoInternetPanel"}}]),
])

# ---------------- ModeSelection ----------------
MS = "/ModeCanvas"
def mode_card(name, title, sub, color, x, op, arg):
    return button(name, None, at((0.5, 0.5), (x, -20), (340, 380)), color, [call("/ModeSelection", "ModeSelection", op, arg)],
                  children=[
                      panel("Badge", at((0.5, 1), (0, -40), (150, 150)), "#ffffff33", raycast=False, children=[
                          label("Letter", title[0], fill(), 96)]),
                      label("Title", title, at((0.5, 0), (0, 100), (320, 70)), 50),
                      label("Sub", sub, at((0.5, 0), (0, 46), (320, 50)), 28, "#ffffffdd"),
                  ])
write("ModeSelection", [
    camera((0, 1, -10), (0, 0, 0)),
    obj("ModeSelection", [{"type": "ModeSelection", "fields": {"sliderBar": MS + "/Loading/Bar", "Loading": MS + "/Loading"}}]),
    canvas("ModeCanvas", background() + [
        shadowed("Title", "Choose a mode", at((0.5, 1), (0, -28), (900, 100)), 72),
        mode_card("FamilyButton", "Family", "Live a dad's day", ORANGE, -380, "FamilyMode", "Family"),
        mode_card("FootBallButton", "FootBall", "Penalty kicks", GREEN, 0, "EntertainmentMode", "FootBall"),
        mode_card("ArcheryButton", "Archery", "Fruit smash", PURPLE, 380, "EntertainmentMode", "Archery"),
        back_button([call("/ModeSelection", "ModeSelection", "Back")]),
        loading_panel(MS + "/Loading", percent=False),
    ]),
])

# ---------------- level screens ----------------
def level_screen(scene, title, count, cols, op_calls, color, bsize, gap, caption):
    C = "/LevelCanvas"
    rows = (count + cols - 1) // cols
    w, h = bsize
    buttons, paths = [], []
    for i in range(count):
        r, c = divmod(i, cols)
        x = (c - (cols - 1) / 2) * (w + gap)
        y = ((rows - 1) / 2 - r) * (h + gap) - 30
        name = "Level%d" % (i + 1)
        paths.append(C + "/Grid/" + name)
        kids = [label("Number", str(i + 1), at((0.5, 0.5), (0, 12 if caption else 0), (w, h * 0.6)), int(h * 0.42))]
        if caption:
            kids.append(label("Caption", caption, at((0.5, 0), (0, 14), (w, 30)), 22, "#ffffffdd"))
        buttons.append(button(name, None, at((0.5, 0.5), (x, y), (w, h)), color, op_calls(i), interactable=False,
                              children=kids))
    write(scene, [
        camera((0, 1, -10), (0, 0, 0)),
        obj("LevelSelection", [{"type": "LevelSelection", "fields": {
            "Levels": paths, "loading": C + "/Loading", "sliderBar": C + "/Loading/Bar", "levels": C + "/Grid"}}]),
        canvas("LevelCanvas", background() + [
            shadowed("Title", title, at((0.5, 1), (0, -24), (900, 100)), 68),
            obj("Grid", [fill()], buttons),
            back_button([call("/LevelSelection", "LevelSelection", "Back")]),
            loading_panel(C + "/Loading", percent=False),
        ]),
    ])

level_screen("LevelSelection", "Family Day", 10, 5,
             lambda i: [call("/LevelSelection", "LevelSelection", "PlayLvl", i),
                        call("/LevelSelection", "LevelSelection", "PlayEnv", ACTIVITY_ENV[i])],
             ORANGE, (190, 170), 30, "Activity")
level_screen("FootBallLevelSelection", "Football", 20, 5,
             lambda i: [call("/LevelSelection", "LevelSelection", "PlayFootBall", i)], GREEN, (170, 104), 22, None)
level_screen("ArcheryLevelSelection", "Archery", 20, 5,
             lambda i: [call("/LevelSelection", "LevelSelection", "PlayArcheryLvl", i)], PURPLE, (170, 104), 22, None)
