# The football scenes' look, built on the shared helpers: the pitch's primitive meshes and the
# in-game interface (labels, rounded images, buttons, sliders, the canvas).
#     from football.football_kit import *
from helpers import *  # noqa: F401,F403

def prim(name, ptype, color, pos=None, rot=None, scale=None, shader="Diffuse", texture=None, tex_scale=None,
         tint=None, extra=None, children=None, active=None, tag=None, bindings=None, renderer_enabled=None, look=None):
    f = {"primitive": ptype, "color": color, "shader": shader}
    if look: f.update(look)  # surface extras: textureOffset, offset (depth bias), glossiness
    if texture: f["texture"] = texture
    if tex_scale: f["textureScale"] = tex_scale
    if tint: f["tintColor"] = tint
    if bindings: f["bindings"] = bindings
    comps = [comp("MeshFilter"), comp("MeshRenderer", enabled=renderer_enabled), comp("PrimitiveMesh", f)]
    if extra: comps += extra
    return node(name, pos, rot, scale=scale, comps=comps, children=children, active=active, tag=tag)

# ---- user interface ------------------------------------------------------------------

SHADOW = [0, 0, 0, 0.32]
TEXT_SHADOW = [0.04, 0.08, 0.16, 0.6]

def text(name, s, r, size=32, color="#ffffff", align="MiddleCenter", active=None, shadow=None, extra=None):
    f = {"text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if shadow:
        f["shadowColor"] = shadow
        f["shadowOffset"] = [2, -3] if size < 60 else [3, -5]
    return node(name, comps=[r, comp("Text", f)] + (extra or []), active=active)

def image(name, color, r, children=None, active=None, raycast=True, sprite=None, radius=0, shade=0, shadow=0, extra=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite: f["sprite"] = sprite
    if radius: f["cornerRadius"] = radius
    if shade: f["shade"] = shade
    if shadow:
        f["shadowBlur"] = shadow
        f["shadowOffset"] = [0, -6]
        f["shadowColor"] = SHADOW
    return node(name, comps=[r, comp("Image", f)] + (extra or []), children=children, active=active)

def button(name, label, r, onclick, color="#1e7a3c", size=34, active=None, icon_name=None, extra=None, radius=None):
    h = r["fields"]["sizeDelta"][1]
    rad = radius if radius is not None else min(h / 2, 24)
    s = (icon(icon_name) + ("  " + label if label else "")) if icon_name else label
    return node(name, comps=[r, comp("Image", {"color": color, "raycastTarget": True, "cornerRadius": rad, "shade": 0.22,
                                              "shadowBlur": 12, "shadowOffset": [0, -5], "shadowColor": SHADOW}),
                            comp("Button", {"onClick": onclick, "pressScale": 0.94})] + (extra or []),
               children=[text("Text", s, fill(), size, shadow=[0, 0, 0, 0.25])], active=active)

def slider(name, path, r, onchange=None, value=0.0, fillc="#ff8c1a", back="#23354d", interactable=True, handle=False, extra=None):
    f = {"minValue": 0.0, "maxValue": 1.0, "value": value, "interactable": interactable, "fillRect": path + "/Fill"}
    h = r["fields"]["sizeDelta"][1]
    children = [image("Fill", fillc, fill(), raycast=False, radius=h / 2, shade=0.15)]
    if handle:
        f["handleRect"] = path + "/Handle"
        hs = h + 12
        children.append(image("Handle", "#ffffff", centred((0, 0.5), (0, 0), (hs, hs)), raycast=False, radius=hs / 2, shade=0.15,
                              shadow=6))
    if onchange: f["onValueChanged"] = onchange
    return node(name, comps=[r, comp("Image", {"color": back, "raycastTarget": True, "cornerRadius": h / 2}),
                            comp("Slider", f)] + (extra or []), children=children)

def canvas(name, children, order=0):
    # 720 units across the short side in both orientations
    return node(name, comps=[comp("Canvas", {"sortingOrder": order}),
                            comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize",
                                                  "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}),
                            comp("OrientationLayout", {"portraitReferenceResolution": [720, 1280], "portraitMatch": 0})],
               children=children)
