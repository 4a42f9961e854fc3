import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { deferred, type Deferred } from "../test/deferred";
import { FilePreviewPanel } from "./FilePreviewPanel";
import { loadFilePreview, TEXT_PREVIEW_MAX_BYTES, type PreviewableFile } from "./loadFilePreview";
import { canvasDensity, describePdfLoadError, type PdfOpener, type PdfPageLike } from "./pdf/pdfTypes";
import { PdfReader } from "./PdfReader";
import { zoomIn, zoomOut } from "./usePreviewZoom";

// jsdom's Blob cannot be read as bytes; the loader needs only type, size and arrayBuffer.
function body(type: string, bytes: Uint8Array | number[]): Blob {
  const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  return { type, size: data.byteLength, arrayBuffer: async () => data.slice().buffer } as unknown as Blob;
}

function sized(type: string, size: number): Blob {
  const read = vi.fn(async () => new ArrayBuffer(size));
  return { type, size, arrayBuffer: read } as unknown as Blob;
}

const file = (key = "generated:1", over: Partial<PreviewableFile> = {}): PreviewableFile => ({
  key,
  displayName: "报告.md",
  isPreviewable: true,
  previewUrl: `/api/files/${key}/preview`,
  downloadUrl: `/api/files/${key}`,
  ...over,
});

const utf8 = (text: string) => Array.from(new TextEncoder().encode(text));
const urls = () => ({ createObjectUrl: vi.fn(() => "blob:1"), revokeObjectUrl: vi.fn() });

describe("loading a preview", () => {
  const load = (blob: Blob, f = file(), signal = new AbortController().signal) =>
    loadFilePreview({ previewConversationFile: async () => blob }, f, signal, urls());

  it.each([
    ["text/markdown; charset=UTF-8", utf8("# 标题"), { kind: "markdown", text: "# 标题" }],
    ["TEXT/MARKDOWN", utf8("x"), { kind: "markdown", text: "x" }],
    ["application/json", utf8("{}"), { kind: "text", text: "{}" }],
    ["text/csv", utf8("a,b"), { kind: "text", text: "a,b" }],
    ["text/tab-separated-values", utf8("a\tb"), { kind: "text", text: "a\tb" }],
    ["text/plain", [0xef, 0xbb, 0xbf, ...utf8("bom")], { kind: "text", text: "bom" }],
    ["text/plain", [], { kind: "text", text: "" }],
    ["application/pdf", [37, 80], { kind: "pdf", data: new Uint8Array([37, 80]) }],
  ])("%s becomes a %j preview", async (type, bytes, expected) => {
    expect(await load(body(type, bytes))).toMatchObject(expected);
  });

  it.each([
    [file("a", { isPreviewable: false }), body("text/plain", []), "not_previewable", "该文件不支持预览。"],
    [file("a", { previewUrl: null }), body("text/plain", []), "invalid_preview_contract", "文件预览地址缺失。"],
    [file(), body("image/bmp", [1]), "invalid_preview_contract", "服务器返回了不支持的预览类型。"],
    [file(), body("text/plain", [0x61, 0xff, 0x62]), "invalid_encoding", "该文件不是有效的 UTF-8 文本，请下载后打开。"],
  ])("refuses %#", async (f, blob, code, message) => {
    await expect(load(blob, f)).rejects.toMatchObject({ name: "ConversationFilePreviewError", code, message });
  });

  it("shows a text of exactly 1 MiB and refuses one byte more before reading it", async () => {
    expect((await load(sized("text/plain", TEXT_PREVIEW_MAX_BYTES))).kind).toBe("text");
    const tooLarge = sized("text/plain", TEXT_PREVIEW_MAX_BYTES + 1);
    await expect(load(tooLarge)).rejects.toMatchObject({
      code: "too_large",
      message: "文件超过 1 MiB 预览上限，请下载完整文件。",
    });
    expect(tooLarge.arrayBuffer).not.toHaveBeenCalled();
  });

  it("fails as cancelled when aborted meanwhile, and revokes an image URL exactly once", async () => {
    const controller = new AbortController();
    const pending = deferred<Blob>();
    const loading = loadFilePreview(
      { previewConversationFile: () => pending.promise },
      file(),
      controller.signal,
      urls(),
    );
    controller.abort();
    pending.resolve(body("text/plain", utf8("x")));
    await expect(loading).rejects.toMatchObject({ name: "AbortError", message: "文件预览已取消" });

    const objectUrls = urls();
    const image = await loadFilePreview(
      { previewConversationFile: async () => body("image/png", [1]) },
      file(),
      new AbortController().signal,
      objectUrls,
    );
    expect(image).toMatchObject({ kind: "image", objectUrl: "blob:1" });
    image.dispose();
    image.dispose();
    expect(objectUrls.revokeObjectUrl).toHaveBeenCalledTimes(1);
  });
});

describe("zoom and density", () => {
  it.each([
    [110, zoomIn, 125],
    [110, zoomOut, 100],
    [100, zoomIn, 125],
    [100, zoomOut, 75],
    [400, zoomIn, 400],
    [25, zoomOut, 25],
    [100.05, zoomIn, 125],
  ])("from %d%% goes to the right step", (from, step, to) => {
    expect(step(from)).toBe(to);
  });

  it("draws at most 2 device pixels per CSS pixel and 16,000,000 pixels per page", () => {
    expect(canvasDensity(2, 2000, 2000)).toBe(2);
    expect(canvasDensity(2, 4000, 4000)).toBe(1);
    expect(canvasDensity(3, 100, 100)).toBe(2);
    expect(canvasDensity(undefined, 100, 100)).toBe(1);
  });

  it.each([
    [{ name: "PasswordException" }, "此PDF需要密码，请下载后使用支持密码的阅读器打开。"],
    [{ name: "InvalidPDFException" }, "PDF无法打开，文件可能已损坏或格式不受支持。"],
    [new Error("bad xref"), "PDF预览加载失败：bad xref"],
    [null, "PDF预览加载失败：无法读取文档。"],
  ])("tells a PDF load failure by its name (%j)", (error, text) => {
    expect(describePdfLoadError(error)).toBe(text);
  });
});

describe("the preview panel", () => {
  it("shows only the file selected last, and frees what the first one loaded", async () => {
    const loads: Record<string, Deferred<Awaited<ReturnType<typeof loadFilePreview>>>> = {};
    const load = vi.fn((_store, f: PreviewableFile) => {
      loads[f.key] = deferred();
      return loads[f.key]!.promise;
    });
    const props = {
      store: { previewConversationFile: vi.fn() },
      onClose: vi.fn(),
      onDownload: vi.fn(async () => {}),
      load,
    };
    const view = render(<FilePreviewPanel {...props} file={file("generated:1", { displayName: "一.md" })} />);
    expect(screen.getByRole("status")).toHaveTextContent("正在加载预览…");
    expect(screen.getByRole("button", { name: "下载文件" })).toBeEnabled();
    view.rerender(<FilePreviewPanel {...props} file={file("generated:2", { displayName: "二.txt" })} />);

    const firstDispose = vi.fn();
    await act(async () => loads["generated:1"]!.resolve({ kind: "image", objectUrl: "blob:1", dispose: firstDispose }));
    expect(firstDispose).toHaveBeenCalled();
    await act(async () => loads["generated:2"]!.resolve({ kind: "text", text: "", dispose: () => {} }));
    expect(screen.getByText("此文件为空。")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "复制文本" })).toBeInTheDocument();
  });

  it("leaves a download still running, and its failure, with the file it was for", async () => {
    const user = userEvent.setup();
    const saving = deferred<unknown>();
    const props = {
      store: { previewConversationFile: vi.fn() },
      onClose: vi.fn(),
      onDownload: vi.fn(() => saving.promise),
      load: vi.fn(() => new Promise<never>(() => {})),
    };
    const view = render(<FilePreviewPanel {...props} file={file("generated:1", { displayName: "一.md" })} />);
    await user.click(screen.getByRole("button", { name: "下载文件" }));
    expect(screen.getByRole("button", { name: "正在下载…" })).toBeDisabled();

    view.rerender(<FilePreviewPanel {...props} file={file("generated:2", { displayName: "二.txt" })} />);
    expect(screen.getByRole("button", { name: "下载文件" })).toBeEnabled();
    await act(async () => saving.reject(new Error("磁盘已满")));
    expect(screen.queryByText("磁盘已满")).toBeNull();
    expect(screen.getByRole("button", { name: "下载文件" })).toBeEnabled();
  });

  it("keeps the download action on a failure and reports a failed download", async () => {
    const user = userEvent.setup();
    const load = vi.fn(async () => Promise.reject(new Error("该文件不支持预览。")));
    const onDownload = vi.fn(async () => Promise.reject(new Error("")));
    render(
      <FilePreviewPanel
        store={{ previewConversationFile: vi.fn() }}
        file={file()}
        onClose={vi.fn()}
        onDownload={onDownload}
        load={load}
      />,
    );
    expect(await screen.findByRole("alert")).toHaveTextContent("该文件不支持预览。");
    await user.click(screen.getByRole("button", { name: "下载文件" }));
    expect(await screen.findByText("下载失败，请重试。")).toBeInTheDocument();
  });
});

describe("the PDF reader", () => {
  function fakePdf(pages: number) {
    const rendered: number[] = [];
    const page = (n: number): PdfPageLike => ({
      getViewport: ({ scale }) => ({ width: 300 * scale, height: 400 * scale }),
      render: () => {
        rendered.push(n);
        return { promise: Promise.resolve(), cancel: () => {} };
      },
    });
    const destroy = vi.fn();
    const opener: PdfOpener = () => ({
      promise: Promise.resolve({ numPages: pages, getPage: async (n) => page(n) }),
      destroy,
    });
    return { opener, rendered, destroy };
  }

  it("pages through the document and destroys it when closed", async () => {
    const user = userEvent.setup();
    const pdf = fakePdf(2);
    const view = render(<PdfReader data={new Uint8Array([1])} loadOpener={async () => pdf.opener} />);
    expect(await screen.findByText("1 / 2")).toBeInTheDocument();
    await waitFor(() => expect(screen.getByLabelText("PDF第1页")).toBeVisible());
    expect(screen.getByRole("button", { name: "上一页" })).toBeDisabled();
    await user.click(screen.getByRole("button", { name: "下一页" }));
    expect(screen.getByText("2 / 2")).toBeInTheDocument();
    await waitFor(() => expect(pdf.rendered).toContain(2));
    expect(screen.getByRole("button", { name: "下一页" })).toBeDisabled();
    view.unmount();
    expect(pdf.destroy).toHaveBeenCalled();
  });

  it("tells a password-protected PDF apart", async () => {
    const opener: PdfOpener = () => ({
      promise: Promise.reject({ name: "PasswordException", message: "No password given" }),
      destroy: () => {},
    });
    render(<PdfReader data={new Uint8Array([1])} loadOpener={async () => opener} />);
    expect(await screen.findByRole("alert")).toHaveTextContent("此PDF需要密码，请下载后使用支持密码的阅读器打开。");
    expect(screen.getByText("— / —")).toBeInTheDocument();
  });
});
