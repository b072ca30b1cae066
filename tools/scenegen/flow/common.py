import json, os, sys
ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets"))
OUT = os.path.join(ASSETS, "scenes")

# ---------- palette ----------
ORANGE = "#ff8c1a"; TEAL = "#26a69a"; NAVY = "#1e3a5f"; WHITE = "#ffffff"; SKY = "#7ec8f0"
GREEN = "#4caf50"; PURPLE = "#8e5cc8"; RED = "#e0533d"; YELLOW = "#ffd23f"; DIM = [0.05, 0.08, 0.15, 0.78]
CARD = "#fdf8ef"

def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}

def at(anchor, pos, size, pivot=None):
    # the pivot sits at the anchor unless given: offsets then measure from the parent's edge
    return rt(anchor, anchor, pos, size, pivot if pivot else anchor)

def fill():
    return rt((0, 0), (1, 1))

def obj(name, comps=(), children=(), active=True, **kw):
    o = {"name": name}
    if not active: o["active"] = False
    o.update(kw)
    if comps: o["components"] = list(comps)
    if children: o["children"] = list(children)
    return o

def img(color, raycast=True, sprite=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite: f["sprite"] = sprite
    return {"type": "Image", "fields": f}

def txt(s, size=32, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}}

def call(target, comp, op, arg=None):
    e = {"target": target, "op": op}
    if comp: e["component"] = comp
    if arg is not None: e["arg"] = arg
    return e

def label(name, s, rect, size=32, color=WHITE, align="MiddleCenter", active=True, shadow=None):
    kids = []
    return obj(name, [rect, txt(s, size, color, align)], active=active)

def shadowed(name, s, rect, size, color=WHITE, shadow=NAVY, off=4, align="MiddleCenter"):
    # a label with a soft drop shadow for titles over busy backgrounds
    return obj(name, [rect], [
        obj("Shadow", [rt((0, 0), (1, 1), (off, -off)), txt(s, size, shadow, align)]),
        obj("Text", [fill(), txt(s, size, color, align)])])

def button(name, text, rect, color, onclick, size=36, tcolor=WHITE, interactable=True, active=True, children=(), extra=()):
    b = {"type": "Button", "fields": {"onClick": onclick}}
    if not interactable: b["fields"]["interactable"] = False
    kids = [obj("Text", [fill(), txt(text, size, tcolor)])] if text is not None else []
    return obj(name, [rect, img(color), b] + list(extra), kids + list(children), active=active)

def panel(name, rect, color, children=(), active=True, raycast=True, comps=()):
    return obj(name, [rect, img(color, raycast)] + list(comps), children, active=active)

def canvas(name, children, order=0, comps=()):
    return obj(name, [{"type": "Canvas", "fields": {"sortingOrder": order}},
                      {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                       "referenceResolution": [1280, 720], "matchWidthOrHeight": 0}}] + list(comps), children)

def slider(name, rect, value=0.0, mn=0.0, mx=1.0, bg="#23354d", fillc=ORANGE, handle=False, interactable=False, on=None):
    fields = {"minValue": mn, "maxValue": mx, "value": value, "interactable": interactable,
              "fillRect": "%s/Fill" % name}
    kids = [obj("Fill", [rt((0, 0), (1, 1)), img(fillc, False)])]
    if handle:
        fields["handleRect"] = "%s/Handle" % name
        kids.append(obj("Handle", [rt((0, 0), (0, 1), (0, 0), (34, 22)), img(WHITE)]))
    if on: fields["onValueChanged"] = on
    return name, obj(name.split("/")[-1], [rect, img(bg), {"type": "Slider", "fields": fields}], kids)

def camera(pos, rot, bg=SKY, move=None, fov=50):
    comps = [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": bg, "fieldOfView": fov}}]
    if move: comps.append(move)
    return obj("Main Camera", comps, tag="MainCamera", position=list(pos), rotation=list(rot))

def light():
    return obj("Sun", [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.1}}], rotation=[50, -30, 0])

def shape(name, kind, color, pos, scale=(1, 1, 1), rot=(0, 0, 0)):
    return obj(name, [{"type": "PrimitiveShape", "fields": {"shape": kind, "color": color}}],
               position=list(pos), scale=list(scale), rotation=list(rot))

def figure(name, body, skin, pos, rot=(0, 0, 0), controller=None, scale=1):
    comps = [{"type": "PrimitiveFigure", "fields": {"bodyColor": body, "skinColor": skin}}]
    if controller: comps.append({"type": "Animator", "fields": {"controller": controller}})
    o = obj(name, comps, position=list(pos), rotation=list(rot))
    if scale != 1: o["scale"] = [scale] * 3
    return o

def loading_panel(path, percent=True, title="Loading..."):
    # full-screen loading screen: title, bar, optional percent label; inactive until a load starts
    bar_path = path + "/Bar"
    _, bar = slider(bar_path, at((0.5, 0.5), (0, -40), (720, 34)), 0)
    kids = [panel("Card", at((0.5, 0.5), (0, 0), (820, 260)), "#16263d", [
                label("Title", title, at((0.5, 1), (0, -40), (700, 70)), 52),
            ]),
            bar]
    if percent:
        kids.append(label("Percent", "0%", at((0.5, 0.5), (0, -95), (300, 50)), 34, YELLOW))
    return obj(path.split("/")[-1], [fill(), img([0.04, 0.07, 0.12, 0.94])], kids, active=False)

def back_button(onclick, text="Back"):
    return button("BackButton", "< " + text, at((0, 1), (40, -36), (200, 76), (0, 1)), NAVY, onclick, 34)

def background(color=SKY, ground=GREEN, ground_h=0.22):
    return [panel("Sky", fill(), color, raycast=False),
            panel("Ground", rt((0, 0), (1, ground_h)), ground, raycast=False)]

def write(name, objects):
    scene = {"name": name, "objects": objects}
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        f.write("// Generated layout of the \"%s\" screen; edit freely.\n" % name)
        json.dump(scene, f, indent=1)
        f.write("\n")

# ---------- shared data ----------
ENV_SCENES = ["HomeEnvironment", "TownEnvironment", "SchoolEnvironment", "OfficeEnvironment", "MarketEnvironment"]
MISSIONS = ["MissionLevel1", "MissionLevel2", "MissionLevel3"]
BUILD = (["Splash", "MainMenu", "ModeSelection", "LevelSelection", "CharacterSelection", "FootBallLevelSelection",
          "ArcheryLevelSelection", "SkinSelection", "FootBallGame", "ArcheryGamePlay", "ColourSelection"]
         + ENV_SCENES + ["GamePlayFamily", "GamePlay"] + MISSIONS)
ENV_INDEX = {n: BUILD.index(n) for n in ENV_SCENES}
# build index of the environment in which each family activity takes place
ACTIVITY_ENV = [ENV_INDEX[n] for n in ["HomeEnvironment", "HomeEnvironment", "SchoolEnvironment", "TownEnvironment",
                "OfficeEnvironment", "MarketEnvironment", "TownEnvironment", "MarketEnvironment", "TownEnvironment",
                "HomeEnvironment"]]
