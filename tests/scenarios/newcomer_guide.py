#!/usr/bin/env python3
# Follows docs/newcomer.md in a scratch copy of the generators and assets (WORK/tools/scenegen,
# WORK/assets): applies the page's marked snippets where the page says, then runs every
# generator there. Usage: newcomer_guide.py GUIDE WORK
import json
import os
import re
import subprocess
import sys

guide, work = sys.argv[1], sys.argv[2]
text = open(guide).read()


def snippet(step):
    m = re.search(r"<!-- guide-step: " + re.escape(step) + r" -->\s*```\w*\n(.*?)```", text, re.S)
    if not m:
        sys.exit("the guide has no step '%s'" % step)
    return m.group(1)


# A person: the look goes at the end of the townsfolk in the looks file.
looks_path = os.path.join(work, "assets", "cast", "looks.json")
looks = json.load(open(looks_path))
looks["townsfolk"].append(json.loads(snippet("looks.json townsfolk")))
with open(looks_path, "w") as f:
    json.dump(looks, f, indent=1)
    f.write("\n")

# A mission level: the entry goes at the end of LEVELS in the ladder's generator.
levels_path = os.path.join(work, "tools", "scenegen", "mission", "levels.py")
src = open(levels_path).read()
start = src.index("\nLEVELS = [")
end = src.index("\n]\n", start)
src = src[:end] + "\n" + snippet("levels.py LEVELS").rstrip("\n") + src[end:]
open(levels_path, "w").write(src)

subprocess.run([sys.executable, os.path.join(work, "tools", "scenegen", "run_all.py")], check=True)
