/*
 * Handles the `open_paper_word_document` command. The handler reads the argument text into a
 * PaperWordOpenRequest. open_word_document then checks the fields, the size, the package and the
 * SHA-256, finds Word, writes the bytes into a fresh copy folder and asks Word to open that copy.
 * Argument-reading failures go to the page as plain text and every later CommandError goes as a
 * record; a success answers {"path": <copy path>}.
 */
#include "open_paper_word_document.h"

#include "base/utf8.h"
#include "word_copy.h"
#include "word_document_checks.h"

namespace tessary {
namespace {

// Maps the locator's and the application's failures to command errors. Unavailable gets its own
// code; Inaccessible, LaunchFailed and any other kind become io_error with the system's detail
// appended.
CommandError word_application_error(const platform::WordApplicationError& error) {
  using Kind = platform::WordApplicationError::Kind;
  switch (error.kind) {
    case Kind::Unavailable: return {"word_unavailable", platform::word_application_texts().unavailable};
    case Kind::Inaccessible: return {"io_error", "Microsoft Word 注册路径无法访问：" + error.detail};
    case Kind::LaunchFailed:
    default: return {"io_error", platform::word_application_texts().launch_failed + error.detail};
  }
}

}  // namespace

Result<std::string, CommandError> open_word_document(const PaperWordOpenRequest& request, const std::string& data_dir,
                                                     platform::WordApplicationLocator& locator) {
  if (!is_valid_path_id(request.projectId)) {
    return fail(CommandError{"invalid_request", "project_id不符合论文 Word 路径协议。"});
  }
  if (!is_valid_path_id(request.documentVersionId)) {
    return fail(CommandError{"invalid_request", "document_version_id不符合论文 Word 路径协议。"});
  }
  if (!is_valid_sha256_text(request.fileSha256)) {
    return fail(CommandError{"invalid_request", "file_sha256 不是有效的 SHA-256。"});
  }
  if (!is_valid_word_file_name(request.fileName)) {
    return fail(CommandError{"invalid_request", "论文 Word 文件名不符合本地副本协议。"});
  }
  // The size is checked before the package is unpacked or hashed, and a document of exactly
  // kWordDocumentMaxBytes bytes still passes.
  if (request.bytes.size() > kWordDocumentMaxBytes) {
    return fail(CommandError{"file_too_large", "Word 文件超过 50 MB 上限。"});
  }
  if (auto package = check_docx(request.bytes); !package) return fail(package.error());
  std::string expected = request.fileSha256;
  // sha256_hex writes lowercase hex, so the service's text is lowered first: "AB12…" is compared
  // as "ab12…".
  for (auto& c : expected) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  if (sha256_hex(request.bytes) != expected) {
    return fail(CommandError{"invalid_request", "Word 文件内容与服务器 SHA-256 不一致。"});
  }
  // Word is looked for before anything is written, so a desktop without Word leaves no copy
  // behind.
  auto application = locator.find();
  if (!application) return fail(word_application_error(application.error()));
  if (data_dir.empty()) return fail(CommandError{"io_error", "Tessary 本地数据目录无法解析：unknown path"});

  const auto dir = word_copy_dir(data_dir, request.projectId, request.documentVersionId);
  if (auto created = create_word_copy_dir(dir); !created) return fail(created.error());
  const auto path = dir + "/" + request.fileName;
  if (auto written = write_word_copy(path, request.bytes); !written) return fail(written.error());
  if (auto opened = application.value()->open(path); !opened) return fail(word_application_error(opened.error()));

  return make_valid_utf8(path);
}

void open_paper_word_document(const framework::InvokeRequest& request, framework::Responder& responder,
                              framework::AppHandle& app) {
  // The bridge hands this command its argument text; JSON arguments (from tests) are read the same way.
  const auto* text = request.argument_text();
  const auto* json = request.json_args();
  // This text is only built when there is no argument text. With neither form, "{}" makes the
  // reader answer that `request` is missing.
  const std::string dumped = text ? std::string() : json ? json->dump() : std::string("{}");
  auto parsed = read_word_open_request(text ? std::string_view(text->text) : std::string_view(dumped));
  if (!parsed) {
    responder.reject_text(parsed.error());
    return;
  }
  const auto locator = platform::make_word_application_locator();
  auto opened = open_word_document(*parsed, app.local_data_dir(), *locator);
  if (!opened) {
    responder.reject_record(opened.error().to_json());
    return;
  }
  responder.resolve(OrderedJson{{"path", opened.value()}});
}

}  // namespace tessary
