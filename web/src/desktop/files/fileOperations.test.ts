// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";

import { installFakeBridge } from "../../test/fakeBridge";
import { WORD_PARTS, zipBytes } from "../../test/zipBytes";
import {
  ConversationFileSaveError,
  paperWordPort,
  PaperWordDocumentError,
  saveConversationFile,
  savePaperWordDocument,
  WORD_MAX_BYTES,
  type FileSavePort,
} from "./fileSave";
import { describeSaveError, normalizeCommandError } from "./commandErrors";
import { normalizeSourceUrl, openPaperSource } from "./sourceLink";

let bridge: ReturnType<typeof installFakeBridge> | undefined;
afterEach(() => bridge?.uninstall());

function port(
  choose: () => Promise<string | null>,
  write = vi.fn(async () => {}),
): FileSavePort & { write: typeof write } {
  return { chooseDestination: vi.fn(choose), writeDestination: write, write };
}

// jsdom's Blob cannot be read as bytes; the page's WebKit can. Only `size` and `arrayBuffer` are used.
function blob(bytes: number[]): Blob {
  return { size: bytes.length, arrayBuffer: async () => new Uint8Array(bytes).buffer } as unknown as Blob;
}

const WORD = Array.from(zipBytes(WORD_PARTS));

function sizedBlob(size: number): Blob {
  // Only `size` and the bytes that are written matter; a real 50 MB blob is not needed for the limit.
  return { size, arrayBuffer: async () => new Uint8Array(WORD).buffer } as unknown as Blob;
}

describe("saving a conversation file", () => {
  const file = { displayName: "报告.md", downloadUrl: "/api/files/7" };

  it("downloads nothing when the dialog is closed, and writes the bytes to the chosen path", async () => {
    const store = { downloadConversationFile: vi.fn(async () => blob([97, 98, 99])) };
    expect(
      await saveConversationFile(
        store,
        file,
        port(async () => null),
      ),
    ).toEqual({ status: "cancelled" });
    expect(store.downloadConversationFile).not.toHaveBeenCalled();

    const chosen = port(async () => "/home/u/报告.md");
    expect(await saveConversationFile(store, file, chosen)).toEqual({ status: "saved", path: "/home/u/报告.md" });
    expect(store.downloadConversationFile).toHaveBeenCalledWith("/api/files/7");
    const [, written] = chosen.write.mock.calls[0] as unknown as [string, Uint8Array];
    expect(Array.from(written)).toEqual([97, 98, 99]);
  });

  it.each([
    ["choose_destination", port(async () => Promise.reject(" dialog broke ")), "无法打开文件保存窗口：dialog broke"],
    [
      "write_destination",
      port(
        async () => "/p",
        vi.fn(async () => Promise.reject(new Error("disk full"))),
      ),
      "文件保存失败：disk full",
    ],
    [
      "write_destination",
      port(
        async () => "/p",
        vi.fn(async () => Promise.reject("")),
      ),
      "文件保存失败：未知错误",
    ],
  ] as const)("reports a %s failure with its stage and detail", async (stage, failing, message) => {
    const store = { downloadConversationFile: async () => blob([120]) };
    const error = await saveConversationFile(store, file, failing).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ConversationFileSaveError);
    expect(error).toMatchObject({ name: "ConversationFileSaveError", stage, message });
  });

  it("lets the store's own download failure through unchanged", async () => {
    const failure = new Error("store failure");
    const store = { downloadConversationFile: async () => Promise.reject(failure) };
    await expect(
      saveConversationFile(
        store,
        file,
        port(async () => "/p"),
      ),
    ).rejects.toBe(failure);
  });
});

describe("saving a Word export", () => {
  it("checks the size before the dialog opens", async () => {
    const exact = port(async () => "/a.docx");
    expect(await savePaperWordDocument(sizedBlob(WORD_MAX_BYTES), "a.docx", exact)).toEqual({
      status: "saved",
      path: "/a.docx",
    });
    const tooLarge = port(async () => "/a.docx");
    await expect(savePaperWordDocument(sizedBlob(WORD_MAX_BYTES + 1), "a.docx", tooLarge)).rejects.toMatchObject({
      code: "file_too_large",
      message: "Word 文件超过 50 MB 上限。",
    });
    expect(tooLarge.chooseDestination).not.toHaveBeenCalled();
  });

  it.each([
    ["/p/A.DOCX", null, { status: "saved", path: "/p/A.DOCX" }],
    [
      "/p/a.doc",
      { code: "invalid_file_extension", message: "文件尚未保存。请重新导出，并将文件名保留为 .docx 格式。" },
      null,
    ],
  ] as const)("accepts only a .docx destination (%s)", async (path, error, result) => {
    const chosen = port(async () => path);
    const outcome = savePaperWordDocument(blob(WORD), "a.docx", chosen);
    if (error) {
      await expect(outcome).rejects.toMatchObject(error);
      expect(chosen.write).not.toHaveBeenCalled();
    } else {
      expect(await outcome).toEqual(result);
    }
  });

  it.each([
    ["an error page", Array.from(new TextEncoder().encode("<html>502 Bad Gateway</html>")), "下载的内容不是 Word 文档"],
    ["an empty body", [], "下载的内容为空"],
    [
      "an archive without Word parts",
      Array.from(zipBytes(["readme.txt"])),
      "下载的内容不是 Word 文档（缺少 [Content_Types].xml）",
    ],
    [
      "an archive without the document",
      Array.from(zipBytes(WORD_PARTS.slice(0, 2))),
      "下载的内容不是 Word 文档（缺少 word/document.xml）",
    ],
  ])("saves nothing and reports it when the download is %s", async (_, bytes, detail) => {
    const chosen = port(async () => "/a.docx");
    const error = await savePaperWordDocument(blob(bytes), "a.docx", chosen).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(PaperWordDocumentError);
    expect(error).toMatchObject({ code: "invalid_docx", message: `Word 文件未保存：${detail}，请重新导出。` });
    expect(chosen.chooseDestination).not.toHaveBeenCalled();
    expect(chosen.write).not.toHaveBeenCalled();
  });

  it("carries the shell's code and trimmed message on a failed write", async () => {
    const failing = port(
      async () => "/a.docx",
      vi.fn(async () => Promise.reject({ code: "io_error", message: "  no space  " })),
    );
    const error = await savePaperWordDocument(blob(WORD), "a.docx", failing).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(PaperWordDocumentError);
    expect(error).toMatchObject({ action: "download", code: "io_error", message: "Word 下载失败：no space" });
  });

  it("goes through the dialog with the Word filter and writes a raw body with an encoded path", async () => {
    bridge = installFakeBridge({
      "plugin:dialog|save": () => "/home/u/论文 #1.docx",
      "plugin:fs|write_file": () => null,
      open_paper_word_document: () => ({ path: "/copy.docx" }),
    });
    await savePaperWordDocument(blob(WORD), "论文 #1.docx");
    expect(bridge.calls[0]!.payload).toEqual({
      options: { defaultPath: "论文 #1.docx", filters: [{ name: "Word 文档 (*.docx)", extensions: ["docx"] }] },
    });
    expect(bridge.calls[1]!.options).toEqual({
      headers: { path: encodeURIComponent("/home/u/论文 #1.docx"), options: "{}" },
    });
    expect(Array.from(bridge.calls[1]!.payload as Uint8Array)).toEqual(WORD);

    await paperWordPort.openCopy({
      projectId: "p",
      documentVersionId: "v",
      fileSha256: "s",
      fileName: "a.docx",
      bytes: new Uint8Array([9, 8]),
    });
    expect((bridge.calls[2]!.payload as { request: { bytes: unknown } }).request.bytes).toEqual([9, 8]);
  });
});

describe("error texts", () => {
  it.each([
    [
      { code: "io_error", message: " x " },
      { code: "io_error", message: "x" },
    ],
    [
      { code: 5, message: "x" },
      { code: null, message: "x" },
    ],
    [new Error(" boom "), { code: null, message: "boom" }],
    [" text ", { code: null, message: "text" }],
    [{ message: "  " }, { code: null, message: "未知错误" }],
    [undefined, { code: null, message: "未知错误" }],
  ])("normalizeCommandError(%j)", (value, expected) => {
    expect(normalizeCommandError(value)).toEqual(expected);
  });

  it.each([
    [new Error(" a "), "a"],
    [" b ", "b"],
    [42, "未知错误"],
  ])("describeSaveError(%j)", (value, expected) => {
    expect(describeSaveError(value)).toBe(expected);
  });
});

describe("source links", () => {
  it.each([
    ["https://example.org/a b", "https://example.org/a%20b"],
    ["  HTTPS://EXAMPLE.ORG/x  ", "https://example.org/x"],
    ["https://@example.org/", "https://example.org/"],
    ["mailto:a@b.c", null],
    ["file:///etc/passwd", null],
    ["https://u:p@example.org/", null],
    ["https://:p@example.org/", null],
    ["https://example.org/?q=a\\b", null],
    ["https://example.org/\tx", null],
    ["reports/a.md", null],
    [42, null],
  ])("normalizeSourceUrl(%j)", (value, expected) => {
    expect(normalizeSourceUrl(value)).toBe(expected);
  });

  it("never calls the shell for an invalid link, and replaces its refusal with the browser text", async () => {
    bridge = installFakeBridge({ open_paper_source_url: () => Promise.reject({ code: "x", message: "y" }) });
    await expect(openPaperSource("ftp://a/b")).rejects.toThrow("来源链接无效，无法打开。");
    expect(bridge.calls).toHaveLength(0);
    await expect(openPaperSource("https://example.org/a b")).rejects.toThrow(
      "无法打开来源，请检查系统默认浏览器设置后重试。",
    );
    expect(bridge.calls[0]!.payload).toEqual({ url: "https://example.org/a%20b" });
  });
});
