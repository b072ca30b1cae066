# The scene generators' shared vocabulary: scene objects and components, event-list calls,
# interface rectangles and their portrait places, icons, colours, the selectable characters'
# looks and the writers. Every generator imports it (one signature per helper); the looks of a
# family of screens (menus, football, the mission interface) are built on it in their folders.
#
#     import os, sys
#     sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
#     from helpers import *
import json
import os

from icons import ICONS, icon  # noqa: F401  (re-exported)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
# run_all.py --check points the generators at a scratch copy of the assets.
ASSETS = os.environ.get("DD_SCENEGEN_ASSETS") or os.path.join(ROOT, "assets")
SCENES = os.path.join(ASSETS, "scenes")
TEMPLATES = os.path.join(ASSETS, "templates")
CENTRE = (0.5, 0.5)


# ---------- objects ----------
def comp(t, fields=None, enabled=None):
    """A component of type t; empty fields are left out."""
    c = {"type": t}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def obj(name, comps=(), children=(), active=True, **props):
    """A scene object: "active" only when off, then props (tag, layer, position, ...) in the
    order given, then the components (empty entries dropped) and the children."""
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(props)
    comps = [c for c in comps if c]
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def node(name, pos=None, rot=None, comps=(), children=(), *, scale=None, active=None, tag=None, layer=None):
    """A placed scene object: tag, layer, "active" (when given), position, rotation, scale,
    components, children, in that order; values are written as given."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def call(target, component, op, arg=None, dynamic=False):
    """One entry of an event list: call op of target's component (None: of the object itself)."""
    e = {"target": target, "op": op}
    if component:
        e["component"] = component
    if arg is not None:
        e["arg"] = arg
    if dynamic:
        e["dynamic"] = True
    return e


def bind(target, component, field, part):
    """A mesh part bound to a field of another component (PrimitiveMesh bindings)."""
    return {"target": target, "component": component, "field": field, "part": part}


def curve(*pts):
    """An animation curve from (time, value[, in tangent[, out tangent]]) keys."""
    keys = []
    for p in pts:
        t, v = p[0], p[1]
        tin = p[2] if len(p) > 2 else 0
        tout = p[3] if len(p) > 3 else tin
        keys.append({"time": t, "value": v, "inTangent": tin, "outTangent": tout})
    return {"keys": keys}


# ---------- interface rectangles ----------
def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=CENTRE):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}


def at(anchor, pos, size, pivot=None):
    """Anchored at one point of the parent; the pivot sits at the anchor unless given, so
    offsets measure from the parent's edge."""
    return rt(anchor, anchor, pos, size, pivot if pivot else anchor)


def centred(anchor, pos, size):
    """Anchored at one point of the parent, the pivot at the element's centre."""
    return rt(anchor, anchor, pos, size, CENTRE)


def fill(inset=0):
    """The parent's whole rectangle, less inset on every side."""
    return rt((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def portrait(amin, amax, pos=(0, 0), size=(0, 0), pivot=CENTRE, font=None, align=None):
    """The rectangle an element takes on a portrait screen (and its font size, alignment)."""
    f = {"rect": True, "portraitAnchorMin": list(amin), "portraitAnchorMax": list(amax),
         "portraitAnchoredPosition": list(pos), "portraitSizeDelta": list(size), "portraitPivot": list(pivot)}
    if font: f["portraitFontSize"] = font
    if align:
        f["alignLabel"] = True
        f["portraitAlignment"] = align
    return comp("OrientationLayout", f)


def pat(anchor, pos, size, pivot=None, font=None, align=None):
    """portrait() anchored at one point; the pivot sits at the anchor unless given, as at()."""
    return portrait(anchor, anchor, pos, size, pivot if pivot else anchor, font, align)


def transition(kind="SlideUp", delay=0.0, distance=70):
    return comp("UiTransition", {"kind": kind, "delay": delay, "distance": distance})


# ---------- colours ----------
def rgba(hexcol, a):
    """"#rrggbb" with alpha a as four floats."""
    h = hexcol.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)] + [a]


# ---------- the cast ----------
def _load_looks():
    with open(os.path.join(ASSETS, "cast", "looks.json")) as f:
        return json.load(f)


LOOKS = _load_looks()
# The selectable characters in character-index order: (name, shirt colour, skin colour).
CHARACTERS = [(c["name"], c["shirt"], c["skin"]) for c in LOOKS["characters"]]
# Townsfolk of the open world: (shirt colour, skin colour, figure look).
TOWNSFOLK = [(p["shirt"], p["skin"], p["look"]) for p in LOOKS["townsfolk"]]


# ---------- writing ----------
def write_json(path, data, banner):
    """data as JSON (one-space indent) under a "// banner" line (each of its lines commented)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("// " + banner.replace("\n", "\n// ") + "\n")
        json.dump(data, f, indent=1)
        f.write("\n")


def write_scene(name, objects, banner):
    """assets/scenes/NAME.json holding objects."""
    write_json(os.path.join(SCENES, name + ".json"), {"name": name, "objects": objects}, banner)
