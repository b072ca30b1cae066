# Where the family's places stand in the town (world metres, y up, blocks at 0.14), shared by
# the environment scenes (places.py: the rooms and their furniture) and the family gameplay
# scene (story.py: who stands where, the volumes the story waits for, the cutscene shots).
# The buildings are the town's own (assets/templates/Town.json); an environment hides the one
# it opens while the player is inside and shows its rooms, seen from above.
G = 0.14  # the blocks' ground

# ---------------- the family home (yellow walls, red roof) ----------------
HOME_BUILDING = "/Town/Blocks/Block 3-3/FamilyHome"
HOME_C = (-70.65, -57.5)          # footprint 11.9 x 9, the front door (+z) at local x -1.2
HOME_SIZE = (11.9, 9.0)

def home(lx, lz, y=0.0):
    """A point of the home in world metres from the house's own frame (front door side +z)."""
    return [round(HOME_C[0] + lx, 3), round(G + y, 3), round(HOME_C[1] + lz, 3)]

# rooms of the ground floor: local x0, x1, z0, z1 and their doorways (side, offset along it)
ROOMS_HOME = {
    "Hall": ((-2.4, 0.4, -4.5, 4.5), [(0, -0.2, 1.1, 2.1, 0), (3, 2.3, 1.0, 2.1, 0), (3, -2.2, 1.0, 2.1, 0),
                                      (1, 1.5, 1.0, 2.1, 0), (1, -2.8, 1.0, 2.1, 0)]),
    "Dining": ((-5.95, -2.4, 0.2, 4.5), [(1, -0.05, 1.0, 2.1, 0), (3, 0.0, 1.3, 1.2, 0.9)]),
    "GrannysRoom": ((-5.95, -2.4, -4.5, 0.2), [(1, -0.05, 1.0, 2.1, 0), (2, 0.3, 1.2, 1.2, 0.9), (3, -0.6, 1.1, 1.2, 0.9)]),
    "Bedroom": ((0.4, 5.95, -4.5, -0.6), [(3, -0.25, 1.0, 2.1, 0), (2, -1.2, 1.4, 1.2, 0.9)]),
    "KidsRoom": ((0.4, 5.95, -0.6, 4.5), [(3, -0.45, 1.0, 2.1, 0), (0, 0.8, 1.4, 1.2, 0.9), (1, 0.0, 1.1, 1.2, 0.9)]),
}
HOME_DOOR = home(-1.2, 5.4)       # on the path, just outside the front door
HOME_DRIVE = [-78.1, G, -48.5]    # the driveway, the car's place (facing the street, +z)

# ---------------- the school (three storeys, its front to the west) ----------------
SCHOOL_BUILDING = "/Town/Blocks/Block 7-4/School"
SCHOOL_BOX = (95.5, 110.5, -24.0, 24.0)
# the corridor along the front, four classrooms behind it; the family's class is Class2 (z 0..12)
ROOMS_SCHOOL = {
    "Corridor": ((95.5, 99.5, -24.0, 24.0), [(3, 0.0, 2.4, 2.6, 0), (1, -18.0, 1.2, 2.3, 0), (1, -6.0, 1.2, 2.3, 0),
                                            (1, 6.0, 1.2, 2.3, 0), (1, 18.0, 1.2, 2.3, 0),
                                            (3, -12.0, 3.0, 1.4, 1.0), (3, 12.0, 3.0, 1.4, 1.0)]),
    "Class1": ((99.5, 110.5, -24.0, -12.0), [(3, 0.0, 1.2, 2.3, 0), (1, -2.0, 3.0, 1.4, 1.0), (1, 2.5, 3.0, 1.4, 1.0)]),
    "Class2": ((99.5, 110.5, -12.0, 0.0), [(3, 0.0, 1.2, 2.3, 0), (1, -2.0, 3.0, 1.4, 1.0), (1, 2.5, 3.0, 1.4, 1.0)]),
    "Class3": ((99.5, 110.5, 0.0, 12.0), [(3, 0.0, 1.2, 2.3, 0), (1, -2.0, 3.0, 1.4, 1.0), (1, 2.5, 3.0, 1.4, 1.0)]),
    "Class4": ((99.5, 110.5, 12.0, 24.0), [(3, 0.0, 1.2, 2.3, 0), (1, -2.0, 3.0, 1.4, 1.0), (1, 2.5, 3.0, 1.4, 1.0)]),
}
SCHOOL_GATE = [45.6, G, 0.0]      # the gate on the west side of the school grounds
SCHOOL_PARK = [41.6, 0.0, -3.0]   # where the car pulls up, by the kerb of the street at x = 40
SCHOOL_PARK_SOUTH = [38.4, 0.0, -3.0]  # across the street, facing south: the way home
SCHOOL_ENTRANCE = [94.3, G, 0.0]  # outside the front door
CLASS_DOOR = [98.6, G, 6.0]       # the family's classroom's door, in the corridor
PITCH = [72.0, G, 14.0]           # where a ball game goes on after school

# ---------------- the office tower (eight storeys, its front to the south) ----------------
OFFICE_BUILDING = "/Town/Blocks/Block 4-6/Office"
OFFICE_BOX = (-14.0, 14.0, 70.0, 90.0)
STOREY = 3.6
THIRD = round(G + 3 * STOREY, 3)  # the third floor's level
ROOMS_LOBBY = {
    "Lobby": ((-14.0, 14.0, 70.0, 90.0), [(2, 0.0, 3.0, 2.8, 0), (2, -8.0, 5.0, 2.0, 0.6), (2, 8.0, 5.0, 2.0, 0.6)]),
}
ROOMS_THIRD = {
    "OpenOffice": ((-14.0, 3.0, 70.0, 90.0), [(1, 6.0, 1.2, 2.2, 0), (1, -6.0, 1.2, 2.2, 0), (2, -3.0, 8.0, 1.6, 0.8),
                                            (3, 0.0, 10.0, 1.6, 0.8)]),
    "MeetingRoom": ((3.0, 14.0, 79.0, 90.0), [(3, 1.5, 1.2, 2.2, 0), (1, 0.0, 6.0, 1.6, 0.8), (0, 0.0, 6.0, 1.6, 0.8)]),
    "Landing": ((3.0, 14.0, 70.0, 79.0), [(3, 0.5, 1.2, 2.2, 0), (2, 0.0, 6.0, 1.6, 0.8), (1, 0.0, 4.0, 1.6, 0.8)]),
}
OFFICE_PARK = [5.0, 0.0, 41.6]    # by the kerb of the street at z = 40, before the forecourt
OFFICE_DOOR = [0.0, G, 68.6]      # outside the revolving door
LIFT_GROUND = [0.0, G, 87.6]      # in front of the lifts in the lobby
LIFT_THIRD = [-1.0, THIRD, 87.4]  # out of the lift on the third floor
MEETING_DOOR = [2.2, THIRD, 86.5] # before the meeting room's door

# ---------------- the grocer on the high street (the shop aisles) ----------------
GROCER_BUILDING = "/Town/Blocks/Block 6-3/Grocer"
GROCER_BOX = (65.0, 74.0, -59.0, -47.0)
ROOMS_GROCER = {
    "Shop": ((65.0, 74.0, -59.0, -47.0), [(0, 2.25, 1.4, 2.2, 0), (0, -2.0, 3.6, 1.8, 0.5)]),
}
GROCER_DOOR = [71.75, G, -45.8]

# ---------------- the family car and the town's other cars ----------------
FAMILY_CAR = "/Town/Blocks/Block 3-3/FamilyCar"  # the town's parked copy, hidden in the family scenes
STREETS = [-120.0, -40.0, 40.0, 120.0]
