# Builders shared by the mission interface generators: rectangles, rounded images, labels,
# round buttons, cards, and the names of the bezel sprites (collected so that the
# interface's MissionSprites component makes exactly those).
# Built on the shared helpers, which it re-exports: the mission generators import it from
# their folder (from hud import ...).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from helpers import *  # noqa: E402,F401,F403

UI_LAYER = 5
MAP_LAYER = 11          # the town's flat map and the map icons; only the map cameras draw it
PLAYER_LAYER = 9

# ---------- palette ----------
NAVY = "#14243a"; INK = "#0b1626"; WHITE = "#ffffff"; ORANGE = "#ff8c1a"; RED = "#e0533d"
GREEN = "#43b05c"; TEAL = "#26a69a"; BLUE = "#2f80ed"; PURPLE = "#8e5cc8"; YELLOW = "#ffd23f"
CREAM = "#fdf8ef"; GREY = "#8a97a8"; SKYBLUE = "#7ec8f0"

# ---------- frames the interface asks for ----------
# Rounded rings (the bezels of the minimap and the portrait) are sprites drawn in code; the
# template lists them so that its MissionSprites component makes exactly those.
SHAPES = {}

def frame_sprite(w, h, r, t):
    w, h, r, t = int(w), int(h), int(r), int(t)
    name = "Mission/Frame/%dx%dr%dt%d" % (w, h, r, t)
    SHAPES[name] = {"width": w, "height": h, "radius": r, "thickness": t}
    return name

def shape_specs():
    return [SHAPES[k] for k in sorted(SHAPES)]

# ---------- objects ----------
def ui(name, rect, comps=(), children=(), active=True, **kw):
    return obj(name, [rect] + list(comps), children, active, layer=UI_LAYER, **kw)

def img(color, sprite=None, raycast=False, **extra):
    f = {"color": color, "raycastTarget": raycast}
    if sprite: f["sprite"] = sprite
    f.update(extra)
    return comp("Image", f)

def rimg(color, radius, shade=0.0, raycast=False, shadow=0, shadow_offset=(0, -6), shadow_color=(0, 0, 0, 0.35)):
    """A rounded image: corner radius and shadow blur in canvas units, shade darkens the bottom."""
    f = {"color": color, "raycastTarget": raycast, "cornerRadius": radius}
    if shade: f["shade"] = shade
    if shadow:
        f.update({"shadowBlur": shadow, "shadowOffset": list(shadow_offset), "shadowColor": list(shadow_color)})
    return comp("Image", f)

def txt(s, size=28, color=WHITE, align="MiddleCenter", shadow=True):
    f = {"text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if shadow:
        # a soft drop shadow keeps labels readable over the town
        f.update({"shadowColor": [0, 0, 0, 0.45], "shadowOffset": [2, -3]})
    return comp("Text", f)

def label(name, s, rect, size=28, color=WHITE, align="MiddleCenter", active=True, comps=()):
    return ui(name, rect, [txt(s, size, color, align)] + list(comps), active=active)

def plain_label(name, s, rect, size=28, color=WHITE, align="MiddleCenter", comps=()):
    """A label without a shadow, for text on light cards."""
    return ui(name, rect, [txt(s, size, color, align, shadow=False)] + list(comps))

def colors(normal=WHITE, pressed=None, disabled=None):
    return {"normalColor": normal, "highlightedColor": normal,
            "pressedColor": pressed or [0.72, 0.72, 0.72, 1], "disabledColor": disabled or [0.45, 0.45, 0.45, 0.55]}

def round_button(name, rect, d, color, icon, path, onclick=None, virtual=None, active=True, icon_color=WHITE,
                 icon_scale=0.52, ring=True, extra=(), kids=(), interactable=True):
    """A round, semi-transparent button: transparent hit area, soft shadow, shaded body, icon.
    path: the button's path in the template (for its tint target)."""
    comps = [img([1, 1, 1, 0], raycast=True)]
    if virtual:
        comps.append(comp("VirtualButton", {"Name": virtual}))
    bf = {"targetGraphic": path + "/Body", "colors": colors()}
    if onclick is not None: bf["onClick"] = onclick
    if not interactable: bf["interactable"] = False
    comps.append(comp("Button", bf))
    comps += list(extra)
    # The disc is d across; the rectangle, the touch target, may be larger.
    children = [ui("Shadow", centred((0.5, 0.5), (0, -6), (d * 1.22, d * 1.22)), [img([0, 0, 0, 0.38], "Mission/Shadow")]),
                ui("Body", centred((0.5, 0.5), (0, 0), (d, d)), [img(color, "Mission/DiscShaded")])]
    if ring:
        children.append(ui("Ring", centred((0.5, 0.5), (0, 0), (d - 4, d - 4)), [img([1, 1, 1, 0.35], "Mission/Ring")]))
    children.append(ui("Icon", centred((0.5, 0.5), (0, 0), (d * icon_scale, d * icon_scale)), [img(icon_color, icon)]))
    children += list(kids)
    return ui(name, rect, comps, children, active)

def pill(name, rect, w, h, color, children=(), comps=(), active=True):
    return ui(name, rect, [rimg(color, h / 2, 0.15)] + list(comps), children, active)

def card(name, rect, w, h, color, children=(), comps=(), radius=28, shade=0.08, active=True, shadow=True):
    back = rimg(color, radius, shade, shadow=22 if shadow else 0, shadow_offset=(0, -10), shadow_color=(0, 0, 0, 0.4))
    return ui(name, rect, [back] + list(comps), list(children), active)

def pop_in(unscaled=True):
    """Cards that pop in when shown: scale and fade over a quarter second (a canvas group fades)."""
    return [comp("CanvasGroup"), pop_in_clip(unscaled)]

def pop_in_clip(unscaled=True):
    return comp("SimpleAnimation", {"clip": "PopIn", "playAutomatically": True, "unscaledTime": unscaled, "clips": [
        {"name": "PopIn", "wrapMode": "Once", "tracks": [
            {"channel": "Scale", "keys": [{"time": 0, "value": [0.82, 0.82, 1]}, {"time": 0.16, "value": [1.04, 1.04, 1]},
                                           {"time": 0.26, "value": [1, 1, 1]}]},
            {"channel": "Alpha", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.14, "value": [1, 0, 0]}]}]}]})

def pulse(name="Pulse", period=1.0, amount=0.08):
    return comp("SimpleAnimation", {"clip": name, "playAutomatically": True, "unscaledTime": False, "clips": [
        {"name": name, "wrapMode": "Loop", "tracks": [
            {"channel": "Scale", "keys": [{"time": 0, "value": [1, 1, 1]},
                                           {"time": period / 2, "value": [1 + amount, 1 + amount, 1]},
                                           {"time": period, "value": [1, 1, 1]}]}]}]})
