"""Runs the escapade executable for the catalogue's checks."""
import json
import subprocess


def output(exe, *args):
    return subprocess.run([exe, *args], check=True, capture_output=True, text=True).stdout


def catalogue(exe):
    return json.loads(output(exe, "components", "--json"))


def schema(exe):
    return json.loads(output(exe, "schema"))
