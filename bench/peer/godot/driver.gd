# Runs the four workloads one after another and prints one "RESULT name value" line per figure.
# Each figure is the median of the repetitions' means; warm-up rounds are not counted.
extends Node

const Ticker = preload("res://ticker.gd")
const Marker = preload("res://marker.gd")
const Spinner = preload("res://spinner.gd")
const Holder = preload("res://holder.gd")
const Link = preload("res://link.gd")

var repetitions = 5

func _ready():
	var asked = OS.get_environment("PEER_REPETITIONS")
	if asked != "":
		repetitions = int(asked)
	run()

func run():
	yield(get_tree(), "idle_frame")
	var with_objects = yield(measure_updates(1000), "completed")
	var without = yield(measure_updates(0), "completed")
	report("update_frame_us", median(with_objects))
	report("update_empty_frame_us", median(without))
	report("update_ns", (median(with_objects) - median(without)) * 1000.0 / 1000)
	report("routine_resume_ns", median(yield(measure_routines(10000), "completed")))
	for n in [5000, 20000, 40000]:
		report("destroy_%d_ms" % n, median(yield(measure_destroy(n), "completed")))
	report("template_us", median(measure_template(2000)))
	get_tree().quit()

# The run script refuses figures from a run that printed this.
func fail(message):
	print("FAILED " + message)

func report(name, value):
	print("RESULT %s %f" % [name, value])

func median(values):
	var sorted = values.duplicate()
	sorted.sort()
	var middle = sorted.size() / 2
	if sorted.size() % 2 == 1:
		return sorted[middle]
	return (sorted[middle - 1] + sorted[middle]) / 2.0

# Microseconds from the first node's update to the last one's, per frame.
func measure_updates(objects):
	var frames = 200
	var box = Spatial.new()
	add_child(box)
	var start = Marker.new()
	start.first = true
	box.add_child(start)
	for i in objects:
		box.add_child(Ticker.new())
	box.add_child(Marker.new())
	var end = box.get_child(box.get_child_count() - 1)
	for i in 50:
		yield(get_tree(), "idle_frame")
	var means = []
	for r in repetitions:
		var total = 0
		for f in frames:
			# Resumed at the start of a frame: the markers hold the previous frame's times.
			yield(get_tree(), "idle_frame")
			total += end.stamp_usec - start.stamp_usec
		means.append(float(total) / frames)
	if objects > 0 and box.get_child(1).value < frames * repetitions:
		fail("the objects were not updated every frame")
	box.free()
	return means

# Nanoseconds per resume of a routine waiting for the next tick; one tick a frame.
func measure_routines(routines):
	var frames = 1
	var spinner = Spinner.new()
	add_child(spinner)
	for i in routines:
		spinner.spin()
	var means = []
	for r in repetitions + 1:
		var total = 0
		for f in frames:
			yield(get_tree(), "idle_frame")
			var began = OS.get_ticks_usec()
			spinner.emit_signal("tick")
			total += OS.get_ticks_usec() - began
		if r > 0:
			means.append(total * 1000.0 / frames / routines)
	if spinner.resumes != routines * (1 + frames * (repetitions + 1)):
		fail("routines resumed %d times" % spinner.resumes)
	remove_child(spinner)
	spinner.queue_free()
	return means

# Milliseconds to destroy n updated siblings in creation order.
func measure_destroy(n):
	var times = []
	for r in repetitions + 1:
		var parent = Spatial.new()
		add_child(parent)
		var children = []
		for i in n:
			var child = Ticker.new()
			parent.add_child(child)
			children.append(child)
		yield(get_tree(), "idle_frame")
		yield(get_tree(), "idle_frame")
		var began = OS.get_ticks_usec()
		for child in children:
			child.free()
		var elapsed = OS.get_ticks_usec() - began
		if parent.get_child_count() != 0:
			fail("siblings survived their destruction")
		parent.free()
		if r > 0:
			times.append(elapsed / 1000.0)
	return times

# Microseconds per copy of a five-node template put into the tree and destroyed.
func measure_template(copies):
	var crate = Holder.new()
	crate.name = "Crate"
	for name in ["Lid", "Side", "Base", "Handle"]:
		var part = Link.new() if name == "Lid" else Spatial.new()
		part.name = name
		part.translation = Vector3(0, 1, 0)
		crate.add_child(part)
		part.owner = crate
	var lid = crate.get_node("Lid")
	crate.speed = 2.5
	crate.count = 3
	crate.label = "crate"
	crate.target = NodePath("Lid")
	lid.holder = NodePath("..")
	lid.offset = Vector3(0, 0.5, 0)
	var scene = PackedScene.new()
	scene.pack(crate)
	crate.free()

	var probe = scene.instance()
	add_child(probe)
	var probe_lid = probe.get_node("Lid")
	if probe.get_node(probe.target) != probe_lid or probe_lid.get_node(probe_lid.holder) != probe or probe.label != "crate":
		fail("the copy's references do not point into the copy")
	probe.free()

	var means = []
	for r in repetitions + 1:
		var began = OS.get_ticks_usec()
		for i in copies:
			var copy = scene.instance()
			add_child(copy)
			copy.free()
		var elapsed = OS.get_ticks_usec() - began
		if r > 0:
			means.append(float(elapsed) / copies)
	return means
