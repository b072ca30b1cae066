# Shared builders for the football scenes (writes plain JSON scene objects).
import json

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
         tint=None, extra=None, children=None, active=None, tag=None, bindings=None, renderer_enabled=None):
    f = {"primitive": ptype, "color": color, "shader": shader}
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

def text(name, s, r, size=32, color="#ffffff", align="MiddleCenter", active=None):
    return obj(name, comps=[r, comp("Text", {"text": s, "fontSize": size, "color": color, "alignment": align,
                                              "raycastTarget": False})], active=active)

def image(name, color, r, children=None, active=None, raycast=True, sprite=None):
    f = {"color": color, "raycastTarget": raycast}
    if sprite: f["sprite"] = sprite
    return obj(name, comps=[r, comp("Image", f)], children=children, active=active)

def button(name, label, r, onclick, color="#1e7a3c", size=34, active=None):
    return obj(name, comps=[r, comp("Image", {"color": color, "raycastTarget": True}),
                            comp("Button", {"onClick": onclick})],
               children=[text("Text", label, full(), size)], active=active)

def call(target, component, op, arg=None, dynamic=False):
    e = {"target": target, "op": op}
    if component: e["component"] = component
    if arg is not None: e["arg"] = arg
    if dynamic: e["dynamic"] = True
    return e

def slider(name, path, r, onchange=None, value=0.0, fill="#ff8c1a", back="#23354d", interactable=True, handle=False):
    f = {"minValue": 0.0, "maxValue": 1.0, "value": value, "interactable": interactable, "fillRect": path + "/Fill"}
    children = [image("Fill", fill, full(), raycast=False)]
    if handle:
        f["handleRect"] = path + "/Handle"
        children.append(image("Handle", "#ffffff", at((0, 0.5), (0, 0), (14, 26)), raycast=False))
    if onchange: f["onValueChanged"] = onchange
    return obj(name, comps=[r, comp("Image", {"color": back, "raycastTarget": True}), comp("Slider", f)],
               children=children)

def canvas(name, children, order=0):
    return obj(name, comps=[comp("Canvas", {"sortingOrder": order}),
                            comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize",
                                                  "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5})],
               children=children)

def write(path, name, objects, header):
    with open(path, "w") as f:
        f.write("// " + header.replace("\n", "\n// ") + "\n")
        json.dump({"name": name, "objects": objects}, f, indent=1)
        f.write("\n")
