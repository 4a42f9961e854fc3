# The Windows build's third-party libraries, under the names the shell's graph links (tessary_ext_*): static
# libraries built once from Debian's sources (scripts/windows/build-deps.sh), and header-only ones from the
# build machine's own packages, seen through a folder of their own so that no other Linux header is on the
# include path.
set(TESSARY_WINDOWS_DEPS "" CACHE PATH "Prefix of the Windows libraries (scripts/windows/build-deps.sh)")
if(NOT TESSARY_WINDOWS_DEPS)
  message(FATAL_ERROR "Set TESSARY_WINDOWS_DEPS to the prefix that scripts/windows/build-deps.sh prints")
endif()
set(TESSARY_WINDOWS_HTTPLIB "" CACHE PATH "Folder of the header-only cpp-httplib (scripts/windows/fetch-httplib.sh)")
if(NOT TESSARY_WINDOWS_HTTPLIB)
  message(FATAL_ERROR "Set TESSARY_WINDOWS_HTTPLIB to the folder that scripts/windows/fetch-httplib.sh prints")
endif()

set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(header nlohmann boost)
  if(NOT EXISTS ${host_headers}/${header})
    file(CREATE_LINK /usr/include/${header} ${host_headers}/${header} SYMBOLIC)
  endif()
endforeach()
# cpp-httplib whole, not the build machine's split header.
file(CREATE_LINK ${TESSARY_WINDOWS_HTTPLIB}/httplib.h ${host_headers}/httplib.h SYMBOLIC)

add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN
  SODIUM_STATIC CURL_STATICLIB IDN2_STATIC)
# Static C and C++ runtimes: the programs run without the toolchain's DLLs beside them.
add_link_options(-static -static-libgcc -static-libstdc++)

function(tessary_import name)
  add_library(tessary_ext_${name} STATIC IMPORTED GLOBAL)
  set_target_properties(tessary_ext_${name} PROPERTIES IMPORTED_LOCATION ${TESSARY_WINDOWS_DEPS}/lib/${ARGN}
    INTERFACE_INCLUDE_DIRECTORIES ${TESSARY_WINDOWS_DEPS}/include)
endfunction()
tessary_import(sodium libsodium.a)
tessary_import(brotlicommon libbrotlicommon-static.a)
tessary_import(brotlidec libbrotlidec-static.a)
tessary_import(brotlienc libbrotlienc-static.a)
tessary_import(zip libzip.a)
tessary_import(idn2 libidn2.a)
tessary_import(curl libcurl.a)
set_property(TARGET tessary_ext_brotlidec tessary_ext_brotlienc APPEND PROPERTY INTERFACE_LINK_LIBRARIES
  tessary_ext_brotlicommon)
set_property(TARGET tessary_ext_zip APPEND PROPERTY INTERFACE_LINK_LIBRARIES z bcrypt advapi32)
set_property(TARGET tessary_ext_curl APPEND PROPERTY INTERFACE_LINK_LIBRARIES
  z ws2_32 crypt32 bcrypt secur32 advapi32 iphlpapi)

add_library(tessary_base INTERFACE)
target_include_directories(tessary_base INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src ${host_headers})
target_link_libraries(tessary_base INTERFACE tessary_ext_sodium)
