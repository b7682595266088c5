# The little work of an update: one number added to.
extends Spatial

var value = 0.0

func _process(_delta):
	value += 1.0
