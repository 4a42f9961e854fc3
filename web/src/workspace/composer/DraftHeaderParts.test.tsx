import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { emptyDraft } from "./composerDraft";
import { ChapterTag, composerPlaceholder, DraftIssueLine, PaperTemplateInputs } from "./DraftHeaderParts";
import { DRAFT_SAVE_FAILED } from "./draftIssues";
import { template } from "./testing/draftFixtures";

describe("composer header parts", () => {
  it("show the draft issue as an alert", () => {
    render(<DraftIssueLine issue={DRAFT_SAVE_FAILED} />);
    expect(screen.getByRole("alert")).toHaveTextContent(DRAFT_SAVE_FAILED);
  });

  it.each([
    ["revise", "引言 · 修改"],
    ["research", "引言 · 研究后写作"],
  ] as const)("name a %s chapter", async (action, text) => {
    const onRemove = vi.fn();
    render(<ChapterTag chapter={{ sectionKeys: ["intro"], title: "引言", action }} disabled={false} onRemove={onRemove} />);
    expect(screen.getByText(text, { exact: false })).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "取消章节选择" }));
    expect(onRemove).toHaveBeenCalledOnce();
  });

  it("show the template with its removal and material field limited to 100,000 characters", async () => {
    const onRemove = vi.fn();
    const onMaterialChange = vi.fn();
    render(<PaperTemplateInputs paper={{ template, referenceMaterial: "" }} disabled={false} onRemove={onRemove} onMaterialChange={onMaterialChange} />);
    expect(screen.getByText("▤ 综述模板", { exact: false })).toBeInTheDocument();
    const field = screen.getByRole("textbox", { name: "参考材料" });
    expect(field).toHaveAttribute("maxlength", "100000");
    fireEvent.change(field, { target: { value: "摘要" } });
    expect(onMaterialChange).toHaveBeenCalledWith("摘要");
    await userEvent.click(screen.getByRole("button", { name: "移除论文模板" }));
    expect(onRemove).toHaveBeenCalledOnce();
  });

  it("choose the placeholder by the paper", () => {
    expect(composerPlaceholder(emptyDraft())).toBe("描述问题、研究目标或写作要求…");
    expect(composerPlaceholder({ ...emptyDraft(), paper: { template, referenceMaterial: "" } })).toBe("描述论文主题、范围与写作要求…");
  });
});
