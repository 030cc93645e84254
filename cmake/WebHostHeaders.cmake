# GLM, nlohmann-json and stb are header-only. The emscripten build takes them from the build
# machine's Debian packages (the same versions the desktop build uses) through a folder that holds
# only them, so that no other host header can reach the browser build.
set(DIMROLL_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${DIMROLL_HOST_HEADERS})
foreach(library glm nlohmann stb)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: run scripts/setup.sh (or scripts/web.sh)")
  endif()
  if(NOT EXISTS ${DIMROLL_HOST_HEADERS}/${library})
    file(CREATE_LINK /usr/include/${library} ${DIMROLL_HOST_HEADERS}/${library} SYMBOLIC)
  endif()
endforeach()

add_library(dimroll_host_headers INTERFACE)
target_include_directories(dimroll_host_headers SYSTEM INTERFACE ${DIMROLL_HOST_HEADERS})
add_library(glm::glm ALIAS dimroll_host_headers)
add_library(nlohmann_json::nlohmann_json ALIAS dimroll_host_headers)
