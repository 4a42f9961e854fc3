# The portable sources, listed once: the Linux build (shell/CMakeLists.txt) and the Windows build
# (shell/windows/CMakeLists.txt) both take their libraries' and tests' portable parts from here, and add
# only their own platform's files. A new portable file is added here and nowhere else.
set(_src ${CMAKE_CURRENT_LIST_DIR}/src)
set(_tests ${CMAKE_CURRENT_LIST_DIR}/tests)

# The framework layer without its toolkit: builder, router, bridge messages, runtime, handles, channels,
# asset table and responses, navigation and page-recovery policies.
set(TESSARY_FRAMEWORK_SOURCES
  ${_src}/framework/app_builder.cpp
  ${_src}/framework/args.cpp
  ${_src}/framework/asset_response.cpp
  ${_src}/framework/asset_table.cpp
  ${_src}/framework/body_stream.cpp
  ${_src}/framework/bridge_message.cpp
  ${_src}/framework/bridge_request.cpp
  ${_src}/framework/byte_reply_store.cpp
  ${_src}/framework/channel.cpp
  ${_src}/framework/command_router.cpp
  ${_src}/framework/download_failures.cpp
  ${_src}/framework/download_names.cpp
  ${_src}/framework/ipc.cpp
  ${_src}/framework/navigation_policy.cpp
  ${_src}/framework/page_recovery.cpp
  ${_src}/framework/random_token.cpp
  ${_src}/framework/resource_table.cpp
  ${_src}/framework/runtime.cpp)

set(TESSARY_CREDENTIALS_SOURCES
  ${_src}/credentials/access_token.cpp
  ${_src}/credentials/credential_commands.cpp
  ${_src}/credentials/credential_entry.cpp
  ${_src}/credentials/token_text.cpp)

set(TESSARY_CURL_SOURCES ${_src}/net/curl_handles.cpp)

set(TESSARY_SOURCE_URL_SOURCES
  ${_src}/source_url/source_url.cpp
  ${_src}/source_url/whatwg_url.cpp
  ${_src}/source_url/open_link.cpp
  ${_src}/source_url/source_url_command.cpp)

set(TESSARY_LIB_SOURCES
  ${_src}/lib/desktop_environment.cpp
  ${_src}/lib/dispatch_command.cpp
  ${_src}/lib/extend_no_proxy.cpp
  ${_src}/lib/process_arguments.cpp
  ${_src}/lib/word_document/open_paper_word_document.cpp
  ${_src}/lib/word_document/word_copy.cpp
  ${_src}/lib/word_document/word_document_checks.cpp
  ${_src}/lib/word_document/word_open_request.cpp)

set(TESSARY_HTTP_PLUGIN_SOURCES
  ${_src}/plugins/http/http_plugin.cpp
  ${_src}/plugins/http/fetch_request.cpp
  ${_src}/plugins/http/url_scope.cpp
  ${_src}/plugins/http/transfer.cpp
  ${_src}/plugins/http/transfer_engine.cpp
  ${_src}/plugins/http/cookie_jar.cpp
  ${_src}/plugins/http/status_text.cpp)

# The updater: the minisign format, the rules (versions, manifests, addresses), the hand-off to an
# installer, and the plugin's own portable files (each platform adds how it writes the package).
set(TESSARY_MINISIGN_SOURCES ${_src}/plugins/updater/minisign.cpp)
set(TESSARY_UPDATE_RULES_SOURCES
  ${_src}/plugins/updater/semantic_version.cpp
  ${_src}/plugins/updater/update_manifest.cpp
  ${_src}/plugins/updater/update_url.cpp)
set(TESSARY_INSTALLER_HANDOFF_SOURCES ${_src}/plugins/updater/installer_handoff.cpp)
set(TESSARY_UPDATER_PLUGIN_SOURCES
  ${_src}/plugins/updater/updater_plugin.cpp
  ${_src}/plugins/updater/update_transfer.cpp
  ${_src}/plugins/updater/package_file.cpp)

set(TESSARY_FS_PLUGIN_SOURCES ${_src}/plugins/fs/fs_plugin.cpp ${_src}/plugins/fs/write_file_path.cpp)
# The dialog plugin without its dialog (each platform adds its own).
set(TESSARY_DIALOG_PLUGIN_SOURCES ${_src}/plugins/dialog/dialog_plugin.cpp
  ${_src}/plugins/dialog/save_dialog_options.cpp)

# --- tests that run on both platforms --------------------------------------------------------------
set(TESSARY_FRAMEWORK_TESTS
  ${_tests}/framework/app_builder_test.cpp
  ${_tests}/framework/args_test.cpp
  ${_tests}/framework/asset_response_test.cpp
  ${_tests}/framework/asset_table_test.cpp
  ${_tests}/framework/bridge_message_test.cpp
  ${_tests}/framework/bridge_request_test.cpp
  ${_tests}/framework/byte_reply_store_test.cpp
  ${_tests}/framework/command_router_test.cpp
  ${_tests}/framework/download_names_test.cpp
  ${_tests}/framework/ipc_test.cpp
  ${_tests}/framework/navigation_policy_test.cpp
  ${_tests}/framework/page_recovery_test.cpp)
set(TESSARY_CREDENTIALS_TESTS ${_tests}/credentials/credential_commands_test.cpp)
set(TESSARY_LIB_TESTS ${_tests}/lib/extend_no_proxy_test.cpp ${_tests}/lib/dispatch_command_test.cpp)
set(TESSARY_SOURCE_URL_TESTS ${_tests}/source_url/web_address_test.cpp
  ${_tests}/source_url/source_url_command_test.cpp)
set(TESSARY_UPDATE_RULES_TESTS ${_tests}/updater/semantic_version_test.cpp
  ${_tests}/updater/update_manifest_test.cpp ${_tests}/updater/minisign_test.cpp)
set(TESSARY_PACKAGE_DOWNLOAD_TESTS ${_tests}/updater/package_download_test.cpp ${_tests}/updater/scripted_server.cpp)
set(TESSARY_INSTALLER_HANDOFF_TESTS ${_tests}/updater/installer_handoff_test.cpp)
set(TESSARY_WORD_DOCUMENT_TESTS ${_tests}/word_document/word_open_request_test.cpp
  ${_tests}/word_document/word_document_checks_test.cpp)
set(TESSARY_HTTP_TESTS ${_tests}/http/url_scope_test.cpp ${_tests}/http/http_plugin_test.cpp
  ${_tests}/http/dropping_server.cpp)
set(TESSARY_HTTP_TEST_SERVER_SOURCES ${_tests}/http/loopback_server.cpp)
set(TESSARY_SAVE_DIALOG_OPTIONS_TESTS ${_tests}/files/save_dialog_options_test.cpp)

unset(_src)
unset(_tests)
