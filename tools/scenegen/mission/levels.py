#!/usr/bin/env python3
# The open-world mission ladder: "MissionLevel1".."MissionLevel8" in the shared town, each with
# its Mission (destination volume or target), player start, fly-over rig and timeline
# (assets/timelines/missions/), guards on routes or standing posts, townsfolk, hiding bushes bound
# to the hub's Hide / UnHide, and a fade overlay of its own so a level started by itself still
# opens from black. Level 1 is the training ground with TutorialManager and one TutorialGoal a
# card. The ladder (names, rewards, districts, the start and goal of each) is also written to
# assets/missions.json for the mission screen and the bot that plays every level.
#   python3 tools/scenegen/mission/levels.py
import json, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hud import obj, comp, call, ASSETS, write_json, MAP_LAYER
import people

OBST = people.OBSTACLES
MISSION = "/Mission"

def town_spots():
    src = open(os.path.join(ASSETS, "templates", "Town.json")).read()
    town = json.loads("\n".join(l for l in src.splitlines() if not l.lstrip().startswith("//")))
    spots = {}
    def walk(o, path):
        for k in o.get("children", []):
            p = path + "/" + k["name"]
            if "position" in k: spots[p] = k["position"]
            walk(k, p)
    for c in town["children"]:
        walk(c, "Town/" + c["name"])
    return spots

SPOTS = town_spots()

def spot(path, dy=0.0):
    x, y, z = SPOTS[path]
    return [x, round(y + dy, 3), z]

def shape(name, kind, color, pos, scale, rot=(0, 0, 0), texture=None, tiles=(1, 1)):
    look = {"shape": kind, "color": color}
    if texture: look.update({"texture": "Materials/" + texture, "textureScale": list(tiles)})
    return obj(name, [comp("PrimitiveShape", look)], position=list(pos), scale=list(scale), rotation=list(rot))

def yaw_to(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])), 2)

def local(p, origin, yaw):
    # a waypoint under the guard: undo its turn (the guard's object is not scaled)
    dx, dz = p[0] - origin[0], p[2] - origin[2]
    a = math.radians(-yaw)
    return [round(dx * math.cos(a) + dz * math.sin(a), 4), 0, round(-dx * math.sin(a) + dz * math.cos(a), 4)]

# ---------------- people ----------------
def guard(name, kind, pos, yaw, route=None, radius=None, angle=None, idle=None, on_death=None):
    """A guard; a route walks its points in a loop, a post of one point makes a sentry."""
    route = route or [pos]
    o = {"template": "Characters/Guard_" + kind, "name": name, "position": list(pos), "rotation": [0, yaw, 0]}
    o["children"] = [obj("Route", [comp("WayPointGenerator", {
        "type": "FollowWaypoints", "waypoints": ["./Route/P%d" % i for i in range(len(route))]})],
        [obj("P%d" % i, position=local(p, pos, yaw)) for i, p in enumerate(route)])]
    enemy = {}
    if radius is not None: enemy["viewRadius"] = radius
    if angle is not None: enemy["viewAngle"] = angle
    if idle is not None: enemy["patrollIdleStateTime"] = idle
    if len(route) == 1: enemy["patrollIdleStateTime"] = 30  # a sentry keeps his post
    if on_death: enemy["OnDeath"] = on_death
    if enemy: o["overrides"] = {"Enemy": enemy}
    return o

def townsperson(name, i, pos, wander, radius=9):
    return {"template": "Characters/Townsperson_%d" % (i % len(people.TOWNSFOLK)), "name": name, "position": list(pos),
            "rotation": [0, 37 * i % 360, 0],
            "overrides": {"AI": {"PatrollingOrigin": "/Town/Wander/" + wander, "patrollingRadius": radius}}}

def bush(name, pos, yaw=0):
    # a hiding place: a clipped box hedge the player walks into (no collider), its volume bound
    # to the hub's Hide / UnHide by HidingSpot
    leaves = "#3f7d3a"
    return obj(name, [comp("BoxCollider", {"isTrigger": True, "center": [0, 1, 0], "size": [2.6, 2, 2.2]}),
                      comp("HidingSpot")], [
        shape("Hedge", "Cube", leaves, (0, 0.55, 0), (2.4, 1.1, 1.9), texture="Leaves", tiles=(2, 1)),
        shape("Top", "Sphere", "#4f9444", (0, 1.05, 0), (2.3, 0.7, 1.8), texture="Leaves", tiles=(2, 1)),
        obj("MapIcon", [comp("MapIcon", {"sprite": "Mission/MapDestination"})], active=False, layer=MAP_LAYER, scale=[8] * 3),
    ], position=list(pos), rotation=[0, yaw, 0])

# ---------------- the mission object ----------------
def destination_marker():
    return [
        shape("Ring", "Cylinder", "#ffd23f", (0, 0.03, 0), (3, 0.02, 3)),
        shape("Inner", "Cylinder", "#fff4c2", (0, 0.04, 0), (2.2, 0.02, 2.2)),
        shape("Beam", "Cylinder", "#ffe27a", (0, 2.5, 0), (0.35, 2.5, 0.35)),
        obj("MapIcon", [comp("MapIcon", {"sprite": "Mission/MapDestination"})], active=False, layer=MAP_LAYER, scale=[16] * 3),
    ]

def mission_object(L):
    fields = {"Missioninfo": L["info"], "MissioninfoNote": L["note"], "MissionReward": L["reward"],
              "PlayerPosition": "/PlayerStart", "CameraAnimator": "/FlyOver", "Fx": "/FlyOver/Camera",
              "Guards": "/Guards"}
    comps = [comp("BoxCollider", {"isTrigger": True, "center": [0, 1, 0], "size": [3, 2, 3]})]
    kids = []
    if L.get("target"):
        fields["Target"] = "/Guards/" + L["target"]
    else:
        fields["ArrivalEvents"] = [call(MISSION, "Mission", "MissionComplete", 1.5)]
        comps.append(comp("MapMarker2", {"targetIcon": MISSION + "/MapIcon", "isStandingObj": False}))
        kids = destination_marker()
    comps.append(comp("Mission", fields))
    return obj("Mission", comps, kids, position=list(L["goal"]))

# ---------------- the fly-over ----------------
def fly_over(L):
    cam = obj("Camera", [
        comp("Camera", {"fieldOfView": 55, "clearFlags": "Skybox", "nearClipPlane": 0.3, "farClipPlane": 150,
                        "cullingMask": -1 & ~(1 << MAP_LAYER)}),
        comp("PostEffect", {"vignette": 0.4, "saturation": 1.18, "contrast": 1.1}),
    ], tag="MainCamera")
    return obj("FlyOver", [comp("PlayableDirector", {"playableAsset": "missions/" + L["scene"], "playOnAwake": True})],
               [cam], active=False)

def look_rotation(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]

def timeline(L):
    # up over the goal, along the way back to the start, down behind the player
    s, g = L["start"], L["goal"]
    mid = [(s[0] + g[0]) / 2, 0, (s[2] + g[2]) / 2]
    span = math.hypot(g[0] - s[0], g[2] - s[2])
    side = [-(g[2] - s[2]) / max(span, 1), 0, (g[0] - s[0]) / max(span, 1)]
    h = 16 + span * 0.12
    shots = [
        ([g[0] + side[0] * 18, h, g[2] + side[2] * 18], [g[0], 1, g[2]]),
        ([mid[0] + side[0] * 26, h + 6, mid[2] + side[2] * 26], [mid[0], 0, mid[2]]),
        ([s[0] - (g[0] - s[0]) / max(span, 1) * 9, 5, s[2] - (g[2] - s[2]) / max(span, 1) * 9], [s[0], 1.4, s[2]]),
    ]
    d = L["flyover"]
    times = [0, d * 0.45, d]
    keys = [{"time": round(t, 2), "position": [round(v, 2) for v in p], "rotation": look_rotation(p, at)}
            for t, (p, at) in zip(times, shots)]
    return {"duration": d, "tracks": [
        {"type": "transform", "name": "Fly-over", "target": "/FlyOver/Camera", "space": "world", "keys": keys},
        {"type": "signal", "markers": [
            {"time": 0, "calls": [{"target": MISSION, "component": "Mission", "op": "CameraAnimationStartEvent"}]},
            {"time": d, "retroactive": True,
             "calls": [{"target": MISSION, "component": "Mission", "op": "CameraAnimationEndEvent"}]}]},
    ]}

# ---------------- the training ----------------
TRAINING_CARDS = [
    ("Move", "Walk with the joystick at the bottom left. Drag it the way you want to go.", {"amount": 6}),
    ("Look", "Look around: drag a finger on the right of the screen to turn the camera.", {"amount": 90}),
    ("Sword", "Tap the sword button three times to swing your sword.", {"amount": 3}),
    ("ArcherShot", "Tap the bow button for archer mode, hold FIRE to aim and let go to shoot. "
                   "Then tap the bow button again to put the bow away.", {}),
    ("Hide", "Guards can't see you in a hedge. Walk into the hedge beside the road.", {}),
    ("TakeDown", "The guard at the end of the road is dozing. Sneak up behind him and tap the dagger "
                 "to take him down.", {"guard": "/Guards/Sleepy"}),
]

def training(L):
    goals, events = [], []
    for i, (task, _, extra) in enumerate(TRAINING_CARDS):
        last = i == len(TRAINING_CARDS) - 1
        done = [call(MISSION, "Mission", "MissionComplete", 2.0)] if last else \
               [call("/Guards/Training", "TutorialManager", "SetInstructions", i + 1)]
        f = {"task": task, "OnDone": done}
        f.update(extra)
        goals.append(obj(task, [comp("TutorialGoal", f)]))
        # the card's LET'S GO starts watching for the lesson
        events.append([call("/Guards/Training/" + task, "TutorialGoal", "Arm")])
    return obj("Training", [comp("TutorialManager", {
        "PlayerPosition": "/PlayerStart",
        "Missioninfo": [c[1] for c in TRAINING_CARDS], "MissioninfoNote": "Training: learn the moves, then take the guard down",
        "Events": events})], goals)

def archery_board(pos, yaw):
    return obj("TargetBoard", [], [
        shape("Boards", "Cube", "#c89a6a", (0, 1.6, 0), (3, 2.4, 0.3), texture="Wood", tiles=(2, 2)),
        shape("Straw", "Cylinder", "#e8c872", (0, 1.7, -0.16), (1.8, 0.01, 1.8), (90, 0, 0)),
        shape("Ring1", "Cylinder", "#e0533d", (0, 1.7, -0.17), (1.2, 0.01, 1.2), (90, 0, 0)),
        shape("Bull", "Cylinder", "#ffd23f", (0, 1.7, -0.18), (0.4, 0.01, 0.4), (90, 0, 0)),
        obj("Solid", [comp("BoxCollider", {"center": [0, 1.6, 0], "size": [3, 2.4, 0.3]}),
                      comp("NavMeshSource", {"shape": "Box", "size": [3, 2.4, 0.3], "center": [0, 1.6, 0], "walkable": False})],
            layer=OBST),
    ], position=list(pos), rotation=[0, yaw, 0])

# ---------------- the ladder ----------------
def target_death(delay=2.0):
    return [call(MISSION, "Mission", "MissionComplete", delay)]

def P(x, z, y=0.02):
    return [x, y, z]

# Each level: its mission, where the player starts, the guards (patrols walk a route, sentries
# keep a post), the townsfolk, the hedges to hide in, and "sneak": the quiet way through, the
# points the ladder's bot walks (waiting out the cones) to prove the level can be won unseen.
LEVELS = [
    dict(scene="MissionLevel1", title="Training Ground", district="School street", kind="tutorial", reward=100,
         info="Training: learn to move, look, fight, shoot, hide and take a guard down.",
         note="Every card tells you what to do next", start=P(40, -30), yaw=0, goal=P(40, 27), target="Sleepy",
         flyover=5.0, night=False, sneak=[],
         guards=lambda: [guard("Sleepy", "Warrior", P(40.5, 27), 0, radius=6, angle=60, on_death=target_death())],
         folk=[("Jogger", 0, P(46, -12, 0.14), "School")],
         hides=[("Hedge", P(35.3, -6, 0.14), 0)], extra=lambda: [archery_board(P(46.5, -2, 0.14), 270)]),
    dict(scene="MissionLevel2", title="Terraced Lanes", district="Terraced houses", kind="destination", reward=120,
         info="Reach the lock-up garages behind the terraces.",
         note="A sentry keeps the lane off the street. Go round by the back lane, or fight your way in",
         start=spot("Town/Spawns/Player"), yaw=90, goal=spot("Town/Wander/Terraces"), flyover=7.0, night=False,
         sneak=[P(-36, -50), P(-36, -116), P(-3, -116), P(0, -102)],
         guards=lambda: [guard("Patrol1", "Warrior", P(-30, -45), 90, route=[P(-30, -45), P(-10, -45)], idle=3),
                         guard("LaneMouth", "Knight", P(2.5, -52, 0.14), 0, radius=13),
                         guard("YardPatrol", "Warrior", P(-20, -80, 0.14), 90, route=[P(-20, -80, 0.14), P(20, -80, 0.14)], idle=4)],
         folk=[("Neighbour", 1, spot("Town/Wander/Terraces"), "Terraces")],
         hides=[("Hedge", P(3.8, -97, 0.14), 0)], extra=lambda: []),
    dict(scene="MissionLevel3", title="Night Market", district="Market square", kind="target", reward=150,
         info="Take down the fence selling stolen goods among the stalls.",
         note="Sentries watch the south of the square and a patrol its east side. Come round the west, or shoot him from afar",
         start=P(-46, -46), yaw=0, goal=P(4, 14, 0.14), target="Fence", flyover=7.0, night=True,
         sneak=[P(-35, -30), P(-35, 22), P(-14, 22)],
         guards=lambda: [guard("Fence", "other", P(4, 14, 0.14), 90, on_death=target_death()),
                         guard("Sentry1", "Knight", spot("Town/GuardRoutes/Market/WP1"), 225, radius=11),
                         guard("Sentry2", "Knight", spot("Town/GuardRoutes/Market/WP2"), 135, radius=11),
                         guard("Patrol", "Knight", P(21, -10, 0.14), 0, route=[P(21, -10, 0.14), P(21, 22, 0.14)], idle=4),
                         guard("StreetWatch", "Warrior", P(-28, -35.5), 90, route=[P(-28, -35.5), P(28, -35.5)], idle=3)],
         folk=[("Shopper", 2, spot("Town/Wander/Market"), "Market"), ("Stallholder", 3, P(6, -14, 0.14), "Market")],
         hides=[("Hedge", P(-28, 24, 0.14), 0)], extra=lambda: []),
    dict(scene="MissionLevel4", title="School Yard", district="School", kind="destination", reward=180,
         info="Get into the school yard through the west gate.",
         note="The gate guards watch the street both ways. Cross straight over from the market",
         start=P(35, -100), yaw=0, goal=spot("Town/Wander/School"), flyover=7.0, night=False,
         sneak=[P(34, -50), P(28, -28, 0.14), P(28, -2, 0.14), P(46, 0, 0.14)],
         guards=lambda: [guard("Lookout1", "Warrior", P(43.5, 12, 0.14), 0, radius=18, angle=40),
                         guard("Lookout2", "Knight", P(43.5, -12, 0.14), 180, radius=18, angle=40),
                         guard("Crossing", "Knight", P(24, -37), 90, route=[P(24, -37), P(56, -37)], idle=3),
                         guard("YardPatrol", "Knight", P(54, 13, 0.14), 90, route=[P(54, 13, 0.14), P(82, 13, 0.14)], idle=4)],
         folk=[("Teacher", 4, spot("Town/Wander/School"), "School")],
         hides=[("Hedge", P(35.3, -20, 0.14), 0)], extra=lambda: []),
    dict(scene="MissionLevel5", title="Office Car Park", district="Office forecourt", kind="target", reward=200,
         info="Take down the crooked manager waiting by the loading dock.",
         note="Guards walk the forecourt and the tower's west side. Go round by the north street",
         start=P(-36, 56), yaw=0, goal=spot("Town/GuardRoutes/Office/WP3"), target="Manager", flyover=7.5,
         night=False, sneak=[P(-36, 116), P(-2, 116), P(-2, 104)],
         guards=lambda: [guard("Manager", "other", spot("Town/GuardRoutes/Office/WP3"), 90, on_death=target_death()),
                         guard("Loop", "Knight", spot("Town/GuardRoutes/Office/WP1"), 90,
                               route=[spot("Town/GuardRoutes/Office/WP1"), spot("Town/GuardRoutes/Office/WP2")], idle=4),
                         guard("Door", "Warrior", P(-8, 58, 0.14), 180, radius=9),
                         guard("WestSide", "BruteKnight", P(-20, 92, 0.14), 180, route=[P(-20, 92, 0.14), P(-20, 72, 0.14)], idle=4)],
         folk=[("Clerk", 0, spot("Town/Wander/Office"), "Office")],
         hides=[("Hedge", P(-30, 112, 0.14), 0)], extra=lambda: []),
    dict(scene="MissionLevel6", title="Service Yard", district="High street", kind="destination", reward=250,
         info="Reach the café on the high street through the service yard.",
         note="Brutes walk the yard and the street and hit hard. Follow the yard brute at a distance",
         start=P(34, -92), yaw=0, goal=spot("Town/Destinations/Cafe"), flyover=7.5, night=False,
         sneak=[P(36, -66), P(47, -66), P(80, -66)],
         guards=lambda: [guard("Brute1", "Brute", P(50, -64, 0.14), 90, route=[P(50, -64, 0.14), P(108, -64, 0.14)], idle=3),
                         guard("Brute2", "Brute", P(52, -37), 90, route=[P(52, -37), P(104, -37)], idle=3),
                         guard("Corner", "Warrior", P(46, -44, 0.14), 270, radius=10),
                         guard("Terrace", "Knight", P(76.5, -50.5, 0.14), 270, radius=9)],
         folk=[("Shopper", 1, spot("Town/Wander/HighStreet"), "HighStreet"), ("Baker", 3, spot("Town/Destinations/Bakery"), "HighStreet")],
         hides=[("Hedge1", P(36, -76, 0.02), 0), ("Hedge2", spot("Town/HidingSpots/ShopYardCrates"), 90)], extra=lambda: []),
    dict(scene="MissionLevel7", title="Park Ring", district="Park", kind="target", reward=300,
         info="Take down the gang boss in the middle of the park.",
         note="A ring of guards faces out from him. Slip through the south gate and round by the bushes",
         start=P(-114, -47), yaw=45, goal=spot("Town/Destinations/Park"), target="Boss", flyover=8.0,
         night=False, sneak=[P(-81, -37), P(-78, -31, 0.14), P(-70, -29, 0.14), P(-67, -16, 0.14)],
         guards=lambda: [guard("Boss", "BruteKnight", spot("Town/Destinations/Park"), 0, radius=8, on_death=target_death()),
                         guard("Ring1", "Knight", P(-81, -18.5, 0.14), 180, radius=10),
                         guard("Ring2", "BruteKnight", spot("Town/GuardRoutes/Park/WP3"), 90, radius=10),
                         guard("Ring3", "Warrior", spot("Town/GuardRoutes/Park/WP4"), 270, radius=10),
                         guard("Walker", "Knight", spot("Town/GuardRoutes/Park/WP2"), 180,
                               route=[spot("Town/GuardRoutes/Park/WP2"), spot("Town/Destinations/Pond")], idle=4),
                         guard("Gate", "Brute", P(-106, -36.5), 90, route=[P(-106, -36.5), P(-56, -36.5)], idle=3)],
         folk=[("Walker1", 2, spot("Town/Wander/Park"), "Park"), ("Walker2", 4, spot("Town/Destinations/Pond"), "Park")],
         hides=[("Bushes", spot("Town/HidingSpots/ParkBushes"), 0)], extra=lambda: []),
    dict(scene="MissionLevel8", title="Town Centre", district="The whole centre", kind="destination", reward=500,
         info="Cross the town centre to the office tower. Every guard is out tonight.",
         note="Three ways lead there: the west street, the market or the east street",
         start=P(-36, -40), yaw=90, goal=spot("Town/Destinations/Office"), flyover=9.0, night=True,
         sneak=[P(-30, -36), P(-15, -28, 0.14), P(-15, 30, 0.14), P(-8, 48), P(-4, 62, 0.14)],
         guards=lambda: [guard("West", "Warrior", P(-40, 0), 0, route=[P(-40, -10), P(-40, 20)], idle=4),
                         guard("Junction", "Knight", P(-34, 34), 135, radius=12),
                         guard("Market1", "Knight", spot("Town/GuardRoutes/Market/WP1"), 0,
                               route=[spot("Town/GuardRoutes/Market/WP1"), spot("Town/GuardRoutes/Market/WP2")], idle=4),
                         guard("Market2", "Brute", spot("Town/GuardRoutes/Market/WP3"), 270, radius=11),
                         guard("East", "BruteKnight", P(40, 10), 180, route=[P(40, 20), P(40, -10)], idle=4),
                         guard("North", "Warrior", P(10, 40), 270, route=[P(16, 40), P(-16, 40)], idle=3),
                         guard("Door", "other", P(8, 58, 0.14), 180, radius=9)],
         folk=[("Shopper", 0, spot("Town/Wander/Market"), "Market"), ("Clerk", 1, spot("Town/Wander/Office"), "Office"),
               ("Walker", 2, P(-44, -20, 0.14), "Park")],
         hides=[("Hedge1", P(-44.7, 10, 0.14), 0), ("Hedge2", P(-14, 34.2, 0.14), 90), ("Hedge3", P(44.7, 20, 0.14), 0)],
         extra=lambda: []),
]

def sun(night):
    if night:
        return [obj("Sun", [comp("Light", {"type": "Directional", "intensity": 0.42, "color": "#9fb4ff"})], rotation=[38, 120, 0]),
                obj("Night", [comp("RenderEnvironment", {
                    "skyColor": "#0e1a38", "horizonColor": "#3a4a78", "ambientSkyColor": "#4a5a86",
                    "ambientGroundColor": "#2a2630", "clouds": 0.2, "fog": True, "fogColor": "#26315a",
                    "fogStart": 30, "fogEnd": 110, "shadowDistance": 30})])]
    return [obj("Sun", [comp("Light", {"type": "Directional", "intensity": 0.85, "color": "#fff1dc"})], rotation=[48, -38, 0])]

def level_scene(L):
    guards = L["guards"]()
    if L["kind"] == "tutorial": guards.append(training(L))
    # the level's own light after the town, whose lighting it replaces (the newer one wins)
    objs = [obj("Fader", [comp("Fading", {"FadeOutTexture": "white"})]), {"template": "Town", "name": "Town"}]
    objs += sun(L["night"])
    objs += [
        obj("PlayerStart", position=list(L["start"]), rotation=[0, L["yaw"], 0]),
        mission_object(L),
        fly_over(L),
        obj("Guards", [], guards),
        obj("Townsfolk", [], [townsperson(n, i, p, w) for n, i, p, w in L["folk"]]),
        obj("Hiding", [], [bush(n, p, y) for n, p, y in L["hides"]]),
    ] + L["extra"]()
    return {"name": L["scene"], "objects": objs}

def ladder():
    out = []
    for i, L in enumerate(LEVELS):
        out.append({"index": i, "scene": L["scene"], "title": L["title"], "district": L["district"], "kind": L["kind"],
                    "reward": L["reward"], "start": L["start"], "goal": L["goal"],
                    "target": ("/Guards/" + L["target"]) if L.get("target") else None, "sneak": L["sneak"]})
    return out

if __name__ == "__main__":
    for L in LEVELS:
        write_json(os.path.join(ASSETS, "scenes", L["scene"] + ".json"), level_scene(L),
                   "Generated by tools/scenegen/mission/levels.py: a mission level; edit the script, not this file.")
        path = os.path.join(ASSETS, "timelines", "missions", L["scene"] + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump(timeline(L), f, indent=1)
            f.write("\n")
    write_json(os.path.join(ASSETS, "missions.json"), ladder(),
               "Generated by tools/scenegen/mission/levels.py: the mission ladder; edit the script, not this file.")
    build = os.path.join(ASSETS, "build.json")
    names = json.load(open(build))
    for L in LEVELS:
        if L["scene"] not in names: names.append(L["scene"])
    with open(build, "w") as f:
        json.dump(names, f, indent=1)
        f.write("\n")
    print("wrote", ", ".join(L["scene"] for L in LEVELS))
