# The browser build's tests: the layers that draw nothing, built for wasm and run by node on
# the build machine's own files. Pictures and the window need a display; the download tests
# start servers, which a browser cannot be.

escapade_tests(escapade_platform_tests FOLDERS platform/anim platform/audio platform/camera platform/graphics
  platform/image platform/kit platform/physics platform/text platform/ui
  LINKS escapade_platform escapade_image escapade_text)
escapade_tests(escapade_level_tests FOLDERS level LINKS escapade_level)

