import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { FakeScheduler } from "../../runs/testing/fakeScheduler";
import { createPaperRuntime } from "../paperRuntime";
import { makeContentVersion } from "../testing/contentVersion";
import { fakePaperPorts } from "../testing/fakePaperPorts";
import { makeWorkspace } from "../testing/fixtures";
import { PaperContentView } from "./PaperContentView";
import { PaperReaderFilesContext, type PaperReaderFiles, type PaperSaveResult } from "./paperReaderFiles";

async function show(save: (file: Blob, name: string) => Promise<PaperSaveResult>) {
  const latest = makeContentVersion({ artifact_id: "a2", version_number: 2 });
  const older = makeContentVersion({ artifact_id: "a1", version_number: 1 });
  const fake = fakePaperPorts(makeWorkspace({ latest_artifact: latest }));
  fake.ports.listPaperArtifacts.mockResolvedValue([latest, older]);
  const runtime = createPaperRuntime(fake.ports, { scheduler: new FakeScheduler() });
  await runtime.selectConversation(7);
  const files: PaperReaderFiles = {
    savePaperWordDocument: vi.fn(save),
    normalizeSourceUrl: (value) => (typeof value === "string" && value.startsWith("https://") ? value : null),
    PaperSourceLink: ({ url }) => <button type="button">打开来源 ↗ {url}</button>,
  };
  const panel = vi.fn();
  function Host() {
    const [open, setOpen] = useState(false);
    return (
      <PaperContentView
        runtime={runtime}
        project={runtime.getSnapshot().workspace!.project!}
        latestArtifact={latest}
        onClose={() => {}}
        onBackToChapters={() => {}}
        sourcePanelOpen={open}
        sourcePanelWidth={300}
        onSourcePanelOpenChange={(value) => {
          panel(value);
          setOpen(value);
        }}
      />
    );
  }
  render(
    <PaperReaderFilesContext.Provider value={files}>
      <Host />
    </PaperReaderFilesContext.Provider>,
  );
  await screen.findByRole("option", { name: "v1 · 历史版本" });
  return { ...fake, files, panel };
}

async function exportOnce() {
  await userEvent.click(screen.getByRole("button", { name: "导出 Word" }));
  expect(screen.getByRole("button", { name: "返回核查" })).toHaveFocus();
  await userEvent.click(screen.getByRole("button", { name: "确认导出" }));
  await waitFor(() => expect(screen.getByRole("button", { name: "导出 Word" })).toBeEnabled());
}

describe("PaperContentView", () => {
  it("shows the version with its outline, unwritten chapter and references", async () => {
    await show(async () => ({ status: "cancelled" }));
    expect(screen.getByRole("option", { name: "v2 · 当前版本" })).toBeInTheDocument();
    expect(screen.getByRole("navigation", { name: "论文大纲" }).querySelectorAll("a")).toHaveLength(3);
    expect(document.getElementById("paper-section-methods")).toHaveTextContent("本版本尚未撰写此章");
    expect(document.getElementById("paper-block-intro-0")).toHaveTextContent("背景");
    expect(screen.getByRole("button", { name: "[2] 佚名. 2020." })).toBeInTheDocument();
  });

  it("scrolls to a chapter from the outline without changing the page's address", async () => {
    await show(async () => ({ status: "cancelled" }));
    const before = window.location.href;
    const scrolled: Element[] = [];
    Element.prototype.scrollIntoView = function (this: Element) {
      scrolled.push(this);
    };
    try {
      await userEvent.click(screen.getByRole("link", { name: "方法" }));
    } finally {
      delete (Element.prototype as { scrollIntoView?: unknown }).scrollIntoView;
    }
    expect(scrolled).toEqual([document.getElementById("paper-section-methods")]);
    expect(window.location.href).toBe(before);
  });

  it("opens the source details, closes them on Escape and returns focus", async () => {
    const { panel } = await show(async () => ({ status: "cancelled" }));
    const [citation] = screen.getAllByRole("button", { name: "查看来源 1" });
    await userEvent.click(citation!);
    expect(screen.getByRole("button", { name: "关闭来源详情" })).toHaveFocus();
    expect(screen.getByText("王一、李二")).toBeInTheDocument();
    expect(citation).toHaveAttribute("aria-pressed", "true");
    await userEvent.keyboard("{Escape}");
    expect(panel).toHaveBeenLastCalledWith(false);
    expect(citation).toHaveFocus();

    await userEvent.click(screen.getByRole("button", { name: "[2] 佚名. 2020." }));
    expect(screen.getByText("该文献暂无可打开的来源链接。")).toBeInTheDocument();
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "内容版本" }), "v1 · 历史版本");
    expect(screen.queryByText("来源详情")).toBeNull();
  });

  it("sends one key per version while the view lives and offers the cleaned file name", async () => {
    const { files, ports } = await show(async () => ({ status: "saved", path: "/home/u/论文_v2.docx" }));
    await exportOnce();
    expect(screen.getByText("Word 已保存")).toBeInTheDocument();
    expect(screen.getByText("/home/u/论文_v2.docx")).toBeInTheDocument();
    await exportOnce();
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "内容版本" }), "v1 · 历史版本");
    await exportOnce();
    const keys = ports.downloadPaperArtifactWord.mock.calls.map(
      (call) => (call[2] as { idempotency_key: string }).idempotency_key,
    );
    expect(keys[0]).toBe(keys[1]);
    expect(keys[2]).not.toBe(keys[0]);
    expect(vi.mocked(files.savePaperWordDocument).mock.calls[0]?.[1]).toBe("肠道菌群与抑郁_v2.docx");
  });

  it("keeps the reading view on a refused export and shows nothing on a cancelled save", async () => {
    const { ports } = await show(async () => ({ status: "cancelled" }));
    await exportOnce();
    expect(screen.queryByText("Word 已保存")).toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
    ports.getPaperWordExportReadiness.mockResolvedValueOnce({ draft_allowed: false, blocked_reasons: ["A", "B"] });
    await exportOnce();
    expect(screen.getByRole("alert")).toHaveTextContent("导出未完成，正文已保留。A；B");
    expect(document.getElementById("paper-section-intro")).toBeInTheDocument();
  });

  it("cycles Tab inside the confirmation and closes it on Escape", async () => {
    await show(async () => ({ status: "cancelled" }));
    await userEvent.click(screen.getByRole("button", { name: "导出 Word" }));
    await userEvent.tab();
    expect(screen.getByRole("button", { name: "确认导出" })).toHaveFocus();
    await userEvent.tab();
    expect(screen.getByRole("button", { name: "返回核查" })).toHaveFocus();
    await userEvent.tab({ shift: true });
    expect(screen.getByRole("button", { name: "确认导出" })).toHaveFocus();
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.getByRole("button", { name: "导出 Word" })).toHaveFocus();
  });
});
