import json
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from flow.menu_kit import *  # noqa: E402,F401,F403

def coin_panel(name, text_name, rect, icon_name="paid", comps=()):
    return panel(name, rect, "#16263dd8", [
        label("Coin", icon(icon_name), at((0, 0.5), (10, 0), (60, 60), (0, 0.5)), 52, YELLOW, shadow=[0, 0, 0, 0.3]),
        label(text_name, "0", rt((0, 0), (1, 1), (30, 0), (-80, 0)), 40, WHITE, "MiddleCenter"),
    ], raycast=False, radius=38, shadow=16, comps=comps)

# ---------------- CharacterSelection ----------------
CS = "/CharacterCanvas"
CHARS = CHARACTERS
PRICES = [0, 200, 300, 500]
views, closes, chars = [], [], []
for i, (n, body, skin) in enumerate(CHARS):
    x = i * 2.6
    chars.append(obj("Spot%d" % i, [], [
        shape("Pedestal", "Cylinder", "#e8e2d6", (0, 0.05, 0), (1.5, 0.05, 1.5)),
        figure(n, body, skin, (0, 0.1, 0), (0, 180, 0), "menu/CharacterSelect"),
    ], position=[x, 0, 0]))
    views.append(obj("View%d" % i, position=[x, 1.6, -4.8], rotation=[9, 0, 0]))
    closes.append(obj("Close%d" % i, position=[x + 0.2, 1.45, -2.4], rotation=[6, -4, 0]))
write_screen("CharacterSelection", [
    camera((0, 1.6, -4.8), (9, 0, 0), "#9fd6f5",
           move={"type": "cameraMove", "fields": {"trasitionSpeed": 4, "currentview": "/Views/View0"}}),
    light(),
    shape("Floor", "Plane", "#f4d9a8", (4.5, 0, 0), (4, 1, 2)),
    shape("Wall", "Cube", "#ffb36b", (4.5, 3, 4), (40, 6, 0.5)),
    shape("Stripe", "Cube", "#ff8c1a", (4.5, 0.6, 3.7), (40, 0.3, 0.2)),
    obj("Characters", [], chars),
    obj("Views", [], views),
    obj("CloseUps", [], closes),
    obj("CharacterSelection", [{"type": "CharacterSelection", "fields": {
        "characters": ["/Characters/Spot%d/%s" % (i, c[0]) for i, c in enumerate(CHARS)],
        "prices": PRICES,
        "Views": ["/Views/View%d" % i for i in range(len(CHARS))],
        "SecondViews": ["/CloseUps/Close%d" % i for i in range(len(CHARS))],
        "cameraMove": "/Main Camera",
        "Cash": CS + "/CashPanel/Cash", "Price": CS + "/Controls/PricePnl/Price", "lockImg": CS + "/Controls/Lock",
        "buyBtn": CS + "/Controls/BuyButton", "PlayBtn": CS + "/Controls/PlayButton",
        "back": CS + "/Controls/BackArrow", "next": CS + "/Controls/NextArrow", "PricePnl": CS + "/Controls/PricePnl",
        "Controls": CS + "/Controls", "MoreCahBtn": CS + "/MoreCashButton", "_currentView": "/Views/View0"}},
        {"type": "ShowWhileActive", "fields": {"watch": [CS + "/Controls/PlayButton", CS + "/Controls/BuyButton"],
                                               "showUnless": [CS + "/Controls/NeedCash"]}},
        # After Play the close-up of the chosen character has the screen to itself.
        {"type": "ShowWhileActive", "fields": {"watch": [CS + "/Controls"],
                                               "showWhile": [CS + "/Title", CS + "/BackButton", CS + "/CashPanel",
                                                             CS + "/MoreCashButton"]}}]),
    canvas("CharacterCanvas", [
        shadowed("Title", "Choose your player", at((0.5, 1), (0, -26), (700, 90)), 58,
                 comps=[pat((0.5, 1), (0, -176), (680, 70), font=48)]),
        back_button([call("/CharacterSelection", "CharacterSelection", "BackLevel")]),
        coin_panel("CashPanel", "Cash", at((1, 1), (-30, -28), (250, 76), (1, 1)),
                   comps=[pat((1, 1), (-24, -24), (230, 72), (1, 1))]),
        button("MoreCashButton", "+200", at((1, 1), (-30, -118), (250, 70), (1, 1)), GREEN,
               [call("/CharacterSelection", "CharacterSelection", "MoreCash"), call(CS + "/Toast", "Toast", "Show", "+200")],
               32, icon_name="add_circle", extra=[pat((1, 1), (-24, -106), (230, 66), (1, 1))]),
        obj("Controls", [fill()], [
            # Beside Play, below the neighbouring characters (in portrait, at the sides: they are out of view).
            icon_button("BackArrow", "arrow_back_ios", at((0.5, 0), (-270, 90), (110, 100), (0.5, 0.5)), NAVY,
                        [call("/CharacterSelection", "CharacterSelection", "Back")], 56,
                        extra=[pat((0, 0.5), (70, 60), (96, 120), (0.5, 0.5))]),
            icon_button("NextArrow", "arrow_forward_ios", at((0.5, 0), (270, 90), (110, 100), (0.5, 0.5)), NAVY,
                        [call("/CharacterSelection", "CharacterSelection", "Next")], 56,
                        extra=[pat((1, 0.5), (-70, 60), (96, 120), (0.5, 0.5))]),
            # Locked and price side by side under the title, clear of the figure and his pedestal.
            panel("Lock", at((0.5, 1), (-130, -124), (240, 60), (0.5, 1)), "#16263de0", [
                label("Text", icon("lock") + " LOCKED", fill(), 32, YELLOW)], raycast=False, radius=30,
                  comps=[pat((0.5, 1), (0, -258), (240, 60))]),
            panel("PricePnl", at((0.5, 1), (140, -124), (260, 60), (0.5, 1)), "#16263de0", [
                label("PriceLabel", "Price", at((0, 0.5), (22, 0), (100, 56), (0, 0.5)), 28, WHITE, "MiddleLeft"),
                label("Coin", icon("paid"), at((0.5, 0.5), (18, 0), (44, 44)), 38, YELLOW),
                label("Price", "0", at((1, 0.5), (-20, 0), (90, 56), (1, 0.5)), 34, YELLOW, "MiddleRight"),
            ], raycast=False, radius=30, comps=[pat((0.5, 0), (0, 250), (280, 64), (0.5, 0))]),
            # In the slot of Play and Buy when neither shows: the character costs more than the cash.
            panel("NeedCash", at((0.5, 0), (0, 90), (360, 84), (0.5, 0.5)), "#16263de0", [
                label("Text", icon("paid") + "  Not enough cash", fill(), 32, YELLOW)], raycast=False, radius=42,
                  active=False, comps=[pat((0.5, 0), (0, 165), (380, 90), (0.5, 0.5))]),
            button("PlayButton", "PLAY", at((0.5, 0), (0, 90), (320, 100), (0.5, 0.5)), ORANGE,
                   [call("/CharacterSelection", "CharacterSelection", "Play")], 52, icon_name="play_arrow",
                   extra=[pat((0.5, 0), (0, 165), (380, 110), (0.5, 0.5))]),
            button("BuyButton", "BUY", at((0.5, 0), (0, 90), (320, 100), (0.5, 0.5)), GREEN,
                   [call("/CharacterSelection", "CharacterSelection", "Buy")], 52, icon_name="shopping_cart",
                   extra=[pat((0.5, 0), (0, 165), (380, 110), (0.5, 0.5))]),
        ]),
        # Rises from below the +200 button and stops short of it, clear of its label.
        toast("Toast", (1, 1), (-155, -330), size=(240, 90), comps=[pat((1, 1), (-120, -330), (240, 90), (0.5, 0.5))]),
    ]),
])

# ---------------- SkinSelection ----------------
SK = "/SkinCanvas"
spin = {"name": "Spin", "wrapMode": "Loop", "tracks": [{"channel": "Rotation", "keys": [
    {"time": 0, "value": [0, 180, 0]}, {"time": 6, "value": [0, 540, 0]}]}]}
write_screen("SkinSelection", [
    camera((0, 1.25, -5.0), (9, 0, 0), "#b8a4e8"),
    light(),
    shape("Floor", "Plane", "#6c5aa8", (0, 0, 0), (3, 1, 3)),
    shape("Pedestal", "Cylinder", "#f4f0ff", (0, 0.06, 0), (1.6, 0.06, 1.6)),
    obj("Ninja", [{"type": "PrimitiveFigure", "fields": {"bodyColor": "#ffffff", "skinColor": "#f2c7a5"}},
                  {"type": "SimpleAnimation", "fields": {"clip": "Spin", "clips": [spin]}}],
        position=[0, 0.12, 0], rotation=[0, 180, 0]),
    obj("SkinSelection", [
        {"type": "SaveManagerNew"},
        # The price's coin goes with the padlock: an owned skin's tag reads "Owned" alone.
        {"type": "ShowWhileActive", "fields": {"watch": [SK + "/Lock"], "showWhile": [SK + "/BuyArea/Coin"]}},
        {"type": "SkinSelection", "fields": {
            "Skins": ["Skins/skin%d" % i for i in range(5)], "Ninja": "/Ninja",
            "Skintxt": SK + "/BuyArea/Skintxt", "Coinstxt": SK + "/CoinsPanel/Coins",
            "SkinLeftButton": SK + "/LeftArrow", "SkinRightButton": SK + "/RightArrow",
            "SkinBuyButton": SK + "/BuyArea/BuyButton", "Lock": SK + "/Lock",
            "LevelSceneName": MISSIONS,
            "LoadingSlider": SK + "/Loading/Bar", "LoadingText": SK + "/Loading/Percent", "Loading": SK + "/Loading"}}]),
    obj("SceneLinks", [{"type": "LoadScene1"}]),
    canvas("SkinCanvas", [
        shadowed("Title", "Skins", at((0.5, 1), (0, -24), (500, 90)), 64, comps=[pat((0.5, 1), (0, -118), (500, 80))]),
        back_button([call("/SceneLinks", "LoadScene1", "LoadSceneName", "MainMenu")]),
        coin_panel("CoinsPanel", "Coins", at((1, 1), (-30, -28), (250, 76), (1, 1)), "toll",
                   comps=[pat((1, 1), (-24, -24), (230, 72), (1, 1))]),
        button("RewardButton", "+50", at((1, 1), (-30, -118), (250, 70), (1, 1)), GREEN,
               [call("/SkinSelection", "SkinSelection", "RewardCoins"), call(SK + "/Toast", "Toast", "Show", "+50")], 32,
               icon_name="add_circle", extra=[pat((1, 1), (-24, -106), (230, 66), (1, 1))]),
        icon_button("LeftArrow", "arrow_back_ios", at((0.5, 0.5), (-300, 20), (104, 128)), NAVY,
                    [call("/SkinSelection", "SkinSelection", "Left")], 60, extra=[pat((0, 0.5), (70, 60), (96, 120))]),
        icon_button("RightArrow", "arrow_forward_ios", at((0.5, 0.5), (300, 20), (104, 128)), NAVY,
                    [call("/SkinSelection", "SkinSelection", "Right")], 60, extra=[pat((1, 0.5), (-70, 60), (96, 120))]),
        # A skin not owned yet: a padlock beside its price, down by the buy button and clear of
        # the model (its coin shows with the padlock; an owned skin reads "Owned").
        panel("Lock", at((0.5, 0), (-146, 177), (56, 56), (0.5, 0.5)), "#16263de0",
              [label("Text", icon("lock"), fill(), 34, YELLOW)], raycast=False, radius=28,
              comps=[pat((0.5, 0), (-146, 319), (56, 56), (0.5, 0.5))]),
        obj("BuyArea", [at((0.5, 0), (0, 28), (320, 176), (0.5, 0)), pat((0.5, 0), (0, 170), (360, 176), (0.5, 0))], [
            panel("PriceTag", at((0.5, 1), (0, 0), (220, 54)), "#16263de0", raycast=False, radius=27),
            label("Coin", icon("toll"), at((0.5, 1), (-76, 0), (44, 54)), 34, YELLOW),
            label("Skintxt", "0", at((0.5, 1), (22, 0), (150, 54)), 34, YELLOW),
            button("BuyButton", "Buy", at((0.5, 0), (0, 0), (320, 100)), WHITE, [], 48, NAVY),
        ]),
        button("PlayButton", "PLAY", at((1, 0), (-30, 28), (260, 100), (1, 0)), ORANGE,
               [call("/SkinSelection", "SkinSelection", "SceneLoad", "MissionSelection")], 52, icon_name="play_arrow",
               extra=[pat((0.5, 0), (0, 50), (360, 100))]),
        toast("Toast", (1, 1), (-155, -330), size=(240, 90), comps=[pat((1, 1), (-120, -330), (240, 90), (0.5, 0.5))]),
        loading_panel(SK + "/Loading"),
    ]),
])

# ---------------- ColourSelection ----------------
CO = "/ColourCanvas"
COLOURS = ["#e0533d", "#ff8c1a", "#ffd23f", "#4caf50", "#2f6fd6", "#8e5cc8"]
def swatch(i, c):
    x = (i - 2.5) * 150
    px, py = ((i % 3) - 1) * 180, 450 - (i // 3) * 180
    return button("Colour%d" % i, None, at((0.5, 0), (x, 150), (120, 120), (0.5, 0.5)), c,
                  [call("/ColourSelection", "ColourSelection", "SelectColour", i)], radius=60,
                  extra=[pat((0.5, 0), (px, py), (140, 140), (0.5, 0.5))])
# the selection ring sits behind the chosen swatch (ColourPreview moves it there)
ring = obj("Ring", [at((0.5, 0), (0, 150), (150, 150), (0.5, 0.5)), img(WHITE, False, radius=75, shadow=18),
                    pat((0.5, 0), (0, 450), (172, 172), (0.5, 0.5))])
write_screen("ColourSelection", [
    camera((0, 1.2, -4.9), (6.6, 0, 0), portrait_view=((0, 1.2, -5.55), (8.6, 0, 0), 50)),
    light(),
    shape("Floor", "Plane", "#f4d9a8", (0, 0, 0), (3, 1, 3)),
    shape("Wall", "Cube", "#9fd6f5", (0, 3, 4), (20, 6, 0.5)),
    shape("Pedestal", "Cylinder", "#ffffff", (0, 0.05, 0), (1.5, 0.05, 1.5)),
    figure(*CHARACTERS[0], (0, 0.1, 0), (0, 180, 0), "menu/CharacterSelect"),
    obj("ColourSelection", [{"type": "ColourSelection", "fields": {"loading": CO + "/Loading", "sliderBar": CO + "/Loading/Bar"}},
                            {"type": "ColourPreview", "fields": {
                                "model": "/Dad", "swatches": [CO + "/Swatches/Colour%d" % i for i in range(len(COLOURS))],
                                "colours": COLOURS, "ring": CO + "/Swatches/Ring"}}]),
    obj("SceneLinks", [{"type": "LoadScene1"}]),
    canvas("ColourCanvas", [
        shadowed("Title", "Pick your colour", at((0.5, 1), (0, -28), (800, 100)), 68,
                 comps=[pat((0.5, 1), (0, -118), (680, 90), font=56)]),
        panel("Tray", at((0.5, 0), (0, 70), (960, 160), (0.5, 0)), "#16263db0", raycast=False, radius=40, shadow=24,
              comps=[pat((0.5, 0), (0, 150), (620, 410), (0.5, 0))]),
        obj("Swatches", [fill()], [ring] + [swatch(i, c) for i, c in enumerate(COLOURS)]),
        label("Hint", "Tap a colour for your dad's clothes", at((0.5, 0), (0, 22), (900, 40)), 28, NAVY,
              comps=[pat((0.5, 0), (0, 90), (680, 40))]),
        back_button([call("/SceneLinks", "LoadScene1", "LoadSceneName", "MainMenu")]),
        loading_panel(CO + "/Loading", percent=False),
    ]),
])

# ---------------- placeholders ----------------
def placeholder(scene, title, note, sky, ground, extra=(), home=True, label_only=False, order=0, ours=False):
    # placeholders stand in until the scene's own owner writes it: never overwrite theirs
    # (ours: the placeholder is still this generator's, rewrite it)
    if os.path.exists(os.path.join(SCENES, scene + ".json")) and not ours:
        return
    objs = []
    if not label_only:
        objs += [camera((0, 2, -8), (10, 0, 0), sky), light(), shape("Ground", "Plane", ground, (0, 0, 0), (4, 1, 4))]
    objs += list(extra)
    if label_only:
        # joins another placeholder additively: keep to the bottom, clear of the host's title
        # on a banner low on the screen, readable over the town
        kids = [panel("Banner", at((0.5, 0), (0, 24), (620, 112)), "#16263db8", [], raycast=False, radius=26,
                      comps=[pat((0.5, 0), (0, 40), (620, 112))]),
                shadowed("Title", title, at((0.5, 0), (0, 76), (600, 52)), 36, comps=[pat((0.5, 0), (0, 92), (600, 52))]),
                label("Note", note, at((0.5, 0), (0, 34), (600, 40)), 26, WHITE, comps=[pat((0.5, 0), (0, 50), (600, 40))])]
    else:
        kids = [shadowed("Title", title, at((0.5, 1), (0, -30), (1000, 90)), 60),
                label("Note", note, at((0.5, 1), (0, -120), (1000, 50)), 30, NAVY)]
    if home:
        objs.append(obj("SceneLinks", [{"type": "LoadScene1"}]))
        kids.append(button("HomeButton", "Home", at((0, 1), (40, -36), (200, 76), (0, 1)), NAVY,
                           [call("/SceneLinks", "LoadScene1", "LoadSceneName", "MainMenu")], 34))
    objs.append(canvas(scene + "Canvas", kids, order=order))
    write_screen(scene, objs)

placeholder("FootBallGame", "Football", "The penalty game is on its way.", "#9fd6f5", "#3f9b45",
            [shape("Goal", "Cube", "#ffffff", (0, 1.2, 6), (7.3, 2.4, 0.2))])
placeholder("ArcheryGamePlay", "Archery", "The archery range is on its way.", "#f5d99f", "#88b04b",
            [shape("Target", "Cylinder", "#e0533d", (0, 1.5, 6), (1.6, 0.05, 1.6), (90, 0, 0))])
# The family environments and "GamePlayFamily" are tools/scenegen/family's (places.py, gameplay.py).
placeholder("GamePlay", "Mission", "The mission hub joins this scene.", None, None, home=False, label_only=True, order=5)
# The mission levels are tools/scenegen/mission/levels.py's.

# ---------------- build list ----------------
path = os.path.join(ASSETS, "build.json")
existing = json.load(open(path)) if os.path.exists(path) else []
names = list(BUILD) + [n for n in existing if n not in BUILD]
with open(path, "w") as f:
    json.dump(names, f, indent=1)
    f.write("\n")
print(names)
