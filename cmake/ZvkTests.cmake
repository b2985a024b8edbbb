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
# every test found (labels, resource locks, environment).
function(zvk_add_gtest name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "BUNDLE" "" "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zvk_add_gtest(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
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

  if(arg_PROPERTIES)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${arg_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
