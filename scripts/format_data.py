#!/usr/bin/python3
"""Keeps every JSON file under data/ in the one layout: 2-space indent, keys in
their written order, UTF-8 text, a newline at the end.

    /usr/bin/python3 scripts/format_data.py          # rewrites what differs
    /usr/bin/python3 scripts/format_data.py --check  # lists what differs, fails if any
"""

import json
import pathlib
import sys


def main():
    check = "--check" in sys.argv[1:]
    root = pathlib.Path(__file__).resolve().parent.parent / "data"
    off = []
    for path in sorted(root.rglob("*.json")):
        raw = path.read_text(encoding="utf-8")
        try:
            doc = json.loads(raw)
        except json.JSONDecodeError as e:
            print(f"{path}: not JSON: {e}", file=sys.stderr)
            off.append(path)
            continue
        text = json.dumps(doc, indent=2, ensure_ascii=False) + "\n"
        if text != raw:
            off.append(path)
            if not check:
                path.write_text(text, encoding="utf-8")
    for path in off:
        print(("differs: " if check else "formatted: ") + str(path.relative_to(root.parent)))
    return 1 if check and off else 0


if __name__ == "__main__":
    sys.exit(main())
