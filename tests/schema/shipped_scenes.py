"""Every shipped scene file validates against the scene-file schema the executable writes.

usage: shipped_scenes.py ESCAPADE FOLDER ...   (every *.json under the folders is a scene file)
"""
import json
import pathlib
import sys

from jsonschema import Draft202012Validator

from run_escapade import schema


def main(exe, folders):
    validator = Draft202012Validator(schema(exe))
    files = sorted(f for folder in folders for f in pathlib.Path(folder).rglob("*.json"))
    if not files:
        print("no scene files under " + ", ".join(folders))
        return 1
    failed = 0
    for file in files:
        errors = sorted(validator.iter_errors(json.loads(file.read_text())), key=lambda e: list(e.absolute_path))
        for error in errors:
            print(f"{file}: {'/'.join(map(str, error.absolute_path)) or '(top)'}: {error.message}")
        failed += bool(errors)
    print(f"{len(files) - failed} of {len(files)} scene files valid")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2:]))
