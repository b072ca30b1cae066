# The family story's building blocks for "GamePlayFamily": an activity is a list of beats
# (objects switched on one after the other), each told with an objective line, a marker on
# screen and on the map, dialogue, and a volume (or a button, a counter, a cutscene) that moves
# the story on. Cutscenes are rigs of stand-ins under /Cutscenes played by timelines written to
# assets/timelines/family/. Everything here is scene data; the game's components run it.
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
from helpers import comp, obj, node, call, icon, ASSETS, write_json  # noqa: E402
import ui  # noqa: E402

GM = "/GameManager"
PLAYER = "/Player"
RIG = "/PlayerCamera"
CAR = "/Car"
CAR_CAMERA = "/CarCamera"
TRAFFIC = "/Traffic"
CUT_CAMERA = "/CutsceneCamera"
P = ui.PATHS
TIMELINES = os.path.join(ASSETS, "timelines", "family")
MAP_ICON = "/Map/GoalIcon"
PERSON = "family/Person"

# The cutscenes, in the cutscene manager's order (its list is indexed by this number).
CUTSCENES = ["DadWakeUpTimeLine", "GrannySleepingTimeLine", "MeetWithGranny", "DiningTableTimeLine",
             "BreakFastStartingTimeLine", "GoToSchoolStartingTimeLine", "TravelToSchoolTimeLine",
             "MeetWithTheTeacherTimeLine", "BossCallingForMeetingTimeLine", "MeetingWithBossTimeLine",
             "KidsMeetingWithDadTimeLine", "KidsGoHomeTimeLine", "GrannyHeadPainTimeLine", "DadScoldKidTimeLine",
             "IceCreamEatingTimeLine", "ShopingTimeLine", "KidsGotToyTimeLine", "PickItemTimeLine",
             "GiveMedicineTimeLine", "KidsLorryTimeLine", "WifeGoesToSleepTimeLine", "MakeWifeHappyTimeLine"]

# Hip heights (metres, where a seat takes a sitting person) of the family's people.
HIPS = {"Dad": 0.93, "Mum": 0.88, "Son": 0.6, "Daughter": 0.51, "Granny": 0.82, "Teacher": 0.9, "Boss": 0.97, "Shopkeeper": 0.93}
SEAT = 0.47


def r3(v):
    return [round(float(x), 3) for x in v]


def gm(op, arg=None):
    return call(GM, "GameManager", op, arg)


def say(text):
    """One line of dialogue: the card opens and the line types out."""
    return [call(GM, "DialogueManager", "StopDialog"), call(GM, "DialogueManager", "LoadDialogue", text),
            call(GM, "DialogueManager", "ShowDialoguePanel")]


def active(path, on):
    return call(path, None, "SetActive", on)


def person(name, who, pos, yaw=0, state=None, extra=(), children=(), active_=True):
    comps = [comp("FamilyMember", {"who": who}), comp("Animator", {"controller": PERSON})] + list(extra)
    o = node(name, r3(pos), [0, yaw, 0], comps, list(children))
    if not active_: o["active"] = False
    return o


def seated(pos, who):
    """Where a person's feet go so that they sit on a chair seat at pos (the floor's point)."""
    return [pos[0], pos[1] + SEAT - HIPS[who], pos[2]]


# ---------------- modes: on foot or at the wheel ----------------
def to_car():
    return [call(CAR, "Car", "GetIn"), active(P["Controls"], False), active(P["CarControls"], True),
            active(RIG, False), active(CAR_CAMERA, True)]


def to_foot():
    return [call(CAR, "Car", "GetOut"), active(P["CarControls"], False), active(P["Controls"], True),
            active(CAR_CAMERA, False), active(RIG, True)]


class Activity:
    """One activity of the day: its beats in order, its cutscenes, its people and its sky."""

    def __init__(self, index, title, sky, start_spot, start_yaw, car_spot=None, car_yaw=0, traffic=False, delay=0.6):
        self.index, self.title = index, title
        self.path = "/Activities/Activity%d" % index
        self.sky, self.delay = sky, delay
        self.start_spot, self.start_yaw = start_spot, start_yaw
        self.car_spot, self.car_yaw, self.traffic = car_spot, car_yaw, traffic
        self.beats = []
        self.extra = []       # people and props about during play, timers
        self.cutscenes = []   # (index, rig object, timeline dict)
        self.mode = "foot"
        self.on_complete = []
        self.on_failed = []

    # ---- paths ----
    def beat_path(self, i):
        return "%s/Beats/Beat%d" % (self.path, i)

    def next_path(self):
        return self.beat_path(len(self.beats) + 1)

    # ---- beats ----
    def _beat(self, start, children=(), comps=()):
        i = len(self.beats) + 1
        b = obj("Beat%d" % i, [comp("EventTriggers", {"OnEnableEvent": start})] + list(comps), list(children), active=False)
        self.beats.append(b)
        return i

    def advance(self, i):
        """The calls that end beat i and start the next."""
        return [active(self.beat_path(i), False), active(self.beat_path(i + 1), True)]

    def target(self, name, pos, yaw=0):
        """A place the story sends the player: a spot with its map marker (off until asked)."""
        marker = obj("MapMarker", [comp("MapMarker2", {"targetIcon": MAP_ICON, "mapUi": MAP_UI})], active=False)
        self.extra.append(node("Target" + name, r3(pos), [0, yaw, 0] if yaw else None, [], [marker]))
        return "%s/Target%s" % (self.path, name)

    def guide(self, target_path, objective):
        """The objective typed on its card, the marker on the target, its icon on the map."""
        return [gm("SetObjectivesText", objective), call(P["Marker"], "ObjectiveIndicator", "Target", target_path),
                active(target_path + "/MapMarker", True)]

    def go(self, name, pos, objective, size=(2.4, 2.4, 2.4), tag="Player", lines=(), arrive=(), yaw=0, start=(),
           volume_at=None):
        """Walk (or drive: tag "Car") to a place; arriving moves the story on."""
        t = self.target(name, pos, yaw)
        i = len(self.beats) + 1
        enter = [active(t + "/MapMarker", False)] + list(arrive) + self.advance(i)
        vol = node("Volume", r3(volume_at or pos), None, [comp("BoxCollider", {"isTrigger": True, "size": r3(size),
                                                                                  "center": [0, size[1] / 2, 0]}),
                                                           comp("TriggerEvents", {"TriggerTags": [tag], "EnterEvents": enter})])
        return self._beat(self.guide(t, objective) + self.lines(lines) + list(start), [vol] + self.line_objects(i, lines))

    def act(self, name, pos, objective, caption, glyph, then, size=(2.6, 2.4, 2.6), lines=(), start=()):
        """Walk to a place and tap the action button there (it shows only while he is close)."""
        t = self.target(name, pos)
        i = len(self.beats) + 1
        bp = self.beat_path(i)
        near = [call(P["ActionLabel"], "Text", "text", caption), call(P["Action"] + "/Icon", "Text", "text", glyph),
                call(bp, "ButtonEventsAssign", "AssignEvents")]
        vol = node("Volume", r3(pos), None, [comp("BoxCollider", {"isTrigger": True, "size": r3(size), "center": [0, size[1] / 2, 0]}),
                                             comp("TriggerEvents", {"TriggerTags": ["Player"], "EnterEvents": near,
                                                                    "ExitEvents": [active(P["Action"], False)]})])
        done = [active(t + "/MapMarker", False), active(P["Action"], False)] + list(then) + self.advance(i)
        assign = comp("ButtonEventsAssign", {"Button": P["Action"], "OnButtonClick": done})
        return self._beat(self.guide(t, objective) + self.lines(lines) + list(start), [vol] + self.line_objects(i, lines), [assign])

    def lines(self, lines):
        """The first line is said at once; the others wait their turn (objects of the beat)."""
        return say(lines[0]) if lines else []

    def line_objects(self, beat, lines):
        out = []
        for k, text in enumerate(lines[1:], start=2):
            out.append(obj("Line%d" % k, [comp("DelayTriggerEvent", {"Events": say(text)}),
                                          comp("EventTriggers", {"OnStartEvent": [
                                              call("%s/Line%d" % (self.beat_path(beat), k), "DelayTriggerEvent", "TriggerEvent",
                                                   3.2 * (k - 1))]})]))
        return out

    def collect(self, objective, target_name, target_pos, items, done=(), lines=()):
        """Pick up each of items (name, position, model objects): a counter on the card."""
        t = self.target(target_name, target_pos)
        i = len(self.beats) + 1
        bp = self.beat_path(i)
        kids = []
        for name, pos, models in items:
            marker = obj("MapMarker", [comp("MapMarker2", {"targetIcon": MAP_ICON, "mapUi": MAP_UI})])
            kids.append(node(name, r3(pos), None, [
                comp("BoxCollider", {"isTrigger": True, "size": [1.6, 2.0, 1.6], "center": [0, 1.0, 0]}),
                comp("TriggerEvents", {"TriggerTags": ["Player"], "EnterEvents": [
                    active(bp + "/" + name, False), call(bp, "GoalCounter", "Count")]})], list(models) + [marker]))
        reached = [active(P["Count"], False), active(t + "/MapMarker", False)] + list(done) + self.advance(i)
        counter = comp("GoalCounter", {"target": len(items), "CountText": P["Count"], "OnReached": reached})
        start = self.guide(t, objective) + [active(P["Count"], True), call(bp, "GoalCounter", "SetTarget", len(items))]
        return self._beat(start + self.lines(lines), kids + self.line_objects(i, lines), [counter])

    def wait(self, seconds, objective=None, lines=(), then=()):
        """A pause in the story (the player may look round)."""
        i = len(self.beats) + 1
        bp = self.beat_path(i)
        start = ([gm("SetObjectivesText", objective)] if objective else []) + self.lines(lines) + [
            call(bp, "DelayTriggerEvent", "TriggerEvent", seconds)]
        return self._beat(start, self.line_objects(i, lines), [comp("DelayTriggerEvent", {"Events": list(then) + self.advance(i)})])

    def cutscene(self, index, rig, duration, tracks, lines=(), after=(), place=None, place_yaw=0, car_place=None,
                 car_yaw=0, mode_after=None):
        """A cutscene: the controls and the player go, the timeline plays the rig, and its end puts
        everyone back (the player at place) and starts the next beat."""
        i = len(self.beats) + 1
        mode = self.mode
        hide = [active(PLAYER, False)] if mode == "foot" else []
        cams_off = [active(RIG, False)] if mode == "foot" else [active(CAR_CAMERA, False)]
        start = [gm("ControlsOff")] + hide + cams_off + [call(GM, "TimelineManager", "isTimeLine", True),
                                                          call(GM, "TimelineManager", "PlayFromTimelines", index)]
        # The timeline hands back with one call: it switches on the beat's "End" object, whose
        # list (scene data, bound when the scene loads) puts everyone back. Timelines find
        # their targets by path when they fire, and the player may have moved in the hierarchy.
        end = [call(GM, "TimelineManager", "isTimeLine", False), call(GM, "DialogueManager", "StopDialog"), gm("ControlsOn")]
        if car_place:
            end += [gm("SetCarPositionAndRotation", car_place)]
        new_mode = mode_after or mode
        if mode == "car" and new_mode == "foot":
            end += to_foot()
        if new_mode == "foot":
            if place:
                end += [gm("SetPositionAndRotation", place), call(PLAYER, "Transform", "eulerAngles", [0, place_yaw, 0]),
                        call(RIG, "FreeLookCam", "m_LookAngle", place_yaw)]
            end += [active(PLAYER, True), active(RIG, True)]
        else:
            end += [active(CAR_CAMERA, True)]
        end += list(after) + self.advance(i)
        self.mode = new_mode
        hand_back = [active(self.beat_path(i) + "/End", True)]
        self.cutscenes.append((index, rig, timeline(index, duration, rig["name"], tracks, lines, hand_back)))
        return self._beat(start, [obj("End", [comp("EventTriggers", {"OnEnableEvent": end})], active=False)])

    def finish(self, lines=()):
        """The last beat: the activity is won (the win panel follows two seconds later)."""
        return self._beat(self.lines(lines) + [call(self.path, "Activity", "ActivityComplete")])

    def timer(self, seconds, reason, start_beat=None):
        """A clock on the objective card: when it runs out the activity is lost."""
        tp = self.path + "/Timer"
        fail = [call(P["LoseReason"], "Text", "text", reason), call(self.path, "Activity", "ActivityFailed")]
        self.extra.append(obj("Timer", [comp("DelayTriggerEvent", {"TimerText": P["Timer"], "Events": fail})], active=False))
        return [active(tp, True), call(tp, "DelayTriggerEvent", "TriggerEvent", seconds)]

    def stop_timer(self):
        return [active(self.path + "/Timer", False), active(P["Timer"], False)]

    # ---- the activity object ----
    def build(self):
        setup = [gm("SetPositionAndRotation", self.spot_path("Start")),
                 call(PLAYER, "Transform", "eulerAngles", [0, self.start_yaw, 0]),
                 call(RIG, "FreeLookCam", "m_LookAngle", self.start_yaw), gm("PlayerRun", False),
                 active(P["Run"], True), active(P["Walk"], False), active(P["Timer"], False), active(P["Count"], False),
                 active(TRAFFIC, self.traffic)]
        spots = [node("Start", r3(self.start_spot), [0, self.start_yaw, 0])]
        spots += [node(n, r3(p), [0, y, 0]) for n, p, y in getattr(self, "more_spots", [])]
        if self.car_spot:
            setup.append(gm("SetCarPositionAndRotation", self.spot_path("CarStart")))
            spots.append(node("CarStart", r3(self.car_spot), [0, self.car_yaw, 0]))
        kids = ([self.sky] if self.sky else []) + [obj("Spots", [], spots), obj("Beats", [], self.beats)] + self.extra
        on_init = [active(self.beat_path(1), True)] if self.beats else [call(self.path, "Activity", "ActivityComplete")]
        return obj("Activity%d" % self.index, [
            comp("Activity", {"OnInitDelayTimer": self.delay, "OnInit": on_init, "OnComplete": self.on_complete,
                              "OnFailed": self.on_failed}),
            comp("EventTriggers", {"OnEnableEvent": setup})], kids)

    def spot_path(self, name):
        return "%s/Spots/%s" % (self.path, name)


MAP_UI = {"playerIcon": "/Map/PlayerIcon", "miniMapView": "/Map/MiniMapCamera", "bigMapView": "/Map/MiniMapCamera",
          "mapPlane": "/Map/MapPlane", "minimapScale": 90}


# ---------------- skies ----------------
def sky(name, sun_rot, color, intensity, sky_top, horizon, amb_sky, amb_ground, fog, clouds=0.35):
    return obj("Sky", [comp("Light", {"type": "Directional", "intensity": intensity, "color": color}),
                       comp("RenderEnvironment", {"skyColor": sky_top, "horizonColor": horizon, "ambientSkyColor": amb_sky,
                                                  "ambientGroundColor": amb_ground, "clouds": clouds, "fog": True,
                                                  "fogColor": fog, "fogStart": 35, "fogEnd": 125, "shadowDistance": 35})],
               rotation=sun_rot)


def morning():
    return sky("Morning", [30, 65, 0], "#ffe0b5", 1.05, "#6aa6ea", "#f4dcc2", "#98a6bc", "#6a5e4e", "#eed9c6", 0.3)


def afternoon():
    return sky("Afternoon", [52, -30, 0], "#fff2dc", 1.1, "#5c9be6", "#cfe0f2", "#8c9aae", "#5e574c", "#cfe0f2", 0.45)


# ---------------- timelines ----------------
def timeline(index, duration, rig, tracks, lines, end):
    """A cutscene's timeline: its rig on for the whole of it, the shots and moves, the lines at
    their times, and at the end (also after a skip) the calls that hand back to the story."""
    out = [{"type": "activation", "name": "Rig", "target": "/Cutscenes/" + rig, "intervals": [[0, duration]],
            "postPlayback": "inactive"}]
    out += tracks
    markers = [{"time": t, "calls": say(text)} for t, text in lines]
    markers.append({"time": round(duration - 0.05, 3), "retroactive": True, "calls": end})
    out.append({"type": "signal", "name": "Story", "markers": markers})
    return {"duration": duration, "tracks": out}


def shot(keys, target=CUT_CAMERA):
    """The cutscene camera's moves: (time, position, euler rotation) keys."""
    return {"type": "transform", "name": "Camera", "target": target,
            "keys": [{"time": t, "position": r3(p), "rotation": r3(r)} for t, p, r in keys]}


def moves(rig, actor, keys):
    """An actor's walk: (time, position[, yaw]) keys."""
    ks = []
    for k in keys:
        e = {"time": k[0], "position": r3(k[1])}
        if len(k) > 2: e["rotation"] = [0, k[2], 0]
        ks.append(e)
    return {"type": "transform", "name": actor + " moves", "target": "/Cutscenes/%s/%s" % (rig, actor), "keys": ks}


def acts(rig, actor, keys):
    """What an actor does from when: (time, state) keys of the family controller."""
    return {"type": "animation", "name": actor + " acts", "target": "/Cutscenes/%s/%s" % (rig, actor),
            "keys": [{"time": t, "state": s, "crossFade": 0.25} for t, s in keys]}


def show(rig, thing, intervals):
    return {"type": "activation", "name": thing, "target": "/Cutscenes/%s/%s" % (rig, thing), "intervals": intervals,
            "postPlayback": "inactive"}


def write_timeline(name, data):
    # timeline files are plain JSON (no comments): the generator's name sits in a key
    os.makedirs(TIMELINES, exist_ok=True)
    with open(os.path.join(TIMELINES, name + ".json"), "w") as f:
        json.dump({"generatedBy": "tools/scenegen/family/story.py", **data}, f, indent=1)
        f.write("\n")


def placeholder_timeline():
    """The second half of the day's cutscenes until they are written: they end at once."""
    return {"duration": 0.1, "tracks": [{"type": "signal", "name": "Story", "markers": [
        {"time": 0.05, "retroactive": True, "calls": [call(GM, "TimelineManager", "isTimeLine", False)]}]}]}


def look(frm, to):
    """The euler angles of a camera at frm looking at to."""
    import math
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def cam(t, frm, to):
    return (t, frm, look(frm, to))


def lying(pos, yaw, who):
    """A person lying on a bed whose mattress top is at pos's height: feet at pos, head along the
    yaw direction (the person's root turned to lie face up)."""
    return [pos[0], pos[1] + 0.1, pos[2]], [-90, yaw + 180, 0]
