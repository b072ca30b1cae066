# Builders for the town's scene objects: every piece of scenery with its collider and its
# navigation obstacle, the groups the distance culler switches, and the flat map shapes.
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from helpers import comp, node  # noqa: E402,F401

OBSTACLES = 8    # static scenery that blocks sight: guards' obstacleMask
MAP_LAYER = 11   # the flat map, drawn by the map cameras only
GROUND = 0.14    # top of a block (kerb height plus slabs); roads lie at 0

def r3(v):
    return [round(float(c), 3) for c in v]

def col(hexstr):
    return hexstr

def piece(name, pos=None, rot=None, comps=None, children=None, layer=None, active=None, tag=None, scale=None):
    """A town object: position, rotation (a number is a yaw about y) and scale to the millimetre."""
    if rot is not None:
        rot = r3(rot) if isinstance(rot, (list, tuple)) else [0, round(rot, 3), 0]
    return node(name, r3(pos) if pos is not None else None, rot, comps, children, scale=r3(scale) if scale is not None else None,
                active=active, tag=tag, layer=layer)

def solid(size, center, walkable=False):
    """Box collider and navigation obstacle of the same box, in the object's local space."""
    return [comp("BoxCollider", {"center": r3(center), "size": r3(size)}),
            comp("NavMeshSource", {"shape": "Box", "center": r3(center), "size": r3(size), "walkable": walkable})]

def rotate(x, z, yaw):
    """(x, z) turned by yaw degrees about y, the way a transform turns its children."""
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


class Town:
    """Collects pieces by world position into the culling groups and the map."""

    def __init__(self, extent, cells_x, cells_z):
        self.extent = extent
        self.cells_x = cells_x  # list of (x0, x1) group cells along x
        self.cells_z = cells_z
        self.groups = {}
        self.map = []
        self.counts = {}
        self.rng = random.Random(20240611)

    def cell_of(self, x, z):
        def find(cells, v):
            best, bd = 0, 1e9
            for i, (a, b) in enumerate(cells):
                if a <= v <= b:
                    return i
                d = min(abs(v - a), abs(v - b))
                if d < bd:
                    best, bd = i, d
            return best
        return find(self.cells_x, x), find(self.cells_z, z)

    def add(self, o, x, y, z):
        ix, iz = self.cell_of(x, z)
        key = (ix, iz)
        if key not in self.groups:
            self.groups[key] = []
        o["position"] = r3([x, y, z])  # rewritten relative to the group when written out
        self.groups[key].append(o)
        kind = o["components"][0]["type"] if o.get("components") else "Group"
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return o

    def add_to_cell(self, o, key, x, y, z):
        """Adds o to cell key whatever its position (a piece that reaches over the whole cell)."""
        self.groups.setdefault(key, [])
        o["position"] = r3([x, y, z])
        self.groups[key].append(o)
        kind = o["components"][0]["type"] if o.get("components") else "Group"
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return o

    def shape(self, cx, cz, sx, sz, color, layer, angle=0, round_=False):
        s = {"center": r3([cx, cz]), "size": r3([sx, sz]), "color": color, "layer": layer}
        if angle: s["angle"] = round(angle, 3)
        if round_: s["round"] = True
        self.map.append(s)

    # ---- scenery -----------------------------------------------------------------------

    def building(self, name, x, z, yaw, w, d, storeys=2, sh=3.0, map_color="#d5c9b5", y=GROUND, **f):
        fields = {"width": w, "depth": d, "storeys": storeys, "storeyHeight": sh}
        fields.update(f)
        h = storeys * sh
        o = piece(name, rot=yaw, layer=OBSTACLES,
                comps=[comp("TownBuilding", fields)] + solid([w, h, d], [0, h / 2, 0]))
        self.add(o, x, y, z)
        # Footprint on the map with a darker rim.
        self.shape(x, z, (w if yaw % 180 == 0 else d) + 1.0, (d if yaw % 180 == 0 else w) + 1.0, "#9c9282", 4, 0)
        self.shape(x, z, (w if yaw % 180 == 0 else d), (d if yaw % 180 == 0 else w), map_color, 5, 0)
        return o

    def tree(self, x, z, kind="Broadleaf", h=7.0, r=2.6, variant=0, leaf=None, trunk=None, y=GROUND, solid_=True, name=None):
        f = {"kind": kind, "height": round(h, 2), "canopy": round(r, 2), "variant": variant}
        if leaf: f["leafColor"] = leaf
        if trunk: f["trunkColor"] = trunk
        comps = [comp("TownTree", f)]
        if solid_ and kind != "Bush":
            comps += solid([0.45, 3.0, 0.45], [0, 1.5, 0])
        o = piece(name or kind, layer=OBSTACLES, comps=comps)
        return self.add(o, x, y, z)

    def bush(self, x, z, h=1.3, r=1.4, variant=0, leaf="#4f8f3a", y=GROUND, name="Bush"):
        return self.tree(x, z, "Bush", h, r, variant, leaf, y=y, solid_=False, name=name)

    def lamp(self, x, z, yaw, kind="Street", h=None, y=GROUND):
        h = h or (5.6 if kind == "Street" else 3.4)
        o = piece("Lamp", rot=yaw, layer=OBSTACLES,
                comps=[comp("TownLamp", {"kind": kind, "height": h})] + solid([0.3, h, 0.3], [0, h / 2, 0]))
        return self.add(o, x, y, z)

    def fence(self, x0, z0, x1, z1, kind="Picket", h=1.0, color=None, cap=None, y=GROUND, name=None):
        """A straight run from (x0, z0) to (x1, z1)."""
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        if length < 0.3:
            return None
        yaw = math.degrees(math.atan2(-dz, dx))  # the run's local x along the segment
        f = {"kind": kind, "length": round(length, 3), "height": h}
        if color: f["color"] = color
        if cap: f["capColor"] = cap
        t = {"Picket": 0.12, "Railing": 0.1, "LowWall": 0.45, "Wall": 0.35, "Hedge": 0.9}[kind]
        o = piece(name or kind, rot=yaw, layer=OBSTACLES,
                comps=[comp("TownFence", f)] + solid([length, h, t], [0, h / 2, 0]))
        return self.add(o, (x0 + x1) / 2, y, (z0 + z1) / 2)

    def fence_gaps(self, x0, z0, x1, z1, gaps, **kw):
        """A run along one axis with openings: gaps are (centre, width) along the run."""
        along_x = abs(x1 - x0) >= abs(z1 - z0)
        a, b = (x0, x1) if along_x else (z0, z1)
        lo, hi = min(a, b), max(a, b)
        cuts = sorted((c - w / 2, c + w / 2) for c, w in gaps)
        pos = lo
        for g0, g1 in cuts + [(hi, hi)]:
            g0, g1 = max(lo, g0), min(hi, g1)
            if g0 - pos > 0.3:
                if along_x:
                    self.fence(pos, z0, g0, z0, **kw)
                else:
                    self.fence(x0, pos, x0, g0, **kw)
            pos = max(pos, g1)

    def bench(self, x, z, yaw, y=GROUND):
        o = piece("Bench", rot=yaw, layer=OBSTACLES,
                comps=[comp("TownBench")] + solid([1.8, 0.9, 0.6], [0, 0.45, 0]))
        return self.add(o, x, y, z)

    def stall(self, x, z, yaw, w=3.0, d=2.0, canopy="#d93a2f", seed=1, y=GROUND):
        o = piece("Stall", rot=yaw, layer=OBSTACLES,
                comps=[comp("TownStall", {"width": w, "depth": d, "canopyColor": canopy, "seed": seed})] +
                solid([w, 2.5, d], [0, 1.25, 0]))
        self.shape(x, z, w if yaw % 180 == 0 else d, d if yaw % 180 == 0 else w, canopy, 5)
        return self.add(o, x, y, z)

    CAR = {"Hatch": [1.72, 1.45, 3.9], "Sedan": [1.8, 1.42, 4.6], "Van": [1.95, 2.1, 4.9]}

    def car(self, x, z, yaw, kind="Hatch", color="#c23b30", y=0.0, name="Car", batch=True):
        s = self.CAR[kind]
        f = {"kind": kind, "bodyColor": color}
        if not batch: f["batch"] = False
        o = piece(name, rot=yaw, layer=OBSTACLES,
                comps=[comp("TownCar", f)] + solid(s, [0, s[1] / 2, 0]))
        return self.add(o, x, y, z)

    def prop(self, kind, x, z, yaw=0, size=None, color=None, accent=None, seed=1, y=GROUND, solid_=True, name=None,
             box=None):
        f = {"kind": kind, "seed": seed}
        if size: f["size"] = r3(size)
        if color: f["color"] = color
        if accent: f["accentColor"] = accent
        comps = [comp("TownProp", f)]
        if solid_:
            bx = box or (size if size else [1, 1, 1])
            comps += solid(bx, [0, bx[1] / 2, 0])
        o = piece(name or kind, rot=yaw, layer=OBSTACLES, comps=comps)
        return self.add(o, x, y, z)

    def paving(self, x, z, sx, sz, color="#c9c4ba", surface="Paving", tile=0, edge=0, edge_color=None, round_=False,
               marks=None, height=0.03, y=GROUND, map_color=None, map_layer=2, name="Paving", seed=1, markingColor=None):
        f = {"size": r3([sx, sz]), "surface": surface, "color": color, "height": height, "seed": seed}
        if tile: f["tile"] = tile
        if edge: f["edgeWidth"] = edge
        if edge_color: f["edgeColor"] = edge_color
        if round_: f["round"] = True
        if marks: f["markings"] = marks
        if markingColor: f["markingColor"] = markingColor
        o = piece(name, layer=0, comps=[comp("TownPaving", f)])
        if map_color:
            self.shape(x, z, sx, sz, map_color, map_layer, round_=round_)
        return self.add(o, x, y, z)

    # ---- output ------------------------------------------------------------------------

    def group_objects(self, names, centre=None):
        """The groups as objects named names(ix, iz), at the middle of their cells or at centre(ix, iz)."""
        out = []
        for (ix, iz) in sorted(self.groups):
            (x0, x1), (z0, z1) = self.cells_x[ix], self.cells_z[iz]
            gx, gz = centre(ix, iz) if centre else ((x0 + x1) / 2, (z0 + z1) / 2)
            kids = []
            for o in self.groups[(ix, iz)]:
                p = o["position"]
                o["position"] = r3([p[0] - gx, p[1], p[2] - gz])
                kids.append(o)
            out.append(piece(names(ix, iz), [gx, 0, gz], comps=[comp("TownBatch")], children=kids))
        return out


def dumps(o, indent=0):
    """One line per scenery object; groups spread their children over lines."""
    pad = " " * indent
    kids = o.get("children")
    if not kids or all(not k.get("children") for k in kids) and len(kids) == 0:
        return pad + json.dumps(o, separators=(",", ":"))
    head = {k: v for k, v in o.items() if k != "children"}
    h = json.dumps(head, separators=(",", ":"))[:-1]
    inner = ",\n".join(dumps(k, indent + 1) for k in kids)
    return pad + h + ',"children":[\n' + inner + "\n" + pad + "]}"


def write_template(path, root, header):
    with open(path, "w") as f:
        f.write("// " + header.replace("\n", "\n// ") + "\n")
        f.write(dumps(root))
        f.write("\n")
