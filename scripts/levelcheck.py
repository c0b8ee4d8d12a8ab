"""Checks a level description (assets/levels/levelN.json) before scripts/gen-levels builds the play
scene from it, so that no description, however written, makes a scene the game refuses or a
generator that stops with a traceback.

Every field the generator reads is checked for its type, its range and, for numbers, being
finite (JSON's 1e400 reads as infinity); names that become object names are checked as the
game's scene loader checks them; registry indices are bounded. A problem is reported as
"FILE: /json/pointer: what is wrong", the pointer naming the field:

    assets/levels/level3.json: /zones/1/radius: expected a number from 0.1 to 500

Which kinds, classes, zone kinds and strike tags exist is the generator's to say, with its own
messages; this module checks only that those fields are strings it can look up.
"""

import math
import re


class LevelProblem(Exception):
    pass


# Levels are a few hundred metres across; nothing stands kilometres out.
MAX_COORDINATE_M = 2000.0
MAX_SIZE_M = 2 * MAX_COORDINATE_M
# The registry arrays (Animals, Characters, EatAnimals, the markers) are sized by their largest
# index: a level addresses a few dozen creatures at most.
MAX_INDEX = 255
MAX_ITEMS = 1000  # entries in any one list of a level
MAX_COUNT = 100  # copies in one row of props
# Object names become paths in the scene ("Levels/Level3/Goat"): no '/', nothing unprintable.
NAME = re.compile(r"[A-Za-z0-9_][A-Za-z0-9_ .()-]{0,63}\Z")
MODEL = re.compile(r"[a-z0-9_]{1,64}\Z")


def _pointer(path):
    return "/" + "/".join(str(p).replace("~", "~0").replace("/", "~1") for p in path) if path else "/"


class _Checker:
    def __init__(self, where):
        self.where = where

    def fail(self, path, what):
        raise LevelProblem(f"{self.where}: {_pointer(path)}: {what}")

    # --- values ---------------------------------------------------------------------------
    def number(self, v, path, low, high):
        if isinstance(v, bool) or not isinstance(v, (int, float)):
            self.fail(path, f"expected a number, found {_type(v)}")
        if not math.isfinite(v):
            self.fail(path, "expected a finite number")
        if not low <= v <= high:
            self.fail(path, f"expected a number from {_show(low)} to {_show(high)}")
        return v

    def integer(self, v, path, low, high):
        if isinstance(v, bool) or not isinstance(v, int):
            self.fail(path, f"expected a whole number, found {_type(v)}")
        if not low <= v <= high:
            self.fail(path, f"expected a whole number from {low} to {high}")
        return v

    def boolean(self, v, path):
        if not isinstance(v, bool):
            self.fail(path, f"expected true or false, found {_type(v)}")
        return v

    def string(self, v, path, pattern=None, what="a string"):
        if not isinstance(v, str):
            self.fail(path, f"expected {what}, found {_type(v)}")
        if pattern is not None and not pattern.match(v):
            self.fail(path, f"expected {what}")
        return v

    def name(self, v, path):
        return self.string(v, path, NAME, "a name of letters, digits, blanks and _.()- "
                                          "(no '/'), at most 64")

    def model(self, v, path):
        return self.string(v, path, MODEL, "a model name of lower-case letters, digits and _")

    def vector(self, v, path, lengths, low, high):
        if not isinstance(v, list) or len(v) not in lengths:
            self.fail(path, f"expected an array of {' or '.join(map(str, lengths))} numbers")
        for i, x in enumerate(v):
            self.number(x, path + [i], low, high)
        return v

    def position(self, v, path, lengths=(2, 3)):
        return self.vector(v, path, lengths, -MAX_COORDINATE_M, MAX_COORDINATE_M)

    def size(self, v, path, length=2):
        return self.vector(v, path, (length,), 0.01, MAX_SIZE_M)

    def colour(self, v, path):
        # Multiplies the model's colours: above 1 brightens a channel.
        return self.vector(v, path, (3, 4), 0.0, 8.0)

    def rotation(self, v, path):
        return self.number(v, path, -3600.0, 3600.0)

    # --- containers -----------------------------------------------------------------------
    def record(self, v, path, what, required=(), optional=()):
        """An object: each (key, check) of `required` must be there; those of `optional` are
        checked when they are. A check is called as check(value, path)."""
        if not isinstance(v, dict):
            self.fail(path, f"expected {what} (an object), found {_type(v)}")
        for key, check in required:
            if key not in v:
                self.fail(path, f"{what} lacks \"{key}\"")
            check(v[key], path + [key])
        for key, check in optional:
            if key in v:
                check(v[key], path + [key])
        return v

    def items(self, v, path, check):
        if not isinstance(v, list):
            self.fail(path, f"expected an array, found {_type(v)}")
        if len(v) > MAX_ITEMS:
            self.fail(path, f"more than {MAX_ITEMS} entries")
        for i, item in enumerate(v):
            check(item, path + [i])
        return v


def _type(v):
    if v is None:
        return "null"
    return {bool: "true or false", int: "a number", float: "a number", str: "a string",
            list: "an array", dict: "an object"}.get(type(v), type(v).__name__)


def _show(x):
    return str(int(x)) if float(x).is_integer() else str(x)


def check_level(desc, where):
    """Refuses, with LevelProblem, a level description the generator could not build a loadable
    scene from."""
    c = _Checker(where)
    n = c.number
    pos = c.position
    radius = lambda v, p: n(v, p, 0.1, 500.0)  # noqa: E731
    distance = lambda v, p: n(v, p, 0.0, MAX_SIZE_M)  # noqa: E731
    speed = lambda v, p: n(v, p, 0.0, 100.0)  # noqa: E731
    index = lambda v, p: c.integer(v, p, 0, MAX_INDEX)  # noqa: E731
    ground_pos = lambda v, p: pos(v, p, (2,))  # noqa: E731

    def creature(v, p):
        c.record(v, p, "a creature",
                 required=[("name", c.name), ("kind", c.string), ("class", c.string), ("at", pos)],
                 optional=[("rot", c.rotation), ("tag", c.string), ("Animals", index),
                           ("Characters", index), ("lookout", ground_pos), ("colour", c.colour),
                           ("speed", speed), ("EnemyDistanceRun", radius),
                           ("EnemyDistanceJump", radius), ("EnemyDistanceAttack", radius)])

    def prop(v, p):
        # "solid" is checked by the generator, which knows the models' rows.
        c.record(v, p, "a prop", required=[("model", c.model), ("at", pos)],
                 optional=[("name", c.name), ("rot", c.rotation),
                           ("count", lambda s, q: c.integer(s, q, 1, MAX_COUNT)),
                           ("scale", lambda s, q: c.size(s, q, 3)), ("colour", c.colour),
                           ("look", c.model)])

    c.record(desc, [], "a level", required=[
        ("spawn", pos),
        ("ground", lambda v, p: c.record(v, p, "the ground", required=[("size", c.size)],
                                         optional=[("model", c.model), ("colour", c.colour)])),
    ], optional=[
        ("theme", c.string),
        ("creatures", lambda v, p: c.items(v, p, creature)),
        ("zones", lambda v, p: c.items(v, p, lambda z, q: c.record(
            z, q, "a zone", required=[("name", c.name), ("zone", c.string), ("at", pos),
                                      ("radius", radius)]))),
        ("water", lambda v, p: c.items(v, p, lambda w, q: c.record(
            w, q, "a water volume", required=[("name", c.name), ("at", pos), ("size", c.size)]))),
        ("church", lambda v, p: c.record(v, p, "the church", required=[("at", ground_pos)],
                                         optional=[("rot", c.rotation), ("door", c.size)])),
        ("eaten", lambda v, p: c.items(v, p, lambda e, q: c.record(
            e, q, "an eaten animal", required=[("index", index), ("at", pos)]))),
        ("markers", lambda v, p: c.items(v, p, lambda m, q: c.record(
            m, q, "a marker", required=[("index", index), ("at", pos)]))),
        ("lookouts", lambda v, p: _lookouts(c, v, p)),
        ("border", lambda v, p: c.record(v, p, "the border", required=[
            ("models", lambda ms, q: _models(c, ms, q))], optional=[
            ("spacing", lambda s, q: n(s, q, 1.0, MAX_SIZE_M)), ("inset", lambda s, q: n(s, q, -200.0, MAX_SIZE_M)),  # below 0: out past the edge
            ("scatter", lambda s, q: n(s, q, 0.0, 100.0)), ("face", c.boolean),
            ("wall", c.model), ("apron", lambda s, q: n(s, q, 0.0, 200.0))])),
        ("guards", lambda v, p: c.items(v, p, lambda g, q: c.record(
            g, q, "a guard",
            required=[("name", c.name), ("at", pos), ("range", distance), ("sight", radius),
                      ("attack", radius)],
            optional=[("kind", c.string), ("cooldown", lambda s, r: n(s, r, 0.0, 60.0)),
                      ("speed", speed), ("seed", lambda s, r: c.integer(s, r, 0, 2**31 - 1)),
                      ("rot", c.rotation), ("colour", c.colour)]))),
        ("hazards", lambda v, p: c.items(v, p, lambda z, q: c.record(
            z, q, "a hazard", required=[("model", c.model), ("at", pos)],
            optional=[("name", c.name), ("drop", lambda s, r: n(s, r, 0.0, 100.0)),
                      ("mass", lambda s, r: n(s, r, 0.01, 100000.0)), ("rot", c.rotation),
                      ("colour", c.colour)]))),
        ("hills", lambda v, p: c.items(v, p, lambda h, q: c.record(
            h, q, "a hill", required=[("at", ground_pos), ("size", c.size),
                                      ("height", lambda s, r: n(s, r, 0.1, 200.0))],
            optional=[("name", c.name), ("ramp", lambda s, r: n(s, r, 0.1, 500.0)),
                      ("model", c.model), ("colour", c.colour)]))),
        ("props", lambda v, p: c.items(v, p, prop)),
    ])
    _unique_names(c, desc)


def _lookouts(c, v, path):
    if not isinstance(v, dict):
        c.fail(path, f"expected an object of named points, found {_type(v)}")
    for name, at in v.items():
        c.name(name, path + [name])
        c.position(at, path + [name])


def _models(c, v, path):
    c.items(v, path, c.model)
    if not v:
        c.fail(path, "expected at least one model")


def _unique_names(c, desc):
    """The objects a level puts side by side in its group, and in its props, hills and hazards,
    need names of their own: the scene loader refuses two siblings of one name."""
    group = {}
    def claim(names, name, path):
        if name in names:
            c.fail(path, f"\"{name}\" is also the name of {_pointer(names[name])}")
        names[name] = path

    fixed = ["Terrain", "Markers", "Church", "Hills", "Props", "Border", "Bounds", "Hazards",
             "KillCams"]
    for name in fixed:
        group[name] = ["(made by the generator)"]
    for key, field in (("creatures", "name"), ("guards", "name"), ("zones", "name"),
                       ("water", "name")):
        for i, item in enumerate(desc.get(key, [])):
            claim(group, item[field], [key, i, field])
            if key == "creatures" and "lookout" in item:
                claim(group, f"{item['name']}Lookout", [key, i, "lookout"])
    for name in desc.get("lookouts", {}):
        claim(group, name, ["lookouts", name])
    for key in ("eaten", "markers"):
        seen = {}
        for i, item in enumerate(desc.get(key, [])):
            claim(seen, item["index"], [key, i, "index"])
    for i, item in enumerate(desc.get("eaten", [])):
        claim(group, f"Eaten{item['index']}", ["eaten", i, "index"])
    for key, default in (("props", "model"), ("hills", None), ("hazards", "model")):
        names = {}
        for i, item in enumerate(desc.get(key, [])):
            name = item.get("name", f"{item[default]}{i}" if default else f"Hill{i}")
            claim(names, name, [key, i, "name" if "name" in item else default or ""])
