"""The catalogue, the schema and the scene loader agree.

A scene with every component type, each field written as the catalogue gives its default,
validates against the schema, loads, and every field reads back as that default. Then a table
of mistakes: each is refused by the schema and by the loader alike.

usage: round_trip.py ESCAPADE
"""
import copy
import json
import pathlib
import subprocess
import sys
import tempfile

from jsonschema import Draft202012Validator

from run_escapade import catalogue, schema


def every_component(types):
    """One inactive object per component type (so no hook runs), every field at its default."""
    objects = []
    for entry in types:
        if entry["kind"] != "component":
            continue
        fields = {f["name"]: f["default"] for f in entry["fields"] if not f["readOnly"]}
        component = {"type": entry["name"], "fields": fields}
        objects.append({"name": "Of" + entry["name"], "active": False, "components": [component]})
    return {"scene": "RoundTrip", "objects": objects}


def expectations(types):
    lines = []
    for entry in types:
        if entry["kind"] != "component":
            continue
        for field in entry["fields"]:
            if not field["readOnly"]:
                value = json.dumps(field["default"])
                lines.append(f"expect field Of{entry['name']} {entry['name']}.{field['name']} {value}")
    return lines


def run(exe, folder, scene, lines):
    (folder / "scene.json").write_text(json.dumps(scene, indent=1))
    (folder / "check.scenario").write_text("\n".join(["scene scene.json", f"load {scene['scene']}", *lines]) + "\n")
    return subprocess.run([exe, "run", str(folder / "check.scenario")], capture_output=True, text=True)


SMALL = {
    "scene": "Small",
    "objects": [
        {"name": "Label", "components": [{"type": "TextLabel", "fields": {"text": "Hi", "fontSize": 30}}]},
        {"name": "Bar", "components": [{"type": "Slider", "fields": {"fillImage": "@Fill"}}]},
        {"name": "Fill", "components": [{"type": "Image"}]},
    ],
}


def label(scene):
    return scene["objects"][0]


# Each mistake changes the small scene; the schema and the loader must both refuse it.
MISTAKES = [
    ("misspelt component type", lambda s: label(s)["components"][0].update(type="TextLable")),
    ("misspelt field", lambda s: label(s)["components"][0]["fields"].update(txt="Hi")),
    ("wrong value type", lambda s: label(s)["components"][0]["fields"].update(fontSize="big")),
    ("float out of range", lambda s: label(s)["components"][0]["fields"].update(fontSize=1e40)),
    ("reference without @", lambda s: s["objects"][1]["components"][0]["fields"].update(fillImage="Fill")),
    ("reference as an object", lambda s: s["objects"][1]["components"][0]["fields"].update(fillImage={"$object": 1})),
    ("unknown layer", lambda s: label(s).update(layer="Sky")),
    ("unknown object key", lambda s: label(s).update(colour=[1, 0, 0])),
    ("object without a name", lambda s: label(s).pop("name")),
    ("unknown component key", lambda s: label(s)["components"][0].update(fileds={})),
    ("read-only field", lambda s: label(s)["components"].append({"type": "Animator", "fields": {"state": "Idle"}})),
    ("abstract type", lambda s: label(s)["components"].append({"type": "Collider"})),
    ("vector of two numbers", lambda s: label(s).update(position=[0, 1])),
    ("build index below -1", lambda s: s.update(buildIndex=-2)),
    ("unknown top-level key", lambda s: s.update(scenes=[])),
]


def main(exe):
    types = catalogue(exe)["types"]
    validator = Draft202012Validator(schema(exe))
    failures = []
    with tempfile.TemporaryDirectory() as temporary:
        folder = pathlib.Path(temporary)
        scene = every_component(types)
        errors = list(validator.iter_errors(scene))
        failures += [f"defaults: schema refuses {'/'.join(map(str, e.absolute_path))}: {e.message}" for e in errors]
        lines = expectations(types)
        result = run(exe, folder, scene, lines)
        if result.returncode != 0 or f"{len(lines)} passed, 0 failed" not in result.stdout:
            failures.append(f"defaults: the loader did not read every default back:\n{result.stdout}{result.stderr}")

        result = run(exe, folder, SMALL, ["expect exists Label true"])
        if list(validator.iter_errors(SMALL)) or result.returncode != 0:
            failures.append(f"the small scene itself is refused:\n{result.stdout}{result.stderr}")
        for name, change in MISTAKES:
            bad = copy.deepcopy(SMALL)
            change(bad)
            if validator.is_valid(bad):
                failures.append(f"{name}: the schema accepts it")
            result = run(exe, folder, bad, ["expect exists Label true"])
            if result.returncode != 2 or "scene.json" not in result.stdout + result.stderr:
                failures.append(f"{name}: the loader did not refuse the file (exit status {result.returncode}):\n"
                                f"{result.stdout}{result.stderr}")
    for failure in failures:
        print(failure)
    print(f"{len(MISTAKES)} mistakes, {len(lines)} defaults; {len(failures)} disagreements")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
