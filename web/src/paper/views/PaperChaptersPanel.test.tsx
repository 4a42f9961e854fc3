import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { ApiError } from "../../api/apiError";
import { FakeScheduler } from "../../runs/testing/fakeScheduler";
import { createPaperRuntime } from "../paperRuntime";
import type { PaperWorkspace } from "../paperTypes";
import { fakePaperPorts } from "../testing/fakePaperPorts";
import { makeArtifact, makeJob, makeProject, makeWorkspace } from "../testing/fixtures";
import { PaperChaptersPanel } from "./PaperChaptersPanel";

const project = makeProject({
  sections: [
    { section_key: "a", title: "引言", order_index: 1, constraints: { section_role: "research", requires_user_material: true } },
    { section_key: "b", title: "方法", order_index: 2, constraints: { section_role: "research" } },
    { section_key: "c", title: "结果", order_index: 3, constraints: { section_role: "research" } },
    { section_key: "d", title: "讨论", order_index: 4, constraints: { section_role: "research" } },
    { section_key: "references", title: "参考文献", order_index: 5, constraints: { section_role: "system" } },
  ],
});

async function show(workspace: PaperWorkspace, researchRunning = false) {
  const fake = fakePaperPorts(workspace);
  const runtime = createPaperRuntime(fake.ports, { scheduler: new FakeScheduler() });
  await runtime.selectConversation(7);
  const onSelect = vi.fn(async (..._args: unknown[]) => undefined);
  const onPaper = vi.fn();
  render(
    <PaperChaptersPanel
      project={workspace.project!}
      runtime={runtime}
      onClose={() => {}}
      onSelect={onSelect}
      onPaper={onPaper}
      researchRunning={researchRunning}
    />,
  );
  return { ...fake, runtime, onSelect, onPaper };
}

describe("PaperChaptersPanel", () => {
  it("writes the chapters that need no author's material under 可撰写章节", async () => {
    const { onSelect } = await show(makeWorkspace({ project }));
    await userEvent.click(screen.getByRole("button", { name: "撰写可用章节" }));
    expect(onSelect).toHaveBeenCalledWith(["b", "c", "d"], "可撰写章节", "write");
    expect(screen.getByText("待提供本人材料；文献研究不会代写本章。")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "生成论文" })).toBeDisabled();
  });

  it("without research hands all chapters upward to be researched", async () => {
    const bare = makeProject({ ...project, research_package_count: 0, research_packages: [] });
    const { onSelect } = await show(makeWorkspace({ project: bare }));
    await userEvent.click(screen.getByRole("button", { name: "研究全部章节" }));
    expect(onSelect).toHaveBeenCalledWith(["a", "b", "c", "d"], "全部章节", "research");
  });

  it("shows the chapter being written in place of its buttons", async () => {
    const workspace = makeWorkspace({
      project,
      latest_auto_draft_job: makeJob({ operation_type: "draft_sections", current_section_key: "c", completed_sections: 1, total_sections: 3 }),
      chapter_contents: [{ section_key: "b", content_markdown: "已写方法", version_number: 2, citations: [{ citation_id: "x", identifier_type: "doi", identifier_value: "10.1/x", metadata_verified: true }] }],
    });
    await show(workspace);
    const chapter = screen.getByRole("heading", { name: /结果/ }).closest("article")!;
    expect(within(chapter).getByRole("img", { name: "正在写作" })).toBeInTheDocument();
    expect(within(chapter).getByRole("status")).toHaveTextContent("正在撰写本章");
    const saved = screen.getByRole("heading", { name: /方法/ }).closest("article")!;
    expect(within(saved).getByText("已保存 · v2")).toBeInTheDocument();
    expect(within(saved).getByText("本章引用（1）")).toBeInTheDocument();
    expect(within(saved).getByText("DOI: 10.1/x · 题录已核验，引用支持关系未核验")).toBeInTheDocument();
  });

  it("shows a 409 on assembly as a status and opens the paper after a success", async () => {
    const workspace = makeWorkspace({ project, chapter_contents: [{ section_key: "b", content_markdown: "x", version_number: 1 }] });
    const { ports, onPaper } = await show(workspace);
    ports.assemblePaper.mockRejectedValueOnce(new ApiError(409, "冲突"));
    await userEvent.click(screen.getByRole("button", { name: "生成论文" }));
    expect(await screen.findByText("论文状态已更新，请查看右侧最新章节后再次点击“生成论文”。")).toHaveAttribute("role", "status");
    expect(onPaper).not.toHaveBeenCalled();
    ports.assemblePaper.mockResolvedValueOnce(makeArtifact());
    await userEvent.click(screen.getByRole("button", { name: "生成论文" }));
    await vi.waitFor(() => expect(onPaper).toHaveBeenCalled());
  });

  it("shows a refused write as a quiet status", async () => {
    const { onSelect } = await show(makeWorkspace({ project }));
    onSelect.mockRejectedValueOnce(new Error("当前任务仍在运行或结束中，请稍后再撰写章节。"));
    await userEvent.click(screen.getByRole("button", { name: "撰写可用章节" }));
    expect(await screen.findByText("当前任务仍在运行或结束中，请稍后再撰写章节。")).toHaveAttribute("role", "status");
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
