import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { ComposerFrame, type ComposerAttachmentChip, type ComposerFrameProps } from "./ComposerFrame";
import { SelectedSkillTags } from "./SelectedSkillTags";

function frame(props: Partial<ComposerFrameProps> = {}) {
  return (
    <ComposerFrame
      value=""
      placeholder="描述问题"
      disabled={false}
      attachments={[]}
      sendDisabled={false}
      onChange={() => {}}
      onKeyDown={() => {}}
      onSend={() => {}}
      {...props}
    />
  );
}

const chip = (
  label: string,
  uploadState: ComposerAttachmentChip["uploadState"],
  extra: Partial<ComposerAttachmentChip> = {},
): ComposerAttachmentChip => ({
  key: label,
  label,
  uploadState,
  removeLabel: `移除 ${label}`,
  onRemove: () => {},
  ...extra,
});

describe("ComposerFrame", () => {
  it("draws the send hint as parts the row can drop from the end, the whole text unchanged and on hover", () => {
    const hint = "拖入图片或文件 · / 添加技能 · Enter 发送 · Shift + Enter 换行";
    const { container } = render(frame({ sendHint: hint }));
    const shown = container.querySelector(".tsw-send-hint")!;
    expect(shown.textContent).toBe(hint);
    expect(shown.getAttribute("title")).toBe(hint);
    expect(Array.from(shown.querySelectorAll(".tsw-send-hint-part"), (part) => part.textContent)).toEqual([
      "拖入图片或文件",
      " · / 添加技能",
      " · Enter 发送",
      " · Shift + Enter 换行",
    ]);
  });

  it.each([
    ["all uploaded", [chip("a", "uploaded")], null],
    [
      "two waiting",
      [chip("a", "queued"), chip("b", "uploading"), chip("c", "uploaded")],
      "共 3 个文件 · 2 个等待或正在上传，可继续添加",
    ],
    [
      "one failed and one waiting",
      [chip("a", "failed"), chip("b", "queued")],
      "共 2 个文件 · 1 个等待或正在上传，可继续添加 · 1 个失败，请重试或移除后发送",
    ],
  ])("summarises uploads: %s", (_name, attachments, summary) => {
    render(frame({ attachments }));
    if (summary === null) expect(screen.queryByRole("status")).toBeNull();
    else expect(screen.getByRole("status")).toHaveTextContent(summary);
  });

  it("draws each chip with its state, error, retry and removal", async () => {
    const user = userEvent.setup();
    const onRetry = vi.fn();
    const onRemove = vi.fn();
    render(frame({ attachments: [chip("报告.pdf", "failed", { error: "文件过大", onRetry, onRemove })] }));
    const element = screen.getByText(/报告\.pdf/).parentElement!;
    expect(element).toHaveAttribute("data-upload-state", "failed");
    expect(element).toHaveTextContent("▣ 报告.pdf上传失败文件过大");
    await user.click(screen.getByRole("button", { name: "重试 报告.pdf" }));
    await user.click(screen.getByRole("button", { name: "移除 报告.pdf" }));
    expect(onRetry).toHaveBeenCalledOnce();
    expect(onRemove).toHaveBeenCalledOnce();
  });

  it("hands text and the send press to the caller and marks the tour targets", async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    const onSend = vi.fn();
    render(frame({ onChange, onSend, sendHint: "Enter 发送" }));
    await user.type(screen.getByRole("textbox"), "问");
    expect(onChange).toHaveBeenCalledWith("问");
    expect(screen.getByRole("textbox")).toHaveAttribute("data-onboarding-target", "input");
    const send = screen.getByRole("button", { name: "发送" });
    expect(send).toHaveAttribute("data-onboarding-target", "send");
    await user.click(send);
    expect(onSend).toHaveBeenCalledOnce();
  });
});

describe("SelectedSkillTags", () => {
  const skills = [{ code: "s", name: "统计分析", version: "2" }];

  it("reads as this send's choice with removal, and as the round's choice without", async () => {
    const user = userEvent.setup();
    const onRemove = vi.fn();
    const { rerender } = render(<SelectedSkillTags skills={skills} onRemove={onRemove} />);
    expect(screen.getByRole("group", { name: "本次选择" })).toHaveTextContent("/统计分析×仅本次发送");
    expect(screen.getByTitle("统计分析 · 2")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "移除 统计分析" }));
    expect(onRemove).toHaveBeenCalledWith("s");
    rerender(<SelectedSkillTags skills={skills} />);
    expect(screen.getByRole("group", { name: "本轮选择" })).not.toHaveTextContent("仅本次发送");
    rerender(<SelectedSkillTags skills={[]} />);
    expect(screen.queryByRole("group")).toBeNull();
  });
});
