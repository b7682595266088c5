# The template's root script.
extends Spatial

export var speed = 1.0
export var count = 0
export var label = ""
export var target = NodePath()
