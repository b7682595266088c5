# Owns the routines; each resumes once per tick and waits for the next.
extends Node

signal tick

var resumes = 0

func spin():
	while true:
		resumes += 1
		yield(self, "tick")
