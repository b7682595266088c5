# Points back up the template at its root.
extends Spatial

export var holder = NodePath()
export var offset = Vector3()
