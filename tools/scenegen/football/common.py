# Shared builders for the football scenes (writes plain JSON scene objects).
import json
import os

def comp(t, fields=None, enabled=None):
    c = {"type": t}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, tag=None, layer=None):
    o = {"name": name}
    if tag: o["tag"] = tag
    if layer is not None: o["layer"] = layer
    if active is not None: o["active"] = active
    if pos is not None: o["position"] = pos
    if rot is not None: o["rotation"] = rot
    if scale is not None: o["scale"] = scale
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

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
    return obj(name, pos, rot, scale, comps, children, active, tag)

def bind(target, component, field, part):
    return {"target": target, "component": component, "field": field, "part": part}

def curve(*pts):
    keys = []
    for p in pts:
        t, v = p[0], p[1]
        tin = p[2] if len(p) > 2 else 0
        tout = p[3] if len(p) > 3 else tin
        keys.append({"time": t, "value": v, "inTangent": tin, "outTangent": tout})
    return {"keys": keys}

# ---- user interface ------------------------------------------------------------------

def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("RectTransform", {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
                                  "sizeDelta": list(size), "pivot": list(pivot)})

def full():
    return rect((0, 0), (1, 1))

def at(anchor, pos, size, pivot=None):
    return rect(anchor, anchor, pos, size, pivot if pivot else (0.5, 0.5))

ICON_NAMES = {}
exec(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "flow", "icons.py")).read(), ICON_NAMES)
icon = ICON_NAMES["icon"]
SHADOW = [0, 0, 0, 0.32]
TEXT_SHADOW = [0.04, 0.08, 0.16, 0.6]

def portrait(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5), font=None):
    # the rectangle an element takes on a portrait screen
    f = {"rect": True, "portraitAnchorMin": list(amin), "portraitAnchorMax": list(amax),
         "portraitAnchoredPosition": list(pos), "portraitSizeDelta": list(size), "portraitPivot": list(pivot)}
    if font: f["portraitFontSize"] = font
    return comp("OrientationLayout", f)

def pat(anchor, pos, size, pivot=None, font=None):
    return portrait(anchor, anchor, pos, size, pivot if pivot else (0.5, 0.5), font)

def transition(kind="SlideUp", delay=0.0, distance=70):
    return comp("UiTransition", {"kind": kind, "delay": delay, "distance": distance})

def text(name, s, r, size=32, color="#ffffff", align="MiddleCenter", active=None, shadow=None, extra=None):
    f = {"text": s, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if shadow:
        f["shadowColor"] = shadow
        f["shadowOffset"] = [2, -3] if size < 60 else [3, -5]
    return obj(name, comps=[r, comp("Text", f)] + (extra or []), active=active)

def image(name, color, r, children=None, active=None, raycast=True, sprite=None, radius=0, shade=0, shadow=0, extra=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite: f["sprite"] = sprite
    if radius: f["cornerRadius"] = radius
    if shade: f["shade"] = shade
    if shadow:
        f["shadowBlur"] = shadow
        f["shadowOffset"] = [0, -6]
        f["shadowColor"] = SHADOW
    return obj(name, comps=[r, comp("Image", f)] + (extra or []), children=children, active=active)

def button(name, label, r, onclick, color="#1e7a3c", size=34, active=None, icon_name=None, extra=None, radius=None):
    h = r["fields"]["sizeDelta"][1]
    rad = radius if radius is not None else min(h / 2, 24)
    s = (icon(icon_name) + ("  " + label if label else "")) if icon_name else label
    return obj(name, comps=[r, comp("Image", {"color": color, "raycastTarget": True, "cornerRadius": rad, "shade": 0.22,
                                              "shadowBlur": 12, "shadowOffset": [0, -5], "shadowColor": SHADOW}),
                            comp("Button", {"onClick": onclick, "pressScale": 0.94})] + (extra or []),
               children=[text("Text", s, full(), size, shadow=[0, 0, 0, 0.25])], active=active)

def call(target, component, op, arg=None, dynamic=False):
    e = {"target": target, "op": op}
    if component: e["component"] = component
    if arg is not None: e["arg"] = arg
    if dynamic: e["dynamic"] = True
    return e

def slider(name, path, r, onchange=None, value=0.0, fill="#ff8c1a", back="#23354d", interactable=True, handle=False, extra=None):
    f = {"minValue": 0.0, "maxValue": 1.0, "value": value, "interactable": interactable, "fillRect": path + "/Fill"}
    h = r["fields"]["sizeDelta"][1]
    children = [image("Fill", fill, full(), raycast=False, radius=h / 2, shade=0.15)]
    if handle:
        f["handleRect"] = path + "/Handle"
        hs = h + 12
        children.append(image("Handle", "#ffffff", at((0, 0.5), (0, 0), (hs, hs)), raycast=False, radius=hs / 2, shade=0.15,
                              shadow=6))
    if onchange: f["onValueChanged"] = onchange
    return obj(name, comps=[r, comp("Image", {"color": back, "raycastTarget": True, "cornerRadius": h / 2}),
                            comp("Slider", f)] + (extra or []), children=children)

def canvas(name, children, order=0):
    # 720 units across the short side in both orientations
    return obj(name, comps=[comp("Canvas", {"sortingOrder": order}),
                            comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize",
                                                  "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}),
                            comp("OrientationLayout", {"portraitReferenceResolution": [720, 1280], "portraitMatch": 0})],
               children=children)

def write(path, name, objects, header):
    with open(path, "w") as f:
        f.write("// " + header.replace("\n", "\n// ") + "\n")
        json.dump({"name": name, "objects": objects}, f, indent=1)
        f.write("\n")
