# The shipped module: ZVK.vst3/Contents/x86_64-linux/ZVK.so plus Contents/Resources.
# plugin/ is the composition root: the module entry and the factory table, the one place
# that knows every part.
# The layers are static libraries that call into each other (the controller creates the
# editor, the editor talks to the controller), so they are linked as one group.
set(ZVK_MODULE_LAYERS)
foreach(t zvk_processor zvk_controller zvk_channel zvk_editor zvk_toolkit zvk_platform zvk_dsp zvk_sdk)
  if(TARGET ${t})
    list(APPEND ZVK_MODULE_LAYERS ${t})
  endif()
endforeach()

if(TARGET zvk_processor)
  add_library(ZVK MODULE plugin/module_entry.cpp plugin/factory_classes.cpp plugin/module_lifetime.cpp)
  target_compile_options(ZVK PRIVATE ${ZVK_WARNINGS})
  target_link_libraries(ZVK PRIVATE "$<LINK_GROUP:RESCAN,${ZVK_MODULE_LAYERS}>")
  set_target_properties(ZVK PROPERTIES
    PREFIX ""
    OUTPUT_NAME ZVK
    LIBRARY_OUTPUT_DIRECTORY "${ZVK_BUNDLE_DIR}/Contents/x86_64-linux")
  # Only the three module entry points leave the .so; static runtime so that a host's
  # own libstdc++ never meets ours.
  target_link_options(ZVK PRIVATE
    -static-libstdc++ -static-libgcc
    -Wl,--exclude-libs,ALL
    -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/plugin/exports.map
    -Wl,--no-undefined -Wl,-z,defs)
  set_property(TARGET ZVK APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/plugin/exports.map)

  if(TARGET zvk_resources)
    add_dependencies(ZVK zvk_resources)
  endif()

  # cmake --install copies the bundle into the prefix, ~/.vst3 by default (see
  # InstallPrefix.cmake). The .so goes as a target so that `cmake --install --strip` strips the
  # installed copy; the one in the build tree keeps its debug information for the tests and
  # the debugger.
  install(DIRECTORY "${ZVK_BUNDLE_DIR}" DESTINATION "." USE_SOURCE_PERMISSIONS
    PATTERN "ZVK.so" EXCLUDE)
  install(TARGETS ZVK LIBRARY DESTINATION "ZVK.vst3/Contents/x86_64-linux")
endif()
