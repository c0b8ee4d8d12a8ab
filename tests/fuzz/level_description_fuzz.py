#!/usr/bin/env python3
"""Level descriptions: any description is refused by scripts/levelcheck.py naming the file and a
field that is there, or the generator builds from it a level group the scene loader would take
(finite 32-bit numbers, names without '/', no two siblings of one name), never a traceback.

    level_description_fuzz.py CORPUS-DIR [RUNS [SEED [SECONDS]]]

Each file of CORPUS-DIR is checked as a level; then RUNS descriptions (default 0) made by
breaking the shipped levels at random places (a value swapped for one of a list of hostile
ones, a key dropped, an entry doubled) are checked the same way, stopping early after SECONDS. A description that breaks the
promise is saved in build-fuzz/artifacts/ and the run stops with status 1.
"""

import copy
import importlib.machinery
import importlib.util
import json
import math
import random
import resource
import struct
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.dont_write_bytecode = True
sys.path.insert(0, str(ROOT / "scripts"))
import levelcheck  # noqa: E402

_loader = importlib.machinery.SourceFileLoader("gen_levels", str(ROOT / "scripts" / "gen-levels"))
_spec = importlib.util.spec_from_loader("gen_levels", _loader)
gen = importlib.util.module_from_spec(_spec)
_loader.exec_module(gen)
gen.use_root(ROOT)

KINDS = json.loads((ROOT / "assets" / "levels" / "kinds.json").read_text())
LEVELS = [json.loads((ROOT / "assets" / "levels" / f"level{n}.json").read_text())
          for n in range(gen.LEVEL_COUNT)]
HOSTILE = [None, True, 0, -1, 1.5, 1e9, 10**9, -(10**12), float("inf"), float("-inf"),
           float("nan"), 1e-300, "", "x", "a/b", "Enemy9", "\x1b[2J", "\u0000", "x" * 300,
           [], [1], [1, 2], [1, 2, 3], [1, 2, 3, 4], ["a", "b"], [None, 1], [float("inf"), 0],
           {}, {"a": 1}, {"name": "Goat"}]
FLOAT_MAX = struct.unpack("f", b"\xff\xff\x7f\x7f")[0]


class Broken(Exception):
    pass


def places(value, path=()):
    """Every (path, value) inside a description."""
    yield path, value
    if isinstance(value, dict):
        for k, v in value.items():
            yield from places(v, path + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield from places(v, path + (i,))


def mutate(desc, rng):
    desc = copy.deepcopy(desc)
    for _ in range(rng.randint(1, 3)):
        spots = [(p, v) for p, v in places(desc) if p]
        path, value = rng.choice(spots)
        parent = desc
        for step in path[:-1]:
            parent = parent[step]
        last = path[-1]
        move = rng.random()
        if move < 0.6:
            parent[last] = copy.deepcopy(rng.choice(HOSTILE))
        elif move < 0.75 and isinstance(parent, dict):
            del parent[last]
        elif isinstance(value, list) and value:
            value.append(copy.deepcopy(rng.choice(value)))
        elif isinstance(parent, list):
            parent.append(copy.deepcopy(value))
        else:
            parent[last] = copy.deepcopy(rng.choice(HOSTILE))
    return desc


def resolves(desc, pointer):
    if pointer == "/":
        return True
    node = desc
    for token in pointer[1:].split("/"):
        token = token.replace("~1", "/").replace("~0", "~")
        if isinstance(node, dict) and token in node:
            node = node[token]
        elif isinstance(node, list) and token.isdigit() and int(token) < len(node):
            node = node[int(token)]
        else:
            return False
    return True


def loadable(o, where="Level"):
    """What the scene loader checks of the objects the generator makes."""
    names = set()
    for child in o.get("children", []):
        name = child.get("name")
        if not isinstance(name, str) or not name or "/" in name:
            raise Broken(f"{where}: a child named {name!r}")
        if name in names:
            raise Broken(f"{where}: two children named {name!r}")
        names.add(name)
        loadable(child, f"{where}/{name}")
    for _, v in places(o):
        if isinstance(v, float) and not (math.isfinite(v) and abs(v) <= FLOAT_MAX):
            raise Broken(f"{where}: the number {v!r}")


def check(desc, n):
    where = f"assets/levels/level{n}.json"
    try:
        levelcheck.check_level(desc, where)
    except levelcheck.LevelProblem as e:
        message = str(e)
        prefix = where + ": "
        if not message.startswith(prefix):
            raise Broken(f"a refusal without the file: {message}")
        pointer = message[len(prefix):].split(": ", 1)[0]
        # A missing key is named at the object that lacks it, which is there.
        if not resolves(desc, pointer):
            raise Broken(f"a refusal naming a field that is not there: {message}")
        return "refused"
    level = gen.Level(n, desc, KINDS, where)
    try:
        group = level.build()
        level.spawn()
        level.registry()
    except gen.LevelError:
        return "refused"
    except (Exception, MemoryError) as e:  # noqa: BLE001 - any other exception is the finding
        raise Broken(f"the generator stopped with {type(e).__name__}: {e}") from None
    json.dumps(group, allow_nan=False)
    loadable(group)
    return "built"


def save(desc, why):
    artifacts = ROOT / "build-fuzz" / "artifacts"
    artifacts.mkdir(parents=True, exist_ok=True)
    path = artifacts / f"level_description-{abs(hash(json.dumps(desc, default=str)))}.json"
    path.write_text(json.dumps(desc, indent=1, default=str))
    print(f"level_description: {why}\n  saved as {path}", file=sys.stderr)


def main(argv):
    # A description that makes the generator build without end fails as a finding, with the
    # input kept, rather than taking the machine's memory.
    resource.setrlimit(resource.RLIMIT_AS, (2 << 30, resource.RLIM_INFINITY))
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    corpus = sorted(Path(argv[1]).glob("*.json"))
    runs = int(argv[2]) if len(argv) > 2 else 0
    rng = random.Random(int(argv[3]) if len(argv) > 3 else 1)
    seconds = float(argv[4]) if len(argv) > 4 else math.inf
    outcomes = {"refused": 0, "built": 0}
    for path in corpus:
        entry = json.loads(path.read_text())
        try:
            outcomes[check(entry["level"], entry.get("number", 0))] += 1
        except Broken as e:
            print(f"level_description: {path.name}: {e}", file=sys.stderr)
            return 1
    start = time.monotonic()
    done = 0
    for done in range(1, runs + 1):
        if time.monotonic() - start > seconds:
            done -= 1
            break
        n = rng.randrange(len(LEVELS))
        desc = mutate(LEVELS[n], rng)
        try:
            outcomes[check(desc, n)] += 1
        except Broken as e:
            save(desc, e)
            return 1
    print(f"level_description: {len(corpus)} corpus files and {done} generated descriptions in "
          f"{time.monotonic() - start:.0f} s: {outcomes['built']} built, "
          f"{outcomes['refused']} refused, no findings")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
