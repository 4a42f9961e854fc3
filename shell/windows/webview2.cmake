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
  COMMAND ${TESSARY_NODE} ${PROJECT_SOURCE_DIR}/shell/tools/embed_text.mjs ${src}/framework/gtk/bridge_script.js
          ${webview2_generated}/bridge_script.inc
  DEPENDS ${src}/framework/gtk/bridge_script.js ${PROJECT_SOURCE_DIR}/shell/tools/embed_text.mjs
  VERBATIM)
add_custom_target(webview2_generated DEPENDS ${webview2_generated}/webview2_sdk.h ${webview2_generated}/bridge_script.inc)

add_library(webview2_sdk INTERFACE)
add_dependencies(webview2_sdk webview2_generated)
# The SDK's header is the system's business: its MSVC pragmas are not ours to warn about.
target_include_directories(webview2_sdk SYSTEM INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include ${webview2_include}
  ${webview2_generated})

add_library(tessary_win32_host STATIC
  ${src}/framework/win32/app_origin.cpp
  ${src}/framework/win32/environment_options.cpp
  ${src}/framework/win32/web_view_host.cpp)
target_link_libraries(tessary_win32_host PUBLIC tessary_core tessary_platform webview2_sdk shlwapi ole32 uuid)

# Tests: the host against fake COM objects.
add_custom_command(
  OUTPUT ${webview2_generated}/webview2_stubs.h
  COMMAND ${TESSARY_NODE} ${webview2_tools}/gen_com_fakes.mjs ${webview2_include}/WebView2.h
          ${webview2_generated}/webview2_stubs.h
          ICoreWebView2_4 ICoreWebView2Controller ICoreWebView2Environment ICoreWebView2Settings
          ICoreWebView2WebMessageReceivedEventArgs ICoreWebView2WebResourceRequestedEventArgs
          ICoreWebView2WebResourceRequest ICoreWebView2WebResourceResponse ICoreWebView2Deferral
          ICoreWebView2NavigationStartingEventArgs ICoreWebView2NewWindowRequestedEventArgs
          ICoreWebView2DownloadStartingEventArgs ICoreWebView2DownloadOperation ICoreWebView2ProcessFailedEventArgs
  DEPENDS ${webview2_tools}/gen_com_fakes.mjs ${webview2_include}/WebView2.h
  VERBATIM)
add_custom_target(webview2_stubs DEPENDS ${webview2_generated}/webview2_stubs.h)
tessary_windows_test(webview2_host_tests
  SOURCES ${tests}/webview2/fake_webview.cpp ${tests}/webview2/web_view_host_test.cpp
          ${tests}/webview2/com_callback_test.cpp
  LIBS tessary_win32_host win_brotlienc)
add_dependencies(webview2_host_tests webview2_stubs)
