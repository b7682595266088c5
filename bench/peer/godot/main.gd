# Entry point: godot3-server --path <this folder> -s main.gd
extends SceneTree

func _initialize():
	root.add_child(preload("res://driver.gd").new())
