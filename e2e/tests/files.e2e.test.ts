import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { crc32 } from "node:zlib";
import { describe, expect, it } from "vitest";

import { invokeFromPage } from "../harness/app";
import { useApp } from "../harness/fixture";
import { waitFor } from "../harness/processes";

/** A ZIP with stored entries: enough of a DOCX package for the shell's check. */
function storedZip(entries: Record<string, string>): Buffer {
  const locals: Buffer[] = [];
  const centrals: Buffer[] = [];
  let offset = 0;
  for (const [name, text] of Object.entries(entries)) {
    const data = Buffer.from(text);
    const nameBytes = Buffer.from(name);
    const crc = crc32(data);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(data.length, 18);
    local.writeUInt32LE(data.length, 22);
    local.writeUInt16LE(nameBytes.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(data.length, 20);
    central.writeUInt32LE(data.length, 24);
    central.writeUInt16LE(nameBytes.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, nameBytes, data);
    centrals.push(central, nameBytes);
    offset += 30 + nameBytes.length + data.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(Object.keys(entries).length, 8);
  end.writeUInt16LE(Object.keys(entries).length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

const docx = storedZip({
  "[Content_Types].xml": "<Types/>",
  "_rels/.rels": "<Relationships/>",
  "word/document.xml": "<w:document/>",
});
const wordRequest = {
  projectId: "p-1",
  documentVersionId: "v.2",
  fileSha256: createHash("sha256").update(docx).digest("hex").toUpperCase(),
  fileName: "论文 v2.docx",
  bytes: Array.from(docx),
};

describe("source links and Word copies through the shell", () => {
  const app = useApp({ desktopApps: ["browser", "docx"], onlyOurApps: true });

  it("opens the normalised address in the default browser and refuses what is not a web address", async () => {
    const opened = await invokeFromPage(app.current.browser, "open_paper_source_url", {
      url: " HTTPS://Example.ORG/a b?q=1#x y ",
    });
    expect(opened).toEqual({ ok: true, value: null });
    await waitFor("the browser", () => app.current.defaultBrowser.openedUrls().length > 0);
    expect(app.current.defaultBrowser.openedUrls()).toEqual(["https://example.org/a%20b?q=1#x%20y"]);

    for (const url of ["file:///etc/passwd", "https://user:pw@example.org/", "https://example.org/a\\b"]) {
      expect(await invokeFromPage(app.current.browser, "open_paper_source_url", { url })).toEqual({
        ok: false,
        rejection: { code: "invalid_source_url", message: "来源链接无效，无法打开。" },
      });
    }
    expect(app.current.defaultBrowser.openedUrls()).toHaveLength(1);
  });

  it("writes a Word copy with identical bytes and hands it to the .docx application", async () => {
    const outcome = await invokeFromPage(app.current.browser, "open_paper_word_document", { request: wordRequest });
    expect(outcome.ok).toBe(true);
    const path = (outcome as { value: { path: string } }).value.path;
    expect(path).toMatch(/\/com\.tessary\.desktop\/paper_word_copies\/p-1\/v\.2\/\d+-0\/论文 v2\.docx$/);
    expect(readFileSync(path).equals(docx)).toBe(true);
    await waitFor("the .docx application", () => app.current.defaultBrowser.openedDocuments().length > 0);
    expect(app.current.defaultBrowser.openedDocuments()).toEqual([path]);

    const tampered = await invokeFromPage(app.current.browser, "open_paper_word_document", {
      request: { ...wordRequest, fileSha256: "0".repeat(64) },
    });
    expect(tampered).toEqual({
      ok: false,
      rejection: { code: "invalid_request", message: "Word 文件内容与服务器 SHA-256 不一致。" },
    });
  });

  it("writes only where the save dialog chose", async () => {
    const refused = await app.current.browser.executeAsync((done: (text: string) => void) => {
      const ipc = (
        window as unknown as { __TESSARY_IPC__: { invoke(c: string, p: unknown, o: unknown): Promise<unknown> } }
      ).__TESSARY_IPC__;
      ipc
        .invoke("plugin:fs|write_file", new Uint8Array([1, 2, 3]), {
          headers: { path: encodeURIComponent("/tmp/tessary-e2e-unchosen.txt"), options: "{}" },
        })
        .then(
          () => done("written"),
          (rejection) => done(String(rejection)),
        );
    });
    expect(refused).toMatch(/^forbidden path: \/tmp\/tessary-e2e-unchosen\.txt/);
  });
});

describe("without a browser or a .docx application", () => {
  const app = useApp({ desktopApps: [], onlyOurApps: true });

  it("says what is missing", async () => {
    expect(await invokeFromPage(app.current.browser, "open_paper_source_url", { url: "https://example.org/" })).toEqual(
      {
        ok: false,
        rejection: { code: "source_browser_open_failed", message: "无法打开来源，请检查系统默认浏览器设置后重试。" },
      },
    );
    expect(await invokeFromPage(app.current.browser, "open_paper_word_document", { request: wordRequest })).toEqual({
      ok: false,
      rejection: { code: "word_unavailable", message: "未找到可打开 Word 文档（.docx）的默认应用。" },
    });
  });
});
