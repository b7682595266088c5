"""The generated reference pages are what the executable writes now.

usage: docs_current.py ESCAPADE DOCS_FOLDER
"""
import pathlib
import sys

from run_escapade import output

PAGES = {"components.md": ("components", "--markdown"), "scene.schema.json": ("schema",)}


def main(exe, docs):
    stale = [name for name, args in PAGES.items() if (pathlib.Path(docs) / name).read_text() != output(exe, *args)]
    for name in stale:
        print(f"docs/{name} is out of date: run scripts/update-docs and commit it")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
