# The WebView2 host and its tests, built when scripts/windows/webview2-sdk.sh restored the SDK
# (TESSARY_WEBVIEW2_SDK, the package's folder); without it the rest of the Windows build goes on.
set(TESSARY_WEBVIEW2_SDK "" CACHE PATH "Folder of the restored Microsoft.Web.WebView2 package")
set(webview2_include ${TESSARY_WEBVIEW2_SDK}/build/native/include)
if(NOT TESSARY_WEBVIEW2_SDK OR NOT EXISTS ${webview2_include}/WebView2.h)
  message(STATUS "WebView2 host skipped: no WebView2 SDK (scripts/windows/webview2-sdk.sh restores it)")
  return()
endif()
find_program(TESSARY_NODE node REQUIRED)
set(webview2_generated ${CMAKE_CURRENT_BINARY_DIR}/webview2)
set(webview2_tools ${CMAKE_CURRENT_SOURCE_DIR}/tools)

# The SDK's header with the __CRT_UUID_DECLs g++ needs for __uuidof.
add_custom_command(
  OUTPUT ${webview2_generated}/webview2_sdk.h
  COMMAND ${TESSARY_NODE} ${webview2_tools}/gen_webview2_uuids.mjs ${webview2_include}/WebView2.h
          ${webview2_include}/WebView2EnvironmentOptions.h ${webview2_generated}/webview2_sdk.h
  DEPENDS ${webview2_tools}/gen_webview2_uuids.mjs ${webview2_include}/WebView2.h
  VERBATIM)
# The bridge script the page gets, as on Linux.
add_custom_command(
  OUTPUT ${webview2_generated}/bridge_script.inc
  COMMAND ${TESSARY_NODE} ${PROJECT_SOURCE_DIR}/shell/tools/embed_text.mjs ${src}/framework/bridge_script.js
          ${webview2_generated}/bridge_script.inc
  DEPENDS ${src}/framework/bridge_script.js ${PROJECT_SOURCE_DIR}/shell/tools/embed_text.mjs
  VERBATIM)
add_custom_target(webview2_generated DEPENDS ${webview2_generated}/webview2_sdk.h ${webview2_generated}/bridge_script.inc)

add_library(webview2_sdk INTERFACE)
add_dependencies(webview2_sdk webview2_generated)
# The SDK's header is the system's business: its MSVC pragmas are not ours to warn about.
target_include_directories(webview2_sdk SYSTEM INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include ${webview2_include}
  ${webview2_generated})

add_library(tessary_win32_host STATIC
  ${src}/framework/win32/asset_protocol.cpp
  ${src}/framework/win32/bridge.cpp
  ${src}/framework/win32/downloads.cpp
  ${src}/framework/win32/environment_options.cpp
  ${src}/framework/win32/navigation_guard.cpp
  ${src}/framework/win32/page_recovery.cpp
  ${src}/framework/win32/startup_failure.cpp
  ${src}/framework/win32/web_view_host.cpp)
target_link_libraries(tessary_win32_host PUBLIC tessary_framework tessary_platform webview2_sdk shlwapi ole32 uuid user32)

# Tests: the host against fake COM objects.
add_custom_command(
  OUTPUT ${webview2_generated}/webview2_stubs.h
  COMMAND ${TESSARY_NODE} ${webview2_tools}/gen_com_fakes.mjs ${webview2_include}/WebView2.h
          ${webview2_generated}/webview2_stubs.h
          ICoreWebView2_4 ICoreWebView2Controller ICoreWebView2Environment5 ICoreWebView2Settings
          ICoreWebView2WebMessageReceivedEventArgs ICoreWebView2WebResourceRequestedEventArgs
          ICoreWebView2WebResourceRequest ICoreWebView2WebResourceResponse ICoreWebView2Deferral
          ICoreWebView2NavigationStartingEventArgs ICoreWebView2NavigationCompletedEventArgs
          ICoreWebView2NewWindowRequestedEventArgs
          ICoreWebView2DownloadStartingEventArgs ICoreWebView2DownloadOperation ICoreWebView2ProcessFailedEventArgs
  DEPENDS ${webview2_tools}/gen_com_fakes.mjs ${webview2_include}/WebView2.h
  VERBATIM)
add_custom_target(webview2_stubs DEPENDS ${webview2_generated}/webview2_stubs.h)
tessary_add_gtest(webview2_host_tests
  SOURCES ${tests}/webview2/fake_webview.cpp ${tests}/webview2/web_view_host_test.cpp
          ${tests}/webview2/com_callback_test.cpp
  LIBS tessary_win32_host tessary_ext_brotlienc)
add_dependencies(webview2_host_tests webview2_stubs)

# --- the program ------------------------------------------------------------------------------------------
add_library(tessary_win32_app STATIC
  ${src}/framework/win32/app.cpp
  ${src}/framework/win32/main_window.cpp
  ${src}/framework/win32/webview2_loader.cpp)
target_include_directories(tessary_win32_app PRIVATE ${webview2_generated})
target_link_libraries(tessary_win32_app PUBLIC tessary_win32_host comctl32 user32)

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/program.rc @ONLY)
add_executable(tessary-desktop WIN32 ${src}/lib/main.cpp ${src}/lib/run.cpp ${CMAKE_CURRENT_BINARY_DIR}/program.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/program.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tessary.manifest)
target_link_libraries(tessary-desktop PRIVATE tessary_win32_app tessary_lib tessary_context tessary_source_url
  tessary_plugin_fs tessary_plugin_dialog tessary_plugin_http tessary_plugin_updater tessary_plugin_app
  tessary_plugin_resources)
# The loader the program loads from its own folder.
add_custom_command(TARGET tessary-desktop POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TESSARY_WEBVIEW2_SDK}/build/native/x64/WebView2Loader.dll
          $<TARGET_FILE_DIR:tessary-desktop>/WebView2Loader.dll)

# The installer: per-user, so an update installs without elevation; a major upgrade replaces any older
# version. `make package-windows` builds it.
find_program(TESSARY_WIXL wixl)
if(TESSARY_WIXL)
  set(msi ${CMAKE_BINARY_DIR}/tessary-desktop-${PROJECT_VERSION}-x64.msi)
  # wixl takes the package's files by names relative to where it runs: they are staged together first.
  set(msi_stage ${CMAKE_BINARY_DIR}/msi-stage)
  file(MAKE_DIRECTORY ${msi_stage})  # the command runs there
  # The package carries the program stripped (its debug information is most of its size, and names the build's
  # folders); the symbols stay beside the package, found by a debugger through the program's debug link.
  set(program_symbols ${CMAKE_BINARY_DIR}/tessary-desktop-${PROJECT_VERSION}-x64.debug)
  add_custom_command(
    OUTPUT ${msi} ${program_symbols}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:tessary-desktop> ${program_symbols}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${program_symbols} $<TARGET_FILE:tessary-desktop>
            ${msi_stage}/tessary-desktop.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${TESSARY_WEBVIEW2_SDK}/build/native/x64/WebView2Loader.dll
            ${msi_stage}/WebView2Loader.dll
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/shell/icons/icon.ico ${msi_stage}/icon.ico
    COMMAND ${TESSARY_WIXL} -a x64 -D Version=${PROJECT_VERSION} -D ProgramFile=tessary-desktop.exe
            -D LoaderFile=WebView2Loader.dll -D IconFile=icon.ico -o ${msi} ${CMAKE_CURRENT_SOURCE_DIR}/tessary.wxs
    WORKING_DIRECTORY ${msi_stage}
    DEPENDS tessary-desktop ${CMAKE_CURRENT_SOURCE_DIR}/tessary.wxs ${PROJECT_SOURCE_DIR}/shell/icons/icon.ico
    COMMENT "Building the Windows Installer package"
    VERBATIM)
  add_custom_target(package ALL DEPENDS ${msi})
else()
  message(STATUS "Windows installer skipped: no wixl (apt-get install wixl)")
endif()

# Window "main" for real under Wine's display (with the program's icon), the app around it over fake WebView2
# objects, the loader's folder (a copy of the SDK's loader planted elsewhere on the search path), and the
# program itself failing to start without a runtime.
tessary_add_gtest(win32_app_tests
  SOURCES ${tests}/webview2/main_window_test.cpp ${tests}/webview2/win32_app_test.cpp
          ${tests}/webview2/startup_failure_test.cpp ${tests}/webview2/fake_webview.cpp
          ${CMAKE_CURRENT_BINARY_DIR}/tessary.rc
  LIBS tessary_win32_app)
target_compile_definitions(win32_app_tests PRIVATE
  TESSARY_TEST_WEBVIEW2_LOADER="Z:${TESSARY_WEBVIEW2_SDK}/build/native/x64/WebView2Loader.dll")
add_executable(startup_failure_probe WIN32 ${tests}/webview2/startup_failure_probe.cpp)
target_link_libraries(startup_failure_probe PRIVATE tessary_win32_host)
add_dependencies(win32_app_tests webview2_stubs tessary-desktop startup_failure_probe)

# The installer installed, started, upgraded and removed under Wine.
if(TESSARY_WIXL)
  add_test(NAME msi_install COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows/msi-test.sh ${TESSARY_WIXL} ${msi}
    ${CMAKE_CURRENT_SOURCE_DIR}/tessary.wxs ${msi_stage} ${PROJECT_VERSION})
  # It changes the prefix's user folders and registry: alone, not beside the other tests.
  set_tests_properties(msi_install PROPERTIES RUN_SERIAL TRUE)
endif()
