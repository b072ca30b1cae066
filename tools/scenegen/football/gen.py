# The football scenes: "FootBallGame", "FootBallDuel" and the two demo scenes.
#     python3 tools/scenegen/football/gen.py
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from football.football_kit import *  # noqa: E402,F401,F403
from football.world import *  # noqa: E402,F401,F403

GOALS = [1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 8, 8, 10]
TIMES = [60, 60, 55, 60, 55, 50, 60, 55, 50, 60, 55, 50, 60, 55, 50, 60, 55, 60, 55, 60]
GK = [0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7, 8, 9, 9, 10, 11, 11, 12, 12]
WALL = [0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1]

def panel(name, title, subtitle, buttons, color="#10243d", active=False, path=None, badge=None, header="#ff8c1a",
          lines=(), toast=None, portrait_height=None):
    # a result card: ribbon header, a big badge icon, a line or two, and a row of buttons
    kids = [image("Header", header, rt((0, 1), (1, 1), (0, 26), (-120, 92), (0.5, 1)), raycast=False, radius=30, shade=0.25,
                  shadow=14, children=[text("Title", title, fill(), 56, shadow=TEXT_SHADOW)])]
    if badge:
        kids.append(image("Badge", "#ffffff18", centred((0.5, 1), (0, -150), (150, 150)), raycast=False, radius=75, children=[
            text("Icon", icon(badge), fill(), 110, "#ffd84a", shadow=[0, 0, 0, 0.35])],
            extra=[pat((0.5, 1), (0, -150), (150, 150), CENTRE)]))
    kids.append(text("Subtitle", subtitle, centred((0.5, 1), (0, -262), (640, 54)), 36, "#ffd84a", shadow=[0, 0, 0, 0.3],
                     extra=[pat((0.5, 1), (0, -262), (560, 54), CENTRE)]))
    for i, line in enumerate(lines):
        lname, ltext = line[0], line[1]
        lsize, lcolor = (line[2], line[3]) if len(line) > 2 else (28, "#d7e6f7")
        kids.append(text(lname, ltext, centred((0.5, 1), (0, -318 - 44 * i), (640, 44)), lsize, lcolor, shadow=[0, 0, 0, 0.3],
                         extra=[pat((0.5, 1), (0, -318 - 44 * i), (560, 44), CENTRE)]))
    n = len(buttons)
    for i, (bname, label, onclick, bcol, ic) in enumerate(buttons):
        x = (i - (n - 1) / 2) * 220
        # a column of buttons in portrait, the last (the main one) on top
        kids.append(button(bname, label, centred((0.5, 0), (x, 62), (204, 84)), onclick, bcol, 30, icon_name=ic,
                           extra=[pat((0.5, 0), (0, 52 + (n - 1 - i) * 96), (420, 84), CENTRE)]))
    if toast:
        kids.append(node("Toast", comps=[centred((0.5, 1), (190, -170), (260, 90)), comp("Toast", {"showOnEnable": toast}),
                                        pat((0.5, 1), (170, -170), (220, 90), CENTRE)],
                        children=[text("Text", "", fill(), 64, "#ffd84a", shadow=[0.1, 0.1, 0.2, 0.7])]))
    ph = portrait_height or 420 + 96 * max(n - 1, 0) + 40 * len(lines)
    card = image("Card", color, centred((0.5, 0.5), (0, -10), (760, 470 + 40 * max(len(lines) - 1, 0))), kids, radius=34, shadow=36,
                 extra=[transition(), pat((0.5, 0.5), (0, -10), (620, ph), CENTRE)])
    return image(name, [0, 0, 0, 0.55], fill(), [card], active=active, extra=[transition("Fade")])

def loading_panel(cpath):
    return image("Loading", [0.04, 0.07, 0.12, 0.94], fill(), active=False, extra=[transition("Fade")], children=[
        text("Title", "Loading...", centred((0.5, 0.5), (0, 60), (600, 70)), 52, shadow=TEXT_SHADOW),
        text("Icon", icon("sports_soccer"), centred((0.5, 0.5), (0, 150), (200, 110)), 96, "#ffffff66"),
        slider("Bar", cpath + "/Loading/Bar", centred((0.5, 0.5), (0, -40), (560, 30)), interactable=False, fillc="#ffd23f",
               extra=[pat((0.5, 0.5), (0, -40), (520, 30), CENTRE)])])

def hud_box(name, label, value_name, value, anchor, pos, size, ppos, psize, extra_value=None, icon_name=None):
    # a rounded score box: a small caption over a big number
    return image(name, [0.05, 0.1, 0.2, 0.82], at(anchor, pos, size, anchor), [
        text("Label", (icon(icon_name) + " " if icon_name else "") + label, rt((0, 1), (1, 1), (0, -16), (-10, 26)), 20,
             "#9fd3ff"),
        node(value_name, comps=[rt((0, 0), (1, 0), (0, 28), (-10, 46)),
                               comp("Text", {"text": value, "fontSize": 40, "color": "#ffffff", "alignment": "MiddleCenter",
                                             "raycastTarget": False, "shadowColor": [0, 0, 0, 0.3],
                                             "shadowOffset": [2, -3]})] + (extra_value or []))],
        radius=22, shadow=14, extra=[pat(anchor, ppos, psize, anchor)])

def banners(keeper=False):
    # the goal and save banners the celebration shows
    goal = image("GoalBanner", "#ffd23f", at((0.5, 1), (0, -112), (500, 110), (0.5, 1)), active=False, raycast=False,
                 radius=40, shade=0.3, shadow=30,
                 extra=[transition("SlideDown", distance=140), pat((0.5, 1), (0, -216), (460, 104), (0.5, 1))],
                 children=[text("Text", icon("sports_soccer") + " GOAL! " + icon("sports_soccer"), fill(), 72, "#1e3a5f",
                                shadow=[1, 1, 1, 0.5])])
    miss = image("MissBanner", "#1e3a5f", at((0.5, 1), (0, -112), (440, 100), (0.5, 1)), active=False, raycast=False,
                 radius=36, shade=0.3, shadow=26,
                 extra=[transition("SlideDown", distance=120), pat((0.5, 1), (0, -216), (420, 96), (0.5, 1))],
                 children=[text("Text", icon("sports_handball") + " No goal", fill(), 60, "#ffffff", shadow=TEXT_SHADOW)])
    fade = image("CutFade", [0.02, 0.05, 0.1, 0], fill(), raycast=False)
    if keeper:
        # the duel's computer shots: its goal is the player's loss, its miss his save
        conceded = image("ConcededBanner", "#c0392b", at((0.5, 1), (0, -112), (480, 100), (0.5, 1)), active=False,
                         raycast=False, radius=36, shade=0.3, shadow=26,
                         extra=[transition("SlideDown", distance=120), pat((0.5, 1), (0, -216), (460, 96), (0.5, 1))],
                         children=[text("Text", icon("sports_soccer") + " CPU scores", fill(), 56, "#ffffff",
                                        shadow=TEXT_SHADOW)])
        save = image("SaveBanner", "#1e9a4c", at((0.5, 1), (0, -112), (460, 106), (0.5, 1)), active=False,
                     raycast=False, radius=38, shade=0.3, shadow=28,
                     extra=[transition("SlideDown", distance=130), pat((0.5, 1), (0, -216), (440, 100), (0.5, 1))],
                     children=[text("Text", icon("sports_handball") + " SAVED!", fill(), 66, "#ffffff",
                                    shadow=TEXT_SHADOW)])
        return [goal, miss, conceded, save, fade]
    return [goal, miss, fade]

def celebration_camera():
    return node("CelebrationCamera", [0, 1.6, -20], [0, 180, 0], active=False, comps=[
        comp("Camera", {"fieldOfView": 42, "depth": 4, "clearFlags": "SolidColor", "backgroundColor": "#8fc9ef",
                        "nearClipPlane": 0.1, "farClipPlane": 400})])

def celebration(C, keeper=False):
    fields = {"_camera": "/CelebrationCamera", "_goalBanner": C + "/GoalBanner", "_missBanner": C + "/MissBanner",
              "_cutFade": C + "/CutFade"}
    if keeper:
        fields.update({"_concededBanner": C + "/ConcededBanner", "_saveBanner": C + "/SaveBanner"})
    return node("Celebration", comps=[comp("GoalCelebration", fields)])

def football_game():
    C = "/Canvas"
    gm = "/GameManager"
    ground, stadium = pitch()
    main, back, cam_mgr, sun = cameras()
    gk, clone = keeper()
    parent, shadow, target, prev = ball("ShootAI", True, 4.0)

    chars, ending = [], []
    for i, (n, body, skin) in enumerate(CHARACTERS):
        chars.append(node(n, [0.25, 0, -22.9], comps=[
            comp("Animator", {"controller": "football/Shooter"}),
            comp("FootballerFigure", {"bodyColor": body, "skinColor": skin}),
            comp("ShooterFigure")]))
        ending.append(node(n, [0, 0, 0], [0, 180, 0 + 0], active=False, comps=[
            comp("Animator", {"controller": "football/Ending"}),
            comp("FootballerFigure", {"bodyColor": body, "skinColor": skin})]))

    hud = node("Controls", comps=[fill()], children=[
        hud_box("ScoreBox", "GOALS", "GoalsText", "0 : 1", (0, 1), (24, -20), (220, 84), (20, -20), (200, 84),
                icon_name="sports_soccer"),
        hud_box("TimerBox", "TIME", "TimerText", "1:0", (0.5, 1), (0, -20), (190, 84), (0, -116), (190, 84),
                extra_value=[comp("MyTimer", {"timerText": C + "/Controls/TimerBox/TimerText", "LevelTimes": TIMES})],
                icon_name="timer"),
        button("PauseButton", "", at((1, 1), (-24, -20), (84, 84), (1, 1)), [call(gm, "FootBallGameManager", "Pause")],
               "#1e3a5f", 44, icon_name="pause", extra=[pat((1, 1), (-20, -20), (84, 84), (1, 1))], radius=42),
        button("SkipButton", "Skip", at((1, 1), (-124, -20), (170, 84), (1, 1)),
               [call(gm, "FootBallGameManager", "Skip")], "#c77d1e", 30, icon_name="skip_next",
               extra=[pat((1, 1), (-116, -20), (160, 84), (1, 1))]),
        text("Hint", icon("swipe_up") + "  Swipe up to shoot - keep swiping to bend it", centred((0.5, 0), (0, 28), (900, 40)), 26,
             [1, 1, 1, 0.9], shadow=[0, 0, 0, 0.45], extra=[pat((0.5, 0), (0, 40), (680, 80), CENTRE)]),
    ])
    # Below the goal and above the ball, so the first kick can be watched while it shows.
    tutorial = image("TutorialsPanel", [0.04, 0.08, 0.16, 0.72], centred((0.5, 0.5), (0, -130), (760, 190)), active=False,
                     raycast=False, radius=30, shadow=24, extra=[transition(), pat((0.5, 0.5), (0, -170), (660, 250), CENTRE)],
                     children=[
        text("Title", icon("touch_app") + " How to play", centred((0.5, 1), (0, -34), (700, 56)), 42, "#ffd84a",
             shadow=[0, 0, 0, 0.4]),
        text("Body", "Swipe UP from the ball towards the goal to kick.\nKeep moving your finger to bend the ball!",
             centred((0.5, 0.5), (0, -24), (700, 100)), 30, extra=[pat((0.5, 0.5), (0, -30), (620, 150), CENTRE)])])
    win = panel("WinPanel", "Level Complete!", "+200 Cash", [
        ("Home", "Home", [call(gm, "FootBallGameManager", "Home")], "#1e3a5f", "home"),
        ("Restart", "Replay", [call(gm, "FootBallGameManager", "Restart")], "#1e3a5f", "replay"),
        ("Next", "Next", [call(gm, "FootBallGameManager", "Next")], "#1e9a4c", "play_arrow")],
        badge="emoji_events", header="#1e9a4c", lines=[("Stars", icon("star") * 3, 44, "#ffd84a")], toast="+200")
    lose = panel("LosePanel", "Time's Up!", "Not enough goals", [
        ("Home", "Home", [call(gm, "FootBallGameManager", "Home")], "#1e3a5f", "home"),
        ("Skip", "Skip", [call(gm, "FootBallGameManager", "Skip")], "#c77d1e", "skip_next"),
        ("Restart", "Retry", [call(gm, "FootBallGameManager", "Restart")], "#1e9a4c", "replay")],
        badge="timer", header="#e0533d", lines=[("Tip", "Aim for the corners - the keeper covers the middle")])
    pause = panel("PausePanel", "Paused", "Take a breather", [
        ("Home", "Home", [call(gm, "FootBallGameManager", "Home")], "#1e3a5f", "home"),
        ("Restart", "Restart", [call(gm, "FootBallGameManager", "Restart")], "#1e3a5f", "replay"),
        ("Resume", "Resume", [call(gm, "FootBallGameManager", "Resume")], "#1e9a4c", "play_arrow")],
        badge="pause", header="#1e3a5f")
    skip = panel("SkipPanel", "Skip Level?", "Watch an advert to skip", [
        ("No", "No", [call(gm, "FootBallGameManager", "DontSkip")], "#1e3a5f", "close"),
        ("Yes", "Skip", [call(gm, "FootBallGameManager", "SkipLevel")], "#c77d1e", "skip_next")],
        # as tall as the lose card it opens over, which must not peek out from under it
        badge="fast_forward", header="#c77d1e", portrait_height=420 + 96 * 2 + 40)
    ui = canvas("Canvas", [hud, tutorial] + banners() + [win, lose, pause, skip, loading_panel(C)])

    ending_cam = node("EndingCamera", [1.6, 1.45, -9.2], [8, 180 + 10, 0], active=False, comps=[
        comp("Camera", {"fieldOfView": 40, "depth": 5, "clearFlags": "SolidColor", "backgroundColor": "#8fc9ef"})])
    ending_spot = node("Ending", [-2.6, 0, -9], [0, 0, 0], children=ending)
    # The ending camera frames the character on the left third, off to the side of the goal,
    # which stays in view on the right; in portrait he stands nearer the middle.
    ending_cam["position"] = [0.4, 1.45, -14.6]
    ending_cam["rotation"] = [3, -13.6, 0]
    ending_cam["components"].append(comp("OrientationLayout", {"place": True, "portraitPosition": [-0.9, 1.5, -15.5],
                                                               "portraitRotation": [3, -6.5, 0], "portraitFieldOfView": 55}))

    manager = node("GameManager", comps=[
        comp("AudioSource", {"playOnAwake": False}),
        comp("FootBallGameManager", {
            "Characters": ["/Shooters/" + n for n, _, _ in CHARACTERS],
            "AnimatingCharacters": ["/Ending/" + n for n, _, _ in CHARACTERS],
            "GoalsToDo": GOALS, "WinPanel": C + "/WinPanel", "LosePanel": C + "/LosePanel",
            "PausePanel": C + "/PausePanel", "Loading": C + "/Loading", "SkipPanel": C + "/SkipPanel",
            "TutorialsPanel": C + "/TutorialsPanel", "Controls": C + "/Controls", "EndingCamera": "/EndingCamera",
            "sliderBar": C + "/Loading/Bar", "GoalsText": C + "/Controls/ScoreBox/GoalsText", "Goal": "/Goal",
            "WinSound": "Sound/win", "LoseSound": "Sound/fail"})])
    turn = node("TurnReset", comps=[comp("DemoShoot", {"initialGKLevel": 0}),
                                   # long enough for the goal celebration to be seen
                                   comp("AutoResetAfterShootFinish", {"resetAfter": 2.8}),
                                   comp("FootBallLevelSetup", {"GKLevels": GK, "WallLevels": WALL})])
    # The level's ending is watched: the how-to-play card goes when the ending camera takes over.
    hints = node("Hints", comps=[comp("ShowWhileActive", {"watch": ["/EndingCamera"], "hideWhile": [C + "/TutorialsPanel"]})])
    objects = [main, back, ending_cam, celebration_camera(), sun, cam_mgr, ground, stadium, goal(), gk, clone, wall(),
               parent, shadow, target, prev, node("Shooters", children=chars), ending_spot] + managers() + \
              [turn, manager, ui, celebration(C), hints]
    write_scene("FootBallGame", objects,
                "The football activity: one of twenty penalty levels. Score GoalsToDo[level] goals before the\n"
                "countdown (LevelTimes[level]) runs out; the keeper level and the free-kick wall follow the level.\n"
                "Generated by the football scene builder; the values are the game's authored data.")

def duel():
    C = "/Canvas"
    ml = "/MatchLogic"
    ground, stadium = pitch()
    main, back, cam_mgr, sun = cameras()
    gk, clone = keeper()
    parent, shadow, target, prev = ball("ShootAI", True, 4.0)
    shooter = node("Shooters", children=[node("Dad", [0.25, 0, -22.9], comps=[
        comp("Animator", {"controller": "football/Shooter"}),
        comp("FootballerFigure", {"bodyColor": CHARACTERS[0][1], "skinColor": CHARACTERS[0][2]}), comp("ShooterFigure")])])
    score = image("ScoreBoard", [0.05, 0.1, 0.2, 0.85], at((0.5, 1), (0, -16), (520, 116), (0.5, 1)), [
        text("MeLabel", "YOU", centred((0, 1), (84, -22), (150, 30)), 24, "#9fd3ff"),
        text("AILabel", "CPU", centred((1, 1), (-84, -22), (150, 30)), 24, "#ffb0a0"),
        text("CountGoalMe", "0", centred((0, 0), (84, 42), (150, 64)), 56, shadow=[0, 0, 0, 0.3]),
        text("CountGoalAI", "0", centred((1, 0), (-84, 42), (150, 64)), 56, shadow=[0, 0, 0, 0.3]),
        text("TurnLabel", "TURN", centred((0.5, 1), (0, -22), (150, 30)), 22, "#cccccc"),
        text("CountTurn", "1", centred((0.5, 0), (0, 42), (150, 60)), 50, "#ffd84a", shadow=[0, 0, 0, 0.3])],
        radius=30, shadow=20, extra=[pat((0.5, 1), (0, -16), (520, 116), (0.5, 1))])
    # Top left, clear of the kicker, who stands to the left of the ball.
    ai_level = image("AILevel", [0.05, 0.1, 0.2, 0.8], at((0, 1), (20, -16), (250, 100), (0, 1)), raycast=False, radius=24,
                     shadow=14, extra=[pat((0, 1), (16, -146), (330, 96), (0, 1))], children=[
        text("Label", icon("tune") + " CPU level", at((0, 1), (16, -22), (170, 30), (0, 0.5)), 24, "#ffffff", "MiddleLeft"),
        text("LevelShootAI", "0", at((1, 1), (-16, -22), (50, 30), (1, 0.5)), 28, "#ffd84a", "MiddleRight"),
        slider("Slider", C + "/AILevel/Slider", rt((0, 0), (1, 0), (0, 28), (-40, 20)),
               [call(ml, "SimpleMatchLogic", "OnChange_ShootAILevel", dynamic=True)], 0.0, handle=True)])
    restart = button("RestartButton", "Restart", at((1, 1), (-20, -16), (190, 80), (1, 1)),
                     [call(ml, "SimpleMatchLogic", "OnClick_RestartGame")], "#1e3a5f", 30, icon_name="restart_alt",
                     extra=[pat((1, 1), (-16, -146), (200, 80), (1, 1))])
    keeper_btns = [button("GKLeft", "", centred((0, 0.5), (110, -40), (120, 120)), [call("/GKPanel", "GKHorizontalFlyDebug", "OnClick_GKMoveLeft")], "#1e3a5f", 64, active=False, icon_name="arrow_back_ios", radius=60,
                          extra=[pat((0, 0), (100, 130), (120, 120), CENTRE)]),
                   button("GKRight", "", centred((1, 0.5), (-110, -40), (120, 120)), [call("/GKPanel", "GKHorizontalFlyDebug", "OnClick_GKMoveRight")], "#1e3a5f", 64, active=False, icon_name="arrow_forward_ios", radius=60,
                          extra=[pat((1, 0), (-100, 130), (120, 120), CENTRE)]),
                   # What to do on each half of a turn: shoot, then keep goal with the arrows.
                   text("ShootHint", icon("swipe_up") + "  Swipe up to shoot - keep swiping to bend it",
                        centred((0.5, 0), (0, 28), (900, 40)), 26, [1, 1, 1, 0.9], shadow=[0, 0, 0, 0.45],
                        extra=[pat((0.5, 0), (0, 40), (680, 80), CENTRE)]),
                   text("KeeperHint", icon("sports_handball") + "  Your turn in goal - tap the arrows to dive",
                        centred((0.5, 0), (0, 28), (900, 40)), 26, [1, 1, 1, 0.9], active=False, shadow=[0, 0, 0, 0.45],
                        extra=[pat((0.5, 0), (0, 230), (640, 80), CENTRE)])]
    result = image("ResultPanel", [0, 0, 0, 0.55], fill(), active=False, extra=[transition("Fade")], children=[
        image("Card", "#10243d", centred((0.5, 0.5), (0, 0), (620, 450)), radius=34, shadow=36,
              extra=[transition(), pat((0.5, 0.5), (0, 0), (600, 560), CENTRE)], children=[
            image("Header", "#ff8c1a", rt((0, 1), (1, 1), (0, 26), (-120, 92), (0.5, 1)), raycast=False, radius=30,
                  shade=0.25, children=[text("Title", "Full time", fill(), 52, shadow=TEXT_SHADOW)]),
            text("Icon", icon("emoji_events"), centred((0.5, 1), (0, -115), (150, 100)), 88, "#ffd84a"),
            text("FinalScore", "", centred((0.5, 1), (0, -278), (560, 50)), 38, "#ffffff", shadow=[0, 0, 0, 0.35]),
            node("Result", comps=[centred((0.5, 1), (0, -208), (560, 84)),
                                 comp("Text", {"text": "", "fontSize": 72, "color": "#ffd84a",
                                               "alignment": "MiddleCenter", "raycastTarget": False,
                                               "shadowColor": [0, 0, 0, 0.4], "shadowOffset": [3, -4]}, enabled=False)]),
            button("Again", "Play again", centred((0.5, 0), (-140, 56), (250, 84)),
                   [call(ml, "SimpleMatchLogic", "OnClick_RestartGame")], "#1e9a4c", 30, icon_name="replay",
                   extra=[pat((0.5, 0), (0, 148), (420, 84), CENTRE)]),
            button("Home", "Home", centred((0.5, 0), (140, 56), (250, 84)),
                   [call("/Navigation", "FootballNavigation", "Open", "MainMenu")], "#1e3a5f", 30, icon_name="home",
                   extra=[pat((0.5, 0), (0, 50), (420, 84), CENTRE)])])])
    ui = canvas("Canvas", [score, ai_level, restart] + keeper_btns + banners(keeper=True) + [result])
    logic = node("MatchLogic", comps=[comp("SimpleMatchLogic", {
        "textCountGoalMe": C + "/ScoreBoard/CountGoalMe", "textCountGoalAI": C + "/ScoreBoard/CountGoalAI",
        "textLevelShootAI": C + "/AILevel/LevelShootAI", "textCountTurn": C + "/ScoreBoard/CountTurn",
        "textResult": C + "/ResultPanel/Card/Result", "panelResult": C + "/ResultPanel", "maxTurn": 5,
        "textFinalScore": C + "/ResultPanel/Card/FinalScore"})])
    gkpanel = node("GKPanel", comps=[comp("GKHorizontalFlyDebug", {"_buttonGKLeft": C + "/GKLeft",
                                                                  "_buttonGKRight": C + "/GKRight"})])
    nav = node("Navigation", comps=[comp("FootballNavigation")])
    # The keeper's arrows show on the computer's shots: the hint follows them. The full-time
    # card takes the goal and save banners away.
    hints = node("Hints", comps=[
        comp("ShowWhileActive", {"watch": [C + "/GKLeft", C + "/GKRight"], "showWhile": [C + "/KeeperHint"],
                                 "showUnless": [C + "/ShootHint"]}),
        comp("ShowWhileActive", {"watch": [C + "/ResultPanel"], "hideWhile": [C + "/GoalBanner", C + "/MissBanner",
                                                                         C + "/ConcededBanner", C + "/SaveBanner"]})])
    objects = [main, back, celebration_camera(), sun, cam_mgr, ground, stadium, goal(), gk, clone, wall(), parent, shadow,
               target, prev, shooter] + managers() + [gkpanel, nav, ui, logic, celebration(C, keeper=True), hints]
    write_scene("FootBallDuel", objects,
                "The penalty duel: five turns, each the player's shot then the computer's from the same spot;\n"
                "turns 2 and 4 are free kicks with a wall. Generated by the football scene builder.")

def demo(kind):
    C = "/Canvas"
    ground, stadium = pitch()
    main, back, cam_mgr, sun = cameras(back_active=False)
    gk, clone = keeper()
    parent, shadow, target, prev = ball("ShootAI", kind == "GoalKeeper", 4.0)
    S = "/Ball"
    shot = "/BallParent/Ball"
    TP = C + "/Tuning/Rows/"
    def row(y, label, name, onchange, value=0.5):
        # "Value" says it in the player's words (PracticeReadout); the tuning panels write their
        # own figures into "Raw", which is not shown.
        return node(name, comps=[at((0, 1), (14, y), (292, 46), (0, 1))], children=[
            text("Label", label, at((0, 1), (0, -10), (170, 22), (0, 0.5)), 19, "#ffffff", "MiddleLeft"),
            text("Value", "", at((1, 1), (0, -10), (130, 22), (1, 0.5)), 19, "#ffd84a", "MiddleRight"),
            text("Raw", "", at((1, 1), (0, -10), (100, 22), (1, 0.5)), 19, "#ffd84a", "MiddleRight", active=False),
            slider("Slider", TP + name + "/Slider", centred((0.5, 0), (0, 10), (292, 14)), onchange, value,
                   handle=True)])
    tune = [row(-6, "Ball speed", "Speed", [call("/Panels", "ShootDebug", "OnChange_SlideSpeedZ", dynamic=True)]),
            row(-52, "Distance to goal", "BallZ", [call("/Panels", "ShootDebug", "OnChange_SliderBallZ", dynamic=True)]),
            row(-98, "Ball position", "BallX", [call("/Panels", "ShootDebug", "OnChange_SliderBallX", dynamic=True)]),
            row(-144, "Bend control", "Limit", [call("/Panels", "ShootDebug", "OnChange_SliderBallControlLimit", dynamic=True)], 0.4),
            row(-190, "Keeper level", "GKLevel", [call("/Panels", "GKDebug", "onValueChanged_LevelGK", dynamic=True)], 1),
            row(-236, "Keeper reads shots", "Predict", [call("/Panels", "GKDebug", "onValueChange_PredictFactor", dynamic=True)], 0),
            row(-282, "Keeper extra reach", "Reach", [call("/Panels", "GKHorizontalFlyDebug", "onValueChange_GKDeltaDistance", dynamic=True)], 0.125),
            row(-328, "CPU bend", "Curve", [call("/Panels", "ShootAIDebug", "onChange_CurveLevel", dynamic=True)], 0),
            row(-374, "CPU shot difficulty", "Difficulty", [call("/Panels", "ShootAIDebug", "onChange_Difficulty", dynamic=True)], 0.5),
            row(-420, "CPU's last bend", "CurveRange", None, 0.5)]
    readout = comp("PracticeReadout", {"speedText": TP + "Speed/Value", "distanceText": TP + "BallZ/Value",
                                       "sideText": TP + "BallX/Value", "limitText": TP + "Limit/Value",
                                       "keeperLevelText": TP + "GKLevel/Value", "predictText": TP + "Predict/Value",
                                       "reachText": TP + "Reach/Value", "curveLevelText": TP + "Curve/Value",
                                       "difficultyText": TP + "Difficulty/Value", "lastBendText": TP + "CurveRange/Value",
                                       "panel": C + "/Tuning/Rows", "speedSlider": TP + "Speed/Slider",
                                       "distanceSlider": TP + "BallZ/Slider", "sideSlider": TP + "BallX/Slider",
                                       "limitSlider": TP + "Limit/Slider", "predictSlider": TP + "Predict/Slider",
                                       "reachSlider": TP + "Reach/Slider", "curveLevelSlider": TP + "Curve/Slider",
                                       "difficultySlider": TP + "Difficulty/Slider"})
    # A compact panel that folds away: the header toggles the rows (folded when the scene opens).
    rows = image("Rows", [0.05, 0.1, 0.2, 0.92], at((0, 1), (0, -62), (320, 476), (0, 1)), tune, active=False, radius=20,
                 shadow=14, extra=[transition("SlideDown", distance=30)])
    header = node("Header", comps=[at((0, 1), (0, 0), (220, 56), (0, 1)),
                                  comp("Image", {"color": "#1e3a5f", "cornerRadius": 22, "shade": 0.2, "shadowBlur": 10,
                                                 "shadowOffset": [0, -4], "shadowColor": [0, 0, 0, 0.3]}),
                                  comp("Toggle", {"isOn": False, "graphic": C + "/Tuning/Header/Open",
                                                  "onValueChanged": [{"target": C + "/Tuning/Rows", "op": "SetActive",
                                                                      "dynamic": True}]})],
                 children=[text("Label", icon("tune") + " Tuning", at((0, 0.5), (16, 0), (150, 40), (0, 0.5)), 24,
                                "#ffffff", "MiddleLeft"),
                           text("Open", icon("expand_less"), at((1, 0.5), (-10, 0), (40, 40), (1, 0.5)), 32, "#ffd84a")])
    tuning = node("Tuning", comps=[at((0, 1), (14, -14), (320, 540), (0, 1)), readout], children=[header, rows])
    demo_comp = "DemoGoalKeeper" if kind == "GoalKeeper" else "DemoShootAI"
    buttons = [
        button("Replay", "Replay", at((1, 0), (-24, 24), (190, 80), (1, 0)),
               [call("/Canvas/AutoShoot", "Toggle", "SetIsOn", False),
                call("/Demo", "RecordDebug", "Replay")], "#c77d1e", 28, icon_name="replay",
               extra=[pat((1, 0), (-16, 110), (170, 76), (1, 0))]),
        button("StopReplay", "Stop", at((1, 0), (-224, 24), (150, 80), (1, 0)),
               [call("/Demo", "RecordDebug", "StopReplay")], "#1e3a5f", 28, icon_name="close",
               extra=[pat((1, 0), (-196, 110), (150, 76), (1, 0))]),
        button("NewTurn", "New turn", at((1, 0), (-384, 24), (190, 80), (1, 0)),
               [call("/Demo", "DemoShoot", "OnClick_NewTurnRandomPosition")], "#1e3a5f", 28, icon_name="refresh",
               extra=[pat((1, 0), (-16, 20), (200, 76), (1, 0))]),
        button("ShootButton", "AI shoot", at((1, 0), (-584, 24), (190, 80), (1, 0)),
               [call("/Panels", "ShootAIDebug", "OnClick_Shoot")], "#1e9a4c", 28, icon_name="sports_soccer",
               extra=[pat((1, 0), (-226, 20), (200, 76), (1, 0))]),
        # The keeper arrows only show while the player keeps goal, when the AI-shoot button is
        # hidden: they share its slot so they never cover "New turn".
        button("GKLeft", "", at((1, 0), (-684, 24), (90, 80), (1, 0)), [call("/Panels", "GKHorizontalFlyDebug", "OnClick_GKMoveLeft")], "#1e3a5f", 44, icon_name="arrow_back_ios",
               extra=[pat((1, 0), (-326, 20), (96, 76), (1, 0))]),
        button("GKRight", "", at((1, 0), (-584, 24), (90, 80), (1, 0)), [call("/Panels", "GKHorizontalFlyDebug", "OnClick_GKMoveRight")], "#1e3a5f", 44, icon_name="arrow_forward_ios",
               extra=[pat((1, 0), (-226, 20), (96, 76), (1, 0))]),
        button("Home", "Menu", at((1, 1), (-24, -20), (170, 70), (1, 1)),
               [call("/Navigation", "FootballNavigation", "Open", "MainMenu")], "#1e3a5f", 28, icon_name="home"),
        node("AutoShoot", comps=[at((1, 1), (-24, -104), (280, 60), (1, 1)),
                                comp("Image", {"color": "#1e3a5f", "cornerRadius": 24, "shade": 0.2}),
                                pat((1, 1), (-24, -100), (280, 60), (1, 1)),
                                comp("Toggle", {"isOn": True, "graphic": C + "/AutoShoot/Check",
                                                "onValueChanged": [{"target": "/Demo", "component": demo_comp,
                                                                    "op": "OnToggle_AutoShoot", "dynamic": True}]})],
            children=[image("Box", "#0b1626", at((0, 0.5), (14, 0), (38, 38), (0, 0.5)), raycast=False, radius=10),
                      text("Check", icon("check"), at((0, 0.5), (14, 0), (38, 38), (0, 0.5)), 32, "#ffd84a"),
                      text("Label", "Auto shoot", at((0, 0.5), (64, 0), (200, 40), (0, 0.5)), 24, "#ffffff", "MiddleLeft")]),
        node("WallToggle", comps=[at((1, 1), (-24, -174), (280, 60), (1, 1)),
                                 comp("Image", {"color": "#1e3a5f", "cornerRadius": 24, "shade": 0.2}),
                                 pat((1, 1), (-24, -170), (280, 60), (1, 1)),
                                 comp("Toggle", {"isOn": False, "graphic": C + "/WallToggle/Check",
                                                 "onValueChanged": [{"target": "/Demo", "component": "DemoShoot",
                                                                     "op": "OnToggle_WallKick", "dynamic": True}]})],
            children=[image("Box", "#0b1626", at((0, 0.5), (14, 0), (38, 38), (0, 0.5)), raycast=False, radius=10),
                      text("Check", icon("check"), at((0, 0.5), (14, 0), (38, 38), (0, 0.5)), 32, "#ffd84a"),
                      text("Label", "Free kick wall", at((0, 0.5), (64, 0), (200, 40), (0, 0.5)), 24, "#ffffff", "MiddleLeft")]),
        text("Title", "Keeper practice" if kind == "GoalKeeper" else "AI shooter demo", centred((0.5, 1), (0, -30), (500, 50)), 40,
             shadow=TEXT_SHADOW, extra=[pat((0.5, 1), (0, -260), (500, 50), CENTRE)]),
    ]
    ui = canvas("Canvas", [tuning] + buttons)
    tp = TP
    panels = node("Panels", comps=[
        comp("ShootDebug", {"_sliderVelocityZ": tp + "Speed/Slider", "_labelSpeedZ": tp + "Speed/Raw",
                            "_sliderBallZ": tp + "BallZ/Slider", "_labelBallZ": tp + "BallZ/Raw",
                            "_sliderBallX": tp + "BallX/Slider", "_labelBallX": tp + "BallX/Raw",
                            "_sliderBallControlLimit": tp + "Limit/Slider", "_labelBallControlLimit": tp + "Limit/Raw"}),
        comp("ShootAIDebug", {"_labelCurve": tp + "CurveRange/Raw", "_sliderCurveRange": tp + "CurveRange/Slider"}),
        comp("GKDebug", {"_labelPredictFactor": tp + "Predict/Raw", "_sliderPredictFactor": tp + "Predict/Slider",
                         "_labelLevelGK": tp + "GKLevel/Raw", "_sliderLevelGK": tp + "GKLevel/Slider"}),
        comp("GKHorizontalFlyDebug", {"_sliderGKDeltaDistance": tp + "Reach/Slider",
                                      "_labelGKDeltaDistance": tp + "Reach/Raw",
                                      "_buttonGKLeft": C + "/GKLeft", "_buttonGKRight": C + "/GKRight",
                                      "_buttonShoot": C + "/ShootButton"})])
    democ = comp(demo_comp, {"shootAfter": 1.5, "forceGKAtInit": True} if kind == "GoalKeeper"
                 else {"shootAfter": 1.5, "forceShootByAI": True})
    # The automatic reset files its pending reset under its own object, and cancels that
    # object's tasks at every new turn: it must not share an object with the demo's shot.
    demo_obj = node("Demo", comps=[comp("DemoShoot", {"initialGKLevel": 13 if kind == "GoalKeeper" else 6}),
                                  democ, comp("RecordDebug")])
    auto_obj = node("AutoReset", comps=[comp("AutoResetAfterShootFinish", {"resetAfter": 1.5})])
    nav = node("Navigation", comps=[comp("FootballNavigation")])
    shooter = node("Shooters", children=[node("Striker", [0.25, 0, -22.9], comps=[
        comp("Animator", {"controller": "football/Shooter"}),
        comp("FootballerFigure", {"kit": "Uniform/UniformFootball_Germany", "backNumber": "Numbers/number9",
                                  "frontNumber": "Numbers/number9", "skinColor": "#f2c7a5"}), comp("ShooterFigure")])])
    objects = [main, back, sun, cam_mgr, ground, stadium, goal(), gk, clone, wall(), parent, shadow, target, prev,
               shooter] + managers(ball_contacts=False) + [panels, demo_obj, auto_obj, nav, ui]
    name = "FootBallDemoGoalKeeper" if kind == "GoalKeeper" else "FootBallDemoShootAI"
    write_scene(name, objects,
                ("The keeper test scene: the computer shoots at a keeper the player controls.\n" if kind == "GoalKeeper" else
                 "The AI-shooter test scene: the computer shoots at the computer keeper every turn.\n") +
                "Tuning panels on the left, replay control at the bottom. Generated by the football scene builder.")

football_game()
duel()
demo("GoalKeeper")
demo("ShootAI")
