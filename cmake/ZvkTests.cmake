# Shared pieces of the test folders' CMakeLists.txt.
#
# zvk_add_gtest(<name> SOURCES <files>...
#               [BUNDLE]
#               [LIBRARIES <libs>...] [DEFINITIONS <defs>...] [DEPENDS <targets>...]
#               [PROPERTIES <test properties>...])
#
# A GoogleTest executable built with the project's warnings, linked with gtest_main and
# the given libraries, whose tests ctest finds by listing them before they run. BUNDLE
# makes it a test that loads the built bundle: it links the test host (which carries
# ZVK_BUNDLE_DIR and ZVK_BUNDLE_SO) and is built after the bundle. PROPERTIES go to
# every test found (labels, resource locks, environment). Sanitizer builds leave out the
# executables labelled nosan.
#
# zvk_add_test_build_target(<target> [LABELS <labels>...] [EXCLUDE_LABELS <labels>...])
#
# A target that builds only the test executables a ctest selection runs: those with one of
# LABELS (all when none is given) and none of EXCLUDE_LABELS, as `ctest -L`/`-LE` would pick
# them. The checking builds use it instead of building everything. Call it after every
# zvk_add_gtest.
function(zvk_add_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "BUNDLE" "" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zvk_add_gtest(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()

  set(labels)
  list(FIND arg_PROPERTIES LABELS at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET arg_PROPERTIES ${at} labels)
  endif()
  # A checking build never runs these; defined but not built, ctest would still list them
  # as unlabelled "not built" placeholders in its -LE selection.
  if(ZVK_SANITIZE AND "nosan" IN_LIST labels)
    return()
  endif()

  add_executable(${name} ${arg_SOURCES})
  target_compile_options(${name} PRIVATE ${ZVK_WARNINGS})
  if(arg_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
  endif()
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  if(arg_BUNDLE)
    target_link_libraries(${name} PRIVATE zvk_testhost)
    if(TARGET ZVK)
      add_dependencies(${name} ZVK)
    endif()
  endif()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()

  # Remembered with its labels for zvk_add_test_build_target.
  set_property(GLOBAL APPEND PROPERTY ZVK_GTEST_TARGETS ${name})
  set_property(GLOBAL PROPERTY ZVK_GTEST_LABELS_${name} "${labels}")

  if(arg_PROPERTIES)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${arg_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

function(zvk_add_test_build_target target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS;EXCLUDE_LABELS")
  get_property(tests GLOBAL PROPERTY ZVK_GTEST_TARGETS)
  set(picked)
  foreach(test ${tests})
    get_property(labels GLOBAL PROPERTY ZVK_GTEST_LABELS_${test})
    set(wanted TRUE)
    if(arg_LABELS)
      set(wanted FALSE)
      foreach(label ${arg_LABELS})
        if(label IN_LIST labels)
          set(wanted TRUE)
        endif()
      endforeach()
    endif()
    foreach(label ${arg_EXCLUDE_LABELS})
      if(label IN_LIST labels)
        set(wanted FALSE)
      endif()
    endforeach()
    if(wanted)
      list(APPEND picked ${test})
    endif()
  endforeach()
  add_custom_target(${target})
  if(picked)
    add_dependencies(${target} ${picked})
  endif()
endfunction()
