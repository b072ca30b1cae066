# Writes assets/templates/Town.json: the open-world town every mission level and family
# environment stands in. Run from anywhere: python3 tools/scenegen/town/gen.py
#
# The town is 320 m square, centred on the origin, on a grid of streets 80 m apart (x and z
# at -120, -40, 40, 120). Nine inner blocks hold the named places — the market square in the
# middle, the office to the north, the school to the east, the park to the west, the family
# home to the south-west — and narrower blocks along the edge hold houses with long gardens.
# A hedge and a belt of trees close the town; the carriageways run on into the haze.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from parts import *  # noqa: E402,F401,F403
from helpers import TEMPLATES  # noqa: E402

OUT = os.path.join(TEMPLATES, "Town.json")

E = 160.0
STREETS = [-120.0, -40.0, 40.0, 120.0]
RW, PW = 8.0, 3.0
G = GROUND
SPANS = [(-160.0, -124.0), (-116.0, -44.0), (-36.0, 36.0), (44.0, 116.0), (124.0, 160.0)]
# Culling groups: the blocks cut into cells of about 36 m (a group goes off as a whole when
# its centre is farther than the culler's radius), and the woods outside in cells of their own.
CELLS = [(-200.0, -160.0), (-160.0, -124.0), (-116.0, -80.0), (-80.0, -44.0), (-36.0, 0.0), (0.0, 36.0), (44.0, 80.0),
         (80.0, 116.0), (124.0, 160.0), (160.0, 200.0)]

T = Town(E, CELLS, CELLS)
rng = T.rng

# ---- palettes ---------------------------------------------------------------------------
WALLS = ["#efe3c8", "#e8d2b0", "#f2efe6", "#dfe7ea", "#f1d8c9", "#e6dcc4", "#d9c8a9", "#f4e7d1", "#e2e6d6"]
BRICKS = ["#b5634b", "#a8573f", "#c27a5a", "#9b5a45", "#b86f55"]
ROOFS = ["#b9533d", "#8f4a3a", "#6b6f78", "#7d5546", "#a4593f", "#5d6268"]
DOORS = ["#2f62a8", "#3a7d4f", "#8e2f33", "#2e3b4e", "#b8872f", "#6d4c8f", "#f2f0ea"]
ACCENTS = ["#3a7d4f", "#2f62a8", "#8e2f33", "#2e3b4e", "#6b8e23"]
AWNINGS = ["#d93a2f", "#2b7bb9", "#2f9e5a", "#e8a321", "#8e44ad", "#e4572e"]
CARS = ["#c23b30", "#2f62a8", "#e8e8e3", "#2c2f33", "#9aa3ab", "#e0a526", "#3c7d57", "#7b2f3f"]
LEAVES = ["#4f8f3a", "#5c9a3f", "#467f35", "#6aa244", "#3f7a3a"]

def pick(lst):
    return lst[rng.randrange(len(lst))]


class Frame:
    """A row of lots along one street side of a block: a runs along the street, b inwards."""

    def __init__(self, side, x0, x1, z0, z1):
        self.side = side
        if side == "z1":    # street on +z: fronts face +z
            self.o, self.u, self.v, self.yaw, self.len = (x0, z1), (1, 0), (0, -1), 0, x1 - x0
        elif side == "z0":
            self.o, self.u, self.v, self.yaw, self.len = (x1, z0), (-1, 0), (0, 1), 180, x1 - x0
        elif side == "x1":
            self.o, self.u, self.v, self.yaw, self.len = (x1, z1), (0, -1), (-1, 0), 90, z1 - z0
        else:
            self.o, self.u, self.v, self.yaw, self.len = (x0, z0), (0, 1), (1, 0), -90, z1 - z0

    def at(self, a, b):
        return (self.o[0] + a * self.u[0] + b * self.v[0], self.o[1] + a * self.u[1] + b * self.v[1])

    def size(self, along, inward):
        """World (x, z) extent of a box along x inward."""
        return (abs(along * self.u[0] + inward * self.v[0]), abs(along * self.u[1] + inward * self.v[1]))


def interior(ix, iz):
    """Block (ix, iz): its rectangle inside the pavements and which sides meet a street."""
    (x0, x1), (z0, z1) = SPANS[ix], SPANS[iz]
    sx0, sx1, sz0, sz1 = ix > 0, ix < 4, iz > 0, iz < 4
    return (x0 + (PW if sx0 else 0), x1 - (PW if sx1 else 0), z0 + (PW if sz0 else 0), z1 - (PW if sz1 else 0),
            {"x0": sx0, "x1": sx1, "z0": sz0, "z1": sz1})

# ---- named spots --------------------------------------------------------------------------
SPOTS = {"Spawns": [], "GuardRoutes": {}, "Wander": [], "HidingSpots": [], "Destinations": [], "Views": []}

def spot(group, name, x, z, yaw=0, y=G, pitch=0):
    SPOTS[group].append(piece(name, [x, y, z], [pitch, yaw, 0]))

def route(name, pts):
    SPOTS["GuardRoutes"][name] = [piece("WP%d" % (i + 1), [x, G, z]) for i, (x, z) in enumerate(pts)]

# =========================================================================================
# Street furniture: trees in pits and lamps along every pavement, bins, hydrants, signs.
# =========================================================================================
CLEAR = []  # (x, z, radius): keep trees and lamps off driveways, gates and entrances

def clear(x, z, r):
    CLEAR.append((x, z, r))

def is_clear(x, z):
    return all((x - cx) ** 2 + (z - cz) ** 2 > r * r for cx, cz, r in CLEAR)

def pavement_furniture():
    for ix in range(5):
        for iz in range(5):
            (x0, x1), (z0, z1) = SPANS[ix], SPANS[iz]
            sides = {"x0": ix > 0, "x1": ix < 4, "z0": iz > 0, "z1": iz < 4}
            for side, on in sides.items():
                if not on:
                    continue
                f = Frame(side, x0, x1, z0, z1)
                n = 0
                a = 9.0
                while a < f.len - 8.0:
                    tx, tz = f.at(a, 1.15)
                    if is_clear(tx, tz):
                        if n % 2 == 0:
                            T.tree(tx, tz, pick(["Broadleaf", "Broadleaf", "Poplar"]), rng.uniform(6.5, 8.5),
                                   rng.uniform(2.2, 2.8), rng.randrange(4), pick(LEAVES))
                        else:
                            lx, lz = f.at(a, 0.5)
                            T.lamp(lx, lz, f.yaw)
                            bx, bz = f.at(a + 1.2, 2.4)
                            hx, hz = f.at(a + 2.0, 0.6)
                            if rng.random() < 0.35 and is_clear(bx, bz):
                                T.prop("Bin", bx, bz, f.yaw, [0.6, 1.05, 0.7], pick(["#3b6e3f", "#2e3b4e", "#5a5f66"]),
                                       "#2a2c30", seed=n)
                            elif rng.random() < 0.2 and is_clear(hx, hz):
                                T.prop("Hydrant", hx, hz, f.yaw, [0.3, 0.7, 0.3], "#c8322b", box=[0.3, 0.7, 0.3])
                    n += 1
                    a += 13.0

def street_signs():
    for x in STREETS:
        for z in STREETS:
            T.prop("Sign", x + RW / 2 + 0.7, z + RW / 2 + 0.7, 45, [0.9, 2.6, 0.25], "#1f5fa8", "#2f74c4",
                   box=[0.15, 2.6, 0.15])

def parked_cars():
    for s in STREETS:
        for axis in ("x", "z"):
            t = -E + 6
            while t < E - 6:
                near = any(abs(t - c) < RW / 2 + PW + 8 for c in STREETS)
                if not near and rng.random() < 0.25:
                    kind = pick(["Hatch", "Hatch", "Sedan", "Sedan", "Van"])
                    side = 1 if rng.random() < 0.5 else -1
                    off = side * (RW / 2 - 1.15)
                    yaw = (0 if side > 0 else 180) if axis == "x" else (90 if side < 0 else -90)
                    if axis == "x":   # a street along z at x = s
                        if is_clear(s + off, t):
                            T.car(s + off, t, yaw, kind, pick(CARS))
                    else:
                        if is_clear(t, s + off):
                            T.car(t, s + off, yaw, kind, pick(CARS))
                    t += 7.5
                t += 5.5

# =========================================================================================
# Houses
# =========================================================================================
def house_lot(f, a0, a1, depth, seed, family=False, drive=None, kind="House", name="House", front=6.0, fence="Picket",
              grandma=False):
    """One lot on frame f from a0 to a1: front garden and fence, the house, a back garden."""
    w = a1 - a0
    hw = min(w - (4.6 if drive else 2.4), 12.0)
    hd = 9.0 if kind == "House" else 8.5
    ha = a0 + 1.2 + hw / 2 if drive == "right" else (a1 - 1.2 - hw / 2 if drive == "left" else (a0 + a1) / 2)
    hx, hz = f.at(ha, front + hd / 2)
    roof = pick(["Gabled", "Gabled", "Hipped"])
    fields = dict(kind=kind, roof=roof, wallColor=pick(WALLS), roofColor=pick(ROOFS), doorColor=pick(DOORS),
                  accentColor=pick(ACCENTS), shutters=rng.random() < 0.35, porch=rng.random() < 0.4, seed=seed,
                  windowSpacing=2.5, doorOffset=round(rng.uniform(-1.5, 1.5), 2))
    if rng.random() < 0.3:
        fields["wallSurface"] = "Brick"
        fields["wallColor"] = pick(BRICKS)
    if family:
        fields.update(roof="Gabled", wallColor="#f3d27a", roofColor="#c0492f", doorColor="#2f62a8",
                      accentColor="#3a7d4f", shutters=True, porch=True, doorOffset=-1.2, wallSurface="Plaster")
    if grandma:
        fields.update(roof="Hipped", wallColor="#f2c9cf", roofColor="#7d5546", doorColor="#6d4c8f",
                      accentColor="#6d4c8f", shutters=True, porch=True, doorOffset=0.0, wallSurface="Plaster")
    storeys = 2
    T.building(name, hx, hz, f.yaw, hw, hd, storeys, 3.0, "#f6c75a" if family else ("#f2a6b3" if grandma else "#d5c9b5"),
               **fields)
    # The door's spot along the front: the house's local +x runs along world (cos yaw, -sin yaw).
    lx, lz = math.cos(math.radians(f.yaw)), -math.sin(math.radians(f.yaw))
    dx, dz = hx + lx * fields["doorOffset"], hz + lz * fields["doorOffset"]
    door_a = (dx - f.o[0]) * f.u[0] + (dz - f.o[1]) * f.u[1]
    # Path from the gate to the door.
    px, pz = f.at(door_a, front / 2)
    sx, sz = f.size(1.3, front - 0.4)
    T.paving(px, pz, sx, sz, "#b3aa98", tile=0.6, height=0.025, seed=seed)
    gaps = [(door_a, 1.3)]
    if drive:
        da = a1 - 1.9 if drive == "right" else a0 + 1.9
        dx2, dz2 = f.at(da, (front + hd) / 2)
        sx, sz = f.size(3.4, front + hd)
        T.paving(dx2, dz2, sx, sz, "#9e9a92", tile=1.2, edge=0.15, height=0.03, seed=seed + 1)
        gaps.append((da, 3.6))
        clear(*f.at(da, -1.5), 3.0)
        cx, cz = f.at(da, front - 1.5)
        if family or rng.random() < 0.6:
            T.car(cx, cz, f.yaw + 180, "Sedan" if family else pick(["Hatch", "Sedan"]),
                  "#2f62a8" if family else pick(CARS), y=G + 0.03, name="FamilyCar" if family else "Car",
                  batch=not family)
    clear(*f.at(door_a, -1.2), 2.0)
    if family or grandma:
        who = "Home" if family else "GrandmaHouse"
        spot("Destinations", who, *f.at(door_a, front - 1.9), yaw=f.yaw + 180)
        LOTS[who] = (f, door_a, front, hx, hz)
    # Front fence with its gate and drive openings.
    x0, z0 = f.at(a0 + 0.1, 0.35)
    x1, z1 = f.at(a1 - 0.1, 0.35)
    h = {"Picket": 1.0, "LowWall": 0.6, "Hedge": 1.0}[fence]
    colour = {"Picket": "#f4f2ec", "LowWall": "#b9b1a2", "Hedge": "#4c8a39"}[fence]
    axis = 0 if f.u[0] != 0 else 1
    world_gaps = [(f.at(g, 0.35)[axis], gw) for g, gw in gaps]
    if axis == 0:
        T.fence_gaps(x0, z0, x1, z0, world_gaps, kind=fence, h=h, color=colour)
    else:
        T.fence_gaps(x0, z0, x0, z1, world_gaps, kind=fence, h=h, color=colour)
    # Side boundary (shared with the next lot) and the back fence.
    sx0, sz0 = f.at(a0, 0.5)
    sx1, sz1 = f.at(a0, depth)
    T.fence(sx0, sz0, sx1, sz1, "Picket", 1.2, "#e9e4d8")
    bx0, bz0 = f.at(a0, depth)
    bx1, bz1 = f.at(a1, depth)
    T.fence(bx0, bz0, bx1, bz1, "Wall", 1.9, pick(BRICKS), "#c9c2b4")
    # Garden: a flower bed by the path, a tree and a shed at the back.
    fx, fz = f.at(door_a + (2.2 if door_a < (a0 + a1) / 2 else -2.2), front / 2)
    sx, sz = f.size(2.6, 1.4)
    T.prop("FlowerBed", fx, fz, 0, [sx, 0.3, sz], accent="#4f8f3a", seed=seed, solid_=False)
    tx, tz = f.at(a0 + w * rng.uniform(0.25, 0.75), front + hd + (depth - front - hd) * 0.55)
    T.tree(tx, tz, pick(["Broadleaf", "Conifer", "Broadleaf"]), rng.uniform(5.5, 8), rng.uniform(2.0, 2.8),
           rng.randrange(4), pick(LEAVES))
    if depth - front - hd > 9:
        shx, shz = f.at(a1 - 2.2 if ha < (a0 + a1) / 2 else a0 + 2.2, depth - 2.0)
        T.building("Shed", shx, shz, f.yaw, 2.6, 2.2, 1, 2.3, "#c8b89a", kind="Garage", roof="Gabled",
                   wallSurface="Wood", wallColor=pick(["#8a6a4a", "#6f8a5a", "#9aa6a8"]), roofColor="#5d6268",
                   doorColor="#6b5a45", chimney=False, roofPitch=25)
    return hx, hz


LOTS = {}

def houses_block(ix, iz, sides, seed, lot=16.0, family_lot=None, back=None, grandma_lot=None):
    x0, x1, z0, z1, streets = interior(ix, iz)
    for side in sides:
        f = Frame(side, x0, x1, z0, z1)
        depth = back if back else ((z1 - z0) if side in ("z0", "z1") else (x1 - x0)) / 2 - 1.5
        n = max(1, int(f.len // lot))
        w = f.len / n
        for i in range(n):
            fam = family_lot is not None and (side, i) == family_lot
            gran = grandma_lot is not None and (side, i) == grandma_lot
            drive = "right" if (i + seed) % 2 == 0 else "left"
            house_lot(f, i * w, (i + 1) * w, depth, seed * 37 + i, fam, drive if (fam or rng.random() < 0.6) else None,
                      name="FamilyHome" if fam else ("GrandmaHouse" if gran else "House"),
                      fence="Picket" if fam or gran else pick(["Picket", "Picket", "LowWall", "Hedge"]), grandma=gran)


# =========================================================================================
# Terraces with their lanes, yards and lock-up garages (south of the market)
# =========================================================================================
def terraces():
    x0, x1, z0, z1, _ = interior(2, 1)
    for side, front in (("z1", z1), ("z0", z0)):
        f = Frame(side, x0, x1, z0, z1)
        for half in (0, 1):
            a_from = 0.0 if half == 0 else f.len / 2 + 3.0
            for i in range(5):
                a0 = a_from + i * 6.0
                hx, hz = f.at(a0 + 3.0, 3.0 + 4.5)
                wall = pick(BRICKS) if rng.random() < 0.6 else pick(WALLS)
                T.building("Terrace", hx, hz, f.yaw, 6.0, 9.0, 3 if (i + half) % 3 == 0 else 2, 3.0, kind="Terrace",
                           roof="Gabled", roofPitch=38, wallSurface="Brick" if wall in BRICKS else "Plaster",
                           wallColor=wall, roofColor=pick(["#6b6f78", "#5d6268", "#7d5546"]), doorColor=pick(DOORS),
                           windowSpacing=2.3, windowWidth=1.0, doorOffset=-1.6 if i % 2 else 1.6, chimney=True,
                           seed=i * 11 + half)
                # Low front wall with a gate, then the yard wall at the back.
                ga = a0 + 3.0 + (-1.6 if i % 2 else 1.6) * (1 if f.yaw == 0 else -1)
                fx0, fz0 = f.at(a0, 0.3)
                fx1, fz1 = f.at(a0 + 6.0, 0.3)
                T.fence_gaps(fx0, fz0, fx1, fz0, [(f.at(ga, 0.3)[0], 1.2)], kind="LowWall", h=0.65, color="#b8a58c")
                clear(*f.at(ga, -1.2), 1.6)
                bx0, bz0 = f.at(a0, 22.0)
                bx1, bz1 = f.at(a0 + 6.0, 22.0)
                T.fence(bx0, bz0, bx1, bz1, "Wall", 2.0, pick(BRICKS), "#c9c2b4")
                sx0, sz0 = f.at(a0, 12.0)
                sx1, sz1 = f.at(a0, 22.0)
                T.fence(sx0, sz0, sx1, sz1, "Wall", 1.9, pick(BRICKS), "#c9c2b4")
                if rng.random() < 0.5:
                    bx, bz = f.at(a0 + 1.2, 20.5)
                    T.prop("Bin", bx, bz, f.yaw, [0.6, 1.05, 0.7], pick(["#3b6e3f", "#2e3b4e", "#5a5f66"]), "#2a2c30")
            ex0, ez0 = f.at(a_from + 30.0, 12.0)
            ex1, ez1 = f.at(a_from + 30.0, 22.0)
            T.fence(ex0, ez0, ex1, ez1, "Wall", 1.9, pick(BRICKS), "#c9c2b4")
    # The lane through the middle and the yard between the rows: lock-ups, bins, crates.
    T.paving(0, -80, 6.0, 66.0, "#5f5d59", surface="Asphalt", tile=3, height=0.02, map_color="#d8d2c4")
    T.paving(0, -80, 64.0, 20.0, "#64625d", surface="Asphalt", tile=4, height=0.015, map_color="#d8d2c4", map_layer=2)
    for i in range(4):
        x = -26 + i * 5.2
        T.building("LockUp", x, -76.0, 180, 5.0, 5.5, 1, 2.6, "#b8b2a6", kind="Garage", roof="Flat",
                   wallColor="#cfc8bb", roofColor="#77736b", doorColor=pick(["#5b7a99", "#7a8c6a", "#9a6a4a", "#8a8f96"]),
                   chimney=False)
    for i in range(4):
        x = 10 + i * 5.2
        T.building("LockUp", x, -84.0, 0, 5.0, 5.5, 1, 2.6, "#b8b2a6", kind="Garage", roof="Flat",
                   wallColor="#cfc8bb", roofColor="#77736b", doorColor=pick(["#5b7a99", "#7a8c6a", "#9a6a4a", "#8a8f96"]),
                   chimney=False)
    T.prop("Skip", 8.5, -73.5, 0, [3.4, 1.5, 1.8], "#e0a526")
    T.prop("CrateStack", 14.0, -73.2, 10, [0.9, 0.8, 0.9], "#a57c4f", seed=3, box=[2.8, 1.6, 1.3])
    T.prop("Barrel", 16.6, -73.0, 0, [0.6, 0.95, 0.6], "#3d6a8a")
    T.prop("Barrel", 17.3, -73.6, 0, [0.6, 0.95, 0.6], "#8a3d3d")
    T.prop("CrateStack", -9.0, -86.5, -15, [0.9, 0.8, 0.9], "#9a744a", seed=7, box=[2.8, 1.6, 1.3])
    T.prop("Bin", -12.0, -86.6, 0, [0.6, 1.05, 0.7], "#3b6e3f", "#2a2c30")
    T.prop("Bin", -12.8, -86.6, 0, [0.6, 1.05, 0.7], "#2e3b4e", "#2a2c30")
    spot("HidingSpots", "AlleyCrates", 14.0, -71.6, 180)
    spot("HidingSpots", "YardSkip", 8.5, -71.8, 180)
    spot("Wander", "Terraces", 0.0, -80.0)


# =========================================================================================
# The high street: shops with awnings, a café corner, flats and a service yard behind
# =========================================================================================
SHOPS = [("Pharmacy", "#2f9e5a", 10), ("Bakery", "#e8a321", 8), ("Grocer", "#3a8f3a", 9), ("Cafe", "#b9533d", 8),
         ("Books", "#2b7bb9", 8), ("Barber", "#8e44ad", 7), ("Hardware", "#d93a2f", 9)]

SHOP_WALLS = ["#f2efe6", BRICKS[0], "#e8d2b0", BRICKS[2], "#dfe7ea", "#f1d8c9", BRICKS[3]]

def high_street():
    x0, x1, z0, z1, _ = interior(3, 1)
    f = Frame("z1", x0, x1, z0, z1)
    a = 0.0
    for i, (name, awning, w) in enumerate(SHOPS):
        if name == "Cafe":
            # The café's terrace: parasols and planters in a little paved corner.
            cx, cz = f.at(a + 5.0, 5.5)
            T.paving(cx, cz, 10.0, 11.0, "#b8ad98", tile=1.0, edge=0.2, map_color="#efe6d2", name="CafeTerrace")
            for k, (dx, dz) in enumerate(((-2.5, -2.5), (2.5, -2.5), (-2.5, 2.5), (2.5, 2.5))):
                T.prop("Parasol", cx + dx, cz + dz, 0, [1.4, 2.4, 1.4], "#8a6a4a", pick(AWNINGS), seed=k, box=[1.0, 0.8, 1.0])
            T.prop("Planter", cx - 4.6, cz, 90, [3.0, 0.6, 0.8], "#9c958a", "#4f8f3a")
            clear(*f.at(a + 5.0, -1.0), 5.5)
            spot("Destinations", "Cafe", *f.at(a + 5.0, 1.0), yaw=f.yaw + 180)
            a += 10.0
        hx, hz = f.at(a + w / 2, 6.0)
        T.building(name, hx, hz, f.yaw, w, 12.0, 2 if i % 3 else 3, 3.2, "#d9c2a0", kind="Shop",
                   roof="Flat" if i % 2 else "Gabled", roofPitch=30, wallColor=SHOP_WALLS[i],
                   wallSurface="Brick" if SHOP_WALLS[i] in BRICKS else "Plaster", accentColor=awning, doorColor="#2e3b4e", doorOffset=round(w / 4, 2),
                   roofColor=pick(ROOFS), trimColor="#f4f1ea", windowSpacing=2.4, chimney=False, seed=i + 40)
        if name == "Pharmacy":
            spot("Destinations", "Pharmacy", *f.at(a + w / 2 + w / 4, -1.2), yaw=f.yaw + 180)
        if name == "Bakery":
            spot("Destinations", "Bakery", *f.at(a + w / 2 + w / 4, -1.2), yaw=f.yaw + 180)
        clear(*f.at(a + w / 2 + w / 4, -1.2), 1.8)
        a += w
    # Bus shelter on the pavement.
    T.prop("BusShelter", 104.0, -45.4, 180, [3.2, 2.4, 1.4], "#4a5560", "#2b7bb9", box=[3.2, 2.4, 0.3])
    clear(104.0, -45.4, 3.0)
    # Service yard behind the shops.
    T.paving(80.0, -71.0, 64.0, 12.0, "#64625d", surface="Asphalt", tile=4, height=0.02, map_color="#d8d2c4")
    T.prop("Skip", 60.0, -68.0, 0, [3.4, 1.5, 1.8], "#2f7d4f")
    T.prop("CrateStack", 66.0, -67.0, 20, [0.9, 0.8, 0.9], "#a57c4f", seed=5, box=[2.8, 1.6, 1.3])
    T.prop("CrateStack", 92.0, -67.5, -10, [1.0, 0.9, 1.0], "#9a744a", seed=9, box=[3.0, 1.8, 1.4])
    T.car(75.0, -72.0, 90, "Van", "#e8e8e3", y=G + 0.02)
    T.car(100.0, -72.5, -90, "Van", "#2f62a8", y=G + 0.02)
    spot("HidingSpots", "ShopYardCrates", 92.0, -69.6, 180)
    # Flats on the south side with a car park between them.
    for cx in (58.0, 102.0):
        T.building("Flats", cx, -102.0, 180, 20.0, 12.0, 4, 3.0, "#cfc6b8", kind="Apartment", roof="Flat",
                   wallColor=pick(WALLS), accentColor=pick(ACCENTS), doorColor="#2e3b4e", roofColor="#8a857c",
                   windowSpacing=3.2, windowWidth=1.4, seed=int(cx))
    T.paving(80.0, -100.0, 20.0, 24.0, "#5a5955", surface="Asphalt", tile=0, edge=0.3, marks="Parking",
             map_color="#cfcfcf", name="CarPark")
    for k in range(4):
        T.car(73.5 + 4.3 * (k % 2) - 0, -106.0 + 5.5 * (k // 2) + 0, 90 if k % 2 else -90, pick(["Hatch", "Sedan"]), pick(CARS), y=G + 0.03)
    clear(80.0, -114.0, 6.0)
    spot("Wander", "HighStreet", 80.0, -45.5)


# =========================================================================================
# The park: hedges, gravel paths, a pond, trees, benches, lamps and bushes to hide in
# =========================================================================================
def park():
    x0, x1, z0, z1, _ = interior(1, 2)
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    T.shape(cx, cz, x1 - x0, z1 - z0, "#8fc47a", 2)
    path = "#b09f7e"
    # Hedge border with an entrance in the middle of every side.
    T.fence_gaps(x0 + 0.6, z0 + 0.6, x1 - 0.6, z0 + 0.6, [(cx, 4.5)], kind="Hedge", h=1.2, color="#4c8a39")
    T.fence_gaps(x0 + 0.6, z1 - 0.6, x1 - 0.6, z1 - 0.6, [(cx, 4.5)], kind="Hedge", h=1.2, color="#4c8a39")
    T.fence_gaps(x0 + 0.6, z0 + 1.1, x0 + 0.6, z1 - 1.1, [(cz, 4.5)], kind="Hedge", h=1.2, color="#4c8a39")
    T.fence_gaps(x1 - 0.6, z0 + 1.1, x1 - 0.6, z1 - 1.1, [(cz, 4.5)], kind="Hedge", h=1.2, color="#4c8a39")
    for x, z in ((cx, z0 - 1), (cx, z1 + 1), (x0 - 1, cz), (x1 + 1, cz)):
        clear(x, z, 4.0)
    T.paving(cx, cz, 3.6, z1 - z0, path, surface="Soil", height=0.02, edge=0.12, edge_color="#b9ab8c", map_color="#e6d6b0", map_layer=3)
    T.paving(cx, cz + 0.0, x1 - x0, 3.6, path, surface="Soil", height=0.021, edge=0.12, edge_color="#b9ab8c", map_color="#e6d6b0", map_layer=3)
    T.paving(cx, cz, 14.0, 14.0, "#cdbb96", surface="Soil", height=0.025, round_=True, edge=0.4, edge_color="#a99a7a",
             map_color="#e6d6b0", map_layer=3, name="Circle")
    T.tree(cx, cz, "Broadleaf", 10.5, 4.0, 2, "#4a8a36", name="BigOak")
    for k in range(4):
        a = math.radians(45 + 90 * k)
        T.bench(cx + math.cos(a) * 5.8, cz + math.sin(a) * 5.8, math.degrees(math.atan2(-math.cos(a), -math.sin(a))))
    # Pond with picnic tables.
    px, pz = cx - 17.0, cz + 17.0
    T.prop("Pond", px, pz, 0, [10.0, 0.1, 7.0], "#4f93c4", "#5f9e45", seed=4, box=[21.0, 1.2, 15.0])
    T.shape(px, pz, 21.0, 15.0, "#6fb3e3", 4, round_=True)
    T.prop("PicnicTable", px + 4.0, pz - 10.5, 0, [1.8, 0.8, 1.8], "#8a6440", box=[1.8, 0.8, 1.8])
    T.prop("PicnicTable", px - 5.0, pz - 10.0, 20, [1.8, 0.8, 1.8], "#8a6440", box=[1.8, 0.8, 1.8])
    spot("Destinations", "Pond", px + 1.0, pz - 8.8, 0)
    # Trees in the four quarters, clear of the paths and the pond.
    for qx in (-1, 1):
        for qz in (-1, 1):
            placed = 0
            tries = 0
            while placed < 9 and tries < 200:
                tries += 1
                x = cx + qx * rng.uniform(5.0, 30.0)
                z = cz + qz * rng.uniform(5.0, 30.0)
                if abs(x - cx) < 4.0 or abs(z - cz) < 4.0 or math.hypot(x - cx, z - cz) < 10:
                    continue
                if ((x - px) / 13.0) ** 2 + ((z - pz) / 10.0) ** 2 < 1:
                    continue
                if not is_clear(x, z):
                    continue
                T.tree(x, z, pick(["Broadleaf", "Broadleaf", "Conifer", "Poplar"]), rng.uniform(6, 10), rng.uniform(2.2, 3.4),
                       rng.randrange(4), pick(LEAVES))
                T.shape(x, z, 4.0, 4.0, "#6fa95c", 3, round_=True)
                clear(x, z, 4.0)
                placed += 1
    # Benches and lamps along the paths.
    for t in (-22.0, -12.0, 12.0, 22.0):
        T.bench(cx + 2.6, cz + t, -90)
        T.bench(cx + t, cz - 2.6, 0)
        T.lamp(cx - 2.3, cz + t + 3, 90, "Park")
        T.lamp(cx + t + 3, cz + 2.3, 180, "Park")
    # Bushes: a thicket to hide in by the south-east entrance.
    for k, (dx, dz) in enumerate(((0, 0), (2.2, 0.8), (-1.8, 1.2), (0.6, 2.4), (3.4, 2.6))):
        T.bush(cx + 14.0 + dx, cz - 16.0 + dz, rng.uniform(1.2, 1.6), rng.uniform(1.2, 1.6), k)
    spot("HidingSpots", "ParkBushes", cx + 15.0, cz - 15.0)
    for k in range(5):
        T.bush(x0 + 3.0 + k * 2.5, z1 - 3.0, 1.1, 1.2, k + 2)
    T.prop("FlowerBed", cx + 9.0, cz + 9.0, 0, [4.0, 0.3, 2.0], accent="#4f8f3a", seed=11, solid_=False)
    T.prop("FlowerBed", cx - 9.0, cz - 9.0, 0, [4.0, 0.3, 2.0], accent="#4f8f3a", seed=12, solid_=False)
    spot("Destinations", "Park", cx, cz - 8.5)
    spot("Wander", "Park", cx, cz - 6.0)
    route("Park", [(cx - 1.0, cz - 20.0), (cx - 1.0, cz + 20.0), (cx + 20.0, cz + 1.0), (cx - 20.0, cz + 1.0)])


# =========================================================================================
# The market square: slabs, the fountain, rows of stalls, crates, planted trees
# =========================================================================================
def market():
    x0, x1, z0, z1, _ = interior(2, 2)
    T.paving(0, 0, x1 - x0, z1 - z0, "#b3a895", tile=2.0, edge=0.5, edge_color="#b2a895", map_color="#f1eadb",
             name="Square")
    T.prop("Fountain", 0, 0, 0, [3.6, 2.4, 3.6], "#c9c1b2", "#5aa0cf", box=[7.2, 1.0, 7.2])
    T.shape(0, 0, 7.2, 7.2, "#6fb3e3", 4, round_=True)
    T.paving(0, 0, 12.0, 12.0, "#a89c86", tile=1.0, round_=True, edge=0.4, height=0.035, name="FountainRing")
    k = 0
    for row, (zr, yaw) in enumerate(((11.5, 180), (-11.5, 0))):
        for x in (-13.5, -4.5, 4.5, 13.5):
            T.stall(x, zr, yaw, 3.2, 2.2, AWNINGS[k % len(AWNINGS)], seed=k + 1)
            k += 1
    # An outer row of stalls on either side, leaving the aisle to the fountain open.
    for zr, yaw in ((21.5, 180), (-21.5, 0)):
        for x in (-16.5, -10.5, -4.5, 4.5, 10.5, 16.5):
            T.stall(x, zr, yaw, 3.0, 2.0, AWNINGS[k % len(AWNINGS)], seed=k + 1)
            k += 1
    for xr, yaw in ((11.5, -90), (-11.5, 90)):
        for z in (-3.0, 3.0):
            T.stall(xr, z, yaw, 3.2, 2.2, AWNINGS[k % len(AWNINGS)], seed=k + 1)
            k += 1
    # Crates behind the stalls: a place to crouch out of sight.
    T.prop("CrateStack", 9.5, 15.4, 0, [0.9, 0.8, 0.9], "#a57c4f", seed=2, box=[2.8, 1.6, 1.3])
    T.prop("CrateStack", -9.0, -15.5, 180, [0.9, 0.8, 0.9], "#9a744a", seed=6, box=[2.8, 1.6, 1.3])
    T.prop("Crate", -17.5, 15.2, 12, [0.9, 0.8, 0.9], "#a57c4f")
    T.prop("Barrel", 17.6, -15.0, 0, [0.6, 0.95, 0.6], "#3d6a8a")
    spot("HidingSpots", "MarketCrates", 9.5, 17.2, 180)
    for sx in (-1, 1):
        for sz in (-1, 1):
            T.prop("Planter", sx * 25.0, sz * 25.0, 0, [2.4, 0.6, 2.4], "#a59d90", "#4f8f3a", box=[2.4, 0.6, 2.4])
            T.tree(sx * 25.0, sz * 25.0, "Broadleaf", 8.0, 3.0, 1 + (sx + sz) % 4, pick(LEAVES), y=G + 0.6, solid_=False)
            T.lamp(sx * 20.0, sz * 29.5, 0 if sz > 0 else 180, "Park")
            T.lamp(sx * 29.5, sz * 20.0, 90 if sx > 0 else -90, "Park")
            T.bench(sx * 20.0, sz * 6.0, -90 if sx > 0 else 90)
    T.building("Kiosk", 26.0, -5.0, -90, 4.0, 4.0, 1, 2.8, "#d9c2a0", kind="Shop", roof="Flat", wallColor="#f2efe6",
               accentColor="#2b7bb9", doorColor="#2e3b4e", chimney=False, seed=77)
    spot("Destinations", "Market", 0.0, -8.0, 0)
    spot("Wander", "Market", 0.0, 7.0)
    route("Market", [(-7.5, -7.5), (7.5, -7.5), (7.5, 7.5), (-7.5, 7.5)])


# =========================================================================================
# The office: a glass tower with its forecourt, car park and loading dock
# =========================================================================================
def office():
    x0, x1, z0, z1, _ = interior(2, 3)
    T.building("Office", 0.0, 80.0, 180, 28.0, 20.0, 8, 3.6, "#b8c4cc", kind="Office", roof="Flat",
               wallColor="#cdd3d6", trimColor="#e8ecee", doorColor="#5a6670", roofColor="#8f969b", seed=5)
    T.paving(-2.0, 58.0, 34.0, 22.0, "#aaa59c", tile=2.0, edge=0.3, map_color="#ece8df", name="Forecourt")
    for x in (-12.0, -4.0, 4.0, 12.0):
        if abs(x) > 3:
            T.prop("Planter", x, 63.0, 0, [2.4, 0.55, 1.0], "#8f969b", "#4f8f3a", box=[2.4, 0.55, 1.0])
    for x in (-9.0, 9.0):
        T.bench(x, 55.0, 0)
    # The company's name stone by the entrance path.
    T.prop("Planter", -7.0, 48.6, 0, [3.2, 0.9, 0.6], "#3c4a58", "#4f8f3a", box=[3.2, 0.9, 0.6])
    spot("Destinations", "Office", 0.0, 66.0, 0)
    clear(0.0, 45.5, 6.0)
    # Security booth at the car park gate.
    T.building("Booth", 19.0, 50.5, 180, 2.6, 2.4, 1, 2.6, "#c9d2d8", kind="Shop", roof="Flat", wallColor="#e8ecee",
               accentColor="#2e3b4e", chimney=False, seed=8)
    # Car park east of the tower behind a low wall (low enough to jump).
    T.paving(27.0, 80.0, 12.0, 60.0, "#5a5955", surface="Asphalt", edge=0.3, marks="Parking", map_color="#cfcfcf",
             name="CarPark")
    T.fence_gaps(20.6, 50.0, 20.6, 110.0, [(60.0, 5.0)], kind="LowWall", h=0.7, color="#aaa49a")
    for k in range(9):
        if rng.random() < 0.75:
            T.car(30.0, 56.0 + k * 5.2, -90, pick(["Hatch", "Sedan", "Sedan"]), pick(CARS), y=G + 0.03)
    clear(36.0, 52.0, 4.0)
    # Staff garden on the west side.
    for k in range(5):
        T.tree(-27.0 + rng.uniform(-2, 2), 60.0 + k * 11.0, pick(["Broadleaf", "Poplar"]), rng.uniform(6.5, 9),
               rng.uniform(2.2, 3.0), k % 4, pick(LEAVES))
    T.bench(-22.0, 72.0, 90)
    T.bench(-22.0, 88.0, 90)
    # Loading dock behind the tower: pallets, crates, a skip and a van.
    T.paving(0.0, 103.0, 40.0, 18.0, "#64625d", surface="Asphalt", tile=4, edge=0.3, map_color="#d8d2c4", name="Dock")
    T.prop("CrateStack", -10.0, 96.0, 0, [1.0, 0.9, 1.0], "#a57c4f", seed=4, box=[3.0, 1.8, 1.4])
    T.prop("CrateStack", 6.0, 96.2, 8, [1.0, 0.9, 1.0], "#9a744a", seed=8, box=[3.0, 1.8, 1.4])
    T.prop("Skip", -4.0, 108.0, 0, [3.4, 1.5, 1.8], "#e0a526")
    T.car(12.0, 104.0, 0, "Van", "#e8e8e3", y=G + 0.02)
    spot("HidingSpots", "OfficeDock", -10.0, 94.2, 0)
    spot("Wander", "Office", -6.0, 56.0)
    route("Office", [(-18.0, 66.0), (17.5, 66.0), (17.5, 94.0), (-18.0, 94.0)])


# =========================================================================================
# The school: a three-storey brick school, its yard with a court, pitch and playground
# =========================================================================================
def school():
    x0, x1, z0, z1, _ = interior(3, 2)
    T.building("School", 103.0, 0.0, -90, 48.0, 15.0, 3, 3.6, "#c98a6a", kind="School", roof="Hipped", roofPitch=28,
               wallSurface="Brick", wallColor="#b8654a", roofColor="#5d6268", trimColor="#f4efe4", doorColor="#2f62a8",
               windowWidth=2.0, windowHeight=1.8, windowSpacing=3.2, seed=3)
    T.paving(73.0, -13.0, 30.0, 17.0, "#8e8f94", surface="Asphalt", tile=0, edge=0.3, marks="Court",
             markingColor="#f4e04d", map_color="#d9c9a8", name="Court")
    T.prop("Hoop", 59.5, -13.0, -90, [1, 2.9, 1], "#2e3b4e", "#d93a2f", box=[0.3, 3.0, 0.3])
    T.prop("Hoop", 86.5, -13.0, 90, [1, 2.9, 1], "#2e3b4e", "#d93a2f", box=[0.3, 3.0, 0.3])
    T.prop("Goal", 58.5, 14.0, 90, [3.0, 2.0, 1.2], box=[1.2, 2.0, 3.0])
    T.prop("Goal", 87.5, 14.0, -90, [3.0, 2.0, 1.2], box=[1.2, 2.0, 3.0])
    T.shape(73.0, 14.0, 30.0, 16.0, "#8cc276", 3)
    T.paving(73.0, 14.0, 28.0, 0.12, "#f4f4ef", surface="Marking", height=0.02, name="HalfwayLine")
    T.prop("Swings", 54.0, 27.0, 0, [3.4, 2.4, 1.5], "#2b7bb9", "#d93a2f", box=[3.6, 2.4, 1.8])
    T.prop("Slide", 62.0, 26.0, 90, [1, 1.6, 2.6], "#8a8f96", "#e8a321", box=[1.0, 2.4, 3.8])
    for z in (-27.0, 27.0):
        T.bench(80.0, z, 180 if z > 0 else 0)
    for k, z in enumerate((-28.0, -20.0, 20.0, 28.0)):
        T.tree(49.5, z, "Broadleaf", 7.5, 2.6, k, pick(LEAVES))
    # Railings round the school grounds, open at the gate.
    T.fence_gaps(47.4, z0 + 0.4, 47.4, z1 - 0.4, [(0.0, 5.0)], kind="Railing", h=1.6, color="#2e4a3e", cap="#2e4a3e")
    T.fence(47.6, z0 + 0.4, x1 - 0.4, z0 + 0.4, "Railing", 1.6, "#2e4a3e", "#2e4a3e")
    T.fence(47.6, z1 - 0.4, x1 - 0.4, z1 - 0.4, "Railing", 1.6, "#2e4a3e", "#2e4a3e")
    T.fence(x1 - 0.4, z0 + 0.4, x1 - 0.4, z1 - 0.4, "Railing", 1.6, "#2e4a3e", "#2e4a3e")
    T.paving(71.0, 0.0, 48.0, 4.0, "#ada595", tile=1.0, edge=0.15, map_color="#efe6d2", name="SchoolPath")
    clear(45.5, 0.0, 4.0)
    T.building("BikeShed", 108.0, 29.0, 180, 6.0, 3.0, 1, 2.4, "#b8b2a6", kind="Garage", roof="Flat",
               wallColor="#8f969b", roofColor="#6b6f78", doorColor="#5b7a99", chimney=False)
    T.prop("CrateStack", 101.0, 29.2, 0, [0.9, 0.8, 0.9], "#a57c4f", seed=12, box=[2.8, 1.6, 1.3])
    spot("HidingSpots", "SchoolShed", 101.0, 27.4, 180)
    spot("Destinations", "SchoolGate", 45.6, 0.0, 90)
    spot("Wander", "School", 73.0, 0.0)


# =========================================================================================
# Flats round a courtyard (north-east)
# =========================================================================================
def flats():
    x0, x1, z0, z1, _ = interior(3, 3)
    T.building("Flats", 80.0, 54.0, 180, 40.0, 12.0, 5, 3.0, "#cfc6b8", kind="Apartment", roof="Flat",
               wallColor="#e6dcc4", accentColor="#2f62a8", doorColor="#2e3b4e", roofColor="#8a857c", windowSpacing=3.2,
               windowWidth=1.4, seed=21)
    T.building("Flats", 107.0, 88.0, 90, 36.0, 12.0, 4, 3.0, "#cfc6b8", kind="Apartment", roof="Flat",
               wallColor="#dfe7ea", accentColor="#8e2f33", doorColor="#2e3b4e", roofColor="#8a857c", windowSpacing=3.2,
               windowWidth=1.4, seed=22)
    T.building("Flats", 70.0, 107.0, 0, 34.0, 12.0, 5, 3.0, "#cfc6b8", kind="Apartment", roof="Flat",
               wallColor="#f1d8c9", accentColor="#3a7d4f", doorColor="#2e3b4e", roofColor="#8a857c", windowSpacing=3.2,
               windowWidth=1.4, seed=23)
    T.paving(68.0, 80.0, 26.0, 20.0, "#5a5955", surface="Asphalt", edge=0.3, marks="Parking", map_color="#cfcfcf",
             name="CarPark")
    for k in range(6):
        if rng.random() < 0.8:
            T.car(59.5 + (k % 3) * 2.6 + (k // 3) * 0, 74.0 + (k // 3) * 12.0, 0 if k < 3 else 180,
                  pick(["Hatch", "Sedan"]), pick(CARS), y=G + 0.03)
    for k in range(4):
        T.tree(88.0 + (k % 2) * 6.0, 72.0 + (k // 2) * 14.0, "Broadleaf", 7.0, 2.6, k, pick(LEAVES))
    T.bench(91.0, 79.0, 90)
    T.prop("Skip", 96.0, 66.0, 90, [3.4, 1.5, 1.8], "#2f7d4f")
    T.prop("Bin", 99.0, 64.0, 0, [0.6, 1.05, 0.7], "#2e3b4e", "#2a2c30")
    T.prop("Bin", 99.8, 64.0, 0, [0.6, 1.05, 0.7], "#3b6e3f", "#2a2c30")
    spot("HidingSpots", "FlatsSkip", 96.0, 68.4, 0)
    spot("Wander", "Flats", 84.0, 79.0)


# =========================================================================================
# The edge of town: houses with long gardens, allotments, a workshop, a playing field
# =========================================================================================
def edge_houses():
    for iz in (1, 2, 3):
        houses_block(0, iz, ["x1"], 10 + iz, back=31.5)
        houses_block(4, iz, ["x0"], 20 + iz, back=31.5)
    for ix in (1, 2, 3):
        houses_block(ix, 0, ["z1"], 30 + ix, back=31.5)
        houses_block(ix, 4, ["z0"], 40 + ix, back=31.5)

def corners():
    # Allotments (south-west).
    x0, x1, z0, z1, _ = interior(0, 0)
    for i in range(3):
        for j in range(3):
            T.prop("FlowerBed", x0 + 6 + i * 9.5, z0 + 6 + j * 9.5, 0, [6.0, 0.3, 4.0], accent="#5f9e45", seed=60 + i * 3 + j,
                   solid_=False)
    T.building("Shed", x0 + 27.0, z0 + 27.0, 0, 3.0, 2.4, 1, 2.3, "#c8b89a", kind="Garage", roof="Gabled", wallSurface="Wood",
               wallColor="#7b6a4f", roofColor="#5d6268", chimney=False, roofPitch=25)
    # Workshop yard (south-east).
    x0, x1, z0, z1, _ = interior(4, 0)
    T.building("Workshop", x0 + 14.0, z0 + 14.0, -90, 14.0, 10.0, 1, 4.5, "#b8b2a6", kind="Garage", roof="Gabled",
               wallColor="#9aa6a8", roofColor="#5d6268", doorColor="#c23b30", chimney=False, roofPitch=20)
    T.prop("CrateStack", x0 + 6.0, z0 + 28.0, 0, [1.0, 0.9, 1.0], "#a57c4f", seed=14, box=[3.0, 1.8, 1.4])
    T.car(x0 + 6.0, z0 + 18.0, 0, "Van", "#e0a526", y=G)
    # Orchard (north-west) and playing field (north-east).
    x0, x1, z0, z1, _ = interior(0, 4)
    for i in range(3):
        for j in range(3):
            T.tree(x0 + 6 + i * 10, z0 + 6 + j * 10, "Broadleaf", 5.0, 2.0, (i + j) % 4, "#6aa244")
    x0, x1, z0, z1, _ = interior(4, 4)
    T.prop("Goal", x0 + 3.0, (z0 + z1) / 2, 90, [3.0, 2.0, 1.2], box=[1.2, 2.0, 3.0])
    T.prop("Goal", x1 - 3.0, (z0 + z1) / 2, -90, [3.0, 2.0, 1.2], box=[1.2, 2.0, 3.0])


def boundary():
    """A tall hedge round the town, closed across the streets, and woods beyond."""
    gaps = [(s, RW + 2 * PW) for s in STREETS]
    for z in (-E + 0.6, E - 0.6):
        T.fence_gaps(-E, z, E, z, gaps, kind="Hedge", h=1.9, color="#3f7a3a")
    for x in (-E + 0.6, E - 0.6):
        T.fence_gaps(x, -E + 1.1, x, E - 1.1, gaps, kind="Hedge", h=1.9, color="#3f7a3a")
    for s in STREETS:
        for end in (-1, 1):
            for along_x in (True, False):
                # Road closed: bollards across the carriageway and an invisible barrier.
                for k in range(5):
                    o = -RW / 2 + 0.8 + k * (RW - 1.6) / 4
                    x, z = (s + o, end * (E - 0.5)) if along_x else (end * (E - 0.5), s + o)
                    T.prop("Bollard", x, z, 0, [0.2, 0.95, 0.2], "#d93a2f", y=0.0, box=[0.25, 1.0, 0.25])
                x, z = (s, end * (E - 0.2)) if along_x else (end * (E - 0.2), s)
                size = [RW + 2 * PW, 3.0, 0.4] if along_x else [0.4, 3.0, RW + 2 * PW]
                T.add(piece("Barrier", layer=OBSTACLES, comps=solid(size, [0, 1.5, 0])), x, 0.0, z)
    # Woods outside.
    for ring in (168.0, 181.0):
        t = -E - 20
        while t < E + 20:
            for side in range(4):
                x, z = [(t, -ring), (t, ring), (-ring, t), (ring, t)][side]
                if any(abs((x if side < 2 else z) - s) < RW for s in STREETS):
                    continue
                x += rng.uniform(-3, 3)
                z += rng.uniform(-3, 3)
                T.tree(x, z, pick(["Conifer", "Conifer", "Broadleaf"]), rng.uniform(8, 13), rng.uniform(2.8, 3.8),
                       rng.randrange(4), pick(LEAVES), y=0.0, solid_=False)
            t += rng.uniform(12.0, 15.0)


def view(name, eye, target, figure=None, figure_yaw=0.0):
    """A camera spot at eye looking at target, and where a figure stands in that view."""
    dx, dy, dz = target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    SPOTS["Views"].append(piece(name, eye, [pitch, yaw, 0]))
    if figure:
        SPOTS["Views"].append(piece(name + "Figure", [figure[0], G, figure[1]], [0, figure_yaw, 0]))


def places():
    """Spawn points and the environment views, placed once the lots are known."""
    f, door_a, front, hx, hz = LOTS["Home"]
    gx, gz = f.at(door_a, -0.8)
    spot("Spawns", "Player", gx, gz, f.yaw)
    spot("Spawns", "Market", 0.0, -26.0, 0)
    spot("Spawns", "Office", 0.0, 44.6, 0)
    spot("Spawns", "Park", -80.0, -34.6, 0)
    spot("Spawns", "School", 45.6, -6.0, 90)
    view("Home", (gx + 9.0, 3.6, gz + 9.5), (hx, 2.8, hz), (gx + 0.6, gz - 1.2), f.yaw + 200)
    view("Town", (60.0, 3.2, -33.5), (84.0, 3.4, -52.0), (70.0, -45.4), 150)
    view("School", (33.6, 4.2, -20.5), (84.0, 5.0, -1.0), (45.4, -4.0), 115)
    view("Office", (9.0, 2.4, 30.5), (0.0, 11.0, 76.0), (4.5, 45.6), 200)
    view("Market", (-13.0, 6.5, -31.5), (2.0, 1.0, 2.0), (-6.0, -19.5), 30)
    view("Mission1", (-20.0, 7.0, -36.0), (0.0, 1.0, -8.0), (-8.0, -27.0), 30)
    view("Mission2", (14.0, 6.0, 36.0), (0.0, 6.0, 72.0), (6.0, 43.0), 200)
    view("Mission3", (-66.0, 6.0, -44.0), (-80.0, 1.0, -16.0), (-77.0, -34.0), 20)


def build():
    # Places first: they keep their entrances clear of street trees and cars.
    terraces()
    high_street()
    park()
    market()
    office()
    school()
    flats()
    # Family home block (south-west) and the detached houses to the north-west.
    houses_block(1, 1, ["z1", "z0"], 1, family_lot=("z1", 2))
    houses_block(1, 3, ["z1", "z0"], 2, grandma_lot=("z0", 1))
    edge_houses()
    corners()
    boundary()
    places()
    pavement_furniture()
    street_signs()
    parked_cars()


# The street grid is drawn in patches: one per culling cell on a 40 m grid whose lines run
# along the street centres, so each block merges, culls and lightens its own stretch of road
# (the groups stand at the middle of their patches); beyond the cells, four strips of the
# roads running out of town, only ever seen from afar.
PATCH = 40.0
REACH = 200.0

def street_patches():
    for ix in range(len(CELLS)):
        for iz in range(len(CELLS)):
            x0, z0 = -REACH + PATCH * ix, -REACH + PATCH * iz
            x1, z1 = x0 + PATCH, z0 + PATCH
            inside = x0 >= -E and x1 <= E and z0 >= -E and z1 <= E
            crossed = any(x0 < s + RW / 2 and s - RW / 2 < x1 for s in STREETS) and (z0 >= E or z1 <= -E) or \
                any(z0 < s + RW / 2 and s - RW / 2 < z1 for s in STREETS) and (x0 >= E or x1 <= -E)
            if not inside and not crossed:
                continue
            patch = piece("Streets", layer=0, comps=[comp("TownPatch", {
                "source": "./Streets", "min": [x0, z0], "max": [x1, z1]})])
            T.add_to_cell(patch, (ix, iz), 0.0, 0.0, 0.0)

def road_strips():
    L = 420.0
    rects = [(-L, REACH, L, L), (-L, -L, L, -REACH), (REACH, -REACH, L, REACH), (-L, -REACH, -REACH, REACH)]
    return [piece("RoadsOut", layer=0, comps=[comp("TownPatch", {
        "source": "./Streets", "min": [x0, z0], "max": [x1, z1], "light": True})]) for x0, z0, x1, z1 in rects]


def land_patches():
    """The land round the town in pieces a view can leave out (none under the town itself)."""
    cuts = [-700.0, -300.0, -E, 0.0, E, 300.0, 700.0]
    out = []
    for i in range(len(cuts) - 1):
        for j in range(len(cuts) - 1):
            x0, x1, z0, z1 = cuts[i], cuts[i + 1], cuts[j], cuts[j + 1]
            if x0 >= -E and x1 <= E and z0 >= -E and z1 <= E:
                continue
            out.append(piece("Land", layer=0, comps=[comp("TownPatch", {"source": "./Ground", "min": [x0, z0], "max": [x1, z1]})]))
    return out


def write():
    build()
    street_patches()
    streets = piece("Streets", layer=0, comps=[comp("TownStreets", {
        "streetsX": STREETS, "streetsZ": STREETS, "extent": E, "roadLength": 420, "roadWidth": RW,
        "pavementWidth": PW, "kerbHeight": 0.12, "drawn": False})], children=road_strips())
    ground = piece("Ground", layer=0, children=land_patches(), comps=[comp("TownGround", {"extent": 700, "hole": E, "drawn": False})] + [
        comp("BoxCollider", {"center": [0, -0.5, 0], "size": [1400, 1, 1400]}),
        comp("NavMeshSource", {"shape": "Plane", "size": [2 * E, 0, 2 * E]})])
    names = {}
    blocks = piece("Blocks", comps=[comp("Optimizer", {"OptimizerRadius": 150, "Timer": 1})],
                 children=T.group_objects(lambda ix, iz: "Block %d-%d" % (ix, iz),
                                          lambda ix, iz: (-REACH + PATCH * (ix + 0.5), -REACH + PATCH * (iz + 0.5))))
    # The map: grass, blocks, then what stands on them, roads on top.
    shapes = [{"center": [0, 0], "size": [1400, 1400], "color": "#a3cf8c", "layer": 0}]
    for (a, b) in SPANS:
        for (c, d) in SPANS:
            shapes.append({"center": r3([(a + b) / 2, (c + d) / 2]), "size": r3([b - a, d - c]), "color": "#e7e1d3",
                           "layer": 1})
    for s in STREETS:
        shapes.append({"center": [s, 0], "size": [RW, 840], "color": "#fbfaf6", "layer": 6})
        shapes.append({"center": [0, s], "size": [840, RW], "color": "#fbfaf6", "layer": 6})
    shapes += T.map
    mapplane = piece("MapPlane", [0, -40, 0], children=[
        piece("Map", layer=MAP_LAYER, comps=[comp("TownMap", {"shapes": shapes, "step": 0.02})])])
    spots = []
    for g in ("Spawns", "Wander", "HidingSpots", "Destinations", "Views"):
        spots.append(piece(g, children=SPOTS[g] or None))
    spots.insert(1, piece("GuardRoutes", children=[piece(n, children=w) for n, w in SPOTS["GuardRoutes"].items()] or None))
    root = piece("Town", comps=[
        comp("NavMeshSurface", {"agentRadius": 0.4, "agentHeight": 1.8, "agentMaxClimb": 0.4, "agentMaxSlope": 40,
                                "cellSize": 0.25, "cellHeight": 0.1, "tileSize": 128}),
        # A clear day with a light haze that hides where the culled blocks end.
        comp("RenderEnvironment", {"skyColor": "#5c9be6", "horizonColor": "#cfe0f2", "ambientSkyColor": "#8c9aae",
                                   "ambientGroundColor": "#5e574c", "clouds": 0.4, "fog": True, "fogColor": "#cfe0f2",
                                   "fogStart": 35, "fogEnd": 120, "shadowDistance": 35})],
               children=[ground, streets, blocks, mapplane] + spots)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    write_template(OUT, root, "The open-world town, written by tools/scenegen/town/gen.py; edit the generator, not this file.")
    total = sum(len(v) for v in T.groups.values())
    print("Town: %d scenery objects in %d groups, %d map shapes" % (total, len(T.groups), len(shapes)))
    for k in sorted(T.counts):
        print("  %-14s %d" % (k, T.counts[k]))


if __name__ == "__main__":
    write()
