#!/usr/bin/env python3
# "TownPractice": the practice ground where everything of the open world can be tried by hand
# and where the scenario tests play: the town, the player's start, two guards on waypoint
# routes and one wandering, a townsperson, a wall to shoot arrows into, a low wall to jump on,
# a hiding place, and a course of marked destinations with the objective marker and a map
# marker. It adds "GamePlay" itself, as a mission level does. Also writes the small training
# ground template ("Mission/TrainingGround") the scene stands on until the town joins it.
#   python3 tools/scenegen/mission/practice.py
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hud import obj, comp, ASSETS, write_json, MAP_LAYER
import people

SCENE = "TownPractice"
GROUND_TEMPLATE = "Mission/TrainingGround"
OBST = people.OBSTACLES

def shape(name, kind, color, pos, scale, rot=(0, 0, 0), layer=None, collider=None, nav=None, extra=()):
    comps = [comp("PrimitiveShape", {"shape": kind, "color": color})]
    if collider == "box": comps.append(comp("BoxCollider"))
    if collider == "trigger": comps.append(comp("BoxCollider", {"isTrigger": True}))
    if nav == "ground": comps.append(comp("NavMeshSource", {"shape": "Box", "size": [1, 1, 1]}))
    if nav == "block": comps.append(comp("NavMeshSource", {"shape": "Box", "size": [1, 1, 1], "walkable": False}))
    o = obj(name, comps + list(extra), position=list(pos), scale=list(scale), rotation=list(rot))
    if layer is not None: o["layer"] = layer
    return o

def flat(name, color, x, z, w, d, y=0.02):
    return shape(name, "Quad", color, (x, y, z), (w, d, 1), (90, 0, 0), layer=MAP_LAYER)

# ---------------- the training ground ----------------
HOUSES = [  # centre x, z, size x, z, height, wall, roof
    (-30, 28, 12, 9, 7, "#e8c39e", "#a4493d"), (-12, 52, 10, 8, 9, "#c9d6e3", "#5b6b82"),
    (14, 52, 12, 9, 6, "#f1d27b", "#a4493d"), (34, 30, 10, 12, 8, "#b7d3a8", "#6f5a48"),
    (36, -18, 12, 9, 7, "#d9a5a0", "#a4493d"), (-36, -20, 10, 10, 10, "#cfc2e8", "#5b6b82"),
    (0, -34, 14, 8, 6, "#e8c39e", "#6f5a48"),
]
TREES = [(-8, 34), (10, 34), (-22, 8), (24, 6), (-44, 40), (46, 4), (20, -30), (-20, -32), (44, 44), (-46, -2)]

def house(i, x, z, w, d, h, wall, roof):
    return obj("House%d" % i, [], [
        shape("Walls", "Cube", wall, (0, h / 2, 0), (w, h, d), layer=OBST, collider="box", nav="block"),
        shape("Roof", "Cube", roof, (0, h + 0.35, 0), (w + 0.8, 0.7, d + 0.8), layer=OBST),
        shape("Ridge", "Cube", roof, (0, h + 1.1, 0), (w * 0.6, 0.8, d * 0.55), layer=OBST),
        shape("Door", "Cube", "#6a4a2e", (0, 1.1, -d / 2 - 0.02), (1.3, 2.2, 0.06)),
        shape("WindowL", "Cube", "#9fd3ee", (-w / 4, h * 0.55, -d / 2 - 0.02), (1.4, 1.2, 0.06)),
        shape("WindowR", "Cube", "#9fd3ee", (w / 4, h * 0.55, -d / 2 - 0.02), (1.4, 1.2, 0.06)),
    ], position=[x, 0, z])

def tree(i, x, z):
    return obj("Tree%d" % i, [], [
        shape("Trunk", "Cylinder", "#7a5232", (0, 1.3, 0), (0.45, 1.3, 0.45), layer=OBST, collider="box", nav="block"),
        shape("Crown", "Sphere", "#3f8f3a", (0, 3.6, 0), (3.4, 3.2, 3.4)),
        shape("Top", "Sphere", "#4fa348", (0.3, 4.8, -0.2), (2.2, 2.0, 2.2)),
    ], position=[x, 0, z])

def ground_template():
    kids = [
        obj("Sun", [comp("Light", {"type": "Directional", "intensity": 1.15, "color": "#fff4e0"})], rotation=[48, -35, 0]),
        shape("Lawn", "Cube", "#79b35b", (0, -0.5, 0), (140, 1, 140), collider="box", nav="ground"),
        shape("RoadNS", "Cube", "#5b5f66", (0, 0.005, 0), (8, 0.01, 140)),
        shape("RoadEW", "Cube", "#5b5f66", (0, 0.006, 12), (140, 0.01, 7)),
        shape("Square", "Cylinder", "#d6cdb8", (0, 0.008, 12), (14, 0.005, 14)),
    ]
    for i, h in enumerate(HOUSES): kids.append(house(i, *h))
    for i, (x, z) in enumerate(TREES): kids.append(tree(i, x, z))
    # the flat map the map cameras draw
    flat_kids = [flat("Ground", "#6fae57", 0, 0, 140, 140, 0.0), flat("RoadNS", "#e9e4d8", 0, 0, 8, 140),
                 flat("RoadEW", "#e9e4d8", 0, 12, 140, 7)]
    for i, (x, z, w, d, *_rest) in enumerate(HOUSES): flat_kids.append(flat("House%d" % i, "#c6b8a4", x, z, w, d, 0.04))
    for i, (x, z) in enumerate(TREES): flat_kids.append(flat("Tree%d" % i, "#3f8f3a", x, z, 3, 3, 0.06))
    kids.append(obj("TownMap", [], flat_kids))
    return obj("TrainingGround", [comp("NavMeshSurface", {"agentRadius": 0.35, "agentHeight": 1.9, "cellSize": 0.25,
                                                           "buildOnStart": True})], kids)

# ---------------- the practice scene ----------------
START = (0, 0.02, -8)
ROUTE_A = [(14, 0, -4), (22, 0, -4), (22, 0, 8), (14, 0, 8)]
ROUTE_B = [(-14, 0, 30), (-24, 0, 30)]
WANDER = (0, 0, 40)
COURSE = [(0, 0, 24), (-28, 0, 4), (28, 0, 44), (0, 0, -24)]

def local(p, origin, yaw, k):
    import math
    dx, dz = p[0] - origin[0], p[2] - origin[2]
    a = math.radians(-yaw)  # undo the guard's turn
    return [round((dx * math.cos(a) + dz * math.sin(a)) * k, 4), 0, round((-dx * math.sin(a) + dz * math.cos(a)) * k, 4)]

def guard(name, kind, pos, yaw, route=None, wander=None):
    o = {"template": "Characters/Guard_" + kind, "name": name, "position": list(pos), "rotation": [0, yaw, 0]}
    k = 1.0  # the figure's own height scale leaves the guard's object unscaled
    if route:
        o["children"] = [obj("Route", [comp("WayPointGenerator", {
            "type": "FollowWaypoints", "waypoints": ["./Route/P%d" % i for i in range(len(route))]})],
            [obj("P%d" % i, position=local(p, pos, yaw, k)) for i, p in enumerate(route)])]
    if wander:
        o["overrides"] = {"Enemy": {"PatrollingOrigin": "/Practice/WanderCentre", "patrollingRadius": 7}}
    return o

def scene():
    practice = obj("Practice", [], [
        obj("PlayerStart", position=list(START), rotation=[0, 0, 0]),
        obj("WanderCentre", position=list(WANDER)),
        obj("SquareCentre", position=[0, 0, 12]),
        obj("Course", [], [obj("Stop%d" % i, position=list(p)) for i, p in enumerate(COURSE)]),
        # a low garden wall to jump onto (0.6 m high)
        shape("LowWall", "Cube", "#b9a27e", (-7, 0.3, -8), (1.4, 0.6, 5), layer=OBST, collider="box", nav="block"),
        # the archery wall with its target
        obj("ArcheryWall", [], [
            shape("Boards", "Cube", "#a0764a", (0, 1.6, 0), (6, 3.2, 0.4), layer=OBST, collider="box", nav="block"),
            shape("Ring0", "Cylinder", "#f5f0e6", (0, 1.7, -0.21), (1.8, 0.01, 1.8), (90, 0, 0)),
            shape("Ring1", "Cylinder", "#e0533d", (0, 1.7, -0.22), (1.3, 0.01, 1.3), (90, 0, 0)),
            shape("Ring2", "Cylinder", "#f5f0e6", (0, 1.7, -0.23), (0.8, 0.01, 0.8), (90, 0, 0)),
            shape("Bull", "Cylinder", "#ffd23f", (0, 1.7, -0.24), (0.35, 0.01, 0.35), (90, 0, 0)),
        ], position=[-22, 0, -12], rotation=[0, 180, 0]),
        # a hedge with a hollow to hide in
        obj("HidingPlace", [comp("BoxCollider", {"isTrigger": True, "center": [0, 1, 0], "size": [2.2, 2, 2.2]}),
                            comp("HidingSpot")], [
            shape("HedgeBack", "Cube", "#2f7a37", (0, 1.05, 1.3), (3.4, 2.1, 0.6), layer=OBST, collider="box", nav="block"),
            shape("HedgeLeft", "Cube", "#34833c", (-1.5, 1.05, 0), (0.5, 2.1, 2.6), layer=OBST, collider="box", nav="block"),
            shape("HedgeRight", "Cube", "#34833c", (1.5, 1.05, 0), (0.5, 2.1, 2.6), layer=OBST, collider="box", nav="block"),
            shape("Leaves", "Sphere", "#3d8f45", (0, 2.2, 0.8), (3.2, 1.2, 1.6)),
        ], position=[9, 0, -14], rotation=[0, 180, 0]),
        # the marked destination: the course's arrival volume, a glowing ring and its map icon
        obj("Destination", [comp("BoxCollider", {"isTrigger": True, "center": [0, 1, 0], "size": [3, 2, 3]}),
                            comp("PracticeLevel", {"PlayerPosition": "/Practice/PlayerStart",
                                                   "Destinations": ["/Practice/Course/Stop%d" % i for i in range(len(COURSE))],
                                                   "Missioninfo": "Town practice",
                                                   "MissioninfoNote": "Reach the marker. Sneak past the guards, or take them down.",
                                                   "Reward": 25}),
                            comp("MapMarker2", {"targetIcon": "/Practice/Destination/MapIcon", "isStandingObj": False})], [
            shape("Ring", "Cylinder", "#ffd23f", (0, 0.03, 0), (3, 0.02, 3)),
            shape("Inner", "Cylinder", "#fff4c2", (0, 0.04, 0), (2.2, 0.02, 2.2)),
            shape("Beam", "Cylinder", "#ffe27a", (0, 2.5, 0), (0.35, 2.5, 0.35)),
            obj("MapIcon", [comp("MapIcon", {"sprite": "Mission/MapDestination"})], active=False, layer=MAP_LAYER, scale=[16] * 3),
        ], position=list(COURSE[0])),
    ])
    return {"name": SCENE, "objects": [
        {"template": GROUND_TEMPLATE, "name": "Town"},
        practice,
        obj("Guards", [], [
            guard("Guard1", "Knight", ROUTE_A[0], 90, route=ROUTE_A),
            guard("Guard2", "Warrior", ROUTE_B[0], 270, route=ROUTE_B),
            guard("Guard3", "BruteKnight", WANDER, 180, wander=True),
        ]),
        obj("Townsfolk", [], [
            {"template": "Characters/Townsperson_0", "name": "Baker", "position": [6, 0, 16], "rotation": [0, 200, 0],
             "overrides": {"AI": {"PatrollingOrigin": "/Practice/SquareCentre", "patrollingRadius": 9}}},
        ]),
    ]}

if __name__ == "__main__":
    write_json(os.path.join(ASSETS, "templates", GROUND_TEMPLATE + ".json"), ground_template(),
               "Generated by tools/scenegen/mission/practice.py; edit the script, not this file.")
    write_json(os.path.join(ASSETS, "scenes", SCENE + ".json"), scene(),
               "Generated by tools/scenegen/mission/practice.py: the town practice ground; edit the script, not this file.")
    path = os.path.join(ASSETS, "build.json")
    names = json.load(open(path))
    if SCENE not in names:
        names.append(SCENE)
        with open(path, "w") as f:
            json.dump(names, f, indent=1)
            f.write("\n")
    print("wrote", SCENE)
