# The package for Windows users, made by the target "package" (cpack, generator ZIP) into
# build/win/package/: quorvel-<version>-win32.zip, which holds one folder of that name with
# quorvel.exe, LICENSE.txt and GUIDE.md, and beside it SHA256SUMS, the sums of the ZIP and of the
# exe as it lies in the unpacked folder.
#
# Every build of one commit makes the same ZIP, byte for byte, whoever builds it, wherever and
# whenever:
#  - the files form one component, packed alone (ALL_COMPONENTS_IN_ONE): cpack lists a
#    component's files sorted by name, where it would otherwise pack them in the order the file
#    system lists the staging folder (which differs between file systems);
#  - PackageStaged.cmake fixes the staged files' permissions, their time (SOURCE_DATE_EPOCH, by
#    default the commit's) and the time zone;
#  - PackageOwner.cmake clears the packer's user and group numbers from the ZIP;
#  - PackageSums.cmake checks that the exe in the ZIP is the one the build made, and writes
#    SHA256SUMS.
install(TARGETS quorvel RUNTIME DESTINATION . COMPONENT quorvel)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT quorvel)
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION . RENAME GUIDE.md COMPONENT quorvel)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "the Quorvel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME quorvel-${PROJECT_VERSION}-win32)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL quorvel)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStaged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageOwner.cmake
                             ${CMAKE_CURRENT_LIST_DIR}/PackageSums.cmake)
# CPack hands its scripts only variables named CPACK_*.
set(CPACK_QUORVEL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_QUORVEL_EXE ${PROJECT_BINARY_DIR}/quorvel.exe)
include(CPack)
