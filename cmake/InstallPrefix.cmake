# cmake --install puts ZVK.vst3 where hosts look for it, unless a prefix was named at this or
# an earlier configure. Included before project(), which would cache CMake's /usr/local even
# when the configure fails further on. A prefix named with -D arrives without our description;
# it is kept and given ours, which tells the configures that name nothing that it was a choice.
# /usr/local under CMake's own description is what an earlier version's failed first configure
# left, so it gives way to ~/.vst3 (as does a /usr/local named at such a version and not since;
# naming it again keeps it).
set(zvk_prefix_help "Where cmake --install puts ZVK.vst3")
get_property(zvk_cached_help CACHE CMAKE_INSTALL_PREFIX PROPERTY HELPSTRING)
if(NOT DEFINED CACHE{CMAKE_INSTALL_PREFIX} OR (CMAKE_INSTALL_PREFIX STREQUAL "/usr/local"
   AND zvk_cached_help STREQUAL "Install path prefix, prepended onto install directories."))
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.vst3" CACHE PATH "${zvk_prefix_help}" FORCE)
else()
  # Not forced: a prefix named without a type becomes a PATH, made absolute as CMake does.
  set(CMAKE_INSTALL_PREFIX "" CACHE PATH "${zvk_prefix_help}")
  set_property(CACHE CMAKE_INSTALL_PREFIX PROPERTY HELPSTRING "${zvk_prefix_help}")
endif()
