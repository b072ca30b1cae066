#!/usr/bin/env python3
# Runs every scene generator, in the order their outputs feed one another (the town before
# the screens framed from its views).
#     python3 tools/scenegen/run_all.py           rewrite every generated file
#     python3 tools/scenegen/run_all.py --check   write into a scratch copy of assets/ and list
#                                                 what differs from the checkout (exit 1 if any)
# A new generator joins GENERATORS.
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
GENERATORS = [
    "town/gen.py",
    "flow/menus.py",
    "flow/screens.py",
    "football/gen.py",
    "archery/gen.py",
    "mission/controllers.py",
    "mission/people.py",
    "mission/ui.py",
    "mission/levels.py",
    "mission/select.py",
    "mission/gameplay.py",
    "mission/practice.py",
    "mission/preview.py",
    "family/controllers.py",
    "family/places.py",
    "family/gameplay.py",
]


def run(env):
    for g in GENERATORS:
        r = subprocess.run([sys.executable, os.path.join(HERE, g)], env=env, stdout=subprocess.DEVNULL)
        if r.returncode:
            sys.exit("%s failed" % g)


def differences(a, b):
    out = []
    for root, _, files in os.walk(b):
        for f in files:
            rel = os.path.relpath(os.path.join(root, f), b)
            if not os.path.exists(os.path.join(a, rel)) or not filecmp.cmp(os.path.join(a, rel), os.path.join(b, rel),
                                                                          shallow=False):
                out.append(rel)
    return sorted(out)


def main():
    if "--check" not in sys.argv[1:]:
        run(os.environ)
        return
    with tempfile.TemporaryDirectory() as tmp:
        scratch = os.path.join(tmp, "assets")
        shutil.copytree(ASSETS, scratch)
        run(dict(os.environ, DD_SCENEGEN_ASSETS=scratch))
        changed = differences(ASSETS, scratch)
    for rel in changed:
        print("differs from its generator:", rel)
    print("%d generated files differ" % len(changed) if changed else "every generated file matches its generator")
    sys.exit(1 if changed else 0)


if __name__ == "__main__":
    main()
