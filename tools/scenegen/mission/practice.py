#!/usr/bin/env python3
# "TownPractice": the practice ground where everything of the open world can be tried by hand
# and where the scenario tests play: the town (docs/town.md), the player's start on the school
# street (x = 40), two guards on waypoint beats along it and one wandering at the junction, a
# townsperson round the market, an archery wall at the street's south end, a low training wall
# to jump on, a hiding place in the park bushes, and a course of marked destinations (the
# town's) with the objective marker and a map marker. It adds "GamePlay" itself, as a mission
# level does.
#   python3 tools/scenegen/mission/practice.py
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hud import obj, comp, ASSETS, write_json, MAP_LAYER
import people

SCENE = "TownPractice"
OBST = people.OBSTACLES

def shape(name, kind, color, pos, scale, rot=(0, 0, 0), layer=None, collider=None, nav=None, extra=(), texture=None,
          tiles=(1, 1)):
    look = {"shape": kind, "color": color}
    if texture: look.update({"texture": "Materials/" + texture, "textureScale": list(tiles)})
    comps = [comp("PrimitiveShape", look)]
    if collider == "box": comps.append(comp("BoxCollider"))
    if collider == "trigger": comps.append(comp("BoxCollider", {"isTrigger": True}))
    if nav == "ground": comps.append(comp("NavMeshSource", {"shape": "Box", "size": [1, 1, 1]}))
    if nav == "block": comps.append(comp("NavMeshSource", {"shape": "Box", "size": [1, 1, 1], "walkable": False}))
    o = obj(name, comps + list(extra), position=list(pos), scale=list(scale), rotation=list(rot))
    if layer is not None: o["layer"] = layer
    return o

def flat(name, color, x, z, w, d, y=0.02):
    return shape(name, "Quad", color, (x, y, z), (w, d, 1), (90, 0, 0), layer=MAP_LAYER)

# ---------------- the practice scene ----------------
START = (40, 0.02, -30)
ROUTE_A = [(41, 0, 4), (41, 0, 24), (43, 0, 24), (43, 0, 4)]
ROUTE_B = [(42, 0, -50), (42, 0, -70)]
WANDER = (41, 0, 62)
ARCHERY_WALL = (40, 0, -100)
LOW_WALL = (42.5, 0.3, -18)
HIDING = (-65, 0.14, -15)  # the park's bushes (no collider: the player walks into them)
COURSE = ["SchoolGate", "Market", "Pharmacy", "Park"]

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

        # a low training wall on the road to jump onto (0.6 m high)
        obj("LowWall", [comp("BoxCollider", {"size": [1.4, 0.6, 4]}),
                        comp("NavMeshSource", {"shape": "Box", "size": [1.4, 0.6, 4], "walkable": False})], [
            shape("Bricks", "Cube", "#f2e6dc", (0, -0.04, 0), (1.4, 0.52, 4), texture="Brick", tiles=(4, 0.55)),
            shape("Coping", "Cube", "#e4ddd2", (0, 0.26, 0), (1.52, 0.08, 4.12), texture="Concrete", tiles=(2, 1)),
        ], position=list(LOW_WALL), layer=OBST),
        # the archery wall with its target
        obj("ArcheryWall", [], [
            shape("Boards", "Cube", "#c89a6a", (0, 1.6, 0), (6, 3.2, 0.4), layer=OBST, collider="box", nav="block",
                  texture="Wood", tiles=(3, 2)),
            shape("PostL", "Cube", "#6b4a2b", (-3.1, 1.7, 0.1), (0.25, 3.4, 0.5), texture="Wood", tiles=(1, 2)),
            shape("PostR", "Cube", "#6b4a2b", (3.1, 1.7, 0.1), (0.25, 3.4, 0.5), texture="Wood", tiles=(1, 2)),
            shape("Straw", "Cylinder", "#e8c872", (0, 1.7, -0.205), (2.4, 0.01, 2.4), (90, 0, 0)),
            shape("Ring0", "Cylinder", "#f5f0e6", (0, 1.7, -0.21), (1.8, 0.01, 1.8), (90, 0, 0)),
            shape("Ring1", "Cylinder", "#e0533d", (0, 1.7, -0.22), (1.3, 0.01, 1.3), (90, 0, 0)),
            shape("Ring2", "Cylinder", "#f5f0e6", (0, 1.7, -0.23), (0.8, 0.01, 0.8), (90, 0, 0)),
            shape("Bull", "Cylinder", "#ffd23f", (0, 1.7, -0.24), (0.35, 0.01, 0.35), (90, 0, 0)),
        ], position=list(ARCHERY_WALL), rotation=[0, 180, 0]),
        # the hiding volume in the park's bushes
        obj("HidingPlace", [comp("BoxCollider", {"isTrigger": True, "center": [0, 1, 0], "size": [3, 2, 3]}),
                            comp("HidingSpot")], position=list(HIDING)),
        # the marked destination: the course's arrival volume, a glowing ring and its map icon
        obj("Destination", [comp("BoxCollider", {"isTrigger": True, "center": [0, 1, 0], "size": [3, 2, 3]}),
                            comp("PracticeLevel", {"PlayerPosition": "/Practice/PlayerStart",
                                                   "Destinations": ["/Town/Destinations/" + n for n in COURSE],
                                                   "Missioninfo": "Town practice",
                                                   "MissioninfoNote": "Reach the marker. Sneak past the guards, or take them down.",
                                                   "Reward": 25}),
                            comp("MapMarker2", {"targetIcon": "/Practice/Destination/MapIcon", "isStandingObj": False})], [
            shape("Ring", "Cylinder", "#ffd23f", (0, 0.03, 0), (3, 0.02, 3)),
            shape("Inner", "Cylinder", "#fff4c2", (0, 0.04, 0), (2.2, 0.02, 2.2)),
            shape("Beam", "Cylinder", "#ffe27a", (0, 2.5, 0), (0.35, 2.5, 0.35)),
            obj("MapIcon", [comp("MapIcon", {"sprite": "Mission/MapDestination"})], active=False, layer=MAP_LAYER, scale=[16] * 3),
        ], position=[45.6, 0.14, 0]),
    ])
    return {"name": SCENE, "objects": [
        obj("Sun", [comp("Light", {"type": "Directional", "intensity": 0.85, "color": "#fff1dc"})], rotation=[48, -38, 0]),
        {"template": "Town", "name": "Town"},
        practice,
        obj("Guards", [], [
            guard("Guard1", "Knight", ROUTE_A[0], 0, route=ROUTE_A),
            guard("Guard2", "Warrior", ROUTE_B[0], 180, route=ROUTE_B),
            guard("Guard3", "BruteKnight", WANDER, 180, wander=True),
        ]),
        obj("Townsfolk", [], [
            {"template": "Characters/Townsperson_0", "name": "Baker", "position": [4, 0.14, 2], "rotation": [0, 200, 0],
             "overrides": {"AI": {"PatrollingOrigin": "/Town/Wander/Market", "patrollingRadius": 9}}},
        ]),
    ]}

if __name__ == "__main__":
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
