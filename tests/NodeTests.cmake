# The browser build's tests: the layers that draw nothing and the playtests, built for wasm and
# run by node on the build machine's own files. Pictures and the window need a display. A page
# serves nothing, so the tests of downloads, which start servers of their own, stay on the desktop.
escapade_tests(escapade_platform_tests FOLDERS platform/anim platform/audio platform/camera platform/graphics
  platform/host platform/image platform/kit platform/physics platform/services platform/store platform/text
  platform/ui LINKS escapade_platform escapade_host SQLite::SQLite3
  EXCLUDE platform/services/IconCacheTest.cpp platform/services/RemoteConfigServiceTest.cpp)
escapade_tests(escapade_level_tests FOLDERS level LINKS escapade_level)
escapade_tests(escapade_hud_tests FOLDERS hud LINKS escapade_hud escapade_host)
escapade_tests(escapade_services_tests FOLDERS services LINKS escapade_services)
# Under node the executable is node itself: the game's files are where ESCAPADE_HOME says.
escapade_tests(escapade_app_tests FOLDERS app LINKS escapade_app EXCLUDE app/MoreGamesCacheTest.cpp
  ENVIRONMENT ESCAPADE_HOME=${ESCAPADE_WEB_GAME_HOME})
escapade_tests(escapade_alloc_tests FOLDERS alloc LINKS escapade_app)

# Tests of what wasm under node lacks, left out by name (a test's parameters follow its name):
# ctest lists them as not run.
function(escapade_left_out binary)
  list(JOIN ARGN "|" names)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${binary}_left_out.cmake)
  file(WRITE ${file} "foreach(test \${${binary}_TESTS})
  if(test MATCHES \"^(${names})( |$)\")
    set_tests_properties(\"\${test}\" PROPERTIES DISABLED TRUE)
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

escapade_left_out(escapade_core_tests
  # The web build has no threads.
  BlockPool.ABlockMayBeReleasedOnAnotherThreadAndThatThreadMayEnd)
escapade_left_out(escapade_platform_tests
  # They kill or lock from a second process, and wasm has no fork.
  DataFolder.KilledWriterLeavesAWholeFile
  Commits/StoreKill.AGameKilledAtRandomMomentsLosesNoSavedValue/.*
  Commits/StoreFaults.AnotherProgramsWriteLockNeverStallsASave/.*
  Commits/StoreFaults.AnExclusiveLockAtOpenNeitherMovesNorLosesTheFile/.*
  Commits/StoreFaults.ClosingWaitsBrieflyForALockToEnd/.*
  # A float passed through emscripten's script-side exception calls becomes a script number:
  # a signalling NaN comes back quiet (its payload kept).
  SaveStore.ReopenKeepsFloatsBitExact)
escapade_left_out(escapade_app_tests
  # The demo serves its website from a loopback server.
  DemoTest.NarratesOnlyWhatItReadsWithItsClocksAndTheGamesLogLabelled)

# The playtests run through the web build's command line.
set_tests_properties(${scenario_tests} PROPERTIES ENVIRONMENT ESCAPADE_HOME=${ESCAPADE_WEB_GAME_HOME})
# The more-games scenarios download from a loopback server.
set_tests_properties(scenario/services/more-games-documents.scenario scenario/services/more-games-failures.scenario
  scenario/services/more-games-large.scenario scenario/services/more-games-level.scenario
  scenario/services/more-games-list.scenario PROPERTIES DISABLED TRUE)
