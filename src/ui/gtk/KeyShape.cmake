# The colour-keyed overlay's shape on X, kept from what each present painted. Portable C++ with
# no X or GTK header, so it builds, and its unit tests run, on any Linux host; the GTK backend
# links it.
add_library(quorvel_key_shape STATIC ${CMAKE_CURRENT_LIST_DIR}/KeyShape.cpp)
target_include_directories(quorvel_key_shape PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(quorvel_key_shape PUBLIC quorvel_ui)
quorvel_warnings(quorvel_key_shape)
