# Where `cmake --install` (and so the Debian package) puts the programs:
# KVinstal and kvtool on the PATH; Tallydesk with its help page and icon in
# a folder of its own, where `kvtool package` takes it by default and from
# where the installer's package carries it to a precinct's program folder.
# The launcher, icon, metainfo and man pages go to their places in share/.
include(GNUInstallDirs)

set(KV_INSTALL_PROGRAMDIR "lib/tallydesk" CACHE STRING
    "Folder (under the prefix) of the Tallydesk program file that installation packages are built from")
set(KV_APP_ID "cz.tallydesk.kvinstal")
# `install` installs what was built and builds nothing itself.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

function(kv_install_programs)
  if(NOT TARGET Tallydesk OR NOT TARGET KVinstal)
    return()
  endif()
  set(pkg ${CMAKE_SOURCE_DIR}/data/package)
  install(TARGETS KVinstal kvtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS Tallydesk RUNTIME DESTINATION ${KV_INSTALL_PROGRAMDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/data/help/Tallydesk.html ${CMAKE_SOURCE_DIR}/data/icons/Tallydesk.png
          DESTINATION ${KV_INSTALL_PROGRAMDIR})
  # The demo package's code lists: `kvtool demo` and `kvtool package` make
  # the training precinct from them.
  file(GLOB demo_lists ${CMAKE_SOURCE_DIR}/data/demo/*.xml)
  install(FILES ${demo_lists} DESTINATION ${CMAKE_INSTALL_DATADIR}/tallydesk/demo)
  install(FILES ${pkg}/man/kvtool.1 ${pkg}/man/KVinstal.1 ${pkg}/man/Tallydesk.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${pkg}/${KV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${pkg}/${KV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/Tallydesk.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME ${KV_APP_ID}.png)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/Tallydesk.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KV_APP_ID}.svg)
endfunction()
