import sys
import os
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import *
from world import *

OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets", "scenes")) + "/"

CHARACTERS = [("Dad", "#2f6fd6", "#f2c7a5"), ("Coach", "#e0533d", "#c98f6b"),
              ("Sporty", "#3baa5c", "#f2c7a5"), ("Captain", "#8e5cc8", "#8d5a3b")]

GOALS = [1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 8, 8, 10]
TIMES = [60, 60, 55, 60, 55, 50, 60, 55, 50, 60, 55, 50, 60, 55, 50, 60, 55, 60, 55, 60]
GK = [0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7, 7, 8, 9, 9, 10, 11, 11, 12, 12]
WALL = [0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1]

def panel(name, title, subtitle, buttons, color="#10243d", active=False, path=None):
    kids = [text("Title", title, at((0.5, 1), (0, -70), (700, 90)), 60),
            text("Subtitle", subtitle, at((0.5, 1), (0, -150), (700, 60)), 32, "#ffd84a")]
    n = len(buttons)
    for i, (bname, label, onclick, bcol) in enumerate(buttons):
        x = (i - (n - 1) / 2) * 230
        kids.append(button(bname, label, at((0.5, 0), (x, 80), (210, 84)), onclick, bcol))
    card = image("Card", color, at((0.5, 0.5), (0, 0), (760, 420)), kids)
    return image(name, [0, 0, 0, 0.55], full(), [card], active=active)

def loading_panel(cpath):
    return image("Loading", [0.04, 0.07, 0.12, 0.94], full(), active=False, children=[
        text("Title", "Loading...", at((0.5, 0.5), (0, 60), (700, 70)), 52),
        slider("Bar", cpath + "/Loading/Bar", at((0.5, 0.5), (0, -40), (720, 34)), interactable=False)])

def football_game():
    C = "/Canvas"
    gm = "/GameManager"
    ground, stadium = pitch()
    main, back, cam_mgr, sun = cameras()
    gk, clone = keeper()
    parent, shadow, target, prev = ball("ShootAI", True, 4.0)

    chars, ending = [], []
    for i, (n, body, skin) in enumerate(CHARACTERS):
        chars.append(obj(n, [0.25, 0, -22.9], comps=[
            comp("Animator", {"controller": "football/Shooter"}),
            comp("FootballerFigure", {"bodyColor": body, "skinColor": skin}),
            comp("ShooterFigure")]))
        ending.append(obj(n, [0, 0, 0], [0, 180, 0 + 0], active=False, comps=[
            comp("Animator", {"controller": "football/Ending"}),
            comp("FootballerFigure", {"bodyColor": body, "skinColor": skin})]))

    hud = obj("Controls", comps=[full()], children=[
        image("ScoreBox", [0.05, 0.1, 0.2, 0.8], at((0, 1), (24, -20), (250, 80), (0, 1)), [
            text("Label", "GOALS", at((0.5, 1), (0, -14), (230, 24)), 20, "#9fd3ff"),
            text("GoalsText", "0 : 1", at((0.5, 0), (0, 26), (230, 48)), 42)]),
        image("TimerBox", [0.05, 0.1, 0.2, 0.8], at((0.5, 1), (0, -20), (200, 80), (0.5, 1)), [
            text("Label", "TIME", at((0.5, 1), (0, -14), (180, 24)), 20, "#9fd3ff"),
            obj("TimerText", comps=[at((0.5, 0), (0, 26), (180, 48)),
                                    comp("Text", {"text": "1:0", "fontSize": 42, "color": "#ffffff",
                                                  "alignment": "MiddleCenter", "raycastTarget": False}),
                                    comp("MyTimer", {"timerText": C + "/Controls/TimerBox/TimerText",
                                                     "LevelTimes": TIMES})])]),
        button("PauseButton", "II", at((1, 1), (-24, -20), (90, 80), (1, 1)), [call(gm, "FootBallGameManager", "Pause")],
               "#1e3a5f", 40),
        button("SkipButton", "Skip >>", at((1, 1), (-130, -20), (170, 80), (1, 1)),
               [call(gm, "FootBallGameManager", "Skip")], "#7a4b12", 30),
        text("Hint", "Swipe up to shoot - keep swiping to bend it", at((0.5, 0), (0, 30), (900, 40)), 26,
             [1, 1, 1, 0.85]),
    ])
    # Below the goal and above the ball, so the first kick can be watched while it shows.
    tutorial = image("TutorialsPanel", [0, 0, 0, 0.45], at((0.5, 0.5), (0, -140), (820, 200)), active=False,
                     raycast=False, children=[
        text("Title", "How to play", at((0.5, 1), (0, -35), (760, 60)), 44, "#ffd84a"),
        text("Body", "Swipe UP from the ball towards the goal to kick.\nKeep moving your finger to bend the ball!",
             at((0.5, 0.5), (0, -20), (760, 110)), 30)])
    win = panel("WinPanel", "Level Complete!", "+200 Cash", [
        ("Home", "Home", [call(gm, "FootBallGameManager", "Home")], "#1e3a5f"),
        ("Restart", "Restart", [call(gm, "FootBallGameManager", "Restart")], "#1e3a5f"),
        ("Next", "Next", [call(gm, "FootBallGameManager", "Next")], "#1e7a3c")])
    lose = panel("LosePanel", "Time's Up!", "Not enough goals", [
        ("Home", "Home", [call(gm, "FootBallGameManager", "Home")], "#1e3a5f"),
        ("Restart", "Retry", [call(gm, "FootBallGameManager", "Restart")], "#1e7a3c"),
        ("Skip", "Skip", [call(gm, "FootBallGameManager", "Skip")], "#7a4b12")])
    pause = panel("PausePanel", "Paused", "", [
        ("Home", "Home", [call(gm, "FootBallGameManager", "Home")], "#1e3a5f"),
        ("Restart", "Restart", [call(gm, "FootBallGameManager", "Restart")], "#1e3a5f"),
        ("Resume", "Resume", [call(gm, "FootBallGameManager", "Resume")], "#1e7a3c")])
    skip = panel("SkipPanel", "Skip Level?", "Watch an advert to skip", [
        ("No", "No", [call(gm, "FootBallGameManager", "DontSkip")], "#1e3a5f"),
        ("Yes", "Skip", [call(gm, "FootBallGameManager", "SkipLevel")], "#7a4b12")])
    ui = canvas("Canvas", [hud, tutorial, win, lose, pause, skip, loading_panel(C)])

    ending_cam = obj("EndingCamera", [1.6, 1.45, -9.2], [8, 180 + 10, 0], active=False, comps=[
        comp("Camera", {"fieldOfView": 40, "depth": 5, "clearFlags": "SolidColor", "backgroundColor": "#8fc9ef"})])
    ending_spot = obj("Ending", [1.0, 0, -12], [0, 0, 0], children=ending)
    # The ending camera stands in front of the character, looking past him at the goal.
    ending_cam["position"] = [1.0, 1.35, -16.4]
    ending_cam["rotation"] = [4, 0, 0]

    manager = obj("GameManager", comps=[
        comp("AudioSource", {"playOnAwake": False}),
        comp("FootBallGameManager", {
            "Characters": ["/Shooters/" + n for n, _, _ in CHARACTERS],
            "AnimatingCharacters": ["/Ending/" + n for n, _, _ in CHARACTERS],
            "GoalsToDo": GOALS, "WinPanel": C + "/WinPanel", "LosePanel": C + "/LosePanel",
            "PausePanel": C + "/PausePanel", "Loading": C + "/Loading", "SkipPanel": C + "/SkipPanel",
            "TutorialsPanel": C + "/TutorialsPanel", "Controls": C + "/Controls", "EndingCamera": "/EndingCamera",
            "sliderBar": C + "/Loading/Bar", "GoalsText": C + "/Controls/ScoreBox/GoalsText", "Goal": "/Goal",
            "WinSound": "Sound/win", "LoseSound": "Sound/fail"})])
    turn = obj("TurnReset", comps=[comp("DemoShoot", {"initialGKLevel": 0}),
                                   comp("AutoResetAfterShootFinish", {"resetAfter": 1.5}),
                                   comp("FootBallLevelSetup", {"GKLevels": GK, "WallLevels": WALL})])
    objects = [main, back, ending_cam, sun, cam_mgr, ground, stadium, goal(), gk, clone, wall(),
               parent, shadow, target, prev, obj("Shooters", children=chars), ending_spot] + managers() + \
              [turn, manager, ui]
    write(OUT + "FootBallGame.json", "FootBallGame", objects,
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
    shooter = obj("Shooters", children=[obj("Dad", [0.25, 0, -22.9], comps=[
        comp("Animator", {"controller": "football/Shooter"}),
        comp("FootballerFigure", {"bodyColor": "#2f6fd6", "skinColor": "#f2c7a5"}), comp("ShooterFigure")])])
    score = image("ScoreBoard", [0.05, 0.1, 0.2, 0.85], at((0.5, 1), (0, -16), (560, 120), (0.5, 1)), [
        text("MeLabel", "YOU", at((0, 1), (90, -22), (160, 30)), 24, "#9fd3ff"),
        text("AILabel", "CPU", at((1, 1), (-90, -22), (160, 30)), 24, "#ffb0a0"),
        text("CountGoalMe", "0", at((0, 0), (90, 44), (160, 64)), 56),
        text("CountGoalAI", "0", at((1, 0), (-90, 44), (160, 64)), 56),
        text("TurnLabel", "TURN", at((0.5, 1), (0, -22), (160, 30)), 22, "#cccccc"),
        text("CountTurn", "1", at((0.5, 0), (0, 44), (160, 60)), 50, "#ffd84a")])
    ai_level = obj("AILevel", comps=[at((0, 0), (30, 40), (360, 110), (0, 0))], children=[
        text("Label", "CPU level", at((0, 1), (0, -16), (200, 30), (0, 0.5)), 24, "#ffffff", "MiddleLeft"),
        text("LevelShootAI", "0", at((1, 1), (0, -16), (60, 30), (1, 0.5)), 28, "#ffd84a"),
        slider("Slider", C + "/AILevel/Slider", at((0.5, 0), (0, 22), (360, 30)),
               [call(ml, "SimpleMatchLogic", "OnChange_ShootAILevel", dynamic=True)], 0.0, handle=True)])
    restart = button("RestartButton", "Restart", at((1, 0), (-30, 40), (200, 80), (1, 0)),
                     [call(ml, "SimpleMatchLogic", "OnClick_RestartGame")], "#1e3a5f")
    keeper_btns = [button("GKLeft", "<", at((0, 0.5), (110, 0), (120, 120)), [call("/GKPanel", "GKHorizontalFlyDebug", "OnClick_GKMoveLeft")], "#1e3a5f", 60, active=False),
                   button("GKRight", ">", at((1, 0.5), (-110, 0), (120, 120)), [call("/GKPanel", "GKHorizontalFlyDebug", "OnClick_GKMoveRight")], "#1e3a5f", 60, active=False),
                   obj("ShootHint", active=True, comps=[at((0.5, 0), (0, 150), (600, 40))])]
    result = image("ResultPanel", [0, 0, 0, 0.55], full(), active=False, children=[
        image("Card", "#10243d", at((0.5, 0.5), (0, 0), (620, 360)), [
            obj("Result", comps=[at((0.5, 1), (0, -90), (560, 100)),
                                 comp("Text", {"text": "", "fontSize": 72, "color": "#ffd84a",
                                               "alignment": "MiddleCenter", "raycastTarget": False}, enabled=False)]),
            button("Again", "Play again", at((0.5, 0), (-140, 70), (250, 84)),
                   [call(ml, "SimpleMatchLogic", "OnClick_RestartGame")], "#1e7a3c"),
            button("Home", "Home", at((0.5, 0), (140, 70), (250, 84)),
                   [call("/Navigation", "FootballNavigation", "Open", "MainMenu")], "#1e3a5f")])])
    ui = canvas("Canvas", [score, ai_level, restart] + keeper_btns + [result])
    logic = obj("MatchLogic", comps=[comp("SimpleMatchLogic", {
        "textCountGoalMe": C + "/ScoreBoard/CountGoalMe", "textCountGoalAI": C + "/ScoreBoard/CountGoalAI",
        "textLevelShootAI": C + "/AILevel/LevelShootAI", "textCountTurn": C + "/ScoreBoard/CountTurn",
        "textResult": C + "/ResultPanel/Card/Result", "panelResult": C + "/ResultPanel", "maxTurn": 5})])
    gkpanel = obj("GKPanel", comps=[comp("GKHorizontalFlyDebug", {"_buttonGKLeft": C + "/GKLeft",
                                                                  "_buttonGKRight": C + "/GKRight"})])
    nav = obj("Navigation", comps=[comp("FootballNavigation")])
    objects = [main, back, sun, cam_mgr, ground, stadium, goal(), gk, clone, wall(), parent, shadow, target, prev,
               shooter] + managers() + [gkpanel, nav, ui, logic]
    write(OUT + "FootBallDuel.json", "FootBallDuel", objects,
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
    def row(y, label, name, onchange, value=0.5):
        return obj(name, comps=[at((0, 1), (20, y), (400, 60), (0, 1))], children=[
            text("Label", label, at((0, 1), (0, -12), (260, 26), (0, 0.5)), 22, "#ffffff", "MiddleLeft"),
            text("Value", "", at((1, 1), (0, -12), (130, 26), (1, 0.5)), 22, "#ffd84a", "MiddleRight"),
            slider("Slider", C + "/Tuning/" + name + "/Slider", at((0.5, 0), (0, 12), (400, 18)), onchange, value,
                   handle=True)])
    tune = [row(-10, "Ball speed", "Speed", [call("/Panels", "ShootDebug", "OnChange_SlideSpeedZ", dynamic=True)]),
            row(-70, "Ball distance", "BallZ", [call("/Panels", "ShootDebug", "OnChange_SliderBallZ", dynamic=True)]),
            row(-130, "Ball side", "BallX", [call("/Panels", "ShootDebug", "OnChange_SliderBallX", dynamic=True)]),
            row(-190, "After-touch limit", "Limit", [call("/Panels", "ShootDebug", "OnChange_SliderBallControlLimit", dynamic=True)], 0.4),
            row(-250, "Keeper level", "GKLevel", [call("/Panels", "GKDebug", "onValueChanged_LevelGK", dynamic=True)], 1),
            row(-310, "Keeper prediction", "Predict", [call("/Panels", "GKDebug", "onValueChange_PredictFactor", dynamic=True)], 0),
            row(-370, "Keeper extra reach", "Reach", [call("/Panels", "GKHorizontalFlyDebug", "onValueChange_GKDeltaDistance", dynamic=True)], 0.125),
            row(-430, "AI curve level", "Curve", [call("/Panels", "ShootAIDebug", "onChange_CurveLevel", dynamic=True)], 0),
            row(-490, "AI difficulty", "Difficulty", [call("/Panels", "ShootAIDebug", "onChange_Difficulty", dynamic=True)], 0.5),
            row(-550, "AI curve offset", "CurveRange", None, 0.5)]
    tuning = image("Tuning", [0.05, 0.1, 0.2, 0.75], at((0, 1), (10, -10), (440, 620), (0, 1)), tune)
    demo_comp = "DemoGoalKeeper" if kind == "GoalKeeper" else "DemoShootAI"
    buttons = [
        button("Replay", "Replay", at((1, 0), (-24, 24), (190, 80), (1, 0)),
               [call("/Canvas/AutoShoot", "Toggle", "SetIsOn", False),
                call("/Demo", "RecordDebug", "Replay")], "#7a4b12"),
        button("StopReplay", "Stop", at((1, 0), (-224, 24), (150, 80), (1, 0)),
               [call("/Demo", "RecordDebug", "StopReplay")], "#1e3a5f"),
        button("NewTurn", "New turn", at((1, 0), (-384, 24), (190, 80), (1, 0)),
               [call("/Demo", "DemoShoot", "OnClick_NewTurnRandomPosition")], "#1e3a5f"),
        button("ShootButton", "AI shoot", at((1, 0), (-584, 24), (190, 80), (1, 0)),
               [call("/Panels", "ShootAIDebug", "OnClick_Shoot")], "#1e7a3c"),
        # The keeper arrows only show while the player keeps goal, when the AI-shoot button is
        # hidden: they share its slot so they never cover "New turn".
        button("GKLeft", "<", at((1, 0), (-684, 24), (90, 80), (1, 0)), [call("/Panels", "GKHorizontalFlyDebug", "OnClick_GKMoveLeft")], "#1e3a5f", 50),
        button("GKRight", ">", at((1, 0), (-584, 24), (90, 80), (1, 0)), [call("/Panels", "GKHorizontalFlyDebug", "OnClick_GKMoveRight")], "#1e3a5f", 50),
        button("Home", "< Menu", at((1, 1), (-24, -20), (170, 70), (1, 1)),
               [call("/Navigation", "FootballNavigation", "Open", "MainMenu")], "#1e3a5f", 28),
        obj("AutoShoot", comps=[at((1, 1), (-220, -100), (360, 60), (1, 1)),
                                comp("Image", {"color": "#1e3a5f"}),
                                comp("Toggle", {"isOn": True, "graphic": C + "/AutoShoot/Check",
                                                "onValueChanged": [{"target": "/Demo", "component": demo_comp,
                                                                    "op": "OnToggle_AutoShoot", "dynamic": True}]})],
            children=[image("Check", "#ffd84a", at((0, 0.5), (30, 0), (36, 36)), raycast=False),
                      text("Label", "Auto shoot", at((0, 0.5), (200, 0), (260, 40)), 26)]),
        obj("WallToggle", comps=[at((1, 1), (-220, -170), (360, 60), (1, 1)),
                                 comp("Image", {"color": "#1e3a5f"}),
                                 comp("Toggle", {"isOn": False, "graphic": C + "/WallToggle/Check",
                                                 "onValueChanged": [{"target": "/Demo", "component": "DemoShoot",
                                                                     "op": "OnToggle_WallKick", "dynamic": True}]})],
            children=[image("Check", "#ffd84a", at((0, 0.5), (30, 0), (36, 36)), raycast=False),
                      text("Label", "Free kick wall", at((0, 0.5), (200, 0), (260, 40)), 26)]),
        text("Title", "Keeper demo" if kind == "GoalKeeper" else "AI shooter demo", at((0.5, 1), (0, -30), (500, 50)), 40),
    ]
    ui = canvas("Canvas", [tuning] + buttons)
    tp = C + "/Tuning/"
    panels = obj("Panels", comps=[
        comp("ShootDebug", {"_sliderVelocityZ": tp + "Speed/Slider", "_labelSpeedZ": tp + "Speed/Value",
                            "_sliderBallZ": tp + "BallZ/Slider", "_labelBallZ": tp + "BallZ/Value",
                            "_sliderBallX": tp + "BallX/Slider", "_labelBallX": tp + "BallX/Value",
                            "_sliderBallControlLimit": tp + "Limit/Slider", "_labelBallControlLimit": tp + "Limit/Value"}),
        comp("ShootAIDebug", {"_labelCurve": tp + "CurveRange/Value", "_sliderCurveRange": tp + "CurveRange/Slider"}),
        comp("GKDebug", {"_labelPredictFactor": tp + "Predict/Value", "_sliderPredictFactor": tp + "Predict/Slider",
                         "_labelLevelGK": tp + "GKLevel/Value", "_sliderLevelGK": tp + "GKLevel/Slider"}),
        comp("GKHorizontalFlyDebug", {"_sliderGKDeltaDistance": tp + "Reach/Slider",
                                      "_labelGKDeltaDistance": tp + "Reach/Value",
                                      "_buttonGKLeft": C + "/GKLeft", "_buttonGKRight": C + "/GKRight",
                                      "_buttonShoot": C + "/ShootButton"})])
    democ = comp(demo_comp, {"shootAfter": 1.5, "forceGKAtInit": True} if kind == "GoalKeeper"
                 else {"shootAfter": 1.5, "forceShootByAI": True})
    # The automatic reset files its pending reset under its own object, and cancels that
    # object's tasks at every new turn: it must not share an object with the demo's shot.
    demo_obj = obj("Demo", comps=[comp("DemoShoot", {"initialGKLevel": 13 if kind == "GoalKeeper" else 6}),
                                  democ, comp("RecordDebug")])
    auto_obj = obj("AutoReset", comps=[comp("AutoResetAfterShootFinish", {"resetAfter": 1.5})])
    nav = obj("Navigation", comps=[comp("FootballNavigation")])
    shooter = obj("Shooters", children=[obj("Striker", [0.25, 0, -22.9], comps=[
        comp("Animator", {"controller": "football/Shooter"}),
        comp("FootballerFigure", {"kit": "Uniform/UniformFootball_Germany", "backNumber": "Numbers/number9",
                                  "frontNumber": "Numbers/number9", "skinColor": "#f2c7a5"}), comp("ShooterFigure")])])
    objects = [main, back, sun, cam_mgr, ground, stadium, goal(), gk, clone, wall(), parent, shadow, target, prev,
               shooter] + managers() + [panels, demo_obj, auto_obj, nav, ui]
    name = "FootBallDemoGoalKeeper" if kind == "GoalKeeper" else "FootBallDemoShootAI"
    write(OUT + name + ".json", name, objects,
          ("The keeper test scene: the computer shoots at a keeper the player controls.\n" if kind == "GoalKeeper" else
           "The AI-shooter test scene: the computer shoots at the computer keeper every turn.\n") +
          "Tuning panels on the left, replay control at the bottom. Generated by the football scene builder.")

football_game()
duel()
demo("GoalKeeper")
demo("ShootAI")
