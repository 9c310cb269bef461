# CPack runs this after it has staged the package's files and before it packs them (the
# package's CPACK_PRE_BUILD_SCRIPTS), for the ZIP (Package.cmake) and the .deb (PackageDeb.cmake).
# Both record each entry's permissions and times, which would otherwise be the umask of whoever
# built and the moment the files were staged, and a ZIP's MS-DOS times are local times, which
# depend on the time zone. So:
#  - every staged folder and file gets fixed permissions: the folders and the programs (an .exe,
#    or a file in a folder bin) can be run, the rest only read;
#  - SOURCE_DATE_EPOCH, which cpack's archive writer gives every entry as its times when it is
#    set in cpack's environment as the files are packed, is set: from the environment when the
#    build was given one, else the time of the commit that is checked out;
#  - the time zone is UTC for the rest of cpack's run.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(
    COMMAND git -C "${CPACK_QUORVEL_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_result
    ERROR_VARIABLE git_error)
  if(NOT git_result EQUAL 0)
    message(FATAL_ERROR "package: no commit time for the package's entries (${git_error}); "
                        "outside a git checkout, set SOURCE_DATE_EPOCH to the seconds since 1970")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "package: SOURCE_DATE_EPOCH is \"${epoch}\", not a number of seconds")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
set(ENV{TZ} UTC0)

file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(executable "${CPACK_TEMPORARY_DIRECTORY}")
set(plain)
foreach(path IN LISTS staged)
  if(IS_DIRECTORY "${path}" OR path MATCHES "(\\.exe|/bin/[^/]+)$")
    list(APPEND executable "${path}")
  else()
    list(APPEND plain "${path}")
  endif()
endforeach()
file(CHMOD ${executable} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD ${plain} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
