# The football world shared by every football scene: pitch, goal, keeper, wall, ball,
# cameras and the always-present managers.
from football.football_kit import *  # noqa: F401,F403

GRASS = "#3f9b3a"
GRASS_DARK = "#378a33"
LINE = "#f4f4ee"
W = 7.32      # goal width
H = 2.44      # goal height
D = 2.0       # net depth
POST = 0.12   # post thickness
LINE_STRIP = 7  # a painted line's strip in line widths (the line textures' profile, football_textures.cpp)

KITS = ["Brazil", "Germany", "Argentina", "Spain", "France", "Italy", "Netherlands", "England"]

def line(name, x, z, sx, sz):
    # Painted on the grass: a flat strip LINE_STRIP times the line's width whose texture holds
    # the line, soft-edged, in its middle, so that far away it fades instead of breaking into
    # dashes; biased towards the camera so it never fights the turf in far views. A quad laid
    # flat (one face: blended draws are not culled, so a box's underside would fight the turf):
    # its u runs along x, its v along z.
    along_x = sx >= sz
    scale = [sx, round(sz * LINE_STRIP, 3), 1] if along_x else [round(sx * LINE_STRIP, 3), sz, 1]
    texture = "Football/LineAcrossV" if along_x else "Football/LineAcrossU"
    return prim(name, "Quad", LINE, [x, 0.006, z], rot=[90, 0, 0], scale=scale, shader="Unlit/Transparent",
                texture=texture, look={"offset": 2})

def pitch():
    marks = []
    # Goal line across the pitch, six-yard box, penalty box, spot and the arc.
    marks.append(line("GoalLine", 0, 0, 68, 0.12))
    for name, half, depth in (("SixYard", 9.16, 5.5), ("Penalty", 20.16, 16.5)):
        marks.append(line(name + "Front", 0, -depth, 2 * half, 0.12))
        marks.append(line(name + "Left", -half, -depth / 2, 0.12, depth))
        marks.append(line(name + "Right", half, -depth / 2, 0.12, depth))
    marks.append(prim("PenaltySpot", "Cylinder", LINE, [0, 0.006, -11], scale=[0.3, 0.005, 0.3], shader="Unlit/Color",
                      look={"offset": 2}))
    import math
    for i in range(9):
        a = math.radians(-53 + i * 13.25)
        x, z = 9.15 * math.sin(a), -11 - 9.15 * math.cos(a)
        if z < -16.5:
            marks.append(prim("Arc%d" % i, "Quad", LINE, [round(x, 3), 0.006, round(z, 3)],
                              rot=[90, round(math.degrees(a) + 90, 2), 0], scale=[2.2, round(0.12 * LINE_STRIP, 3), 1],
                              shader="Unlit/Transparent", texture="Football/LineAcrossV", look={"offset": 2}))
    marks.append(line("SideLeft", -34, -26, 0.12, 52))
    marks.append(line("SideRight", 34, -26, 0.12, 52))
    marks.append(line("HalfWay", 0, -52, 68, 0.12))
    # Mown turf: the texture's two stripes repeat every 11 m along z (its u on the top face),
    # shifted so a stripe edge lies on the goal line.
    ground = node("Pitch", [0, 0, 0], comps=[
        comp("BoxCollider", {"center": [0, -0.5, 0], "size": [220, 1, 220],
                             "material": {"dynamicFriction": 0.5, "staticFriction": 0.5, "bounciness": 0.35}})],
        children=[prim("Grass", "Cube", "#ffffff", [0, -0.05, -20], scale=[220, 0.1, 220], texture="Materials/GrassStripes",
                       tex_scale=[20, 20], look={"textureOffset": [0.1818, 0]})] + marks)
    # Stands and advertising boards around the pitch so the view has depth. The boards stand
    # beyond the back camera's 10 m circle round the goal, else they fill its view of the pitch.
    boards = []
    for i, c in enumerate(["#1f4fa3", "#d23a2a", "#f0b400", "#1f4fa3", "#d23a2a", "#f0b400", "#1f4fa3"]):
        boards.append(prim("Board%d" % i, "Cube", c, [-27 + i * 9, 0.5, 10.6], scale=[8.6, 1, 0.2], shader="Unlit/Color"))
    # Terraces behind the goal with the fans on them (one instanced batch), and the grey stands
    # along the sides.
    # Step i reaches from the ground up to the seats of row i.
    steps = []
    for i in range(6):
        top = 0.7 + i * 0.55
        steps.append(prim("Terrace%d" % i, "Cube", "#5c6572" if i % 2 else "#66707e",
                          [0, round(top / 2, 3), round(12.6 + i * 0.9, 3)], scale=[90, round(top, 3), 0.9]))
    crowd = node("Crowd", [0, 0.7, 12.6], comps=[comp("StadiumCrowd", {
        "rows": 5, "perRow": 42, "spacing": 1.2, "rowDepth": 0.9, "rowRise": 0.55,
        "shirts": ["#d8302a", "#f4f4f4", "#1f4fa3", "#f0b400", "#2e9e4f"]})])
    stands = steps + [crowd,
              prim("StandBackWall", "Cube", "#4a525e", [0, 4, 18.4], scale=[90, 8, 0.6]),
              prim("StandLeft", "Cube", "#606a78", [-42, 3, -25], rot=[0, 0, 20], scale=[6, 8, 80]),
              prim("StandRight", "Cube", "#606a78", [42, 3, -25], rot=[0, 0, -20], scale=[6, 8, 80]),
              ]
    return ground, node("Stadium", children=boards + stands)

def goal(with_icon=True):
    g = "/Goal"
    pole_mat = {"dynamicFriction": 0.3, "staticFriction": 0.3, "bounciness": 0.55}
    net_mat = {"dynamicFriction": 1.0, "staticFriction": 1.0, "bounciness": 0.0}
    hw = W / 2 + POST / 2
    def pole(name, pos, rot, scale, area):
        return prim(name, "Cylinder", "#ffffff", pos, rot, scale, extra=[
            comp("CapsuleCollider", {"radius": 0.5, "height": 2, "direction": 1, "material": pole_mat}),
            comp("Pole", {"_myPole": area})])
    def net(name, pos, scale, rot=None):
        return prim(name, "Cube", [1, 1, 1, 0.55], pos, rot, scale, shader="Transparent/Diffuse",
                    texture="Football/Net", tex_scale=[max(scale[0], scale[2]) * 2, max(scale[1], scale[2]) * 2],
                    tag="Net", extra=[comp("BoxCollider", {"material": net_mat})],
                    bindings=[bind("/SwitchCamera", "SwitchCamera", "_matNetGoal", "material")] if name == "NetBack" else None)
    area_color = [1, 1, 1, 0.0]
    def area(name, x0, x1, y0, y1, effect=False):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        col = [1, 0.85, 0.1, 1] if effect else area_color
        return prim(name, "Quad", col, [cx, cy, 0.02], None, [x1 - x0, y1 - y0, 1],
                    shader="Unlit/Transparent", tint=[1, 1, 1, 0.2] if effect else None,
                    renderer_enabled=False if effect else None)
    xi = W / 2 - 0.06
    corner = 1.1
    areas = [area("AreaTop", -xi + corner, xi - corner, H - 0.6, H - 0.06),
             area("AreaCornerLeft", -xi, -xi + corner, H - 0.9, H - 0.06),
             area("AreaCornerRight", xi - corner, xi, H - 0.9, H - 0.06),
             area("AreaLeft", -xi, -xi + corner, 0, H - 0.9),
             area("AreaRight", xi - corner, xi, 0, H - 0.9)]
    effects = [area("EffectTop", -xi + corner, xi - corner, H - 0.6, H - 0.06, True),
               area("EffectCornerLeft", -xi, -xi + corner, H - 0.9, H - 0.06, True),
               area("EffectCornerRight", xi - corner, xi, H - 0.9, H - 0.06, True),
               area("EffectLeft", -xi, -xi + corner, 0, H - 0.9, True),
               area("EffectRight", xi - corner, xi, 0, H - 0.9, True)]
    children = [
        pole("PoleLeft", [-hw, H / 2, 0], None, [POST, H / 2, POST], "CornerLeft"),
        pole("PoleRight", [hw, H / 2, 0], None, [POST, H / 2, POST], "CornerRight"),
        pole("Crossbar", [0, H + POST / 2 - 0.02, 0], [0, 0, 90], [POST, hw + POST / 2, POST], "Top"),
        prim("BackPostLeft", "Cylinder", "#d9d9d9", [-hw, H / 2, D], None, [0.06, H / 2, 0.06]),
        prim("BackPostRight", "Cylinder", "#d9d9d9", [hw, H / 2, D], None, [0.06, H / 2, 0.06]),
        net("NetBack", [0, H / 2, D + 0.1], [W + 0.3, H + 0.1, 0.2]),
        net("NetLeft", [-hw - 0.08, H / 2, D / 2], [0.1, H, D]),
        net("NetRight", [hw + 0.08, H / 2, D / 2], [0.1, H, D]),
        net("NetTop", [0, H + 0.08, D / 2], [W + 0.3, 0.1, D]),
        node("PointLeft", [-xi + 0.05, 0, 0]), node("PointRight", [xi - 0.05, 0, 0]),
        node("PointUp", [0, H - 0.06, 0]), node("PointDown", [0, 0, 0.11]), node("PointBack", [0, 0, D + 0.05]),
        node("EndPoint", [0, 0, 0], [90, 0, 0]),
        node("Areas", children=areas), node("Effects", children=effects),
    ]
    icon = node("GoalIcon", [0, 1.2, -0.05], active=True, children=[
        prim("IconQuad", "Quad", [1, 1, 1, 1], [0, 0, -0.3], None, [2.4, 2.4, 1], shader="Unlit/Transparent",
             texture="Football/GoalNormal", tint=[1, 1, 1, 0.5],
             bindings=[bind("/Goal", "GoalDetermine", "_matCenter", "material")]),
        node("Confetti", [0, 0, 0], [0, 180, 0], comps=[comp("ParticleBurst", {
            "count": 90, "speed": 6, "speedVariation": 0.6, "spreadAngle": 70, "lifetime": 1.8, "size": 0.14,
            "endSize": 0.1, "gravity": 5, "palette": ["#ffd21a", "#ff3b3b", "#2fd0ff", "#ffffff", "#7dff4a"],
            "playOnEnable": True})])])
    judge = comp("GoalDetermine", {
        "_iconGoalSuccess": "/Goal/GoalIcon",
        "_pointLeft": g + "/PointLeft", "_pointRight": g + "/PointRight", "_pointUp": g + "/PointUp",
        "_pointDown": g + "/PointDown", "_pointBack": g + "/PointBack",
        "_areaTop": g + "/Areas/AreaTop", "_areaCornerLeft": g + "/Areas/AreaCornerLeft",
        "_areaCornerRight": g + "/Areas/AreaCornerRight", "_areaLeft": g + "/Areas/AreaLeft",
        "_areaRight": g + "/Areas/AreaRight",
        "_effectTop": g + "/Effects/EffectTop", "_effectLeft": g + "/Effects/EffectLeft",
        "_effectCornerLeft": g + "/Effects/EffectCornerLeft", "_effectCornerRight": g + "/Effects/EffectCornerRight",
        "_effectRight": g + "/Effects/EffectRight",
        "_poleLeft": g + "/PoleLeft", "_poleRight": g + "/PoleRight",
        "_centerNormal": "Football/GoalNormal", "_centerCritical": "Football/GoalCritical"})
    return node("Goal", [0, 0, 0], comps=[judge], children=children + [icon])

def keeper(level_controllers=True):
    gk = "/GoalKeeper"
    ctrl = ["GoalKeeper_L%d" % i for i in range(14)]
    comps = [
        comp("Animator", {"controller": "GoalKeeper_L0"}),
        comp("FootballerFigure", {"kit": "Uniform/UniformFootball_Colombia", "backNumber": "Numbers/number2",
                                  "frontNumber": "Numbers/number2", "skinColor": "#e8b896", "handColor": "#222222",
                                  "limbColliders": True,
                                  "bindings": [bind(gk, "GoalKeeper", "armLeft.bone1", "LeftUpperArm"),
                                               bind(gk, "GoalKeeper", "armLeft.bone2", "LeftLowerArm"),
                                               bind(gk, "GoalKeeper", "armLeft.bone3", "LeftHand"),
                                               bind(gk, "GoalKeeper", "armRight.bone1", "RightUpperArm"),
                                               bind(gk, "GoalKeeper", "armRight.bone2", "RightLowerArm"),
                                               bind(gk, "GoalKeeper", "armRight.bone3", "RightHand"),
                                               bind(gk, "GoalKeeper", "_matGK", "kit"),
                                               bind("/SwitchCamera", "SwitchCamera", "_matGK1", "back"),
                                               bind("/SwitchCamera", "SwitchCamera", "_matGK2", "front"),
                                               bind("/SwitchCamera", "SwitchCamera", "_matGK3", "kit")]}),
        comp("Rigidbody", {"isKinematic": True, "useGravity": False}),
        comp("CapsuleCollider", {"center": [0, 0.92, 0], "radius": 0.24, "height": 1.84, "direction": 1}),
        comp("GoalKeeper", {"_weight": 1, "_predictFactor": 2, "_goalKeeperZ": -0.5,
                            "baseFreeHitWeight": curve((0, 0.2), (0.25, 1), (0.8, 1), (1, 0.4)),
                            "distanceWeight": curve((0, 1), (4, 1), (9, 0))}),
        comp("GoalKeeperHorizontalFly", {"_curve": curve((0, 0, 0, 0), (0.45, 1, 0, 0), (1, 1)),
                                         "_postSaveMoveDuration": 0.35}),
        comp("GoalKeeperLevel", {"_animatorControllers": ctrl, "_animatorControllerClones": ["GoalKeeperClone"] * 14,
                                 "_animator": gk}),
        comp("GoalKeeperSideMotion"),
        comp("KeeperLanding"),
    ]
    clone = node("GoalKeeperClone", [0, 0, 40], [0, 180, 0], comps=[
        comp("Animator", {"controller": "GoalKeeperClone"}),
        comp("FootballerFigure", {"hidden": True, "bindings": [
            bind("/GoalKeeperClone", "GoalKeeperClone", "_pointLeft", "LeftHand"),
            bind("/GoalKeeperClone", "GoalKeeperClone", "_pointRight", "RightHand")]}),
        comp("GoalKeeperClone")])
    return node("GoalKeeper", [0, 0, -0.5], [0, 180, 0], comps=comps, tag="Player"), clone

def wall(n=7):
    figs = []
    for i in range(n):
        kit = "Uniform/UniformFootball_Spain"
        figs.append(node("WallPlayer%d" % i, [0, 0, -11], [0, 180, 0], tag="Wall", comps=[
            comp("Animator", {"controller": "football/WallPlayer"}),
            comp("FootballerFigure", {"kit": kit, "backNumber": "Numbers/number%d" % (i + 4),
                                      "frontNumber": "Numbers/number%d" % (i + 4), "skinColor": "#e8b896",
                                      "bindings": [bind("/Wall", "Wall", "_renderers", "torso")]}),
            comp("CapsuleCollider", {"center": [0, 0.9, 0], "radius": 0.26, "height": 1.8, "direction": 1})]))
    return node("Wall", comps=[comp("Wall", {"_bodiesEditor": ["/Wall/WallPlayer%d" % i for i in range(n)],
                                            "_poleLeft": "/Goal/PoleLeft", "_poleRight": "/Goal/PoleRight"})],
               children=figs)

def ball(shoot_type="ShootAI", enable_touch=True, limit=4.0):
    fields = {"_ballControlLimit": limit, "_ballTarget": "/BallTarget", "_ball": "/BallParent/Ball",
              "_ballShadow": "/BallShadow", "_effect": "/BallParent/Ball", "_enableTouch": enable_touch,
              "_speedMin": 18, "_speedMax": 30, "_distanceMinZ": 16.5, "factorLeftRightMultiply": 0.8}
    if shoot_type == "ShootAI":
        fields.update({"_multiSelection": "/BallParent/Ball", "willBeShootByUser": True, "_difficulty": 0.5,
                       "_curveLevel": 0.3, "_animationCurve": curve((0, 0.35), (0.5, 0.7), (1, 1))})
    comps = [comp("Rigidbody", {"mass": 0.43, "drag": 0.05, "angularDrag": 0.4, "maxAngularVelocity": 30,
                                "collisionDetectionMode": "ContinuousDynamic"}),
             comp("SphereCollider", {"radius": 0.5,
                                     "material": {"dynamicFriction": 0.5, "staticFriction": 0.5, "bounciness": 0.5}}),
             comp("TrailRenderer", {"time": 1, "startWidth": 0.07, "endWidth": 0.0, "minVertexDistance": 0.15,
                                    "startColor": [1, 0.97, 0.85, 0.6], "endColor": [1, 1, 1, 0]}),
             comp("BallTrail", {"startDistance": 3})]
    if shoot_type == "ShootAI":
        comps.append(comp("MyMultiSelection"))
    comps.append(comp(shoot_type, fields))
    b = prim("Ball", "Sphere", "#ffffff", [0, 0.16, -22], scale=[0.22, 0.22, 0.22], texture="Football/Ball",
             tag="Ball", extra=comps, shader="Specular", look={"glossiness": 0.72})
    parent = node("BallParent", [0, 0, -22], children=[b])
    shadow = prim("BallShadow", "Cylinder", [0, 0, 0, 0.45], [0, 0.015, -22], scale=[0.26, 0.002, 0.26],
                  shader="Unlit/Transparent")
    target = node("BallTarget", [0, 1, 0], comps=[comp("BallTarget", {
        "_ball": "/BallParent/Ball", "_ballTarget": "/BallTarget", "_ballTargetPrevious": "/BallTargetPrevious",
        "_endPoint": "/Goal/EndPoint"})])
    prev = node("BallTargetPrevious", [0, 0, -22])
    return parent, shadow, target, prev

def cameras(back_active=False):
    main = node("Main Camera", [0, 1.7, -27], [6, 0, 0], tag="MainCamera", comps=[
        comp("Camera", {"fieldOfView": 30, "clearFlags": "Skybox", "backgroundColor": "#8fc9ef",
                        "nearClipPlane": 0.1, "farClipPlane": 400}),
        comp("SmoothLookAt", {"damping": 6}), comp("AudioListener")])
    back = node("BackCamera", [0, 1, 10], [0, 180, 0], active=back_active, comps=[
        comp("Camera", {"fieldOfView": 30, "depth": 1, "clearFlags": "Skybox", "backgroundColor": "#8fc9ef",
                        "nearClipPlane": 0.1, "farClipPlane": 400})])
    mgr = node("CameraManager", comps=[comp("CameraManager", {
        "_cameraMain": "/Main Camera", "_cameraBack": "/BackCamera",
        "_camerasMain": ["/Main Camera", "/BackCamera"]})])
    # An afternoon match: warm sun, a few clouds, a light haze over the far stands.
    sun = node("Sun", rot=[50, -30, 0], comps=[comp("Light", {"intensity": 1.05, "color": "#fff4e2"}),
                                               comp("RenderEnvironment", {
                                                   "skyColor": "#3f7fd0", "horizonColor": "#cfe3f4", "clouds": 0.45,
                                                   "ambientSkyColor": "#7d8ba3", "ambientGroundColor": "#55604a",
                                                   "fog": True, "fogColor": "#cfe0ee", "fogStart": 60, "fogEnd": 320,
                                                   "shadowDistance": 40})])
    return main, back, mgr, sun

def managers(ball_contacts=True):
    return [node("SoundManager", comps=[comp("SoundManager"), comp("SimpleSoundLogic"),
                                       comp("FootballAmbience", {"ballContacts": ball_contacts})]),
            node("SlowMotion", comps=[comp("SlowMotion")]),
            node("SwitchCamera", comps=[comp("SwitchCamera", {"_cameraFront": "/Main Camera",
                                                             "_cameraBack": "/BackCamera",
                                                             "_keeperFigure": "/GoalKeeper"})]),
            node("Recorder", comps=[comp("ShootRecord"), comp("GoalKeeperRecord")])]
