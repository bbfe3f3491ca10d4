# The section templates that scripts/make-race-scenes writes (content/templates/sections/):
# each is a path built from pieces (straights, ramps, bends, humps) and the course items
# placed along it by distance. The items' ranges are worked out from the measured path, and
# the props that follow the path (wires, beams, rungs, ramps) are laid along it, so a
# section stays right when its shape changes.
import json
import math
import os

# Racers' lanes run from -2.8 to +2.1 beside the path; the course objects centre on -0.35.
LANE_CENTRE = -0.35
LANES = [-2.8 + 0.7 * i for i in range(8)]
WIDTH = 6.5


def _sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def _add(a, b):
    return [a[i] + b[i] for i in range(3)]


def _mul(a, s):
    return [x * s for x in a]


def _len(a):
    return math.sqrt(sum(x * x for x in a))


def _lerp(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def _curve(points, t):
    if len(points) == 2:
        return _lerp(points[0], points[1], t)
    if len(points) == 3:
        u = 1 - t
        return [points[0][i] * u * u + points[1][i] * 2 * u * t + points[2][i] * t * t for i in range(3)]
    u = 1 - t
    return [points[0][i] * u ** 3 + points[1][i] * 3 * u * u * t + points[2][i] * 3 * u * t * t +
            points[3][i] * t ** 3 for i in range(3)]


class Path:
    """A section's path, built piece by piece from the origin heading +z."""

    KINDS = {2: "LinearCurve", 3: "QuadraticCurve", 4: "CubicCurve"}

    def __init__(self):
        self.segments = []  # lists of control points, each 2, 3 or 4 long
        self.end = [0.0, 0.0, 0.0]
        self.yaw = 0.0  # heading, degrees of turn about +y (+z is 0, +x is 90)
        self.speed = []  # speed multiplier per segment

    def _forward(self, yaw=None):
        r = math.radians(self.yaw if yaw is None else yaw)
        return [math.sin(r), 0.0, math.cos(r)]

    def line(self, length, rise=0.0, speed=1.0):
        end = _add(_add(self.end, _mul(self._forward(), length)), [0, rise, 0])
        self.segments.append([self.end, end])
        self.speed.append(speed)
        self.end = end
        return self

    def turn(self, degrees, radius, rise=0.0, speed=1.0):
        """A bend of `degrees` (positive to the right) on a quadratic curve."""
        t = radius * math.tan(math.radians(abs(degrees)) / 2)
        mid = _add(_add(self.end, _mul(self._forward(), t)), [0, rise / 2, 0])
        self.yaw += degrees
        end = _add(_add(mid, _mul(self._forward(), t)), [0, rise / 2, 0])
        self.segments.append([self.end, mid, end])
        self.speed.append(speed)
        self.end = end
        return self

    def hump(self, length, height, speed=1.0):
        """A straight hop that rises to `height` halfway and lands level (a cubic curve)."""
        f = self._forward()
        a = _add(_add(self.end, _mul(f, length / 3)), [0, height * 4 / 3, 0])
        b = _add(_add(self.end, _mul(f, 2 * length / 3)), [0, height * 4 / 3, 0])
        end = _add(self.end, _mul(f, length))
        self.segments.append([self.end, a, b, end])
        self.speed.append(speed)
        self.end = end
        return self

    # Measurement, as the game measures: 200 samples a curve.
    def _samples(self):
        if hasattr(self, "_cache"):
            return self._cache
        out = []  # (distance, point) along the whole path
        total = 0.0
        for seg in self.segments:
            if len(seg) == 2:
                steps = 1
            else:
                steps = 200
            prev = seg[0]
            if not out:
                out.append((0.0, prev))
            for k in range(1, steps + 1):
                p = _curve(seg, k / steps)
                total += _len(_sub(p, prev))
                out.append((total, p))
                prev = p
        self._cache = out
        return out

    @property
    def length(self):
        return self._samples()[-1][0]

    def at(self, d):
        s = self._samples()
        d = max(0.0, min(d, s[-1][0]))
        lo, hi = 0, len(s) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if s[mid][0] <= d:
                lo = mid
            else:
                hi = mid
        (d0, p0), (d1, p1) = s[lo], s[hi]
        t = 0.0 if d1 <= d0 else (d - d0) / (d1 - d0)
        return _lerp(p0, p1, t)

    def heading(self, d):
        a, b = self.at(d - 0.05), self.at(d + 0.05)
        return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))

    def nodes(self):
        out = []
        for seg, speed in zip(self.segments, self.speed):
            first = {"localPosition": r3(seg[0]), "bezierType": self.KINDS[len(seg)]}
            if speed != 1.0:
                first["speedMultiplier"] = speed
            out.append(first)
            out.extend({"localPosition": r3(p)} for p in seg[1:-1])
        out.append({"localPosition": r3(self.end)})
        for n in out:
            if n.get("bezierType") == "LinearCurve":
                del n["bezierType"]
        out[0]["isCheckpoint"] = True
        return out


def r3(v):
    return [round(x, 3) + 0.0 for x in v]


def _box(name, at, scale, color, rotation=None, emission=None, collider=False):
    material = {"color": color}
    if emission is not None:
        material["floats"] = [{"name": "_Emission", "value": emission}]
    o = {"name": name, "position": r3(at), "scale": r3(scale),
         "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box", "material": material}}]}
    if rotation:
        o["rotation"] = r3(rotation)
    if collider:
        o["components"].append({"type": "BoxCollider"})
    return o


def _cylinder(name, at, scale, color, rotation=None):
    o = {"name": name, "position": r3(at), "scale": r3(scale),
         "components": [{"type": "MeshRenderer", "fields": {"primitive": "Cylinder", "material": {"color": color}}}]}
    if rotation:
        o["rotation"] = r3(rotation)
    return o


def _beam_between(name, a, b, thickness, color):
    """A box from point a to point b."""
    d = _sub(b, a)
    horizontal = math.hypot(d[0], d[2])
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = -math.degrees(math.atan2(d[1], horizontal))
    return _box(name, _lerp(a, b, 0.5), [thickness, thickness, _len(d)], color, [pitch, yaw, 0])


def _side(path, d, offset, up=0.0):
    """A point `offset` to the right of the path at distance d, `up` above it."""
    p = path.at(d)
    r = math.radians(path.heading(d))
    return [p[0] + math.cos(r) * offset, p[1] + up, p[2] - math.sin(r) * offset]


class Section:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.children = []
        self.camera = None

    def _range(self, start, end):
        L = self.path.length
        return [{"path": "path", "progressPointOnPathStart": round(max(0.0, start / L), 4),
                 "progressPointOnPathEnd": round(min(1.0, end / L), 4)}]

    def _place(self, d):
        return r3(self.path.at(d)), [0, round(self.path.heading(d), 2), 0]

    def instance(self, template, name, component, start, end, at=None, fields=None, extra=None, oid=None):
        at = (start + end) / 2 if at is None else at
        pos, rot = self._place(at)
        f = {"interactionPathZonesInfo": self._range(start, end)}
        f.update(fields or {})
        o = {"template": template, "name": name, "position": pos, "overrides": [{"component": component, "fields": f}]}
        if oid:
            o["id"] = oid
        if rot[1]:
            o["rotation"] = rot
        if extra:
            o["overrides"].extend(extra)
        self.children.append(o)
        return self

    def plain(self, name, component, fields, start, end, at=None, children=None):
        """An item object made here: its component and the props along it."""
        at = (start + end) / 2 if at is None else at
        pos, rot = self._place(at)
        f = {"interactionPathZonesInfo": self._range(start, end)}
        f.update(fields)
        o = {"name": name, "position": pos, "components": [{"type": component, "fields": f}]}
        if rot[1]:
            o["rotation"] = rot
        if children:
            o["children"] = children
        self.children.append(o)
        return self

    def props(self, *objects):
        self.children.extend(objects)
        return self

    # Course objects.
    def checkpoint(self):
        return self.instance("items/CheckpointFlag", "Checkpoint Flag", "PathSpawnPointObjectsActivator", 0.0, 0.9,
                             at=0.5)

    def gems(self, start, end, name="Gem Row"):
        return self.instance("items/GemRow", name, "InteractableCollectibleOnPathBase", start, end)

    def obstacle(self, template, name, start, end, delay=None, at=None):
        extra = [{"component": "AnimationDelay", "fields": {"animatorStartDelay": delay}}] if delay else None
        return self.instance(f"obstacles/{template}", name, "SimpleAnimatorObstruction", start, end, at=at,
                             extra=extra)

    def duck_laser(self, start, delay=None):
        # The beam sweeps 3.3 either side of the laser's middle; the duck point covers the
        # run-up to it as well, so a racer that lets go before the beam crouches under it.
        centre = start + 4.2
        self.instance("items/DuckPoint", "Duck Point", "InteractableDuckPoint", start, centre + 3.7, at=centre)
        return self.obstacle("DuckLaser", "Duck Laser", centre - 3.7, centre + 3.7, delay=delay, at=centre)

    def swing(self, start, corner=False):
        template = "items/CornerSwingBar" if corner else "items/SwingBar"
        component = "InteractableCornerSwingBar" if corner else "InteractableSwingBar"
        end = start + 5.0
        if corner:
            # Just before a bend, turned a little into it: every lane's racer reaches the
            # bar from its edge and lets go over the bend (scripts/course_sections.py has
            # the check of the lanes' reach).
            a = self.path.at(start)
            yaw = self.path.heading(start + 0.05) + math.copysign(5.0, self.path.heading(start + 4.0) - self.path.heading(start))
            f = {"interactionPathZonesInfo": self._range(start, end)}
            self.children.append({"template": template, "name": "Corner Swing Bar", "position": r3(a),
                                  "rotation": [0, round(yaw, 2), 0],
                                  "overrides": [{"component": component, "fields": f}]})
            return self
        return self.instance(template, "Swing Bar", component, start, end, at=start)

    def floor(self, kind, start, delay=None):
        template, name = {"falling": ("FallingFloor", "Falling Floor"), "spinning": ("SpinningFloor", "Spinning Floor")}[kind]
        return self.obstacle(template, name, start, start + 3.0, delay=delay)

    def change_point(self, name, animation, kind, start, end, children=None):
        fields = {"animationStateWhilstInteracting": animation}
        if kind:
            fields["obstructionType"] = kind
        return self.plain(name, "InteractableAnimationModPointOnPath", fields, start, end, children=children)

    def look(self, follow, look_ahead=5.0, fov=55):
        self.camera = {"followOffset": follow, "lookAtOffset": [0, 0.8, look_ahead], "fieldOfView": fov}
        return self

    def template(self):
        nodes = self.path.nodes()
        children = [{"name": "Path", "components": [{"type": "PathHandler", "id": "path", "fields": {
            "pathType": "TemplatedPath", "pathNodes": nodes}}]}]
        children.extend(self.children)
        if self.camera:
            nodes[0]["cameraSwitchType"] = "NewCamera"
            nodes[0]["cameraToSwitchToWhenReached"] = "camera"
            children.append({"name": self.name + " Camera", "id": "camera", "active": False, "components": [
                {"type": "VirtualCamera", "fields": {
                    "followOffset": self.camera["followOffset"], "followOffsetSpace": "Target",
                    "followDamping": [0.3, 0.3, 0.3], "lookAtOffset": self.camera["lookAtOffset"],
                    "lookAtDamping": 0.15, "fieldOfView": self.camera["fieldOfView"]}}]})
        return {"name": self.name, "children": children}


WOOD = [0.6, 0.42, 0.28]
METAL = [0.4, 0.43, 0.7]
ROPE = [0.95, 0.85, 0.55]
ORANGE = [1.0, 0.45, 0.2]
WATER = [0.2, 0.45, 0.85]
STONE = [0.78, 0.74, 0.7]


def _water(path, start, end):
    """The pool under a stretch where the track has a gap."""
    a, b = path.at(start), path.at(end)
    mid = _lerp(a, b, 0.5)
    yaw = path.heading((start + end) / 2)
    # Just under the track's top and above the drawn land (5 cm under the path).
    return _box("Water", [mid[0], min(a[1], b[1]) - 0.025, mid[2]], [WIDTH + 1.6, 0.04, _len(_sub(b, a)) + 0.4],
                WATER, [0, yaw, 0])


def shock_slope():
    p = Path().line(6).line(10, rise=2.0).line(6).line(10, rise=-2.0).line(4)
    s = Section("Shock Slope", p).checkpoint()
    s.obstacle("ShockWall", "Shock Wall", 10.2, 11.8, at=11.0)
    s.gems(17.0, 21.0, name="Crest Gems")
    s.obstacle("ShockWall", "Second Shock Wall", 26.0, 27.6, at=26.8, delay=1.3)
    return s.look([0, 4.2, -7.0])


def jump_pad_gap():
    p = Path().line(6).hump(12, 2.6).line(7)
    s = Section("Jump Pad Gap", p).checkpoint()
    length = p.length
    start, end = 6.0, length - 7.0
    ring = []
    top = p.at((start + end) / 2)
    for k in range(12):
        a = 2 * math.pi * k / 12
        ring.append(_box(f"Hoop {k + 1}", [LANE_CENTRE + 3.9 * math.cos(a), 1.4 + 3.9 * math.sin(a), 0],
                         [0.5, 0.5, 0.25], ORANGE, [0, 0, math.degrees(a)], emission=0.2))
    s.plain("Jump Pad", "InteractableAutoMoveCharacterForward",
            {"obstructionType": "TorusJump", "isJumpPad": True, "moveSpeedOverrideFlag": "SetMoveSpeed",
             "moveSpeedOverride": 10.5, "animationToPlayWhenInteracting": "JumpingNormal", "allowHaptics": True},
            start, end, at=start,
            children=[_box("Pad", [LANE_CENTRE, 0.06, 0.4], [WIDTH, 0.12, 0.9], [0.3, 0.9, 0.55], emission=0.3)])
    s.props({"name": "Hoop", "position": r3([top[0], top[1] - 1.4, top[2]]), "children": ring},
            _water(p, start + 0.6, end - 0.4))
    s.gems((start + end) / 2 - 2.5, (start + end) / 2 + 2.5, name="Sky Gems")
    return s.look([0, 4.0, -7.5], look_ahead=6)


def bee_bend():
    p = Path().line(4).turn(60, 14).line(8)
    s = Section("Bee Bend", p).checkpoint()
    mid = 4 + (p.length - 12) / 2  # the middle of the bend
    s.obstacle("BeeSwarm", "Bee Swarm", mid - 1.2, mid + 1.2, at=mid)
    s.gems(p.length - 6.5, p.length - 2.5)
    return s.look([2.5, 4.2, -6.5])


def climb_wall():
    climb = math.hypot(1.6, 3.0)
    p = Path().line(6).line(1.6, rise=3.0, speed=0.45).line(4).line(7, rise=-3.0)
    s = Section("Climb Wall", p).checkpoint()
    s.change_point("Climb", "Climbing", "WallClimb", 5.7, 6.0 + climb + 0.1)
    s.gems(6.0 + climb + 0.6, 6.0 + climb + 3.6, name="Ledge Gems")
    return s.look([0, 3.4, -7.5], look_ahead=3.0, fov=60)


def crawl_tunnel():
    p = Path().line(6).line(9, speed=0.5).line(7)
    s = Section("Crawl Tunnel", p).checkpoint()
    roof = []
    for k in range(5):
        z = -3.6 + 1.8 * k
        roof.append(_box(f"Arch {k + 1}", [LANE_CENTRE, 1.0, z], [WIDTH + 0.6, 0.12, 0.5], [0.5, 0.75, 0.4]))
        roof.append(_box(f"Arch Post L{k + 1}", [LANE_CENTRE - WIDTH / 2 - 0.2, 0.5, z], [0.2, 1.0, 0.5], [0.5, 0.75, 0.4]))
        roof.append(_box(f"Arch Post R{k + 1}", [LANE_CENTRE + WIDTH / 2 + 0.2, 0.5, z], [0.2, 1.0, 0.5], [0.5, 0.75, 0.4]))
    s.change_point("Crawl", "Crawling", None, 6.0, 15.0, children=roof)
    s.gems(16.5, 20.5)
    return s.look([0, 3.0, -6.0], look_ahead=4.0)


def balance_beams():
    p = Path().line(5).line(10, speed=0.6).line(5)
    s = Section("Balance Beams", p).checkpoint()
    beams = [_box(f"Beam {k + 1}", [x, -0.12, 0], [0.22, 0.22, 10.4], WOOD) for k, x in enumerate(LANES)]
    beams += [_box("Beam Support Near", [LANE_CENTRE, -0.45, -5.0], [WIDTH + 0.6, 0.4, 0.5], WOOD),
              _box("Beam Support Far", [LANE_CENTRE, -0.45, 5.0], [WIDTH + 0.6, 0.4, 0.5], WOOD)]
    s.change_point("Balance", "Balancing", "TightRope", 5.0, 15.0, children=beams)
    s.props(_water(p, 5.2, 14.8))
    s.gems(9.0, 13.0, name="Beam Gems")
    return s.look([1.5, 3.6, -6.5], look_ahead=4.0)


def monkey_bars():
    p = Path().line(5).line(9, speed=0.5).line(5)
    s = Section("Monkey Bars", p).checkpoint()
    frame = [_box("Rail Left", [LANE_CENTRE - WIDTH / 2, 1.85, 0], [0.15, 0.15, 9.4], METAL),
             _box("Rail Right", [LANE_CENTRE + WIDTH / 2, 1.85, 0], [0.15, 0.15, 9.4], METAL)]
    for k in range(4):
        z = -4.5 + 3.0 * k
        frame.append(_box(f"Leg L{k + 1}", [LANE_CENTRE - WIDTH / 2, 0.4, z], [0.15, 2.9, 0.15], METAL))
        frame.append(_box(f"Leg R{k + 1}", [LANE_CENTRE + WIDTH / 2, 0.4, z], [0.15, 2.9, 0.15], METAL))
    for k in range(13):
        frame.append(_cylinder(f"Rung {k + 1}", [LANE_CENTRE, 1.85, -4.2 + 0.7 * k], [0.07, WIDTH / 2, 0.07],
                               ORANGE, [0, 0, 90]))
    s.change_point("Monkey Bars", "OnMonkeyBars", "MonkeyBars", 5.0, 14.0, children=frame)
    s.props(_water(p, 5.2, 13.8))
    return s.look([0, 3.6, -6.5], look_ahead=4.0)


def fire_s_curve():
    p = Path().line(4).turn(45, 12).turn(-45, 12).line(6)
    s = Section("Fire S-Curve", p).checkpoint()
    L = p.length
    s.obstacle("FireChase", "Fire Jet", 7.0, 9.0, at=8.0)
    s.gems(11.0, 15.0)
    s.obstacle("FireChase", "Second Fire Jet", L - 10.5, L - 8.5, at=L - 9.5, delay=1.1)
    return s.look([0, 4.4, -7.0])


def duck_laser_run():
    p = Path().line(24)
    s = Section("Duck Laser Run", p).checkpoint()
    s.duck_laser(4.0)
    s.gems(17.0, 21.0)
    return s.look([1.8, 2.6, -6.0], look_ahead=5.0)


def falling_floors():
    p = Path().line(22)
    s = Section("Falling Floors", p).checkpoint()
    s.floor("falling", 5.0)
    s.gems(9.5, 12.0)
    s.floor("falling", 13.0, delay=1.5)
    return s.look([0, 4.0, -6.5], look_ahead=4.0)


def spinning_floor():
    p = Path().line(4).turn(-30, 16).line(8)
    s = Section("Spinning Floor", p).checkpoint()
    L = p.length
    s.floor("spinning", 5.0)
    s.floor("spinning", L - 6.0, delay=2.0)
    s.gems(10.5, 14.0)
    return s.look([-2.0, 4.0, -6.5], look_ahead=4.0)


def corner_swing():
    p = Path().line(5).turn(-60, 5.0).line(7)
    s = Section("Corner Swing", p).checkpoint()
    s.swing(4.0, corner=True)
    s.props(_water(p, 4.6, 8.6))
    return s.look([3.0, 4.6, -6.0], look_ahead=3.5)


def headwind():
    p = Path().line(5).line(10, rise=1.5, speed=0.7).line(3).line(7, rise=-1.5)
    s = Section("Headwind", p).checkpoint()
    fans = []
    for side, x in (("Left", LANE_CENTRE - WIDTH / 2 - 0.5), ("Right", LANE_CENTRE + WIDTH / 2 + 0.5)):
        fans.append(_box(f"Fan Stand {side}", [x, 0.9, 5.6], [0.3, 1.8, 0.3], METAL))
        fans.append(_cylinder(f"Fan {side}", [x, 2.0, 5.4], [1.6, 0.3, 1.6], [0.75, 0.85, 1.0], [90, 0, 0]))
    fans.append({"name": "Gust", "position": [LANE_CENTRE, 1.2, 5.0], "rotation": [0, 180, 0], "components": [
        {"type": "ParticleSystem", "fields": {
            "looping": True, "duration": 1, "startLifetime": 1.2, "startSpeed": 8.0, "startSize": 0.12,
            "startColor": [1.0, 1.0, 1.0, 0.7], "rateOverTime": 40, "shapeRadius": 3.0, "maxParticles": 64,
            "simulationSpace": "Local", "randomSeed": 9}}]})
    s.plain("Headwind", "InteractableResistanceObject",
            {"obstructionType": "MuscleUpRamp", "gripDuration": 1.2, "pushBackWhenNotMoving": 3.0,
             "powersThatIgnoreThisItem": ["Sticky", "TelekinesisHover"], "allowHaptics": True},
            5.0, 15.0, children=fans)
    s.gems(15.6, 18.6, name="Summit Gems")
    return s.look([0, 3.4, -7.0], look_ahead=5.0)


def zip_line():
    p = Path().line(4).line(7, rise=3.0).line(2).line(14, rise=-3.0).line(5)
    s = Section("Zip Line", p).checkpoint()
    start, end = 13.0 + math.hypot(7, 3) - 7.0, 13.0 + math.hypot(7, 3) - 7.0 + math.hypot(14, 3)
    up = 2.15
    wires = []
    for k, x in enumerate(LANES):
        wires.append(_beam_between(f"Wire {k + 1}", _side(p, start, x, up), _side(p, end, x, up), 0.04, [0.2, 0.2, 0.25]))
    pole_a, pole_b = _side(p, start, LANE_CENTRE, 0), _side(p, end, LANE_CENTRE, 0)
    wires += [_box("Start Gantry", [pole_a[0], pole_a[1] + up + 0.1, pole_a[2]], [WIDTH + 0.6, 0.2, 0.2], METAL,
                   [0, p.heading(start), 0]),
              _box("End Gantry", [pole_b[0], pole_b[1] + up + 0.1, pole_b[2]], [WIDTH + 0.6, 0.2, 0.2], METAL,
                   [0, p.heading(end), 0])]
    s.props(*wires, _water(p, start + 0.5, end - 0.5))
    s.plain("Zip Line", "InteractableAutoMoveCharacterForward",
            {"obstructionType": "ZipLine", "moveSpeedOverrideFlag": "SetMoveSpeed",
             "moveSpeedOverride": 11.0, "animationToPlayWhenInteracting": "OnMonkeyBars", "allowHaptics": True},
            start, end, at=start)
    s.gems(start + 5.0, start + 9.0, name="Zip Gems")
    return s.look([0, 4.6, -7.5], look_ahead=6.0)


SECTIONS = {s.name.replace(" ", "").replace("-", ""): s for s in [
    shock_slope(), jump_pad_gap(), bee_bend(), climb_wall(), crawl_tunnel(), balance_beams(), monkey_bars(),
    fire_s_curve(), duck_laser_run(), falling_floors(), spinning_floor(), corner_swing(), headwind(), zip_line()]}


# Items a racer who never lets go cannot get past: it waits at a swing's edge for a fresh
# press.
HELD_STOPS = {"SwingBar", "CornerSwing"}


def section_obstacles(root, section):
    """(name, kind) of a section template's obstacles in path order, and whether an item in
    it stops a held run."""
    with open(os.path.join(root, "content", "templates", "sections", section + ".json")) as f:
        template = json.load(f)
    found, stops = [], False
    for child in template.get("children", []):
        t = child.get("template", "")
        if t.startswith("obstacles/"):
            kind = None
            with open(os.path.join(root, "content", "templates", t + ".json")) as f:
                for c in json.load(f)["components"]:
                    kind = c.get("fields", {}).get("obstructionType", kind)
            found.append((child["name"], kind))
        for c in child.get("components", []) + child.get("overrides", []):
            if c.get("fields", {}).get("obstructionType") in HELD_STOPS:
                stops = True
        if t in ("items/SwingBar", "items/CornerSwingBar"):
            stops = True
    return found, stops


def held_reach(root, sections):
    """The obstacles a held run meets, in order: (section instance id, name, kind)."""
    reach = []
    for i, section in enumerate(sections):
        found, stops = section_obstacles(root, section)
        reach += [(f"s{i}", name, kind) for name, kind in found]
        if stops:
            break
    return reach
