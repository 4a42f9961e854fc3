import { describe, expect, it } from "vitest";
import type { PaperSnapshot } from "./paperRuntime";
import { buildChapterPlan, paperEntryAction, paperStatusSummary } from "./paperViewModels";
import { makeArtifact, makeJob, makeProject, makeWorkspace } from "./testing/fixtures";
import { snapshotOf } from "./testing/snapshots";

const continuation = { failed_job_id: "j1", expected_job_version: 2 };
const stoppedJob = makeJob({ status: "cancelled", stage: "cancelled", checkpoint: { failed_stage: "drafting_body" } });
const chapterJob = (overrides: Parameters<typeof makeJob>[0]) =>
  makeJob({ operation_type: "draft_sections", completed_sections: 0, total_sections: 3, ...overrides });

describe("paperEntryAction", () => {
  it.each<[string, PaperSnapshot, object]>([
    ["loading", snapshotOf(null, { loading: true }), { kind: "loading", label: "论文加载中", disabled: true }],
    ["no workspace", snapshotOf(null), { kind: "loading", label: "论文状态待同步", disabled: true }],
    ["no paper yet", snapshotOf(makeWorkspace({ project: null })), { kind: "setup", label: "生成论文", disabled: false, target: "setup" }],
    [
      "a stopped paper",
      snapshotOf(makeWorkspace({ latest_auto_draft_job: stoppedJob, continuation })),
      { kind: "continue", label: "继续生成论文", disabled: false, target: "continue" },
    ],
    [
      "continuing",
      snapshotOf(makeWorkspace({ latest_auto_draft_job: stoppedJob, continuation }), { continuing: true }),
      { kind: "continue", label: "正在继续…", disabled: true },
    ],
    ["a running paper", snapshotOf(makeWorkspace({ latest_auto_draft_job: makeJob() })), { kind: "none", label: null, disabled: true }],
  ])("%s", (_name, snapshot, expected) => {
    expect(paperEntryAction(snapshot)).toMatchObject(expected);
  });
});

describe("paperStatusSummary", () => {
  it.each<[string, PaperSnapshot, object | null]>([
    ["no paper", snapshotOf(makeWorkspace({ project: null })), null],
    ["delivery waits for points", snapshotOf(makeWorkspace({ latest_auto_draft_job: makeJob({ delivery_status: "paused_balance" }) })), null],
    [
      "writing",
      snapshotOf(makeWorkspace({ latest_auto_draft_job: makeJob() })),
      { tone: "active", label: "论文生成中", text: "写作中 3/5 · 正在撰写 3/5 章" },
    ],
    [
      "stopped with a continuation",
      snapshotOf(makeWorkspace({ latest_auto_draft_job: stoppedJob, continuation })),
      { tone: "failed", label: "论文生成未完成", actionLabel: "继续生成论文", actionDisabled: false },
    ],
    [
      "a read that failed",
      snapshotOf(makeWorkspace({ latest_auto_draft_job: makeJob() }), { issue: { action: "refresh", code: "request_failed", status: 503, message: "x" } }),
      { label: "论文进度待同步", text: "当前显示上次进度，正在等待同步" },
    ],
    [
      "chapters: none written",
      snapshotOf(makeWorkspace({ latest_auto_draft_job: chapterJob({ status: "succeeded", stage: "succeeded" }) })),
      { tone: "active", label: "本轮未写入章节", text: "本轮已保存 0/3 章；请在右侧查看留空章节及所需材料。" },
    ],
    [
      "chapters: all saved",
      snapshotOf(makeWorkspace({ latest_auto_draft_job: chapterJob({ status: "succeeded", stage: "succeeded", completed_sections: 3 }) })),
      { label: "章节已保存", text: "可查看或继续完善章节，确认后生成论文。" },
    ],
    [
      "chapters: stopped",
      snapshotOf(makeWorkspace({ latest_auto_draft_job: chapterJob({ status: "cancelled", stage: "cancelled", completed_sections: 1 }), continuation })),
      { tone: "cancelled", label: "章节写作已停止", text: "已保存 1/3 章", actionLabel: "继续章节写作" },
    ],
    [
      "hand-over failed",
      snapshotOf(makeWorkspace({ chapter_handoff_error: { message: "交接失败", request_id: 4 } })),
      { tone: "failed", label: "研究已保存，章节写作未开始", text: "交接失败" },
    ],
    [
      "initial generation failed without a continuation",
      snapshotOf(makeWorkspace({ latest_auto_draft_job: makeJob({ status: "failed", stage: "failed" }) })),
      { tone: "failed", label: "论文生成未完成", text: "论文生成未完成，请同步论文状态。" },
    ],
    ["a finished paper", snapshotOf(makeWorkspace({ latest_artifact: makeArtifact() })), null],
  ])("%s", (_name, snapshot, expected) => {
    const summary = paperStatusSummary(snapshot);
    if (expected === null) expect(summary).toBeNull();
    else expect(summary).toMatchObject(expected);
  });
});

describe("buildChapterPlan", () => {
  const project = makeProject({
    sections: [
      { section_key: "b", title: "B", order_index: 2, constraints: { section_role: "research", requires_user_material: false } },
      { section_key: "a", title: "A", order_index: 1, constraints: { section_role: "research", requires_user_material: true } },
      { section_key: "c", title: "C", order_index: 3, constraints: { section_role: null } },
      { section_key: "d", title: "D", order_index: 4, constraints: { section_role: "research" } },
      { section_key: "p", title: "P", order_index: 5, constraints: { section_role: "personal" } },
      { section_key: "references", title: "参考文献", order_index: 6, constraints: { section_role: "system" } },
    ],
  });

  it("orders the outline and splits writable chapters from those needing the author's material", () => {
    const plan = buildChapterPlan(project, snapshotOf(makeWorkspace({ project })), false);
    expect(plan.sections.map((s) => s.section_key)).toEqual(["a", "b", "c", "d", "p", "references"]);
    expect(plan.unwritten.map((s) => s.section_key)).toEqual(["a", "b", "c", "d"]);
    expect(plan.writable.map((s) => s.section_key)).toEqual(["b", "c", "d"]);
    expect(plan.running).toBe(false);
  });

  it("counts material the user gave as the author's material", () => {
    const withMaterial = makeProject({
      ...project,
      research_packages: [{ source_task_id: null, narrative: { classification: "user_provided_unverified" }, attachments: [] }],
    });
    const plan = buildChapterPlan(withMaterial, snapshotOf(makeWorkspace({ project: withMaterial })), false);
    expect(plan.writable.map((s) => s.section_key)).toEqual(["a", "b", "c", "d"]);
  });

  it("marks the chapter being written unless research runs", () => {
    const workspace = makeWorkspace({ project, latest_auto_draft_job: makeJob({ current_section_key: "b" }) });
    expect(buildChapterPlan(project, snapshotOf(workspace), false).isWriting("b")).toBe(true);
    const researching = buildChapterPlan(project, snapshotOf(workspace), true);
    expect([researching.isWriting("b"), researching.status]).toEqual([false, "研究或请求处理中"]);
  });
});
