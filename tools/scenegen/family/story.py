# The first half of the family day, activities 0 to 4, and the shells of 5 to 9 (they complete
# at once until they are written): beats, people, cutscene rigs and their timelines.
#   0 Wake up      7:00  home: the alarm, get dressed, the kids asleep, Granny asleep then awake
#   1 Breakfast    7:30  home: call the kids, fetch milk, bread and juice, breakfast together
#   2 School run   8:00  home to school: the kids to the car, the drive (a clock, the traffic),
#                        the teacher in the classroom
#   3 The boss     9:00  school to the office: the phone, the drive, the lift, the meeting
#   4 Pick-up     15:00  school to home: the daughter at the gate, the son on the pitch, home
# Used by gameplay.py, which writes the scene; the timelines are written from here.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from story_kit import *  # noqa: E402,F401,F403
from layout import *  # noqa: E402,F401,F403
import layout as L  # noqa: E402

TITLES = ["Wake Up", "Breakfast", "School Run", "The Boss Calls", "Pick-up", "Granny's Headache",
          "Scolding, Then Ice Cream", "Shopping", "Medicine", "Goodnight"]


def prop(name, shape, color, pos, scale, rot=None, active_=True):
    o = node(name, r3(pos), rot, [comp("PrimitiveShape", {"shape": shape, "color": color})], scale=r3(scale))
    if not active_: o["active"] = False
    return o


def up(p, dy):
    return [p[0], p[1] + dy, p[2]]


# ======================================================================================
# 0 Wake up
# ======================================================================================
def wake_up():
    H = home
    a = Activity(0, "Wake Up", morning(), H(2.2, -2.7), -90)
    # the kids asleep in their beds, Granny asleep in hers (the cutscenes have their own)
    for name, who, bed, head in (("Son", "Son", (4.85, 0.6), 90), ("Daughter", "Daughter", (4.85, 3.35), 90)):
        pos, rot = lying(H(bed[0] - 0.55, bed[1], 0.46), head, who)
        a.extra.append(node(name, r3(pos), rot, [comp("FamilyMember", {"who": who}),
                                                 comp("Animator", {"controller": PERSON}),
                                                 comp("EventTriggers", {"OnStartEvent": [call(a.path + "/" + name, "Animator", "Play", "Sleep")]})]))
    gpos, grot = lying(H(-4.9, -2.5, 0.46), 180, "Granny")
    a.extra.append(node("Granny", r3(gpos), grot, [comp("FamilyMember", {"who": "Granny"}), comp("Animator", {"controller": PERSON}),
                                                    comp("EventTriggers", {"OnStartEvent": [call(a.path + "/Granny", "Animator", "Play", "Sleep")]})]))
    # running into Granny's room while she sleeps wakes her (the run switch arms this)
    room = a.path + "/GrannysRoom"
    wake = [call(P["LoseReason"], "Text", "text", "You woke Granny up! Walk softly near her room."),
            call(a.path, "Activity", "ActivityFailed")]
    a.extra.append(node("GrannysRoom", H(-4.175, -2.15), None, [
        comp("BoxCollider", {"isTrigger": True, "size": [3.3, 2.4, 4.4], "center": [0, 1.2, 0]}),
        comp("TriggerEvents", {"TriggerTags": ["Player"]})], [obj("WakesGranny", [comp("ConditionalTriggerEvents", {"FollowUpEvents": wake})])]))

    rig = "DadWakeUp"
    dad_lie, dad_rot = lying(H(2.95, -2.3, 0.46), 180, "Dad")
    sit = [H(2.95, -3.75)[0], G + 0.46 - HIPS["Dad"] + 0.02, H(2.95, -3.75)[2]]
    a.cutscene(0, obj(rig, [], [
        person("Dad", "Dad", dad_lie, 0),
        person("Mum", "Mum", H(0.95, -2.8), 90),
        prop("Alarm", "Cube", "#e0533d", H(2.3, -4.1, 0.58), (0.16, 0.1, 0.08)),
    ], active=False), 10.0, [
        shot([cam(0, H(2.0, -0.9, 2.0), H(2.9, -3.6, 0.5)), cam(3.0, H(1.6, -1.2, 1.8), H(2.9, -3.4, 0.8)),
              cam(5.4, H(-0.8, -1.1, 1.9), H(2.4, -2.8, 1.2)), cam(10.0, H(-0.6, -1.6, 1.7), H(1.8, -2.8, 1.2))]),
        {"type": "transform", "name": "Dad moves", "target": "/Cutscenes/%s/Dad" % rig, "keys": [
            {"time": 0, "position": r3(dad_lie), "rotation": dad_rot}, {"time": 2.6, "position": r3(dad_lie), "rotation": dad_rot},
            {"time": 3.3, "position": r3(sit), "rotation": [0, 0, 0]}, {"time": 5.3, "position": r3(sit), "rotation": [0, 0, 0]},
            {"time": 5.35, "position": H(2.2, -2.7), "rotation": [0, -90, 0]}, {"time": 10, "position": H(2.2, -2.7), "rotation": [0, -90, 0]}]},
        acts(rig, "Dad", [(0, "Sleep"), (2.6, "Wake"), (5.35, "Stretch"), (7.0, "Talk")]),
        acts(rig, "Mum", [(0, "Stand"), (3.4, "Talk"), (6.8, "Wave")]),
    ], lines=[(0.5, "Beep-beep! Beep-beep! 7:00 - time to get up!"),
              (3.4, "Mum: Morning, love! The kids are still asleep, and so is Granny."),
              (6.8, "Dad: Morning! Right - let's get this day going.")],
        place=a.spot_path("AfterWake"), place_yaw=-90)
    spots_extra = [("AfterWake", H(2.2, -2.7), -90), ("InGrannysRoom", H(-3.1, -2.0), -90), ("BesideGranny", H(-3.9, -3.0), -140)]
    a.more_spots = spots_extra

    a.go("Wardrobe", H(4.8, -1.8), "Get dressed: your shirt is in the wardrobe", size=(1.6, 2.4, 1.6),
         start=[active(P["Tutorial"], True)],
         lines=["Dad: First things first - a clean shirt."],
         arrive=say("Dad: The blue one. Perfect."))
    a.go("KidsDoor", H(-0.35, 1.5), "Look in on the kids - softly", size=(1.6, 2.4, 1.6),
         arrive=say("Son (sleepy): Five more minutes, Dad...") + [call(a.path + "/Son", "Animator", "Play", "Sleep")])
    a.go("GrannysDoor", H(-3.1, -2.2), "Check on Granny - don't wake her!", size=(1.4, 2.4, 1.4),
         lines=["Dad: Walk, don't run. Granny is a light sleeper."])
    rig = "GrannySleeping"
    gl, gr = lying(H(-4.9, -2.5, 0.46), 180, "Granny")
    a.cutscene(1, obj(rig, [], [person("Granny", "Granny", gl, 0), person("Dad", "Dad", H(-2.5, -2.2), -90)], active=False), 7.0, [
        shot([cam(0, H(-2.9, -0.4, 1.9), H(-4.9, -3.3, 0.6)), cam(7.0, H(-3.4, -1.4, 1.5), H(-4.9, -3.4, 0.6))]),
        {"type": "transform", "name": "Granny lies", "target": "/Cutscenes/%s/Granny" % rig,
         "keys": [{"time": 0, "position": r3(gl), "rotation": gr}]},
        moves(rig, "Dad", [(0, H(-2.5, -2.2), -90), (3.0, H(-3.1, -2.0), -100), (7.0, H(-3.1, -2.0), -100)]),
        acts(rig, "Granny", [(0, "Sleep")]), acts(rig, "Dad", [(0, "Walk"), (3.0, "Stand")]),
    ], lines=[(0.4, "Granny: Zzz... mmm... zzz..."), (3.6, "Dad (whispering): Still fast asleep. I'll wait for her.")],
        place=a.spot_path("InGrannysRoom"), place_yaw=-90)
    a.go("Window", H(-3.4, -3.6), "Wait quietly by the window", size=(1.2, 2.4, 1.2))
    a.wait(4.0, "Shh... let Granny wake up", lines=["Granny: (yawning) Mmm... is that you, dear?"])
    rig = "MeetWithGranny"
    gsit = [H(-4.9, -3.55)[0], G + 0.46 - HIPS["Granny"] + 0.02, H(-4.9, -3.55)[2]]
    a.cutscene(2, obj(rig, [], [person("Granny", "Granny", gsit, 0), person("Dad", "Dad", H(-3.4, -3.5), -100)], active=False), 9.5, [
        shot([cam(0, H(-3.0, -1.0, 1.7), H(-4.6, -3.3, 0.9)), cam(4.5, H(-3.3, -1.3, 1.5), H(-4.4, -3.4, 1.0)),
              cam(9.5, H(-2.9, -1.2, 1.6), H(-4.2, -3.4, 1.0))]),
        moves(rig, "Dad", [(0, H(-3.4, -3.5), -100), (2.0, H(-4.0, -2.9), -150), (9.5, H(-4.0, -2.9), -150)]),
        acts(rig, "Granny", [(0, "Wake"), (2.0, "SitTalk"), (7.5, "Sit")]),
        acts(rig, "Dad", [(0, "Walk"), (2.0, "Talk"), (7.4, "Wave")]),
    ], lines=[(0.4, "Granny: Oh! Good morning, dear. You're up early!"),
              (3.6, "Dad: Morning, Mum. Breakfast in ten minutes - I'll call you."),
              (6.8, "Granny: Lovely. And tell the children I want a hug!")],
        after=[call(a.path + "/GrannysRoom", "TriggerEvents", "RemoveOnEnterConditionalEvent"),
               active(a.path + "/GrannysRoom", False), active(a.path + "/Granny", False)],
        place=a.spot_path("BesideGranny"), place_yaw=-140)
    a.finish(lines=["Dad: One happy Granny. Now - breakfast!"])
    return a


# ======================================================================================
# 1 Breakfast
# ======================================================================================
def breakfast():
    H = home
    a = Activity(1, "Breakfast", morning(), H(-1.0, 0.2), 0)
    a.more_spots = [("DiningDoor", H(-1.9, 2.3), 90), ("Serve", H(-3.0, 1.7), -120)]
    # Mum at the cooker while Dad fetches; the kids and Granny at the table once called
    a.extra.append(person("Mum", "Mum", H(-2.95, 3.45), 0, extra=[comp("EventTriggers", {"OnStartEvent": [
        call(a.path + "/Mum", "Animator", "Play", "Talk")]})]))
    seated_people = []
    for name, who, chair, yaw in (("Son", "Son", (-4.65, 3.4), 180), ("Daughter", "Daughter", (-3.95, 3.4), 180),
                                  ("Granny", "Granny", (-5.35, 2.5), 90)):
        seated_people.append(person(name, who, seated(H(chair[0], chair[1]), who), yaw, active_=False,
                                    extra=[comp("EventTriggers", {"OnEnableEvent": [call(a.path + "/Table/" + name, "Animator", "Play", "Sit")]})]))
    a.extra.append(obj("Table", [], seated_people))
    rig = "DiningTable"
    a.cutscene(3, obj(rig, [], [person("Mum", "Mum", H(-5.0, 3.4), 180), person("Dad", "Dad", H(-1.2, 2.3), -90),
                               prop("Plates", "Cylinder", "#ffffff", H(-4.3, 2.5, 0.77), (0.9, 0.01, 0.35), active_=True)],
                      active=False), 9.0, [
        shot([cam(0, H(-2.6, 0.6, 2.0), H(-4.4, 3.3, 0.9)), cam(4.5, H(-2.7, 0.9, 1.8), H(-4.1, 2.7, 0.9)),
              cam(9.0, H(-2.2, 1.2, 1.7), H(-3.4, 2.6, 1.1))]),
        moves(rig, "Mum", [(0, H(-5.0, 3.4), 180), (2.0, H(-4.0, 1.8), 0), (4.0, H(-4.0, 1.8), 0), (6.0, H(-3.2, 1.9), 60),
                           (9.0, H(-3.2, 1.9), 60)]),
        moves(rig, "Dad", [(0, H(-1.2, 2.3), -90), (2.5, H(-2.1, 2.3), -90), (9.0, H(-2.1, 2.3), -90)]),
        acts(rig, "Mum", [(0, "Carry"), (2.0, "Talk"), (4.0, "Walk"), (6.0, "Talk")]),
        acts(rig, "Dad", [(0, "Walk"), (2.5, "Stand"), (6.2, "Talk")]),
        show(rig, "Plates", [[2.0, 9.0]]),
    ], lines=[(0.4, "Mum: Breakfast time! Could you call the kids down?"),
              (3.6, "Mum: And bring the milk, the bread and the juice - my hands are full."),
              (6.6, "Dad: On it, chef!")],
        place=a.spot_path("DiningDoor"), place_yaw=90)
    a.go("KidsDoor", H(-0.35, 1.5), "Call the kids for breakfast", size=(1.6, 2.4, 1.6),
         arrive=say("Dad: Kids! Breakfast is ready!") + [active(a.path + "/Table", True)])
    milk = [prop("Carton", "Cube", "#ffffff", [0, 1.0, 0], (0.12, 0.24, 0.12)), prop("Cap", "Cube", "#2f80ed", [0, 1.14, 0], (0.13, 0.05, 0.13))]
    bread = [prop("Loaf", "Capsule", "#c98a4f", [0, 1.0, 0], (0.16, 0.2, 0.16), [0, 0, 90])]
    juice = [prop("Bottle", "Cylinder", "#ff8c1a", [0, 1.05, 0], (0.1, 0.14, 0.1)), prop("Top", "Cylinder", "#43b05c", [0, 1.2, 0], (0.06, 0.03, 0.06))]
    a.collect("Fetch the milk, the bread and the juice", "Kitchen", H(-4.4, 3.0),
              [("Milk", H(-4.95, 0.75), milk), ("Bread", H(-5.0, 3.5), bread), ("Juice", H(-3.7, 3.5), juice)],
              lines=["Daughter: Coming, Daddy!"], done=say("Mum: Perfect, thank you!"))
    a.go("Table", H(-3.0, 1.7), "Serve breakfast at the table", size=(1.6, 2.4, 1.6))
    rig = "BreakFastStarting"
    people = []
    for name, who, chair, yaw in (("Dad", "Dad", (-4.65, 1.6), 0), ("Mum", "Mum", (-3.95, 1.6), 0), ("Son", "Son", (-4.65, 3.4), 180),
                                  ("Daughter", "Daughter", (-3.95, 3.4), 180), ("Granny", "Granny", (-5.35, 2.5), 90)):
        people.append(person(name, who, seated(H(chair[0], chair[1]), who), yaw))
    food = [prop("Plates", "Cylinder", "#ffffff", H(-4.3, 2.5, 0.77), (0.9, 0.01, 0.35)),
            prop("Milk", "Cube", "#ffffff", H(-4.4, 2.5, 0.88), (0.12, 0.24, 0.12)),
            prop("Bread", "Capsule", "#c98a4f", H(-4.1, 2.55, 0.82), (0.16, 0.2, 0.16), [0, 0, 90]),
            prop("Juice", "Cylinder", "#ff8c1a", H(-4.65, 2.45, 0.86), (0.1, 0.14, 0.1))]
    a.cutscene(4, obj(rig, [], people + food, active=False), 11.0, [
        shot([cam(0, H(-1.4, 2.5, 2.0), H(-4.0, 2.5, 0.8)), cam(5.0, H(-2.2, 4.1, 1.7), H(-4.0, 2.2, 0.9)),
              cam(11.0, H(-5.4, 4.1, 1.8), H(-3.6, 2.2, 0.9))]),
        acts(rig, "Dad", [(0, "Eat"), (6.5, "SitTalk")]), acts(rig, "Mum", [(0, "SitTalk"), (3.0, "Eat")]),
        acts(rig, "Son", [(0, "Eat"), (3.4, "SitTalk"), (6.5, "Eat")]), acts(rig, "Daughter", [(0, "Eat")]),
        acts(rig, "Granny", [(0, "SitTalk"), (3.0, "Eat")]),
    ], lines=[(0.4, "Granny: Mmm, lovely toast!"), (3.5, "Son: Dad, can we go to school in the car?"),
              (6.6, "Dad: Of course. Eat up - we leave at eight!")],
        after=[active(a.path + "/Table", False), active(a.path + "/Mum", False)],
        place=a.spot_path("Serve"), place_yaw=-120)
    a.finish()
    return a


# ======================================================================================
# 2 School run
# ======================================================================================
def school_run():
    H = home
    car_door = [HOME_DRIVE[0] - 1.4, G, HOME_DRIVE[2] + 0.3]
    a = Activity(2, "School Run", morning(), H(-1.2, 6.0), 0, car_spot=HOME_DRIVE, car_yaw=0, traffic=True)
    a.more_spots = [("ByTheCar", [car_door[0] - 0.6, G, car_door[2] - 1.0], 0), ("AtTheGate", up(L.SCHOOL_GATE, 0), 90),
                    ("CarAtSchool", L.SCHOOL_PARK, 0)]
    followers = []
    for name, who, side in (("Son", "Son", 0.8), ("Daughter", "Daughter", -0.8)):
        followers.append(person(name, who, L.SCHOOL_GATE, 90, active_=False,
                                extra=[comp("FollowTarget", {"target": PLAYER, "distance": 1.5 if side > 0 else 2.6, "sideOffset": side})]))
    a.extra.append(obj("Kids", [], followers, active=False))
    rig = "GoToSchoolStarting"
    door = H(-1.2, 4.7)
    a.cutscene(5, obj(rig, [], [person("Son", "Son", door, 0), person("Daughter", "Daughter", up(door, 0), 0),
                               person("Mum", "Mum", H(-1.2, 4.3), 0), person("Dad", "Dad", H(-2.4, 6.6), 30)], active=False), 8.0, [
        shot([cam(0, [-74.5, 2.6, -44.0], H(-2.2, 5.5, 0.9)), cam(8.0, [-75.6, 2.4, -43.6], [-78.1, 1.0, -48.8])]),
        moves(rig, "Son", [(0, door, 0), (0.8, H(-1.4, 6.5), -20), (3.8, [car_door[0] + 0.4, G, car_door[2] - 1.6], -45),
                           (4.4, [car_door[0] + 0.4, G, car_door[2] - 1.6], -45), (8, [car_door[0] + 0.4, G, car_door[2] - 1.6], -45)]),
        moves(rig, "Daughter", [(0, door, 0), (1.2, H(-1.0, 6.6), -10), (4.6, [car_door[0] + 0.6, G, car_door[2] - 2.4], -60),
                                (8, [car_door[0] + 0.6, G, car_door[2] - 2.4], -60)]),
        moves(rig, "Dad", [(0, H(-2.4, 6.6), 30), (4.5, H(-2.4, 6.6), 30), (8.0, [car_door[0] - 0.4, G, car_door[2] - 1.2], -60)]),
        acts(rig, "Son", [(0, "Run"), (3.8, "Wave")]), acts(rig, "Daughter", [(0, "Run"), (4.6, "Talk")]),
        acts(rig, "Mum", [(0, "Wave")]), acts(rig, "Dad", [(0, "Talk"), (4.5, "Walk")]),
    ], lines=[(0.4, "Daughter: Come on, Daddy! We'll be late!"), (3.4, "Mum: Have a good day, you three!"),
              (6.0, "Dad: School starts at half past. Let's go!")],
        place=a.spot_path("ByTheCar"), place_yaw=0)
    a.act("CarDoor", car_door, "Get in the car", "DRIVE", icon("directions_car"),
          then=to_car() + [active(CAR + "/Passengers", True)] + a.timer(110, "The bell rang before you got there!"),
          lines=["Son: Shotgun! ...no, wait, I'm in the back."])
    a.mode = "car"
    a.go("SchoolGate", L.SCHOOL_PARK, "Drive to school before the bell", size=(7, 3, 10), tag="Car",
         lines=["Dad: Left out of the drive, then right along the main road..."],
         arrive=[call(CAR, "Car", "Stop")] + a.stop_timer())
    rig = "TravelToSchool"
    park = L.SCHOOL_PARK
    a.cutscene(6, obj(rig, [], [
        node("Car", r3([park[0], 0, park[2] - 22]), None, [comp("TownCar", {"kind": "Sedan", "bodyColor": "#2f62a8", "batch": False})]),
        person("Son", "Son", [park[0] + 1.2, G, park[2] + 0.5], 90, active_=True),
        person("Daughter", "Daughter", [park[0] + 1.2, G, park[2] - 1.0], 90),
        person("Dad", "Dad", [park[0] - 1.2, 0, park[2] + 0.3], 90)], active=False), 8.0, [
        shot([cam(0, [park[0] + 6.5, 2.2, park[2] - 4.0], [park[0], 0.8, park[2] - 14]), cam(3.5, [park[0] + 6.0, 2.0, park[2] - 2.0],
                                                                                           [park[0], 0.9, park[2]]),
              cam(8.0, [park[0] + 7.5, 2.6, park[2] + 4.5], [L.SCHOOL_GATE[0], 1.0, L.SCHOOL_GATE[2]])]),
        {"type": "transform", "name": "Car pulls up", "target": "/Cutscenes/%s/Car" % rig, "keys": [
            {"time": 0, "position": r3([park[0], 0, park[2] - 22])}, {"time": 3.2, "position": r3([park[0], 0, park[2]])}]},
        show(rig, "Son", [[3.6, 8.0]]), show(rig, "Daughter", [[3.9, 8.0]]), show(rig, "Dad", [[4.2, 8.0]]),
        moves(rig, "Son", [(3.6, [park[0] + 1.2, G, park[2] + 0.5], 90), (6.5, [L.SCHOOL_GATE[0] - 0.8, G, 0.6], 90)]),
        moves(rig, "Daughter", [(3.9, [park[0] + 1.2, G, park[2] - 1.0], 90), (7.0, [L.SCHOOL_GATE[0] - 1.0, G, -0.6], 90)]),
        moves(rig, "Dad", [(4.2, [park[0] + 1.4, G, park[2] + 0.3], 90), (8.0, [L.SCHOOL_GATE[0] - 2.6, G, 0.0], 90)]),
        acts(rig, "Son", [(3.6, "Run"), (6.5, "Cheer")]), acts(rig, "Daughter", [(3.9, "Run"), (7.0, "Wave")]),
        acts(rig, "Dad", [(4.2, "Walk")]),
    ], lines=[(0.4, "Son: There's the school!"), (3.8, "Daughter: We made it, we made it!"),
              (6.2, "Dad: Just in time. Let's find your teacher.")],
        after=[active(CAR + "/Passengers", False), active(a.path + "/Kids", True)],
        car_place=a.spot_path("CarAtSchool"), place=a.spot_path("AtTheGate"), place_yaw=90, mode_after="foot")
    a.go("SchoolEntrance", L.SCHOOL_ENTRANCE, "Walk the kids to the school's front door", size=(2.4, 2.6, 3.0),
         lines=["Son: Our classroom is through the big doors!"])
    a.go("ClassDoor", L.CLASS_DOOR, "Find their classroom, along the corridor", size=(1.6, 2.6, 2.2),
         lines=["Daughter: It's the one with the paintings on the door!"])
    rig = "MeetWithTheTeacher"
    a.cutscene(7, obj(rig, [], [
        person("Teacher", "Teacher", [107.8, G, 6.0], -90), person("Dad", "Dad", [100.2, G, 6.2], 90),
        person("Son", "Son", [100.6, G, 5.2], 90), person("Daughter", "Daughter", [100.7, G, 7.0], 90)], active=False), 10.0, [
        shot([cam(0, [100.6, 2.4, 1.2], [106.0, 1.0, 7.0]), cam(5.0, [101.2, 2.2, 1.8], [105.5, 1.0, 6.0]),
              cam(10.0, [109.2, 2.3, 1.4], [102.0, 0.9, 6.0])]),
        moves(rig, "Teacher", [(0, [107.8, G, 6.0], -90), (2.5, [105.6, G, 6.0], -90), (10, [105.6, G, 6.0], -90)]),
        moves(rig, "Son", [(0, [100.6, G, 5.2], 90), (4.5, [100.6, G, 5.2], 90), (6.5, seated([102.7, G, 5.2], "Son"), 90),
                           (10, seated([102.7, G, 5.2], "Son"), 90)]),
        moves(rig, "Daughter", [(0, [100.7, G, 7.0], 90), (5.0, [100.7, G, 7.0], 90), (7.0, seated([102.7, G, 8.2], "Daughter"), 90),
                                (10, seated([102.7, G, 8.2], "Daughter"), 90)]),
        acts(rig, "Teacher", [(0, "Walk"), (2.5, "Talk"), (8.0, "Wave")]), acts(rig, "Dad", [(0, "Stand"), (5.0, "Talk"), (8.2, "Wave")]),
        acts(rig, "Son", [(0, "Stand"), (4.5, "Walk"), (6.5, "Sit")]), acts(rig, "Daughter", [(0, "Stand"), (5.0, "Walk"), (7.0, "Sit")]),
    ], lines=[(0.4, "Teacher: Good morning! Right on time."), (3.4, "Teacher: Off you go, you two - to your seats."),
              (6.6, "Dad: Be good! I'll pick you up at three.")],
        after=[active(a.path + "/Kids", False)], place=a.spot_path("InClass"), place_yaw=-90)
    a.more_spots.append(("InClass", [100.4, G, 6.2], -90))
    a.finish(lines=["Teacher: See you at three, Mr. Parker!"])
    a.on_failed = [active(TRAFFIC, False)]
    return a


# ======================================================================================
# 3 The boss calls
# ======================================================================================
def boss_calls():
    park = L.SCHOOL_PARK
    car_door = [park[0] - 1.4, G, park[2] + 0.3]
    a = Activity(3, "The Boss Calls", afternoon(), up(L.SCHOOL_GATE, 0), -90, car_spot=park, car_yaw=0, traffic=True)
    a.more_spots = [("ByTheCar", [car_door[0] - 0.4, G, car_door[2] - 1.5], 0), ("ThirdFloor", L.LIFT_THIRD, 180),
                    ("AtTheDoor", L.OFFICE_DOOR, 0)]
    # the boss is pleased if Dad is quick, cross if not (the clock below turns him)
    moods = a.path + "/Moods"
    rig_path = "/Cutscenes/MeetingWithBoss"
    pleased = [active(rig_path + "/BossPleased", True), active(rig_path + "/BossCross", False),
               call(rig_path + "/BossLine", "Dialogue", "_Dialogue", "Boss: Right on time! Good man. Let's begin.")]
    cross = [active(rig_path + "/BossPleased", False), active(rig_path + "/BossCross", True),
             call(rig_path + "/BossLine", "Dialogue", "_Dialogue", "Boss: You're late! Sit down, we started without you.")]
    a.extra.append(obj("Moods", [], [obj("Pleased", [comp("ConditionalTriggerEvents", {"FollowUpEvents": pleased})]),
                                     obj("Cross", [comp("ConditionalTriggerEvents", {"FollowUpEvents": cross})])]))
    rig = "BossCallingForMeeting"
    a.cutscene(8, obj(rig, [], [person("Dad", "Dad", [L.SCHOOL_GATE[0] - 0.5, G, 0.4], -90),
                               prop("Phone", "Cube", "#1c1c1c", [0, 0, 0], (0.07, 0.14, 0.02), active_=False)], active=False), 8.5, [
        shot([cam(0, [L.SCHOOL_GATE[0] - 4.5, 1.8, -2.8], [L.SCHOOL_GATE[0], 1.4, 0.4]),
              cam(8.5, [L.SCHOOL_GATE[0] - 3.0, 1.7, -1.2], [L.SCHOOL_GATE[0] - 1.5, 1.5, 0.2])]),
        moves(rig, "Dad", [(0, [L.SCHOOL_GATE[0] - 0.5, G, 0.4], -90), (2.0, [L.SCHOOL_GATE[0] - 1.8, G, 0.2], -100),
                           (8.5, [L.SCHOOL_GATE[0] - 1.8, G, 0.2], -100)]),
        acts(rig, "Dad", [(0, "Walk"), (2.0, "Phone"), (7.4, "Point")]),
    ], lines=[(0.4, "Ring-ring! Ring-ring! (It's the boss.)"),
              (2.6, "Boss (on the phone): Where are you? The big meeting starts in a few minutes!"),
              (5.4, "Boss: Third floor, meeting room. Don't be late!"), (7.6, "Dad: On my way!")],
        place=a.spot_path("ByTheCar"), place_yaw=0)
    mood_clock = a.path + "/MoodClock"
    a.act("CarDoor", car_door, "Get in the car", "DRIVE", icon("directions_car"),
          then=to_car() + a.timer(150, "You were late for the meeting!") + [active(mood_clock, True),
                                                                             call(mood_clock, "DelayTriggerEvent", "TriggerEvent", 80)])
    a.mode = "car"
    a.go("OfficePark", L.OFFICE_PARK, "Drive to the office tower", size=(7, 3, 10), tag="Car",
         lines=["Dad: The office tower - north, past the market."],
         arrive=[call(CAR, "Car", "Stop")] + to_foot())
    a.mode = "foot"
    a.go("OfficeDoor", L.OFFICE_DOOR, "Go into the office tower", size=(3.2, 2.6, 2.0))
    a.go("Lift", L.LIFT_GROUND, "Take the lift to the 3rd floor", size=(2.2, 2.6, 1.6),
         arrive=[active(P["Blackout"], True), call(P["BlackoutText"], "Text", "text", icon("arrow_upward") + "  3rd floor")])
    a.wait(1.2, then=[gm("SetPositionAndRotation", a.spot_path("ThirdFloor")), call(PLAYER, "Transform", "eulerAngles", [0, 180, 0]),
                      call(RIG, "FreeLookCam", "m_LookAngle", 180), active(P["Blackout"], False)])
    meeting = a.go("MeetingRoom", L.MEETING_DOOR, "Find the meeting room", size=(1.6, 2.6, 2.0),
                   arrive=a.stop_timer() + [active(mood_clock, False)])
    # the meeting room's volume starts out pleased; the mood clock swaps in the cross boss
    a.beats[-1]["children"][0]["components"][1]["fields"]["OnEnterConditionalEvents"] = moods + "/Pleased"
    a.extra.append(obj("MoodClock", [comp("DelayTriggerEvent", {"Events": [
        call(a.beat_path(meeting) + "/Volume", "TriggerEvents", "AddOnEnterConditionalEvent", moods + "/Cross")]})], active=False))
    rig = "MeetingWithBoss"
    T = L.THIRD
    people = [person("BossPleased", "Boss", [8.2, T, 82.4], 0), person("BossCross", "Boss", [8.2, T, 82.4], 0, active_=False),
              person("Dad", "Dad", [4.0, T, 86.2], 90),
              node("Colleague1", r3(seated([7.15, T, 84.0], "Mum")), [0, 90, 0],
                   [comp("PrimitiveFigure", {"bodyColor": "#8e5cc8", "skinColor": "#c98f6b", "look": {"shape": "Woman", "hairStyle": "Bun"}}),
                    comp("Animator", {"controller": PERSON})]),
              node("Colleague2", r3(seated([9.25, T, 83.0], "Dad")), [0, -90, 0],
                   [comp("PrimitiveFigure", {"bodyColor": "#e0a526", "skinColor": "#f2c7a5", "look": {"hairStyle": "Side"}}),
                    comp("Animator", {"controller": PERSON})]),
              obj("BossLine", [comp("Dialogue", {"_Dialogue": "Boss: Right on time! Good man. Let's begin."})], active=False)]
    a.cutscene(9, obj(rig, [], people, active=False), 10.0, [
        shot([cam(0, [4.6, T + 2.0, 88.6], [8.2, T + 1.1, 83.0]), cam(5.0, [5.0, T + 1.8, 87.8], [8.2, T + 1.2, 82.6]),
              cam(10.0, [11.6, T + 2.0, 87.6], [6.0, T + 1.0, 84.2])]),
        moves(rig, "Dad", [(0, [4.0, T, 86.2], 90), (3.0, [7.15, T, 85.1], 180), (3.6, r3(seated([7.15, T, 85.1], "Dad")), 90),
                           (10, r3(seated([7.15, T, 85.1], "Dad")), 90)]),
        acts(rig, "BossPleased", [(0, "Talk"), (6.0, "Clap")]), acts(rig, "BossCross", [(0, "Cross"), (6.0, "Talk")]),
        acts(rig, "Dad", [(0, "Walk"), (3.6, "SitTalk")]), acts(rig, "Colleague1", [(0, "Sit")]), acts(rig, "Colleague2", [(0, "SitTalk")]),
        show(rig, "BossLine", [[0.6, 3.4]]),
    ], lines=[(3.6, "Dad: Sorry, sorry - the school run. I've got the figures right here."),
              (6.6, "Boss: Let's see them then. Everyone - the numbers for this quarter!")],
        place=a.spot_path("InMeeting"), place_yaw=180)
    a.more_spots.append(("InMeeting", [4.6, T, 86.4], 180))
    a.finish()
    a.on_failed = [active(TRAFFIC, False)]
    return a


# ======================================================================================
# 4 Pick-up
# ======================================================================================
def pick_up():
    # Dad parked across the street this afternoon, pointing home (south)
    park = L.SCHOOL_PARK_SOUTH
    car_door = [park[0] + 1.4, G, park[2] - 0.3]
    gate = L.SCHOOL_GATE
    a = Activity(4, "Pick-up", afternoon(), [gate[0] - 2.5, G, -0.2], 90, car_spot=park, car_yaw=180, traffic=True)
    a.more_spots = [("AtTheGate", [gate[0] + 0.5, G, 0.0], 90)]
    kids = a.path + "/Kids"
    daughter = person("Daughter", "Daughter", [gate[0] + 1.5, G, 0.8], 90, active_=False,
                      extra=[comp("FollowTarget", {"target": PLAYER, "distance": 2.4, "sideOffset": -0.8})])
    son_waits = person("SonOnPitch", "Son", up(L.PITCH, 0), -120, extra=[comp("EventTriggers", {"OnStartEvent": [
        call(a.path + "/SonOnPitch", "Animator", "Play", "Cheer")]})])
    son = person("Son", "Son", up(L.PITCH, 0), -120, active_=False,
                 extra=[comp("FollowTarget", {"target": PLAYER, "distance": 1.4, "sideOffset": 0.8})])
    a.extra += [obj("Kids", [], [daughter, son]), son_waits,
                node("Ball", r3([L.PITCH[0] + 1.2, G + 0.12, L.PITCH[2] - 0.8]), None,
                     [comp("PrimitiveShape", {"shape": "Sphere", "color": "#ffffff"})], scale=[0.24, 0.24, 0.24])]
    rig = "KidsMeetingWithDad"
    a.cutscene(10, obj(rig, [], [person("Daughter", "Daughter", [gate[0] + 6, G, 1.2], -90), person("Dad", "Dad", [gate[0] - 1.0, G, -0.2], 90),
                                person("Teacher", "Teacher", [gate[0] + 7.5, G, 2.8], -110)], active=False), 9.0, [
        shot([cam(0, [gate[0] - 4.0, 1.7, -3.6], [gate[0] + 3.0, 1.0, 0.8]), cam(9.0, [gate[0] - 1.6, 1.6, -2.8], [gate[0] + 0.8, 1.0, 0.4])]),
        moves(rig, "Daughter", [(0, [gate[0] + 6, G, 1.2], -90), (2.6, [gate[0] + 0.4, G, 0.2], -90), (9, [gate[0] + 0.4, G, 0.2], -90)]),
        acts(rig, "Daughter", [(0, "Run"), (2.6, "Talk"), (6.5, "Point")]), acts(rig, "Dad", [(0, "Wave"), (3.0, "Stand"), (6.6, "Talk")]),
        acts(rig, "Teacher", [(0, "Wave")]),
    ], lines=[(0.4, "Daughter: Daddy! Daddy!"), (3.0, "Daughter: Tom ran off to the football pitch again..."),
              (6.4, "Dad: Of course he did. Let's go and get him.")],
        after=[active(kids + "/Daughter", True)], place=a.spot_path("AtTheGate"), place_yaw=90)
    a.go("Pitch", [L.PITCH[0] - 1.2, G, L.PITCH[2] - 1.0], "Find your son - he's on the football pitch", size=(3.0, 2.6, 3.0),
         lines=["Daughter: He's always playing football!"],
         arrive=say("Son: Dad! Did you see that? I scored!") + [active(a.path + "/SonOnPitch", False), active(kids + "/Son", True)])
    a.act("CarDoor", car_door, "Back to the car", "DRIVE", icon("directions_car"),
          then=to_car() + [active(kids, False), active(CAR + "/Passengers", True)],
          lines=["Dad: Brilliant! Now - home time. Back to the car, you two."])
    a.mode = "car"
    a.go("Home", L.HOME_DRIVE, "Drive home", size=(5, 3, 8), tag="Car", lines=["Son: Can we have pizza tonight?"],
         arrive=[call(CAR, "Car", "Stop")])
    rig = "KidsGoHome"
    H = home
    a.cutscene(11, obj(rig, [], [
        person("Mum", "Mum", H(-1.2, 4.9), 0), person("Son", "Son", [L.HOME_DRIVE[0] + 1.2, G, L.HOME_DRIVE[2] + 0.5], 90),
        person("Daughter", "Daughter", [L.HOME_DRIVE[0] + 1.2, G, L.HOME_DRIVE[2] - 1.0], 90),
        person("Dad", "Dad", [L.HOME_DRIVE[0] - 1.3, G, L.HOME_DRIVE[2] + 0.5], 0)], active=False), 9.0, [
        shot([cam(0, H(2.0, 12.0, 2.6), H(-3.5, 6.0, 0.9)), cam(9.0, H(0.5, 10.0, 2.2), H(-1.2, 5.0, 1.1))]),
        moves(rig, "Son", [(0, [L.HOME_DRIVE[0] + 1.2, G, L.HOME_DRIVE[2] + 0.5], 90), (3.0, H(-1.6, 6.2), 150), (9, H(-1.6, 6.2), 150)]),
        moves(rig, "Daughter", [(0.5, [L.HOME_DRIVE[0] + 1.2, G, L.HOME_DRIVE[2] - 1.0], 90), (3.6, H(-0.7, 6.0), 180),
                                (9, H(-0.7, 6.0), 180)]),
        moves(rig, "Dad", [(0, [L.HOME_DRIVE[0] - 1.3, G, L.HOME_DRIVE[2] + 0.5], 0), (4.0, H(-2.6, 7.6), 120), (9, H(-2.6, 7.6), 120)]),
        acts(rig, "Son", [(0, "Run"), (3.0, "Talk")]), acts(rig, "Daughter", [(0, "Run"), (3.6, "Cheer")]),
        acts(rig, "Mum", [(0, "Wave"), (3.0, "Talk")]), acts(rig, "Dad", [(0, "Walk"), (4.0, "Stand")]),
    ], lines=[(0.4, "Mum: There they are! How was school?"), (3.2, "Son: I scored a goal!"),
              (6.0, "Daughter: And I got a gold star!")],
        after=[active(CAR + "/Passengers", False)], mode_after="foot", place=a.spot_path("Porch"), place_yaw=180)
    a.more_spots.append(("Porch", H(-2.6, 7.6), 180))
    a.finish(lines=["Mum: Well done, Dad. Cup of tea?"])
    return a


def second_half():
    """Activities 5 to 9: shells that complete at once until their own issue writes them."""
    out = []
    for i in range(5, 10):
        # no sky of their own yet: the environment's sun lights them
        a = Activity(i, TITLES[i], None, home(-1.2, 6.0), 0)
        out.append(a)
    return out


def activities():
    return [wake_up(), breakfast(), school_run(), boss_calls(), pick_up()] + second_half()
