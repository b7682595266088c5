# Processed before or after every other node: notes when the frame's updates began or ended.
extends Node

var first = false
var stamp_usec = 0

func _ready():
	process_priority = -1000 if first else 1000

func _process(_delta):
	stamp_usec = OS.get_ticks_usec()
