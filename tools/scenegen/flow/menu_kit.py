# The menu screens' look, built on the shared helpers: palette, rounded images and labels,
# buttons, cards, canvases, sliders, the camera, sun, shapes and figures of the 3D backdrops,
# the loading screen, and the build list. The menus, the character screens and the archery
# range use it:  from flow.menu_kit import *
import os

from helpers import *  # noqa: F401,F403

# ---------- palette ----------
ORANGE = "#ff8c1a"; TEAL = "#26a69a"; NAVY = "#1e3a5f"; WHITE = "#ffffff"; SKY = "#7ec8f0"
GREEN = "#4caf50"; PURPLE = "#8e5cc8"; RED = "#e0533d"; YELLOW = "#ffd23f"; DIM = [0.05, 0.08, 0.15, 0.72]
CARD = "#fdf8ef"; INK = "#24324a"; LOCKED = "#9aa5b4"
SHADOW = [0, 0, 0, 0.32]; TEXT_SHADOW = [0.06, 0.12, 0.22, 0.55]

def img(color, raycast=True, sprite=None, radius=0, shade=0, shadow=0, shadow_offset=(0, -6), shadow_color=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite: f["sprite"] = sprite
    if radius: f["cornerRadius"] = radius
    if shade: f["shade"] = shade
    if shadow:
        f["shadowBlur"] = shadow
        f["shadowOffset"] = list(shadow_offset)
        f["shadowColor"] = shadow_color or SHADOW
    return {"type": "Image", "fields": f}

def txt(s, size=32, color=WHITE, align="MiddleCenter", shadow=None):
    f = {"text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if shadow:
        f["shadowColor"] = shadow
        f["shadowOffset"] = [2, -3] if size < 60 else [3, -5]
    return {"type": "Text", "fields": f}

def label(name, s, rect, size=32, color=WHITE, align="MiddleCenter", active=True, shadow=None, comps=()):
    return obj(name, [rect, txt(s, size, color, align, shadow)] + list(comps), active=active)

def shadowed(name, s, rect, size, color=WHITE, shadow=NAVY, off=4, align="MiddleCenter", comps=()):
    # a title with a soft drop shadow, readable over busy backgrounds
    return obj(name, [rect] + list(comps), [obj("Text", [fill(), txt(s, size, color, align, TEXT_SHADOW)])])

def size_of(rect):
    return rect["fields"]["sizeDelta"]

def button_face(color, rect, radius=None):
    w, h = size_of(rect)
    r = radius if radius is not None else (min(h / 2, 26) if h > 0 else 22)
    return img(color, radius=r, shade=0.22, shadow=14, shadow_offset=(0, -6))

def button(name, text, rect, color, onclick, size=36, tcolor=WHITE, interactable=True, active=True, children=(), extra=(),
           icon_name=None, radius=None, look=None):
    b = {"type": "Button", "fields": {"onClick": onclick, "pressScale": 0.94}}
    if not interactable: b["fields"]["interactable"] = False
    if look: b["fields"].update(look)
    kids = []
    if text is not None:
        s = (icon(icon_name) + "  " + text) if icon_name and text else (icon(icon_name) if icon_name else text)
        kids = [obj("Text", [fill(), txt(s, size, tcolor, shadow=[0, 0, 0, 0.22] if tcolor == WHITE else None)])]
    return obj(name, [rect, button_face(color, rect, radius), b] + list(extra), kids + list(children), active=active)

def icon_button(name, icon_name, rect, color, onclick, size=44, tcolor=WHITE, extra=(), active=True):
    return button(name, "", rect, color, onclick, size, tcolor, extra=extra, active=active, icon_name=icon_name)

def panel(name, rect, color, children=(), active=True, raycast=True, comps=(), radius=0, shadow=0, shade=0):
    return obj(name, [rect, img(color, raycast, radius=radius, shadow=shadow, shade=shade)] + list(comps), children, active=active)

def card(name, rect, title, children=(), header=ORANGE, comps=(), title_size=44, color=CARD, active=True):
    # a rounded card with a soft shadow and a ribbon header carrying its title
    kids = [panel("Header", rt((0, 1), (1, 1), (0, -4), (-48, 72), (0.5, 1)), header, raycast=False, radius=24,
                  shade=0.2, children=[label("Title", title, fill(), title_size, WHITE, shadow=[0, 0, 0, 0.25])])] if title else []
    return obj(name, [rect, img(color, radius=30, shadow=34, shadow_offset=(0, -10), shadow_color=[0, 0, 0, 0.4])]
               + list(comps), kids + list(children), active=active)

def canvas(name, children, order=0, comps=()):
    # one unit is the same share of the short side in both orientations: 720 units across it
    return obj(name, [{"type": "Canvas", "fields": {"sortingOrder": order}},
                      {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                       "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}},
                      {"type": "OrientationLayout", "fields": {"portraitReferenceResolution": [720, 1280],
                                                               "portraitMatch": 0}}] + list(comps), children)

def slider(name, rect, value=0.0, mn=0.0, mx=1.0, bg="#23354d", fillc=ORANGE, handle=False, interactable=False, on=None):
    fields = {"minValue": mn, "maxValue": mx, "value": value, "interactable": interactable,
              "fillRect": "%s/Fill" % name}
    h = size_of(rect)[1]
    kids = [obj("Fill", [rt((0, 0), (1, 1)), img(fillc, False, radius=h / 2, shade=0.15)])]
    if handle:
        fields["handleRect"] = "%s/Handle" % name
        kids.append(obj("Handle", [rt((0, 0), (0, 1), (0, 0), (h + 14, 14)),
                                   img(WHITE, radius=(h + 14) / 2, shade=0.15, shadow=8, shadow_offset=(0, -3))]))
    if on: fields["onValueChanged"] = on
    return name, obj(name.split("/")[-1], [rect, img(bg, radius=h / 2), {"type": "Slider", "fields": fields}], kids)

def camera(pos, rot, bg=SKY, move=None, fov=50, portrait_view=None, sky=False):
    # sky: the renderer's sky with clouds behind the scene instead of the flat background colour
    comps = [{"type": "Camera", "fields": {"clearFlags": "Skybox" if sky else "SolidColor", "backgroundColor": bg,
                                           "fieldOfView": fov}}]
    if move: comps.append(move)
    if portrait_view:
        ppos, prot, pfov = portrait_view
        comps.append({"type": "OrientationLayout", "fields": {"place": True, "portraitPosition": list(ppos),
                      "portraitRotation": list(prot), "portraitFieldOfView": pfov}})
    return obj("Main Camera", comps, tag="MainCamera", position=list(pos), rotation=list(rot))

def light(env=None):
    # env: a RenderEnvironment's fields (sky, ambient, clouds, fog) for the scene
    comps = [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.1}}]
    if env is not None: comps.append({"type": "RenderEnvironment", "fields": env})
    return obj("Sun", comps, rotation=[50, -30, 0])

def shape(name, kind, color, pos, scale=(1, 1, 1), rot=(0, 0, 0), texture=None, tex_scale=None, shader=None):
    f = {"shape": kind, "color": color}
    if texture: f["texture"] = texture
    if tex_scale: f["textureScale"] = list(tex_scale)
    if shader: f["shader"] = shader
    return obj(name, [{"type": "PrimitiveShape", "fields": f}], position=list(pos), scale=list(scale), rotation=list(rot))

def figure(name, body, skin, pos, rot=(0, 0, 0), controller=None, scale=1, look=None):
    # look: FigureDef fields (shape, hairStyle, hair, legwear, bottom...) of the person
    fields = {"bodyColor": body, "skinColor": skin}
    if look: fields["look"] = look
    comps = [{"type": "PrimitiveFigure", "fields": fields}]
    if controller: comps.append({"type": "Animator", "fields": {"controller": controller}})
    o = obj(name, comps, position=list(pos), rotation=list(rot))
    if scale != 1: o["scale"] = [scale] * 3
    return o

def loading_panel(path, percent=True, title="Loading..."):
    # full-screen loading screen, top to bottom: the game's three modes as icons, the title, the
    # bar and (optionally) the percent under it; inactive until a load starts
    bar_path = path + "/Bar"
    _, bar = slider(bar_path, at((0.5, 0.5), (0, -30), (560, 34)), 0, bg="#2e4a6e", fillc=YELLOW)
    bar["components"].append(pat((0.5, 0.5), (0, -30), (520, 34)))
    kids = [panel("Card", at((0.5, 0.5), (0, 0), (680, 320)), "#16263d", [
                label("Tip", icon("sports_soccer") + "  " + icon("family_restroom") + "  " + icon("gps_fixed"),
                      at((0.5, 1), (0, -45), (400, 40), (0.5, 0.5)), 34, "#ffffff55"),
                label("Title", title, at((0.5, 1), (0, -110), (600, 70), (0.5, 0.5)), 52, shadow=TEXT_SHADOW),
            ], radius=30, shadow=30, comps=[pat((0.5, 0.5), (0, 0), (620, 320))]),
            bar]
    if percent:
        kids.append(label("Percent", "0%", at((0.5, 0.5), (0, -85), (300, 50)), 34, YELLOW))
    return obj(path.split("/")[-1], [fill(), img([0.04, 0.07, 0.12, 0.94]), transition("Fade")], kids, active=False)

def back_button(onclick, text="Back"):
    return button("BackButton", text, at((0, 1), (32, -28), (190, 76), (0, 1)), NAVY, onclick, 32, icon_name="arrow_back",
                  extra=[pat((0, 1), (24, -24), (170, 72), (0, 1))])

def toast(name="Toast", anchor=(0.5, 0.5), pos=(0, 0), color=YELLOW, size=(420, 90), comps=()):
    # the floating reward message ("+200"); Toast.Show sets its text
    return obj(name, [at(anchor, pos, size, (0.5, 0.5)), {"type": "Toast"}] + list(comps),
               [obj("Text", [fill(), txt("", 64, color, shadow=[0.1, 0.1, 0.2, 0.7])])])

def clouds():
    out = []
    # Below the screen titles in both orientations: white cloud behind white title text would
    # wash it out.
    for i, (x, y, w, h, a) in enumerate([(0.1, 0.72, 260, 70, 0.75), (0.2, 0.67, 170, 56, 0.6), (0.66, 0.73, 300, 80, 0.7),
                                         (0.8, 0.68, 180, 60, 0.55), (0.92, 0.62, 220, 64, 0.6), (0.42, 0.62, 160, 48, 0.45)]):
        out.append(panel("Cloud%d" % i, rt((x, y), (x, y), (0, 0), (w, h)), [1, 1, 1, a], raycast=False, radius=h / 2))
    return out

def background(color=SKY, ground=GREEN, ground_h=0.22):
    return ([panel("Sky", fill(), color, raycast=False, shade=-0.0)] + clouds() +
            [panel("Hills", rt((-0.1, 0), (1.1, ground_h + 0.06)), "#6cc46a", raycast=False, radius=220),
             panel("Ground", rt((0, 0), (1, ground_h)), ground, raycast=False)])

def write_screen(name, objects):
    write_scene(name, objects, "Generated layout of the \"%s\" screen; edit freely." % name)

# ---------- shared data ----------
ENV_SCENES = ["HomeEnvironment", "TownEnvironment", "SchoolEnvironment", "OfficeEnvironment", "MarketEnvironment"]
MISSIONS = ["MissionLevel%d" % i for i in range(1, 9)]  # written by tools/scenegen/mission/levels.py
BUILD = (["Splash", "MainMenu", "ModeSelection", "LevelSelection", "CharacterSelection", "FootBallLevelSelection",
          "ArcheryLevelSelection", "SkinSelection", "FootBallGame", "ArcheryGamePlay", "ColourSelection"]
         + ENV_SCENES + ["GamePlayFamily", "GamePlay"] + MISSIONS)
ENV_INDEX = {n: BUILD.index(n) for n in ENV_SCENES}
# build index of the environment in which each family activity takes place
# (the family's gameplay scene reads the same table: tools/scenegen/family/story.py)
ACTIVITY_ENV = [ENV_INDEX[n] for n in ["HomeEnvironment", "HomeEnvironment", "SchoolEnvironment", "OfficeEnvironment",
                "SchoolEnvironment", "HomeEnvironment", "TownEnvironment", "MarketEnvironment", "HomeEnvironment",
                "HomeEnvironment"]]
